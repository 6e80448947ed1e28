#pragma once

#include <QByteArray>
#include <QString>

// What event sharing does to iCalendar text that crosses the network.
namespace WABHalvernIcs {

// The identity of an event text: its X-UID (then it is a detached
// occurrence of the source named by its UID), else its UID.
struct Identity
{
    QString uniqueId;
    QString sourceUid;
    bool isDetachedOccurrence = false;
};
Identity identityOfText(const QString &icsText);

// Every alarm becomes a display alarm (no attachment, no recipient, no
// procedure): a peer's data never makes this machine open, play or mail
// anything.
QByteArray alarmsMadeDisplay(const QByteArray &calendarOrEvent);
QString alarmsMadeDisplay(const QString &eventText);

// The events marked private (X-PRIVATE other than 0) taken out of a calendar.
QByteArray withoutPrivateEvents(const QByteArray &calendar);

} // namespace WABHalvernIcs
