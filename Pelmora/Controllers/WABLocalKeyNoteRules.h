#pragma once

#include "WABLocalInvitations.h"
#include "WABQuickEditGuard.h"

#include <QString>

#include <functional>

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
// `subscribedOrigin`, the name of the server calendar or task list the record
// is kept in step with, or `localOrigin`. The inspector stays in the card's mode.
void applyRecordKind(WCLKTaskKeyNoteController *card, const QString &localOrigin, const QString &subscribedOrigin);

// The name of the server calendar (or task list) whose local mirror is the
// record's calendar, as the sync state at `statePath` knows the mirrors;
// empty for a record of a calendar kept here only.
QString serverCalendarName(const QObject *record, const QString &statePath);

// Fills the card's category pop-up with the stored categories of `type`
// (WABCategory's type bits), sorted and with their colours. The displayed
// record's categories, as the store resolves them (an unknown one is "No
// Category"), are ticked, the first item when none is; its primary category
// (the edited copy's while editing) is selected. Empty without a record or
// without the category store.
void fillCategoryPopUp(WCLKTaskKeyNoteController *card, qint16 type);

// The label command of a card: a chosen category goes to `apply`; without
// one the item's tag decides (0 makes a new category, 1 shows the category
// inspector, others nothing). "WABLabelChangedNotification" is posted with
// `notificationObject` in every case.
void labelMenuItemActivated(QObject *card, const QString &categoryId, int tag,
                            const std::function<void(const QString &)> &apply, QObject *notificationObject);

// The card's invitation delegate, a child of the card and its inspector's
// delegate: the banners and the attendees' menus send for the record shown
// (the series of an occurrence), with the templates of `kind` when the
// card's document delegate enables them. `user` tells who the user is (the
// "me" card when not given); `save` saves the record's store after the user
// answered an invitation.
WABLocalInvitations *makeInvitations(WCLKTaskKeyNoteController *card, WABLocalInvitations::Kind kind,
                                     std::function<WABUserIdentity()> user, std::function<void()> save);
// The banners of the record shown follow the flags of the record concerned
// (sendInvitation and sendUpdate, or sendStatus for an invitation); they
// show outside editing for a record the card may change, never for a
// subscribed one.
void bindBanners(WCLKTaskKeyNoteController *card);
// Edition began or ended: what the banners would send is the stored record,
// not the form, so they hide while editing.
void showBannersOutsideEditing(WCLKTaskKeyNoteController *card, bool editing);

} // namespace WABLocalKeyNoteRules
