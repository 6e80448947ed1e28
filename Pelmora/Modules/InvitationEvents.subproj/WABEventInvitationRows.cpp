#include "WABEventInvitationRows.h"

#include "WABUserIdentity.h"

#include "WBRKCalendarConstants.h"
#include "WBRKEvent.h"
#include "WBRKOrganizer.h"

#include <QCoreApplication>
#include <QHash>

namespace WABEventInvitationRows {

namespace {

QString localized(const char *text)
{
    return QCoreApplication::translate("EventInvitStrings", text);
}

} // namespace

platform::Predicate listingPredicate(const QList<WBRKEvent *> &events)
{
    if (events.isEmpty())
        return {};
    QList<platform::Predicate> about;
    for (const WBRKEvent *event : events.mid(0, maximumSources))
        about << platform::Predicate::predicateWithFormat(QStringLiteral("replyevent.refUniqueId == %@ OR uniqueId == %@"),
                                                          {event->uniqueId(), event->uniqueId()});
    const platform::Predicate kind = platform::Predicate::predicateWithFormat(
        QStringLiteral("(isInvitation == 1 AND isRecurrence == 0 AND isAnswered == 0) OR isReply == 1"));
    return platform::Predicate::andPredicateWithSubpredicates({kind, platform::Predicate::orPredicateWithSubpredicates(about)});
}

platform::Predicate pendingPredicate()
{
    return platform::Predicate::predicateWithFormat(
        QStringLiteral("(isInvitation == 1 AND isRecurrence == 0 AND isAnswered == 0 AND isReply == 0)"));
}

platform::Predicate filterPredicate(int segment)
{
    if (segment == 1)
        return platform::Predicate::predicateWithFormat(QStringLiteral("isReply == 0"));
    if (segment == 2)
        return platform::Predicate::predicateWithFormat(QStringLiteral("isReply == 1"));
    return {};
}

QString personName(const WBRKEvent *event, const std::function<QString(const QString &)> &contactName)
{
    QString uniqueId;
    QString email;
    if (event && event->isReply()) {
        if (const platform::ManagedObject *reply = event->replyevent()) {
            uniqueId = reply->valueForKey(QStringLiteral("attendeeUniqueId")).toString();
            email = reply->valueForKey(QStringLiteral("attendeeEmail")).toString();
        }
    } else if (const WBRKOrganizer *organizer = event ? event->organizer() : nullptr) {
        uniqueId = organizer->uniqueId();
        email = organizer->email();
    }
    if (email.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        email = email.mid(7);
    if (uniqueId.isEmpty())
        return email.isEmpty() ? localized("Unknown person") : email;
    QString name = contactName ? contactName(uniqueId) : QString();
    if (name.isEmpty())
        name = localized("Unknown person");
    if (!email.isEmpty())
        name += localized(" (%1)").arg(email);
    return name;
}

QString headline(const WBRKEvent *event, const std::function<QString(const QString &)> &contactName)
{
    const QString name = personName(event, contactName);
    if (!event)
        return {};
    if (event->isReply())
        return event->isInvitation() ? localized("New reply to %1 invitation").arg(name)
                                     : localized("Reply to your invitation from %1").arg(name);
    return event->isNewInvitation() ? localized("New Invitation from %1").arg(name)
                                    : localized("Updated Invitation from %1").arg(name);
}

QString secondLine(const WBRKEvent *event)
{
    const QString summary = event ? event->summary() : QString();
    return summary.isEmpty() ? localized("No Task Title") : summary;
}

QString replyImageName(int partStatus, const QString &prefix)
{
    static const QHash<int, QString> suffixes{{WBRKPartStatusAccepted, QStringLiteral("Accepted")},
                                              {WBRKPartStatusDeclined, QStringLiteral("Cancelled")},
                                              {WBRKPartStatusTentative, QStringLiteral("Tentative")},
                                              {WBRKPartStatusDelegated, QStringLiteral("Delegated")},
                                              {WBRKPartStatusCompleted, QStringLiteral("Completed")},
                                              {WBRKPartStatusInProcess, QStringLiteral("Inprocess")}};
    return prefix + QStringLiteral("Reply") + suffixes.value(partStatus);
}

QString invitationImageName(bool userAttends, bool isNew, const QString &prefix)
{
    if (!userAttends)
        return prefix + QStringLiteral("InvitationAlert");
    return prefix + (isNew ? QStringLiteral("InvitationNew") : QStringLiteral("Invitation"));
}

QString imageName(const WBRKEvent *event, const WABUserIdentity &me)
{
    if (!event)
        return {};
    if (event->isReply()) {
        const platform::ManagedObject *reply = event->replyevent();
        return replyImageName(reply ? reply->valueForKey(QStringLiteral("attendeePartStatus")).toInt() : 0);
    }
    if (event->isInvitation())
        return invitationImageName(me.attendeeIn(event) != nullptr, event->isNewInvitation());
    return {};
}

QString notificationSegmentImage(int invitationCount, bool invitationsShown)
{
    if (invitationCount > 0)
        return invitationsShown ? QStringLiteral("notif_pressed_on_alert") : QStringLiteral("notif_off_alert");
    return invitationsShown ? QStringLiteral("notification_on") : QStringLiteral("notification_off");
}

QStringList calendarFiles(const QStringList &paths)
{
    QStringList files;
    for (const QString &path : paths)
        if (path.endsWith(QLatin1String(".ics")) || path.endsWith(QLatin1String(".vcs")))
            files << path;
    return files;
}

bool acceptsDrop(bool betweenRows, bool carriesEvents, const QStringList &paths)
{
    return betweenRows && !carriesEvents && !calendarFiles(paths).isEmpty();
}

} // namespace WABEventInvitationRows
