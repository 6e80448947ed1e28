#pragma once

#include "WABKPresenceSource.h"

#include <QColor>
#include <QImage>

// The presence images, drawn: a status ball per status image name
// ("chat_available" green, "chat_away" amber, "chat_idle" pale yellow,
// "chat_disconnected" grey; an unknown name gives a null image), and the
// text, audio and video service buttons' glyphs (28 x 21).
QColor wabkChatStatusColor(const QString &imageName);
QImage wabkChatStatusImage(const QString &imageName);
QImage wabkChatServiceImage(WABKChatKind kind);
