#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class QWidget;
namespace platform {
class ManagedObject;
}

// The commands on the records of the communication lists that decide
// something of their own: the times and titles of a new event or task made
// from records, and deleting records after asking.
namespace WABComCenterCommands {

struct EventTimes
{
    QDateTime start;
    QDateTime end;
};
// The minute after the current hour's rounding: now without seconds, plus one
// hour; the end an hour later. 23:40 gives 00:40 of the next day.
EventTimes newEventTimes(const QDateTime &now);

// "New appointment from phone call communication", by the source's binding
// key ("calls", "emails", ...) and the number of records.
QString newEventTitle(const QString &bindingKey, int recordCount);
QString newTaskTitle(const QString &bindingKey, int recordCount);

// Asks, then deletes the records through the communication editor (their
// windows close first). False when the user kept them or nothing was selected.
bool deleteRecords(const QList<platform::ManagedObject *> &records, QWidget *parent);

} // namespace WABComCenterCommands
