#pragma once

#include <QTimeZone>

// The zone the calendar tests make the user's own.
inline const QTimeZone kParis("Europe/Paris");
