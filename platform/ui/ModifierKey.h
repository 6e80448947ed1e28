#pragma once

namespace platform {

// Whether key (a Qt::Key) is a modifier pressed on its own: Shift, Control,
// Alt, AltGr, Meta, Caps Lock or a Super key.
bool isModifierKey(int key);

} // namespace platform
