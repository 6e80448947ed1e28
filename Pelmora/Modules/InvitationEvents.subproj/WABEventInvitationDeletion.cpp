#include "WABEventInvitationDeletion.h"

#include "WABServices.h"

#include "WABCalendarInvitations.h"

#include "WABColumnIdentifiers.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKSchedulingMessages.h"

#include "platform/foundation/Log.h"

namespace WABEventInvitationDeletion {

namespace {

WABInvitationDeletion::Kind eventKind(WBRKEventManager *store)
{
    WABInvitationDeletion::Kind kind;
    kind.stringsContext = "EventsStrings";
    kind.invitedMessage = "You were invited to this event";
    kind.noticeFormat = "Do you want to notify the organizer that you will not attend \"%1\"?";
    kind.invitationOf = [](WBRKCalendarElement *row) -> WBRKCalendarElement * {
        auto *event = qobject_cast<WBRKEvent *>(row);
        return event && event->isRecurrence() && event->event() ? event->event() : row;
    };
    kind.replyText = [](WBRKCalendarElement *element, WBRKAttendee *me) {
        return WABCalendarInvitations::replyText(element, me);
    };
    kind.remove = [store](WBRKCalendarElement *element) {
        auto *event = qobject_cast<WBRKEvent *>(element);
        WABServices::send(QStringLiteral("WABEventLocalWindowController"), "forceClosingWindowForEvent",
                          Q_ARG(QObject *, event));
        event->stopAlarms();
        store->managedObjectContext()->deleteObject(event);
        store->saveToArchive();
    };
    kind.removeReply = [store](WBRKCalendarElement *row) {
        store->managedObjectContext()->deleteObject(row);
        store->saveToArchive();
    };
    return kind;
}

} // namespace

Outcome deleteRow(WBRKEvent *row, WBRKEventManager *store, const WABUserIdentity &me, Form form)
{
    if (!row || !store)
        return Outcome::LeftAlone;
    platform::log(QStringLiteral("*** delete invitation ***"));
    return WABInvitationDeletion::deleteRow(row, eventKind(store), me, form);
}

bool notifyOrganizer(WBRKEvent *invitation, const WABUserIdentity &me)
{
    return WABInvitationDeletion::notifyOrganizer(invitation, eventKind(nullptr), me);
}

} // namespace WABEventInvitationDeletion
