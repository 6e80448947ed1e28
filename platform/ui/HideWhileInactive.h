#pragma once

class QWidget;

namespace platform {

// Keeps a floating window out of sight while the program is not the active
// one: it hides when the program goes to the background and shows again when
// the program comes back, if it was up when it went. The watch belongs to
// the window.
void hideWhileInactive(QWidget *window);

} // namespace platform
