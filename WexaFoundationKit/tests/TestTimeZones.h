#pragma once

#include <QTimeZone>

// The default time zone the date tests run in.
inline const QTimeZone kParis("Europe/Paris");
