#include "WBRKIcalTimeAdditions.h"

#include "WBRKDateComponentsAdditions.h"
#include "WBRKIcalReadSession.h"
#include "WBRKIcalSupport.h"

#include "WBRKTimeZoneDefinition.h"
#include "WBRKTimeZoneNames.h"
#include "WFKCalendar.h"
#include "WFKDateAdditions.h"
#include "platform/foundation/Log.h"

#include <algorithm>
#include <limits>

namespace WBRKIcalTimeAdditions {

namespace {

// libical prints a date-time of a year past 3000 (or before 1) as the null
// date "00000000T000000", which readers refuse.
constexpr int kLatestWritableYear = 3000;

icaltimetype wallClockTime(const QDateTime &date, const WFKCalendar &calendar)
{
    icaltimetype time = icaltime_null_time();
    if (!date.isValid())
        return time;
    const WFKCalendar::Components c = calendar.components(date);
    time.year = c.year;
    time.month = c.month;
    time.day = c.day;
    time.hour = c.hour;
    time.minute = c.minute;
    time.second = 0;
    return time;
}

icaltimetype allDayTime(const QDateTime &date, const WFKCalendar &calendar)
{
    icaltimetype time = icaltime_null_date();
    if (!date.isValid())
        return time;
    const WFKCalendar::Components c = calendar.components(date);
    time.year = c.year;
    time.month = c.month;
    time.day = c.day;
    return time;
}

// The UTC calendar day and the milliseconds into it of an instant, from its
// count since the epoch: the UTC calendar's components without converting
// the date into the zone first (UTC never moves the wall clock).
struct UtcFields
{
    QDate day;
    qint64 msecsOfDay = 0;
};

UtcFields utcFields(const QDateTime &date)
{
    constexpr qint64 kMsecsPerDay = 86'400'000;
    constexpr qint64 kEpochJulianDay = 2'440'588; // 1970-01-01
    const qint64 msecs = date.toMSecsSinceEpoch();
    qint64 days = msecs / kMsecsPerDay;
    qint64 rest = msecs % kMsecsPerDay;
    if (rest < 0) {
        rest += kMsecsPerDay;
        --days;
    }
    return {QDate::fromJulianDay(kEpochJulianDay + days), rest};
}

icaltimetype gmtWallClockTime(const QDateTime &date)
{
    icaltimetype time = icaltime_null_time();
    if (!date.isValid())
        return time;
    const UtcFields fields = utcFields(date);
    time.year = fields.day.year();
    time.month = fields.day.month();
    time.day = fields.day.day();
    time.hour = int(fields.msecsOfDay / 3'600'000);
    time.minute = int(fields.msecsOfDay / 60'000 % 60);
    time.second = 0;
    return time;
}

icaltimetype gmtAllDayTime(const QDateTime &date)
{
    icaltimetype time = icaltime_null_date();
    if (!date.isValid())
        return time;
    const QDate day = utcFields(date).day;
    time.year = day.year();
    time.month = day.month();
    time.day = day.day();
    return time;
}

QDateTime dateFromFields(const icaltimetype &time, const WFKCalendar &calendar)
{
    // A date-only value keeps -1 in its time fields.
    const auto clamp = [](int v) { return v < 0 ? 0 : v; };
    return calendar.dateFromComponents(time.year, time.month, time.day, clamp(time.hour),
                                       clamp(time.minute), clamp(time.second));
}

// The instant a UTC time's fields name. The records of a file mostly share
// their stamp: the date made last for a property kind is handed out again for
// the same fields, its data shared rather than made and kept once more for
// each record. The stamp has a place of its own, apart from the dates read
// between two stamps.
QDateTime utcDateFromFields(const icaltimetype &time, icalproperty_kind kind)
{
    struct Last
    {
        icaltimetype time = icaltime_null_time();
        QDateTime date;
    };
    thread_local Last made[2];
    Last &last = made[kind == ICAL_DTSTAMP_PROPERTY ? 0 : 1];
    if (last.date.isValid() && time.year == last.time.year && time.month == last.time.month
        && time.day == last.time.day && time.hour == last.time.hour && time.minute == last.time.minute
        && time.second == last.time.second)
        return last.date;
    last.date = dateFromFields(time, WFKDateAdditions::gregorianGMT());
    last.time = time;
    return last.date;
}

WFKCalendar calendarFor(const QTimeZone &zone)
{
    return zone.isValid() ? WFKCalendar(zone) : WFKDateAdditions::gregorian();
}

QTimeZone gmtZone()
{
    // Looked up once: every UTC value read names it.
    static const QTimeZone zone = [] {
        const QTimeZone gmt(QByteArrayLiteral("GMT"));
        return gmt.isValid() ? gmt : QTimeZone::utc();
    }();
    return zone;
}

// The names the log lines give the properties the date readers read.
const char *loggedPropertyName(icalproperty_kind kind)
{
    switch (kind) {
    case ICAL_DTSTART_PROPERTY: return "DTSTART";
    case ICAL_DTEND_PROPERTY: return "DTEND";
    case ICAL_DUE_PROPERTY: return "DUE";
    case ICAL_COMPLETED_PROPERTY: return "COMPLETED";
    case ICAL_RECURRENCEID_PROPERTY: return "RECURRENCEID";
    case ICAL_DTSTAMP_PROPERTY: return "DTSTAMP";
    default: return nullptr;
    }
}

QString tzidOf(icalproperty *property)
{
    icalparameter *parameter = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
    const char *tzid = parameter ? icalparameter_get_tzid(parameter) : nullptr;
    return tzid ? QString::fromUtf8(tzid) : QString();
}

// The date or date-time of a value; a period (RDATE) by its start.
icaltimetype timeOfValue(icalvalue *value)
{
    switch (icalvalue_isa(value)) {
    case ICAL_DATETIMEPERIOD_VALUE: {
        const icaldatetimeperiodtype both = icalvalue_get_datetimeperiod(value);
        return icaltime_is_null_time(both.time) ? both.period.start : both.time;
    }
    case ICAL_PERIOD_VALUE:
        return icalvalue_get_period(value).start;
    default:
        return icalvalue_get_datetime(value);
    }
}

icalproperty *firstProperty(icalcomponent *component, icalproperty_kind kind)
{
    icalcomponent *inner = component ? icalcomponent_get_inner(component) : nullptr;
    return inner ? icalcomponent_get_first_property(inner, kind) : nullptr;
}

} // namespace

icaltimetype convertToIcaltime(const QDateTime &date)
{
    return wallClockTime(date, WFKDateAdditions::gregorian());
}

icaltimetype convertToGMTIcaltime(const QDateTime &date)
{
    return gmtWallClockTime(date);
}

icaltimetype convertToIcaltimeWithTimeZone(const QDateTime &date, const QTimeZone &zone)
{
    return wallClockTime(date, calendarFor(zone));
}

icaltimetype convertToAllDayIcaltime(const QDateTime &date)
{
    return allDayTime(date, WFKDateAdditions::gregorian());
}

icaltimetype convertToGMTAllDayIcaltime(const QDateTime &date)
{
    return gmtAllDayTime(date);
}

icaltimetype convertToAllDayIcaltimeWithTimeZone(const QDateTime &date, const QTimeZone &zone)
{
    return allDayTime(date, calendarFor(zone));
}

QDateTime dateWithTimeZone(const QDateTime &date, const QTimeZone &zone)
{
    if (!date.isValid())
        return {};
    const WFKCalendar::Components c = WFKDateAdditions::gregorian().components(date);
    return calendarFor(zone).dateFromComponents(c.year, c.month, c.day, c.hour, c.minute, c.second);
}

icaltimetype writableTime(icaltimetype time)
{
    if (icaltime_is_null_time(time))
        return time;
    if (time.year > kLatestWritableYear) {
        time.year = kLatestWritableYear;
        time.month = 12;
        time.day = 31;
        if (!time.is_date) {
            time.hour = 23;
            time.minute = 59;
        }
    } else if (time.year < 1) {
        time.year = 1;
        time.month = 1;
        time.day = 1;
        if (!time.is_date) {
            time.hour = 0;
            time.minute = 0;
        }
    }
    return time;
}

QDate latestWritableDay()
{
    return QDate(kLatestWritableYear, 12, 31);
}

QDateTime boundedToWritable(const QDateTime &date)
{
    static const QDateTime earliest(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc());
    static const QDateTime latest(QDate(kLatestWritableYear, 12, 31), QTime(23, 59), QTimeZone::utc());
    if (!date.isValid())
        return date;
    if (date > latest)
        return latest.toTimeZone(date.timeZone());
    if (date < earliest)
        return earliest.toTimeZone(date.timeZone());
    return date;
}

QDateTime dateWithIcaltime(const icaltimetype &time)
{
    return dateFromFields(time, WFKDateAdditions::gregorian());
}

QDateTime dateWithIcaltimeWithTimeZone(const icaltimetype &time, const QTimeZone &zone)
{
    return dateFromFields(time, calendarFor(zone));
}

QDateTime gmtDateWithIcaltime(const icaltimetype &time)
{
    return WFKDateAdditions::gregorianGMT().dateFromComponents(time.year, time.month, time.day, 12, 0, 0);
}

QDateTime instantWithIcaltime(const icaltimetype &time)
{
    if (time.is_date)
        return gmtDateWithIcaltime(time);
    if (icaltime_is_utc(time))
        return dateFromFields(time, WFKDateAdditions::gregorianGMT());
    if (time.zone) {
        auto *zone = const_cast<icaltimezone *>(time.zone);
        const char *location = icaltimezone_get_location(zone);
        if (location) {
            const QTimeZone system = WBRKTimeZoneNames::systemTimeZoneNamed(QString::fromUtf8(location));
            if (system.isValid())
                return dateFromFields(time, WFKCalendar(system));
        }
        // A zone known only from its VTIMEZONE: let libical do the arithmetic.
        const icaltimetype utc = icaltime_convert_to_zone(time, icaltimezone_get_utc_timezone());
        return dateFromFields(utc, WFKDateAdditions::gregorianGMT());
    }
    return dateWithIcaltime(time);
}

QDateTime leftDateFromDate(const QDateTime &date)
{
    const WFKCalendar calendar = WFKDateAdditions::gregorian();
    const WFKCalendar::Components c = calendar.components(date);
    return calendar.dateFromComponents(c.year, c.month, c.day, 0, 0, 0);
}

QDateTime rightDateFromDate(const QDateTime &date)
{
    const WFKCalendar calendar = WFKDateAdditions::gregorian();
    const WFKCalendar::Components c = calendar.components(date);
    return calendar.dateFromComponents(c.year, c.month, c.day, 23, 59, 59);
}

QDateTime gmtLeftDateFromDate(const QDateTime &date)
{
    const WFKCalendar::Components c = WFKDateAdditions::gregorian().components(date);
    return WFKDateAdditions::gregorianGMT().dateFromComponents(c.year, c.month, c.day, 0, 0, 0);
}

QDateTime gmtRightDateFromDate(const QDateTime &date)
{
    const WFKCalendar::Components c = WFKDateAdditions::gregorian().components(date);
    return WFKDateAdditions::gregorianGMT().dateFromComponents(c.year, c.month, c.day, 23, 59, 59);
}

icaltimetype untilForWallClockIteration(const icaltimetype &until, const QTimeZone &zone, bool allDay)
{
    if (icaltime_is_null_time(until))
        return until;
    icaltimetype result = until;
    if (allDay) {
        result.is_date = 0;
        result.hour = 23;
        result.minute = 59;
        result.second = 59;
        result.zone = nullptr;
        return result;
    }
    if (until.is_date || !icaltime_is_utc(until))
        return result;
    const QDateTime instant = dateFromFields(until, WFKDateAdditions::gregorianGMT());
    return WBRKDateComponentsAdditions::convertToIcaltime(calendarFor(zone).components(instant));
}

IcalDateValue readDateProperty(icalcomponent *component, icalproperty_kind kind, bool enableLog)
{
    return readDateValue(firstProperty(component, kind), kind, enableLog);
}

IcalDateValue readDateValue(icalproperty *property, icalproperty_kind kind, bool enableLog)
{
    IcalDateValue result;
    const char *name = loggedPropertyName(kind);
    if (!property) {
        if (enableLog && name)
            platform::log(QStringLiteral("[NSDate dateFromComponent] No property found for %1")
                              .arg(QLatin1String(name)));
        return result;
    }
    icalvalue *value = icalproperty_get_value(property);
    const icaltimetype time = value ? timeOfValue(value) : icaltime_null_time();
    const bool missing = icaltime_is_null_time(time);
    // The value's text is only ever logged.
    const char *text = enableLog && !missing ? icaltime_as_ical_string(time) : nullptr;
    if (enableLog)
        platform::log(QStringLiteral("elementDateTime %1\n").arg(QString::fromUtf8(text ? text : "")));
    if (missing) {
        if (enableLog && name)
            platform::log(QStringLiteral("[NSDate dateFromComponent] No elementDateTime found for %1")
                              .arg(QLatin1String(name)));
        return result;
    }
    result.time = time;
    result.tzid = tzidOf(property);

    if (time.is_date) {
        result.kind = IcalDateValue::Kind::Date;
        result.date = gmtDateWithIcaltime(time);
    } else if (icaltime_is_utc(time)) {
        // "Z" marks a UTC time: it is that instant wherever we are.
        result.kind = IcalDateValue::Kind::Utc;
        result.timeZone = gmtZone();
        result.date = utcDateFromFields(time, kind);
    } else if (!result.tzid.isEmpty()) {
        WBRKTimeZoneNames::Resolution zone = WBRKIcalReadSession::resolveTimeZoneId(result.tzid);
        icaltimezone *defined = nullptr;
        if (!zone.zone.isValid()) {
            // A name only this file knows: the zone its VTIMEZONE defines.
            defined = WBRKTimeZoneDefinition::definedZoneForProperty(property, result.tzid);
            if (icalcomponent *vtimezone = defined ? icaltimezone_get_component(defined) : nullptr) {
                zone.zone = WBRKTimeZoneDefinition::zone(vtimezone);
                if (zone.zone.isValid())
                    result.definition = QString::fromUtf8(icalcomponent_as_ical_string(vtimezone));
            }
        }
        if (zone.zone.isValid()) {
            result.kind = IcalDateValue::Kind::Zoned;
            result.timeZone = zone.zone;
            // The file's definition, past observances included, places the
            // time; the zone's id holds only its current rules.
            result.date = defined ? WBRKTimeZoneDefinition::dateInDefinedZone(time, defined, zone.zone)
                                  : dateFromFields(time, WFKCalendar(zone.zone));
        } else {
            // Reported by the resolver; the local reading is the best guess left.
            result.kind = IcalDateValue::Kind::UnresolvedZone;
            result.date = dateWithIcaltime(time);
        }
    } else {
        // A floating time means the same wall-clock time wherever the reader is.
        result.kind = IcalDateValue::Kind::Floating;
        result.date = dateWithIcaltime(time);
        if (enableLog)
            platform::log(QStringLiteral("elementDateTime is floating : %1, read as local time")
                              .arg(QString::fromUtf8(text)));
    }
    return result;
}

QDateTime dateFromComponent(icalcomponent *component, icalproperty_kind kind, bool enableLog)
{
    return readDateProperty(component, kind, enableLog).date;
}

QDateTime dtstartDateFromComponent(icalcomponent *component, bool enableLog)
{
    return dateFromComponent(component, ICAL_DTSTART_PROPERTY, enableLog);
}

QDateTime dtendDateFromComponent(icalcomponent *component, bool enableLog)
{
    return dateFromComponent(component, ICAL_DTEND_PROPERTY, enableLog);
}

QDateTime dueDateFromComponent(icalcomponent *component, bool enableLog)
{
    return dateFromComponent(component, ICAL_DUE_PROPERTY, enableLog);
}

QDateTime completedDateFromComponent(icalcomponent *component, bool enableLog)
{
    return dateFromComponent(component, ICAL_COMPLETED_PROPERTY, enableLog);
}

QDateTime recurrenceIdDateFromComponent(icalcomponent *component, bool enableLog)
{
    return dateFromComponent(component, ICAL_RECURRENCEID_PROPERTY, enableLog);
}

QDateTime dtstampDateFromComponent(icalcomponent *component, bool enableLog)
{
    return dateFromComponent(component, ICAL_DTSTAMP_PROPERTY, enableLog);
}

QTimeZone timeZoneNameFromComponent(icalcomponent *component, icalproperty_kind kind)
{
    icalproperty *property = firstProperty(component, kind);
    if (!property)
        return {};
    const QString tzid = tzidOf(property);
    if (tzid.isEmpty()) {
        icalvalue *value = icalproperty_get_value(property);
        const icaltimetype time = value ? icalvalue_get_datetime(value) : icaltime_null_time();
        if (!time.is_date && icaltime_is_utc(time))
            return gmtZone();
        return {};
    }
    return WBRKTimeZoneNames::resolveTimeZoneId(tzid).zone;
}

QTimeZone dtstartTimeZoneNameFromComponent(icalcomponent *component)
{
    return timeZoneNameFromComponent(component, ICAL_DTSTART_PROPERTY);
}

QTimeZone dtendTimeZoneNameFromComponent(icalcomponent *component)
{
    return timeZoneNameFromComponent(component, ICAL_DTEND_PROPERTY);
}

namespace {

// The integer at the start of the text between the first `open` and the
// next `close` after it; 0 when a delimiter is missing.
int numberBetween(const QString &text, QChar open, QChar close)
{
    const qsizetype start = text.indexOf(open);
    if (start < 0)
        return 0;
    const qsizetype end = text.indexOf(close, start + 1);
    if (end < 0)
        return 0;
    const QString between = text.mid(start + 1, end - start - 1);
    qsizetype digits = 0;
    while (digits < between.size() && between.at(digits).isDigit())
        ++digits;
    return between.left(digits).toInt();
}

// The reading of a duration text libical refuses: days, hours and minutes
// only, from the text as it stands.
TriggerDuration literalDuration(const QString &text)
{
    TriggerDuration d;
    d.negative = text.startsWith(QLatin1Char('-'));
    if (text.contains(QLatin1Char('D')))
        d.days = numberBetween(text, QLatin1Char('P'), QLatin1Char('D'));
    if (text.contains(QLatin1Char('H')))
        d.hours = numberBetween(text, QLatin1Char('T'), QLatin1Char('H'));
    if (text.contains(QLatin1Char('M'))) {
        d.minutes = text.contains(QLatin1Char('H')) ? numberBetween(text, QLatin1Char('H'), QLatin1Char('M'))
                                                    : numberBetween(text, QLatin1Char('T'), QLatin1Char('M'));
    }
    return d;
}

} // namespace

std::optional<TriggerDuration> triggerDurationComponents(const QString &duration)
{
    const QByteArray text = duration.trimmed().toUtf8();
    if (text.isEmpty())
        return std::nullopt;
    const icalerrorstate state = icalerror_get_error_state(ICAL_MALFORMEDDATA_ERROR);
    icalerror_set_error_state(ICAL_MALFORMEDDATA_ERROR, ICAL_ERROR_NONFATAL);
    const icaldurationtype parsed = icaldurationtype_from_string(text.constData());
    icalerror_set_error_state(ICAL_MALFORMEDDATA_ERROR, state);
    icalerror_clear_errno();
    if (icaldurationtype_is_bad_duration(parsed))
        return std::nullopt;
    TriggerDuration result;
    result.negative = parsed.is_neg;
    result.weeks = int(parsed.weeks);
    result.days = int(parsed.days);
    result.hours = int(parsed.hours);
    result.minutes = int(parsed.minutes);
    result.seconds = int(parsed.seconds);
    return result;
}

std::optional<TriggerDuration> readTriggerDuration(const QString &duration)
{
    if (duration.isEmpty())
        return std::nullopt;
    if (const std::optional<TriggerDuration> parsed = triggerDurationComponents(duration))
        return parsed;
    return literalDuration(duration.trimmed());
}

QDateTime dateByAddingTriggerDuration(const QDateTime &date, const QString &duration)
{
    const std::optional<TriggerDuration> d = readTriggerDuration(duration);
    if (!date.isValid() || !d)
        return date;
    const qint64 sign = d->negative ? -1 : 1;
    return WFKDateAdditions::dateByAddingYears(date, 0, 0, sign * (qint64(d->weeks) * 7 + d->days),
                                               sign * d->hours, sign * d->minutes, sign * d->seconds);
}

int openRuleCount(const QDateTime &start, icalrecurrencetype_frequency frequency, const QDateTime &now)
{
    const WFKCalendar calendar;
    const auto months = [&](const QDateTime &to) {
        const auto a = calendar.components(start);
        const auto b = calendar.components(to);
        int count = (b.year - a.year) * 12 + (b.month - a.month);
        if (calendar.dateByAdding(start, 0, count, 0, 0, 0, 0) > to)
            --count;
        return count;
    };
    // Whole days: daysTo() counts the midnights passed, one more than the
    // days elapsed whenever the end's time of day is earlier than the start's.
    const auto days = [&](const QDateTime &to) {
        qint64 count = start.daysTo(to);
        if (start.addDays(count) > to)
            --count;
        return count;
    };
    switch (frequency) {
    case ICAL_DAILY_RECURRENCE: {
        const qint64 count = days(now.addSecs(86765));
        return count < 2 ? 1 : int(count);
    }
    case ICAL_WEEKLY_RECURRENCE: {
        const qint64 weeks = days(now.addSecs(87130)) / 7;
        return weeks < 3 ? 2 : int(weeks);
    }
    case ICAL_MONTHLY_RECURRENCE: {
        const int count = months(now.addSecs(87130));
        return count < 3 ? 2 : count;
    }
    case ICAL_YEARLY_RECURRENCE: {
        const int count = months(now.addSecs(90050)) / 12;
        return count < 11 ? 10 : count;
    }
    default:
        return 100;
    }
}

namespace {

// Whether a rule counts its months and days in the Gregorian calendar.
bool isGregorian(const icalrecurrencetype &rule)
{
    return !rule.rscale || !*rule.rscale || qstricmp(rule.rscale, "GREGORIAN") == 0;
}

// Whether a rule names its instances by its frequency alone: no BY part,
// in the Gregorian calendar.
bool hasNoByParts(const icalrecurrencetype &rule)
{
    const short *parts[] = { rule.by_second, rule.by_minute, rule.by_hour, rule.by_day, rule.by_month_day,
        rule.by_year_day, rule.by_week_no, rule.by_month, rule.by_set_pos };
    for (const short *part : parts) {
        if (part[0] != ICAL_RECURRENCE_ARRAY_MAX)
            return false;
    }
    return isGregorian(rule);
}

// The first moved forward by whole months, a multiple of the rule's
// interval, to start at least a month before `from`; `first` itself when
// that is no move. Instances of a monthly rule come from the days its BY
// parts name in each month, or from the start's day: a start after the
// 28th without such parts is not moved (the months without that day name
// no instance), one with them moves to the 1st of its month, before them
// all.
icaltimetype monthlyStartNear(const icaltimetype &first, const icalrecurrencetype &rule, const QDateTime &from)
{
    if (!isGregorian(rule))
        return first;
    const QDate last = from.toUTC().date();
    const int interval = std::max(1, int(rule.interval));
    const int months = (last.year() - first.year) * 12 + (last.month() - first.month) - 2;
    const int steps = months / interval;
    if (steps <= 0)
        return first;
    const bool daysFromParts = rule.by_month_day[0] != ICAL_RECURRENCE_ARRAY_MAX
        || rule.by_day[0] != ICAL_RECURRENCE_ARRAY_MAX || rule.by_year_day[0] != ICAL_RECURRENCE_ARRAY_MAX;
    if (first.day > 28 && !daysFromParts)
        return first;
    icaltimetype moved = first;
    const int month = first.year * 12 + (first.month - 1) + steps * interval;
    moved.year = month / 12;
    moved.month = month % 12 + 1;
    if (daysFromParts)
        moved.day = 1;
    return moved;
}

} // namespace

icaltimetype ruleStartNear(
    const icaltimetype &first, const icalrecurrencetype &rule, const QDateTime &start, const QDateTime &from)
{
    if (rule.count != 0 || first.is_date || !start.isValid() || !from.isValid() || from <= start)
        return first;
    qint64 period = 0;
    switch (rule.freq) {
    case ICAL_SECONDLY_RECURRENCE: period = 1; break;
    case ICAL_MINUTELY_RECURRENCE: period = 60; break;
    case ICAL_HOURLY_RECURRENCE: period = 3600; break;
    case ICAL_DAILY_RECURRENCE: period = 86400; break;
    case ICAL_WEEKLY_RECURRENCE: period = 7 * 86400; break;
    case ICAL_MONTHLY_RECURRENCE: return monthlyStartNear(first, rule, from);
    default: return first; // years differ in length
    }
    period *= std::max(1, int(rule.interval));
    // One period fewer than fit: the walk still starts before `from` when a
    // change of offset between the two makes the wall clock differ.
    const qint64 periods = start.secsTo(from) / period - 1;
    if (periods <= 0)
        return first;
    // Whole days and periods of a day move the wall clock's fields, as the
    // walk itself does: in the Gregorian calendar all along, which libical's
    // own time arithmetic leaves before 1753 (it counts 1700 a leap year).
    const QDate day(first.year, first.month, first.day);
    const QTime time(first.hour, first.minute, first.second);
    if (!day.isValid() || !time.isValid())
        return first;
    icaltimetype moved = WBRKIcalSupport::utcTime(QDateTime(day, time, QTimeZone::utc()).addSecs(periods * period));
    moved.is_date = first.is_date;
    moved.is_daylight = first.is_daylight;
    moved.zone = first.zone;
    return moved;
}

icalrecurrencetype ruleEndingAtLastInstance(const icaltimetype &first, const icalrecurrencetype &rule)
{
    const bool daysApart = rule.freq == ICAL_DAILY_RECURRENCE || rule.freq == ICAL_WEEKLY_RECURRENCE;
    if (rule.count <= 0 || first.is_date || icaltime_is_null_time(first) || !daysApart || !hasNoByParts(rule))
        return rule;
    const qint64 days = qint64(rule.count - 1) * std::max(1, int(rule.interval))
        * (rule.freq == ICAL_WEEKLY_RECURRENCE ? 7 : 1);
    if (days > std::numeric_limits<int>::max())
        return rule;
    icalrecurrencetype ending = rule;
    ending.count = 0;
    ending.until = first;
    icaltime_adjust(&ending.until, int(days), 0, 0, 0);
    return ending;
}


std::optional<icaltimetype> lastInstanceBound(const icaltimetype &first, const icalrecurrencetype &rule)
{
    if (rule.count <= 0 || first.is_date || icaltime_is_null_time(first))
        return std::nullopt;
    const qint64 interval = std::max(1, int(rule.interval));
    qint64 days = -1;
    if ((rule.freq == ICAL_DAILY_RECURRENCE || rule.freq == ICAL_WEEKLY_RECURRENCE) && hasNoByParts(rule)) {
        days = qint64(rule.count - 1) * interval * (rule.freq == ICAL_WEEKLY_RECURRENCE ? 7 : 1);
    } else if (rule.freq == ICAL_WEEKLY_RECURRENCE && rule.by_day[0] != ICAL_RECURRENCE_ARRAY_MAX) {
        // Only BYDAY: each week of the rule after the first makes one
        // instance a weekday it names (the first week may make fewer, those
        // before the start not counting), so the last instance falls in the
        // week after the count is reached at the latest.
        icalrecurrencetype withoutDays = rule;
        withoutDays.by_day[0] = ICAL_RECURRENCE_ARRAY_MAX;
        if (!hasNoByParts(withoutDays))
            return std::nullopt;
        int weekdays = 0;
        bool named[8] = {};
        for (int i = 0; i < ICAL_BY_DAY_SIZE && rule.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
            if (icalrecurrencetype_day_position(rule.by_day[i]) != 0)
                return std::nullopt;
            const int day = int(icalrecurrencetype_day_day_of_week(rule.by_day[i]));
            if (day < 1 || day > 7)
                return std::nullopt;
            if (!named[day]) {
                named[day] = true;
                ++weekdays;
            }
        }
        const qint64 weeks = (qint64(rule.count) + weekdays - 1) / weekdays + 1;
        days = weeks * interval * 7;
    }
    if (days < 0 || days > std::numeric_limits<int>::max())
        return std::nullopt;
    icaltimetype last = first;
    icaltime_adjust(&last, int(days), 0, 0, 0);
    return last;
}

} // namespace WBRKIcalTimeAdditions
