#pragma once

class QString;
class QWidget;

namespace platform {

// Marks a window as holding an unsaved edit, or clears the mark. The mark
// shows where the window's title has the "[*]" placeholder; a window marked
// edited that has none gets it at the end of its title first.
void setWindowEdited(QWidget *window, bool edited);

// Marks the window that shows a widget as edited, when that window marks
// edits (its title has the placeholder: a record's card); a widget of the
// main window or of a panel without the mark leaves its window as it is.
void markEditedWhereShown(QWidget *widget);

// Gives the window a new title, keeping the edited mark's placeholder at its
// end when the old title had one, so the mark still shows.
void setWindowTitleKeepingEditedMark(QWidget *window, const QString &title);

} // namespace platform
