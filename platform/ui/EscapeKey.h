#pragma once

#include <functional>

class QShortcut;
class QWidget;

namespace platform {

// Escape in the window (a dialog-like window that is not a QDialog, which
// has it already) runs action, as its Cancel button would; without one the
// window is closed, its close handling deciding. The shortcut belongs to
// the window.
QShortcut *closeOnEscape(QWidget *window, std::function<void()> action = {});

} // namespace platform
