#pragma once

#include "WABQuickEditGuard.h"

#include <QString>

class WCLKTaskKeyNoteController;

// What the task and event windows of the user's own records share: the
// rows a card shows by the kind of its record and its category pop-up (the guard against a record
// quick-edited in the details pane is WABQuickEditGuard).
namespace WABLocalKeyNoteRules {

// The rows of the card by its displayed record: a record of a calendar
// subscription shows its subscription row, cannot be edited and shows
// neither category nor status controls nor invitation banners; an
// occurrence keeps its category row but not its pop-up. Otherwise the
// category pop-up can be used outside editing. The origin reads
// `localOrigin` or `subscribedOrigin`. The inspector stays in the card's mode.
void applyRecordKind(WCLKTaskKeyNoteController *card, const QString &localOrigin, const QString &subscribedOrigin);

// Fills the card's category pop-up with the stored categories of `type`
// (WABCategory's type bits), sorted and with their colours. The displayed
// record's categories, as the store resolves them (an unknown one is "No
// Category"), are ticked, the first item when none is; its primary category
// (the edited copy's while editing) is selected. Empty without a record or
// without the category store.
void fillCategoryPopUp(WCLKTaskKeyNoteController *card, qint16 type);

} // namespace WABLocalKeyNoteRules
