#include "WABMetalButtonLook.h"

#include <cmath>

namespace WABMetalButtonLook {

Slot metalSlot(bool enabled, bool pressed)
{
    if (!enabled)
        return Slot::Disabled;
    return pressed ? Slot::Down : Slot::Normal;
}

Slot toggleSlot(bool enabled, bool dragged, bool pressed, bool on)
{
    if (!enabled)
        return on ? Slot::DisabledOn : Slot::Disabled;
    if (dragged)
        return Slot::Pressed;
    if (pressed)
        return on ? Slot::Down : Slot::Pressed;
    return on ? Slot::Highlighted : Slot::Normal;
}

qreal backgroundFraction(bool windowLooksActive) { return windowLooksActive ? 1.0 : 0.6; }
qreal faceFraction(bool enabled) { return enabled ? 1.0 : 0.6; }

QPoint centredFaceOrigin(const QSize &button, const QSize &face)
{
    // Bottom margin floor((H - h) / 2) measured upward; in y-down terms the
    // face's top is what is left above it.
    const int left = int(std::floor((button.width() - face.width()) / 2.0));
    const int bottom = int(std::floor((button.height() - face.height()) / 2.0));
    return {left, button.height() - face.height() - bottom};
}

QPoint bottomLeftOrigin(const QSize &button, const QSize &image)
{
    return {0, button.height() - image.height()};
}

} // namespace WABMetalButtonLook
