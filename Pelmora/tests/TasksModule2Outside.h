#pragma once

// Stands in for the task trash and the invitation sender, which the tasks
// module reaches by class name: records what they are handed. (Qt only, so
// that its moc output builds with any include path.)

#include <QObject>
#include <QStringList>
#include <QVariantList>

// Records what the trash and the invitation sender are handed.
class TasksModule2Outside : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE void createTrashedTaskWithComponent(const QString &ics, const QString &source)
    {
        trashed << ics;
        trashSources << source;
    }
    Q_INVOKABLE void saveTasks() { ++trashSaves; }
    Q_INVOKABLE bool sendStatusToOrganizer(QObject *attendee, QObject *task, const QString &ics,
                                           const QString &templateName)
    {
        Q_UNUSED(attendee);
        replies << ics;
        replyTasks << task;
        replyTemplates << templateName;
        return true;
    }

    Q_INVOKABLE bool sendInvitationToAttendees(const QVariantList &attendees, QObject *task, const QString &ics,
                                               const QString &templateName)
    {
        requests << ics;
        requestTasks << task;
        requestTemplates << templateName;
        requestKinds << QStringLiteral("invitation");
        requestAttendeeCounts << int(attendees.size());
        return true;
    }
    Q_INVOKABLE bool sendUpdateToAttendees(const QVariantList &attendees, QObject *task, const QString &ics,
                                           const QString &templateName)
    {
        const bool sent = sendInvitationToAttendees(attendees, task, ics, templateName);
        requestKinds.last() = QStringLiteral("update");
        return sent;
    }

    // The tasks of a drag out of a shared list.
    Q_INVOKABLE QVariantList draggedTasks() const { return dragged; }
    QVariantList dragged;

    QStringList requests;
    QStringList requestTemplates;
    QStringList requestKinds;
    QList<int> requestAttendeeCounts;
    QStringList trashed;
    QStringList trashSources;
    int trashSaves = 0;
    QStringList replies;
    QStringList replyTemplates;
    // The records the messages were sent for.
    QList<QObject *> requestTasks;
    QList<QObject *> replyTasks;
};
