#pragma once

#include "WFKCalendar.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

// Calendar arithmetic and week numbering shared by every library and program.
// A date is an instant (QDateTime); an invalid QDateTime stands for "no date".
namespace WFKDateAdditions {

// The shared Gregorian calendars: `gregorian` in the default time zone,
// `gregorianGMT` in GMT, `isogregorian` in the default zone with weeks from
// Monday. The main thread shares one of each, made on first use; any other
// thread gets a new one in the current default zone.
WFKCalendar gregorian();
WFKCalendar gregorianGMT();
WFKCalendar isogregorian();
// Moves the shared `gregorian` and `isogregorian` to the current default zone.
void resetGregorianDefaultTimeZone();
// UTC, made once: QTimeZone::utc() looks its zone up again at every call.
const QTimeZone &utc();

// The instant whose GMT wall-clock reading equals the local reading of `date`.
QDateTime gmtDateFromDate(const QDateTime &date);
// The instant whose local wall-clock reading equals the reading of `date` in
// `zone`: what a clock of that zone shows, as an instant the local
// formatters write as such (with GMT: a floating time, stored at its GMT
// reading, as the local clock shows it).
QDateTime localDateFromDateInZone(const QDateTime &date, const QTimeZone &zone);
// The same calendar day at 12:00:00 GMT.
QDateTime gmtNoonDateFromDate(const QDateTime &date);
// The calendar day a day kept as 12:00:00 GMT stands for (a task's dates, an
// all-day date): the GMT date of that instant, whatever the local offset
// (east of +12 that instant already lies in the next local day, west of -12
// in the previous one). Any other moment, as older stores kept days, stands
// for its own day in the default time zone, and so does a local midnight
// given in a zone other than GMT (at +12 it is 12:00 GMT of the day before).
// Null for an invalid date.
QDate dayOfGmtNoonDate(const QDateTime &date);
// The first moment of that day in the default time zone (local midnight):
// the day as local calendars, formatters and day bounds read it.
QDateTime localDayFromGmtNoonDate(const QDateTime &date);

// Week numbering by a first weekday s (0 = Sunday ... 6 = Saturday). Week 1
// of a year is the week, starting on s, that holds 1 January, and every day
// is numbered within its own year (weeks 1 to 54). Weeks from Monday follow
// ISO 8601 instead: week 1 is the first that holds at least four days of
// January, early-January days before it belong to the last week of the
// previous year and late-December days after the last week to week 1 of the
// next year. `yearForWeekOfYear` tells the year a week number belongs to.
quint64 weekOfYearAndStartsOn(const QDateTime &date, qint64 weekStartsOn);
quint64 weekOfYearAndStartsOnMonday(const QDateTime &date, bool startsOnMonday);
int yearForWeekOfYear(const QDateTime &date, qint64 weekStartsOn);
// The seven days (00:00:00 in `gregorian`) of week `week` of year `year` as
// numbered above; no value for a year below 1 or a week outside 1...53.
std::optional<QList<QDateTime>> dateArrayWithWeekNumber(qint64 week, qint64 year, qint64 weekStartsOn);
std::optional<QList<QDateTime>> dateArrayWithWeekNumberAndYearAndWeekStartsOnMonday(
    qint64 week, qint64 year, bool startsOnMonday);
// Monday to Sunday of ISO week `week` of week-numbering year `year`.
std::optional<QList<QDateTime>> dateArrayWithISOWeekNumber(qint64 week, qint64 year);
// The week-number code of `week` for the date's day, month and year in
// `isogregorian`.
qint64 ISOWeekOfYear(const QDateTime &date);

// True when 1 <= day <= the length of the date's month.
bool dayInsideMonth(const QDateTime &date, qint64 day);
// Every day of the date's month, each at 00:00:00 in `gregorian`.
QList<QDateTime> dateMonthArray(const QDateTime &date);

QDateTime dateByAddingYears(const QDateTime &date, qint64 years, qint64 months, qint64 days,
                            qint64 hours, qint64 minutes, qint64 seconds, bool gmt = false);

// start <= date <= end (inclusive) or start < date < end. A missing bound is a
// programming error: it is logged and answers false.
bool isBetweenDate(const QDateTime &date, const QDateTime &start, const QDateTime &end,
                   bool inclusive);

// The date in the short-date, short-time form; `format` is not used (logged).
QString descriptionWithCalendarFormat(const QDateTime &date, const QString &format);

// Deprecated: logs and answers nothing.
QVariant localeDictionary();

} // namespace WFKDateAdditions

// Proleptic Gregorian helpers; arguments are not checked.
// The week-number code of a date: 1...53 for an ISO week of the date's own
// year, (year + 1) * 100 + 1 for a late-December day in week 1 of the next
// year, (year - 1) * 100 + W for an early-January day in the last week W of
// the previous year.
qint64 week(qint64 day, qint64 month, qint64 year);
// 0 = Monday ... 6 = Sunday.
qint64 weekDay(qint64 day, qint64 month, qint64 year);
