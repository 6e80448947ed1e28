#pragma once

class QKeyEvent;
class QWidget;

#include <optional>

namespace platform {

// Gives the keyboard focus to the control after (before) a view and all of
// its children in its window's Tab order, as Tab (Shift+Tab) does for a
// view made of several focusable parts that takes the key itself while it
// has a use for it. False when no other control takes the focus.
bool focusPast(QWidget *view, bool next);

// The direction a key moves the focus in: forward for Tab, backward for
// Back-Tab and for Tab held with Shift (some platforms send Shift+Tab so,
// and Qt's own focus chain reads it backward too); nothing for other keys.
std::optional<bool> tabDirection(const QKeyEvent &event);

} // namespace platform
