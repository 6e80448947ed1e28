#include "WABInvitationDeletion.h"

#include "WABUserIdentity.h"

#include "WBRKAttendee.h"
#include "WBRKCalendarConstants.h"
#include "WBRKCalendarElement.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Alert.h"

#include <QCoreApplication>

namespace WABInvitationDeletion {

namespace {

int ask(const QString &message, const QString &informative, const QStringList &buttons)
{
    platform::AlertRequest request;
    request.messageText = message;
    request.informativeText = informative;
    request.buttons = buttons;
    return platform::Alert::run(request).button;
}

bool declineFor(WBRKCalendarElement *invitation, WBRKAttendee *me, const Kind &kind)
{
    me->setPartStatus(int(WBRKPartStatusDeclined));
    const QString text = kind.replyText(invitation, me);
    QObject *sender = platform::ClassRegistry::sharedInstance(QStringLiteral("WABInvitationSender"));
    bool opened = false;
    if (sender && !text.isEmpty())
        QMetaObject::invokeMethod(sender, "sendStatusToOrganizer", Qt::DirectConnection, Q_RETURN_ARG(bool, opened),
                                  Q_ARG(QObject *, me), Q_ARG(QObject *, invitation), Q_ARG(QString, text),
                                  Q_ARG(QString, QString()));
    if (!opened)
        platform::log(QStringLiteral("WABInvitationDeletion: the organizer of %1 was not notified")
                          .arg(invitation->uniqueId()));
    return opened;
}

} // namespace

Outcome deleteRow(WBRKCalendarElement *row, const Kind &kind, const WABUserIdentity &me, Form form)
{
    if (!row)
        return Outcome::LeftAlone;
    const auto localized = [&kind](const char *text) { return QCoreApplication::translate(kind.stringsContext, text); };
    if (row->isReply()) {
        kind.removeReply(row);
        return Outcome::Deleted;
    }
    if (!row->isInvitation())
        return Outcome::LeftAlone;
    WBRKCalendarElement *invitation = kind.invitationOf ? kind.invitationOf(row) : row;
    if (!invitation)
        invitation = row;
    // The same rule as the rows' pictures: a user the list shows as invited
    // by address is also the one a declined reply is sent for, rather than
    // told the organizer cannot be notified.
    WBRKAttendee *mine = me.attendeeIn(invitation);
    const QString message = localized(kind.invitedMessage);
    if (form == Form::InvitationsTab && !mine) {
        if (ask(message, localized("Are you sure you want to delete this invitation?"),
                {localized("Delete"), localized("Cancel")})
            != 0)
            return Outcome::Cancelled;
        kind.remove(invitation);
        return Outcome::Deleted;
    }
    const int choice = ask(message, localized(kind.noticeFormat).arg(row->summary()),
                           {localized("Delete and Notify"), localized("Delete"), localized("Cancel")});
    if (choice != 0 && choice != 1)
        return Outcome::Cancelled;
    if (choice == 0 && !mine
        && ask(localized("Organizer cannot be notified"), localized(kind.cannotNotifyText),
               {localized("Continue"), localized("Cancel")})
            != 0)
        return Outcome::Cancelled;
    const bool notify = choice == 0 && mine;
    if (notify)
        declineFor(invitation, mine, kind);
    kind.remove(invitation);
    return notify ? Outcome::DeletedAndNotified : Outcome::Deleted;
}

bool notifyOrganizer(WBRKCalendarElement *invitation, const Kind &kind, const WABUserIdentity &me)
{
    WBRKAttendee *mine = invitation ? me.attendeeIn(invitation) : nullptr;
    return mine && declineFor(invitation, mine, kind);
}

} // namespace WABInvitationDeletion
