#include "WABEventInvitationDeletion.h"

#include "WABServices.h"
#include "WABUserIdentity.h"

#include "WABColumnIdentifiers.h"
#include "WBRKAttendee.h"
#include "WBRKCalendarConstants.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKSchedulingMessages.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Alert.h"

#include <QCoreApplication>

namespace WABEventInvitationDeletion {

namespace {

QString localized(const char *text)
{
    return QCoreApplication::translate("EventsStrings", text);
}

int ask(const QString &message, const QString &informative, const QStringList &buttons)
{
    platform::AlertRequest request;
    request.messageText = message;
    request.informativeText = informative;
    request.buttons = buttons;
    return platform::Alert::run(request).button;
}

bool declineFor(WBRKEvent *event, WBRKAttendee *me)
{
    me->setPartStatus(int(WBRKPartStatusDeclined));
    const QString text = WBRKSchedulingMessages::icsStringRepresentation(
        WBRKSchedulingMessages::replyComponent(event->componentWithAttendee(me), {}, PRO_ID,
                                               event->timezoneDefinitionsToWrite())
            .get(),
        QStringLiteral("WABEventInvitationDeletion"), QStringLiteral("notifyOrganizer"));
    QObject *sender = platform::ClassRegistry::sharedInstance(QStringLiteral("WABInvitationSender"));
    bool opened = false;
    if (sender)
        QMetaObject::invokeMethod(sender, "sendStatusToOrganizer", Qt::DirectConnection, Q_RETURN_ARG(bool, opened),
                                  Q_ARG(QObject *, me), Q_ARG(QObject *, event), Q_ARG(QString, text),
                                  Q_ARG(QString, QString()));
    if (!opened)
        platform::log(QStringLiteral("WABEventInvitationDeletion: the organizer of %1 was not notified")
                          .arg(event->uniqueId()));
    return opened;
}

void remove(WBRKEvent *event, WBRKEventManager *store)
{
    WABServices::send(QStringLiteral("WABEventLocalWindowController"), "forceClosingWindowForEvent",
                      Q_ARG(QObject *, event));
    event->stopAlarms();
    store->managedObjectContext()->deleteObject(event);
    store->saveToArchive();
}

} // namespace

Outcome deleteRow(WBRKEvent *row, WBRKEventManager *store, const WABUserIdentity &me, Form form)
{
    if (!row || !store)
        return Outcome::LeftAlone;
    platform::log(QStringLiteral("*** delete invitation ***"));
    if (row->isReply()) {
        store->managedObjectContext()->deleteObject(row);
        store->saveToArchive();
        return Outcome::Deleted;
    }
    if (!row->isInvitation())
        return Outcome::LeftAlone;
    // An occurrence's invitation is its source's.
    WBRKEvent *event = row->isRecurrence() && row->event() ? row->event() : row;
    WBRKAttendee *mine = me.attendeeIn(event);
    const QString message = localized("You were invited to this event");
    const QString notice = localized("Do you want to notify the organizer that you will not attend \"%1\"?")
                               .arg(row->summary());
    if (form == Form::InvitationsTab && !mine) {
        if (ask(message, localized("Are you sure you want to delete this invitation?"), {localized("Delete"), localized("Cancel")}) != 0)
            return Outcome::Cancelled;
        remove(event, store);
        return Outcome::Deleted;
    }
    const int choice = ask(message, notice, {localized("Delete and Notify"), localized("Delete"), localized("Cancel")});
    if (choice != 0 && choice != 1)
        return Outcome::Cancelled;
    if (choice == 0 && !mine) {
        if (ask(localized("Organizer cannot be notified"),
                localized("The organizer cannot be notified because no email address related to your \"me\" card can be "
                   "found among the attendees of this invitation."),
                {localized("Continue"), localized("Cancel")})
            != 0)
            return Outcome::Cancelled;
    }
    const bool notify = choice == 0 && mine;
    if (notify)
        declineFor(event, mine);
    remove(event, store);
    return notify ? Outcome::DeletedAndNotified : Outcome::Deleted;
}

bool notifyOrganizer(WBRKEvent *invitation, const WABUserIdentity &me)
{
    WBRKAttendee *mine = invitation ? me.attendeeIn(invitation) : nullptr;
    return mine && declineFor(invitation, mine);
}

} // namespace WABEventInvitationDeletion
