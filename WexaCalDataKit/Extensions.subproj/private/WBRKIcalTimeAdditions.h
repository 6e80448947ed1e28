#pragma once

//
//  W A R N I N G
//  -------------
//
// This file is not part of the WexaCalDataKit API. It is an implementation detail
// of the sources in the folder and may change or disappear without notice; only
// WexaCalDataKit itself and its own tests can include it.
//

#include <libical/ical.h>

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>

// Dates to and from libical's icaltimetype, the date properties of
// components, and alarm trigger durations.
//
// "Local" means the default time zone (WFKCalendar::defaultTimeZone). The
// icaltimetype values made here are wall-clock values: they never carry the
// UTC mark or a zone; the writer that uses one decides how to mark it. An
// invalid QDateTime or QTimeZone stands for "none".
namespace WBRKIcalTimeAdditions {

// From a date: the wall-clock year ... minute, second 0, no zone, no mark.
// A null time for no date.
icaltimetype convertToIcaltime(const QDateTime &date);
icaltimetype convertToGMTIcaltime(const QDateTime &date);
// In `zone`; the default zone when `zone` is invalid.
icaltimetype convertToIcaltimeWithTimeZone(const QDateTime &date, const QTimeZone &zone);
// Date-only values (hour, minute and second -1, the date flag set).
icaltimetype convertToAllDayIcaltime(const QDateTime &date);
icaltimetype convertToGMTAllDayIcaltime(const QDateTime &date);
icaltimetype convertToAllDayIcaltimeWithTimeZone(const QDateTime &date, const QTimeZone &zone);
// A time to write: fields outside the years libical writes (0001 to 3000)
// put at the nearest end of that range.
icaltimetype writableTime(icaltimetype time);

// `date` kept within the instants that can be written in UTC, 0001-01-01
// 00:00 to 3000-12-31 23:59 (a date computed from a huge duration), and the
// last day that can be written.
QDateTime boundedToWritable(const QDateTime &date);
QDate latestWritableDay();
// The date whose wall-clock time in `zone` is the local wall-clock time of `date`.
QDateTime dateWithTimeZone(const QDateTime &date, const QTimeZone &zone);

// To a date from the six fields alone (the UTC mark, date flag and zone are
// not read; negative time fields of a date-only value count as 0):
// the instant at which local wall-clock time shows them.
QDateTime dateWithIcaltime(const icaltimetype &time);
// ... in `zone` (the default zone when invalid).
QDateTime dateWithIcaltimeWithTimeZone(const icaltimetype &time, const QTimeZone &zone);
// 12:00:00 GMT of the time's day: the stored form of an all-day date.
QDateTime gmtDateWithIcaltime(const icaltimetype &time);
// The instant a value stands for: a UTC value in UTC, a value with a libical
// zone in that zone, a date as gmtDateWithIcaltime, a floating value as
// local wall-clock time.
QDateTime instantWithIcaltime(const icaltimetype &time);

// 00:00:00 and 23:59:59 of the date's local day, and of the same year, month
// and day in GMT.
QDateTime leftDateFromDate(const QDateTime &date);
QDateTime rightDateFromDate(const QDateTime &date);
QDateTime gmtLeftDateFromDate(const QDateTime &date);
QDateTime gmtRightDateFromDate(const QDateTime &date);

// A rule's UNTIL in the form the iterator compares with instances made as
// wall-clock fields in `zone` (no zone mark). UNTIL is inclusive, and libical
// would compare a UTC UNTIL with those fields as if they were UTC: a UTC
// UNTIL becomes the wall-clock time of its instant in `zone`. With `allDay`
// the instances are days: the UNTIL's date is the last one, to its end, also
// when it is written as a date-time (other programs end all-day series at
// midnight UTC of their last day). A floating or zoned UNTIL, and a null
// one, come back as they are.
icaltimetype untilForWallClockIteration(const icaltimetype &until, const QTimeZone &zone, bool allDay);

// The start of a walk of `rule` from `start` (the instant of `first`, the
// rule's first instance) that begins shortly before `from`: `first` moved
// forward by whole periods of the rule (seconds to weeks), or by whole
// months for a monthly rule, which names the same instances from there on.
// Rules with COUNT, yearly ones, days and a `from` before the start give
// `first` back. A moved start need not be an instance itself: a walk that
// begins there reads what it yields before `from` as nothing.
icaltimetype ruleStartNear(
    const icaltimetype &first, const icalrecurrencetype &rule, const QDateTime &start, const QDateTime &from);

// A daily or weekly rule with COUNT and no BY part, which makes one instance
// a period from `first` (its first instance, in the wall-clock form of the
// walk), as the same rule ending at its last instance (UNTIL, in the same
// form): the instances are the same, and ruleStartNear can move the walk of
// one that does not count. Any other rule comes back as it is.
icalrecurrencetype ruleEndingAtLastInstance(const icaltimetype &first, const icalrecurrencetype &rule);

// A wall-clock time no earlier than the start of the last instance of a rule
// with COUNT walked from `first` (its first instance, in the wall-clock form
// of the walk), for rules whose periods make a known number of instances:
// daily and weekly rules without BY part, weekly ones whose only BY part is
// BYDAY (without positions). Nothing for any other rule: only a walk tells.
std::optional<icaltimetype> lastInstanceBound(const icaltimetype &first, const icalrecurrencetype &rule);

// How far an endless rule of `frequency` is walked from `start` when nothing
// else bounds it: the whole periods (days, weeks, months or years of the
// Gregorian calendar) from the start to a moment a little more than a day
// after `now`, and at least 1 day, 2 weeks, 2 months or 10 years, so that a
// series that begins later still shows its first instances; 100 instances
// for periods shorter than a day.
int openRuleCount(const QDateTime &start, icalrecurrencetype_frequency frequency, const QDateTime &now);

// One date-valued property of a component (the inner component of a
// VCALENDAR), read as the instant it stands for.
struct IcalDateValue {
    enum class Kind {
        Missing,        // no property, or no value
        Date,           // VALUE=DATE: `date` is 12:00:00 GMT of the day
        Utc,            // "Z": `date` is that UTC instant
        Zoned,          // a TZID that resolves (or that the file's own VTIMEZONE
                        // defines): `date` is the instant in `timeZone`
        UnresolvedZone, // a TZID nothing resolves (logged): read as local time
        Floating,       // no zone: read as local wall-clock time
    };
    Kind kind = Kind::Missing;
    QDateTime date;
    QTimeZone timeZone; // GMT for Utc, the zone for Zoned, else invalid
    QString tzid;       // the TZID parameter as written
    QString definition; // the file's VTIMEZONE text when it defined the zone
    icaltimetype time = icaltime_null_time(); // the value's fields
};

IcalDateValue readDateProperty(icalcomponent *component, icalproperty_kind kind, bool enableLog = false);
// The same for one given property (EXDATE, RDATE: a component may hold many).
IcalDateValue readDateValue(icalproperty *property, icalproperty_kind kind, bool enableLog = false);

// The `date` of readDateProperty: none only when the property or its value is
// missing. With `enableLog` the value and the reason of a none are logged.
QDateTime dateFromComponent(icalcomponent *component, icalproperty_kind kind, bool enableLog = false);
QDateTime dtstartDateFromComponent(icalcomponent *component, bool enableLog = false);
QDateTime dtendDateFromComponent(icalcomponent *component, bool enableLog = false);
QDateTime dueDateFromComponent(icalcomponent *component, bool enableLog = false);
QDateTime completedDateFromComponent(icalcomponent *component, bool enableLog = false);
QDateTime recurrenceIdDateFromComponent(icalcomponent *component, bool enableLog = false);
QDateTime dtstampDateFromComponent(icalcomponent *component, bool enableLog = false);

// The zone a property's value is meant in: GMT for a UTC value, the resolved
// TZID (WBRKTimeZoneNames::resolveTimeZoneId) for a zoned one, none for a
// floating or date value, a missing property or an unresolved TZID.
QTimeZone timeZoneNameFromComponent(icalcomponent *component, icalproperty_kind kind);
QTimeZone dtstartTimeZoneNameFromComponent(icalcomponent *component);
QTimeZone dtendTimeZoneNameFromComponent(icalcomponent *component);

// An alarm trigger duration (RFC 5545: "-PT15M", "P1DT2H", "-P1W", "PT30S").
struct TriggerDuration {
    bool negative = false;
    int weeks = 0;
    int days = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    bool isZero() const { return !weeks && !days && !hours && !minutes && !seconds; }
};
// No value for a text libical does not read as a duration.
std::optional<TriggerDuration> triggerDurationComponents(const QString &duration);
// The duration as alarms fire by it: libical's reading, or for a text it
// refuses the digits as they stand (days between "P" and "D", hours between
// "T" and "H", minutes between "H" (or "T") and "M", all negated after a
// leading "-"). No value for an empty text.
std::optional<TriggerDuration> readTriggerDuration(const QString &duration);
// The date moved by the duration: weeks and days as local calendar days (a
// day step across a daylight-saving change keeps the time of day), then
// hours, minutes and seconds. An empty duration, or one with no part to
// read, leaves the date as it is.
QDateTime dateByAddingTriggerDuration(const QDateTime &date, const QString &duration);

} // namespace WBRKIcalTimeAdditions
