#pragma once

#include <QString>

class WABCalendarDetailsViewController;
class WBRKCalendarElement;

// What keeps a record window off a record quick-edited in a browser's
// details pane (the task and event windows, local or shared).
namespace WABQuickEditGuard {

// Whether `element` is quick edited in the details pane (same unique id).
bool isQuickEditedIn(const WABCalendarDetailsViewController *details, const WBRKCalendarElement *element);

// Whether a window may open on `element` now. When the details pane quick
// edits the same record: an occurrence is refused with a beep and the alert
// (`messageText`, `informativeText`), any other record has its quick edit
// finished first so its changes reach the window.
bool mayOpenBesideQuickEdit(WABCalendarDetailsViewController *details, const WBRKCalendarElement *element,
                            const QString &messageText, const QString &informativeText);

} // namespace WABQuickEditGuard
