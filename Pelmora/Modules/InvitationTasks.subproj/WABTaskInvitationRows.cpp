#include "WABTaskInvitationRows.h"

#include "WABEventInvitationRows.h"

#include "WBRKCalendarConstants.h"
#include "WBRKOrganizer.h"
#include "WBRKTodo.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace WABTaskInvitationRows {

namespace {

QString rowString(const char *text)
{
    return QCoreApplication::translate("TaskInvitStrings", text);
}

QString textForKey(const platform::ManagedObject *record, const QString &key)
{
    return record ? record->valueForKey(key).toString() : QString();
}

} // namespace

RowPerson personOf(const WBRKTodo *record)
{
    RowPerson person;
    if (!record)
        return person;
    person.isReply = record->isReply();
    person.isInvitation = record->isInvitation();
    person.isNewInvitation = record->isNewInvitation();
    if (person.isReply) {
        const platform::ManagedObject *reply = record->objectForKey(QStringLiteral("replytodo"));
        person.uniqueId = textForKey(reply, QStringLiteral("attendeeUniqueId"));
        person.email = textForKey(reply, QStringLiteral("attendeeEmail"));
    } else if (const WBRKOrganizer *organizer = record->organizer()) {
        person.uniqueId = organizer->uniqueId();
        person.email = organizer->email();
    }
    return person;
}

QString rowTitle(const RowPerson &person, const std::function<QString(const QString &)> &contactName)
{
    QString name = rowString("Unknown person");
    if (!person.uniqueId.isEmpty()) {
        const QString known = contactName ? contactName(person.uniqueId) : QString();
        if (!known.isEmpty())
            name = known;
        if (!person.email.isEmpty())
            name += rowString(" (%1)").arg(person.email);
    } else if (!person.email.isEmpty()) {
        name = person.email;
    }
    if (person.isNewInvitation)
        return rowString("New Invitation from %1").arg(name);
    if (person.isReply && person.isInvitation)
        return rowString("New reply to %1 invitation").arg(name);
    if (!person.isReply)
        return rowString("Updated Invitation from: %1").arg(name);
    return rowString("Reply to your invitation from %1").arg(name);
}

QString secondLine(const WBRKTodo *record)
{
    const QString summary = record ? record->summary() : QString();
    return summary.isEmpty() ? rowString("No Task Title") : summary;
}

platform::Predicate listingPredicate(const QList<WBRKTodo *> &tasks)
{
    if (tasks.isEmpty())
        return {};
    QList<platform::Predicate> about;
    for (const WBRKTodo *task : tasks.mid(0, maximumSources))
        about << platform::Predicate::predicateWithFormat(QStringLiteral("replytodo.refUniqueId == %@ OR uniqueId == %@"),
                                                          {task->uniqueId(), task->uniqueId()});
    const platform::Predicate kind = platform::Predicate::predicateWithFormat(
        QStringLiteral("(isInvitation == 1 AND isRecurrence == 0 AND isAnswered == 0) OR isReply == 1"));
    return platform::Predicate::andPredicateWithSubpredicates(
        {kind, platform::Predicate::orPredicateWithSubpredicates(about)});
}

QString replyIconName(int partStatus)
{
    return WABEventInvitationRows::replyImageName(partStatus, QStringLiteral("Task"));
}

QString invitationIconName(bool userAttends, bool isNew)
{
    return WABEventInvitationRows::invitationImageName(userAttends, isNew, QStringLiteral("Task"));
}

QStringList calendarFiles(const QStringList &paths, qint64 maximumBytes)
{
    QStringList files;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        const QString suffix = info.suffix().toLower();
        if (suffix != QLatin1String("ics") && suffix != QLatin1String("vcs"))
            continue;
        // Only what the user can mean as a calendar file is read: no link
        // (which may point anywhere), no folder, no device or pipe.
        if (info.isSymLink() || !info.isFile() || info.size() > maximumBytes)
            continue;
        files << info.absoluteFilePath();
    }
    return files;
}

bool acceptsDrop(bool betweenRows, bool fromTaskTable, const QStringList &paths)
{
    return betweenRows && !fromTaskTable && !calendarFiles(paths).isEmpty();
}

} // namespace WABTaskInvitationRows
