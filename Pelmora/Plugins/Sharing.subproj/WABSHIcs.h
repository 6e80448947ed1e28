#pragma once

#include "WBRKIcalPointers.h"

#include <QByteArray>
#include <QString>

// What record sharing does to iCalendar text that crosses the network.
namespace WABSHIcs {

// The identity of a record text (the first component of that name, e.g.
// "VEVENT" or "VTODO"): its X-UID (then it is a detached occurrence of the
// source named by its UID), else its UID.
struct Identity
{
    QString uniqueId;
    QString sourceUid;
    bool isDetachedOccurrence = false;
};
Identity identityOfText(const QString &icsText, const char *componentName);

// Every alarm becomes a display alarm (no attachment, no recipient, no
// procedure): a peer's data never makes this machine open, play or mail
// anything.
QByteArray alarmsMadeDisplay(const QByteArray &calendarOrEvent);
QString alarmsMadeDisplay(const QString &recordText);
// The same for a component not written yet: its alarms are changed in place
// and its text comes back.
QByteArray alarmsMadeDisplay(icalcomponent *calendarOrEvent);

} // namespace WABSHIcs
