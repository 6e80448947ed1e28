#pragma once

#include <QString>

class WABCalendarDetailsViewController;
class WBRKCalendarElement;

// The guard every record window opener shares (the user's own tasks and
// events, a peer's shared tasks): a window does not open on a record that
// the details pane beside the list quick-edits.
namespace WABQuickEditGuard {

// Whether `element` is quick edited in the details pane (same unique id).
bool isQuickEditedIn(const WABCalendarDetailsViewController *details, const WBRKCalendarElement *element);

// Whether a window may open on `element` now. When the details pane quick
// edits the same record (same unique id): an occurrence is refused with a
// beep and the alert (`messageText`, `informativeText`), any other record
// has its quick edit finished first so its changes reach the window.
bool mayOpenBesideQuickEdit(WABCalendarDetailsViewController *details, const WBRKCalendarElement *element,
                            const QString &messageText, const QString &informativeText);

} // namespace WABQuickEditGuard
