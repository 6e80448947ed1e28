#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

class QObject;

// New tasks and events made from communication records. The task and event
// modules offer these by class name ("WABTaskFromCommunication",
// "WABEventFromCommunication"): each saves the new record in its store,
// links it to the records and opens it for editing. Absent, nothing is made
// and the answer is null.
//
// beforeOpening, when given, is run with the new record once it is saved and
// linked, before its window opens (the window then shows what it adds, a
// project step's link for one).
namespace WCMKCalendarRecords {

using BeforeOpening = std::function<void(QObject *record)>;

QObject *createTask(const QList<QObject *> &records, const QString &summary, const QDateTime &start,
                    const BeforeOpening &beforeOpening = {});
QObject *createEvent(const QList<QObject *> &records, const QString &summary, const QDateTime &start,
                     const QDateTime &end, const BeforeOpening &beforeOpening = {});

// The current moment in the calendar's default time zone.
QDateTime now();

} // namespace WCMKCalendarRecords
