#pragma once

#include <QRect>
#include <QString>

#include <optional>

class QWidget;

namespace platform {

// A window's frame as the settings keep it under "NSWindow Frame <name>":
// "x y width height" in screen coordinates.
QString windowFrameString(const QRect &frame);
// The frame such a text holds; nothing unless it is four whole numbers.
std::optional<QRect> windowFrameFromString(const QString &text);

// The settings key of a frame kept under that name.
QString windowFrameKey(const QString &autosaveName);

} // namespace platform
