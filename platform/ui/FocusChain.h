#pragma once

class QWidget;

namespace platform {

// Gives the keyboard focus to the control after (before) a view and all of
// its children in its window's Tab order, as Tab (Shift+Tab) does for a
// view made of several focusable parts that takes the key itself while it
// has a use for it. False when no other control takes the focus.
bool focusPast(QWidget *view, bool next);

} // namespace platform
