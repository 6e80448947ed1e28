#pragma once

#include "WABQuickEditGuard.h"

#include <QString>

class WCLKTaskKeyNoteController;

// What the task and event windows of the user's own records share: the
// rows a card shows by the kind of its record (the guard against a record
// quick-edited in the details pane is WABQuickEditGuard).
namespace WABLocalKeyNoteRules {

// The rows of the card by its displayed record: a record of a calendar
// subscription shows its subscription row, cannot be edited and shows
// neither category nor status controls nor invitation banners; an
// occurrence keeps its category row but not its pop-up. The origin reads
// `localOrigin` or `subscribedOrigin`. The inspector leaves edition.
void applyRecordKind(WCLKTaskKeyNoteController *card, const QString &localOrigin, const QString &subscribedOrigin);

} // namespace WABLocalKeyNoteRules
