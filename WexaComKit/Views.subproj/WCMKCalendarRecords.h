#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

class QObject;

// New tasks and events made from communication records. The task and event
// modules offer these by class name ("WABTaskFromCommunication",
// "WABEventFromCommunication"): each saves the new record in its store,
// links it to the records and opens it for editing. Absent, nothing is made
// and the answer is null.
namespace WCMKCalendarRecords {

QObject *createTask(const QList<QObject *> &records, const QString &summary, const QDateTime &start);
QObject *createEvent(const QList<QObject *> &records, const QString &summary, const QDateTime &start,
                     const QDateTime &end);

// The current moment in the calendar's default time zone.
QDateTime now();

} // namespace WCMKCalendarRecords
