#pragma once

#include <QString>

class WABCalendarDetailsViewController;
class WBRKCalendarElement;
class WCLKTaskKeyNoteController;

// What the task and event windows of the user's own records share: the
// guard against opening a window on a record quick-edited in the details
// pane, and the rows a card shows by the kind of its record.
namespace WABLocalKeyNoteRules {

// Whether a window may open on `element` now. When the details pane quick
// edits the same record (same unique id): an occurrence is refused with a
// beep and the alert (`messageText`, `informativeText`), any other record
// has its quick edit finished first so its changes reach the window.
bool mayOpenBesideQuickEdit(WABCalendarDetailsViewController *details, const WBRKCalendarElement *element,
                            const QString &messageText, const QString &informativeText);

// Whether `element` is quick edited in the details pane (same unique id).
bool isQuickEditedIn(const WABCalendarDetailsViewController *details, const WBRKCalendarElement *element);

// The rows of the card by its displayed record: a record of a calendar
// subscription shows its subscription row, cannot be edited and shows
// neither category nor status controls nor invitation banners; an
// occurrence keeps its category row but not its pop-up. The origin reads
// `localOrigin` or `subscribedOrigin`. The inspector leaves edition.
void applyRecordKind(WCLKTaskKeyNoteController *card, const QString &localOrigin, const QString &subscribedOrigin);

} // namespace WABLocalKeyNoteRules
