#pragma once

#include <QPoint>
#include <QSize>

// The decisions of the metal buttons' drawing, apart from the widgets so
// they can be checked on their own.
namespace WABMetalButtonLook {

// The image slots a metal button draws from.
enum class Slot {
    None,
    Normal,      // off, not pressed
    Down,        // pressed (on and pressed for a toggle button)
    Disabled,    // disabled (off for a toggle button)
    Highlighted, // toggle: on, not pressed
    Pressed,     // toggle: off and pressed, and the drag highlight
    DisabledOn,  // toggle: disabled and on
};

// Disabled wins over pressed, pressed over normal.
Slot metalSlot(bool enabled, bool pressed);

// The background of a toggle button; dragged is the drag highlight.
Slot toggleSlot(bool enabled, bool dragged, bool pressed, bool on);

// Slot images are drawn at full strength in an active-looking window, else
// at 0.6.
qreal backgroundFraction(bool windowLooksActive);
// Face images are drawn at full strength while enabled, else at 0.6.
qreal faceFraction(bool enabled);

// Top-left corner (y down) of a face of the size centred in a button of the
// size: the odd point of a width difference goes to the right, the odd
// point of a height difference above the face.
QPoint centredFaceOrigin(const QSize &button, const QSize &face);

// Top-left corner (y down) of a slot image sitting on the button's
// bottom-left corner.
QPoint bottomLeftOrigin(const QSize &button, const QSize &image);

} // namespace WABMetalButtonLook
