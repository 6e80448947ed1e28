#pragma once

#include "WBRKIcalPointers.h"

class WBRKIcalPropertySink;

#include <QByteArray>
#include <QString>

#include <functional>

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
// The same for a calendar written a record at a time: the head (the
// calendar's properties and zones, no records), then the `count` records
// `record` makes (null ones are left out), each freed once written. The text
// is the one the whole calendar would give, without the whole calendar ever
// standing in memory.
QByteArray alarmsMadeDisplay(icalcomponent *head, qsizetype count,
    const std::function<WBRKIcalComponentPtr(qsizetype)> &record);
// The same with no component made for a record: `record` puts record i, a
// component named `recordName` ("VEVENT"), into the sink it is given, which
// writes it into the text as it comes, with the text a component holding the
// same would give.
QByteArray alarmsMadeDisplay(icalcomponent *head, qsizetype count, const char *recordName,
    const std::function<void(qsizetype, WBRKIcalPropertySink &)> &record);

} // namespace WABSHIcs
