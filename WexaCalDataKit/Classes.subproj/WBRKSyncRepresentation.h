#pragma once

#include <QSet>
#include <QStringList>
#include <QVariantMap>

class WBRKAlarm;
class WBRKAttendee;
class WBRKCalendarElement;
class WBRKDate;

// The plain-value dictionaries of the calendar records for a
// change-synchronisation peer ("kqEntity" names the entity), shared by tasks
// and events, with the forms of their attendees, alarms and exception dates.
namespace WBRKSyncRepresentation {

// The property names the master changed itself: "masterChangedProperties"
// split at every ",".
QStringList mergeList(const QVariantMap &dictionary);

// Sets `hasRecurrenceRule` and `isInfiniteRecurrenceRule` from the rule text.
void deriveRecurrenceFlags(WBRKCalendarElement *element);

QVariantMap attendeeDictionary(const WBRKAttendee *attendee);
QVariantMap attendeeRelationships(const WBRKAttendee *attendee);
void loadAttendee(WBRKAttendee *attendee, const QVariantMap &dictionary);
void updateAttendee(WBRKAttendee *attendee, const QVariantMap &dictionary);
void mergeAttendee(WBRKAttendee *attendee, const QVariantMap &dictionary);

QVariantMap alarmDictionary(const WBRKAlarm *alarm);
// An alarm and an exception date relate to nothing: their relationships
// form is empty, kept so that a peer can ask every entity alike.
inline QVariantMap alarmRelationships(const WBRKAlarm *) { return {}; }
// Outside data never makes an alarm that opens a file or runs a procedure.
void loadAlarm(WBRKAlarm *alarm, const QVariantMap &dictionary);

QVariantMap exdateDictionary(const WBRKDate *exdate);
inline QVariantMap exdateRelationships(const WBRKDate *) { return {}; }
void loadExdate(WBRKDate *exdate, const QVariantMap &dictionary);
void updateExdate(WBRKDate *exdate, const QVariantMap &dictionary);

} // namespace WBRKSyncRepresentation
