#pragma once

#include <QDateTime>
#include <QStringList>
#include <QVariantMap>

class WBRKAlarm;
class WBRKAttendee;
class WBRKEvent;
class WBRKEventManager;
namespace platform {
class PersistentStore;
}

// New events filled from a template of the Events preferences.
namespace WABEventCreation {

struct Span
{
    QDateTime start;
    QDateTime end;
};

// The instant of a place in the hour grid: `minutes` is the time of day
// the grid shows on `day` (hours * 60 + minutes, 1440 the next midnight),
// read as wall-clock time of the default zone. On a day with a clock change
// the grid's 11:00 is 11:00 of that day, not eleven hours after midnight;
// a time the clocks skip lands after the jump (02:30 of a jump from 02:00
// to 03:00 is 03:30).
QDateTime gridTime(const QDate &day, int minutes);

// The times of a drag in the hour grid (gridTime on the two days); an end
// not after the start ends 15 minutes after it.
Span gridSpan(const QDate &startDay, int startMinutes, const QDate &endDay, int endMinutes);

// An hour from the start of the hour `hour` of that day (gridTime).
Span hourFrom(const QDate &day, int hour);

// The one day of an event made in the all-day strip: its noon, start and
// end alike, whatever columns the strip reports (it always names the column
// after the first).
Span allDayStripSpan(const QDate &day);

// An hour from the next whole hour of that day (from 23:00 on the last
// hour of the day), in the default zone: where an event added without a
// place in a calendar goes. `now` is the time of day in that zone.
Span nextWholeHour(const QDate &day, const QTime &now);
// The same on the day of `now` as the default zone reads it.
Span nextWholeHour(const QDateTime &now);

// A new event of the store's file with the template's summary, type,
// status and alarm, over the span (all-day: the first and last day);
// `status` (when not 0) replaces the template's.
WBRKEvent *insertEvent(WBRKEventManager *store, const QVariantMap &eventTemplate, const Span &span, bool allDay,
                       int status = 0);

// The template's alarm added to the event in `store` (the event's); null
// for a template alarm without a trigger.
WBRKAlarm *addTemplateAlarm(WBRKEventManager *manager, platform::PersistentStore *store, WBRKEvent *event,
                            const QVariantMap &alarm);

// Required attendees asked to answer, one per contact the contact store
// knows (unknown ids skipped, each id once), in the event's file. Answers
// the attendees made, in order.
QList<WBRKAttendee *> addContactAttendees(WBRKEventManager *store, WBRKEvent *event, const QStringList &contactIds);

// The name an attendee goes by in a summary: its name, else its address.
QString attendeeName(const WBRKAttendee *attendee);

} // namespace WABEventCreation
