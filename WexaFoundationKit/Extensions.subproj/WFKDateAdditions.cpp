#include "WFKDateAdditions.h"

#include "WFKDateFormatter.h"

#include "platform/foundation/Log.h"

#include <QCoreApplication>
#include <QHash>
#include <QMutex>
#include <QThread>

#include <array>

namespace WFKDateAdditions {

namespace {

bool onMainThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

// The main thread's shared calendars, made on first use. Guarded so a reset
// from another thread never races a read.
struct SharedCalendars {
    QMutex mutex;
    std::optional<WFKCalendar> gregorian;
    std::optional<WFKCalendar> isogregorian;
};

SharedCalendars &shared()
{
    static SharedCalendars calendars;
    return calendars;
}

WFKCalendar makeGregorian()
{
    return WFKCalendar(WFKCalendar::defaultTimeZone(), 1);
}

WFKCalendar makeIsoGregorian()
{
    return WFKCalendar(WFKCalendar::defaultTimeZone(), 2);
}

qint64 normalizedWeekday(qint64 weekStartsOn)
{
    return ((weekStartsOn % 7) + 7) % 7;
}

// Weeks from Monday are numbered as ISO 8601 does; the other first weekdays
// count the week that holds 1 January as week 1.
bool isIsoNumbering(qint64 weekStartsOn)
{
    return weekStartsOn == 1;
}

// First day of week 1 of `year` for weeks starting on `weekStartsOn`
// (0 = Sunday): the week holding 1 January; for weeks from Monday only when
// it has at least four days of January, else the week after it.
QDate firstDayOfWeekOne(qint64 year, qint64 weekStartsOn)
{
    const QDate jan1(int(year), 1, 1);
    const int jan1Weekday = jan1.dayOfWeek() % 7; // 0 = Sunday
    const int back = int((jan1Weekday - weekStartsOn + 7) % 7);
    QDate start = jan1.addDays(-back);
    if (isIsoNumbering(weekStartsOn) && 7 - back < 4)
        start = start.addDays(7);
    return start;
}

struct WeekPosition {
    int year;
    quint64 week;
};

WeekPosition weekPosition(const QDateTime &date, qint64 weekStartsOn)
{
    const qint64 s = normalizedWeekday(weekStartsOn);
    const QDate day = date.toTimeZone(gregorian().timeZone()).date();
    int year = day.year();
    QDate start = firstDayOfWeekOne(year, s);
    if (!isIsoNumbering(s)) // weeks 1 to 54 of the day's own year
        return {year, quint64(start.daysTo(day) / 7 + 1)};
    if (day < start) {
        --year;
        start = firstDayOfWeekOne(year, s);
    } else if (day >= firstDayOfWeekOne(year + 1, s)) {
        return {year + 1, 1};
    }
    return {year, quint64(start.daysTo(day) / 7 + 1)};
}

std::optional<QList<QDateTime>> weekDates(const QDate &first, const WFKCalendar &calendar)
{
    const QDateTime base = QDateTime(first, QTime(0, 0), calendar.timeZone());
    QList<QDateTime> dates;
    dates.reserve(7);
    for (int i = 0; i < 7; ++i)
        dates.append(calendar.dateByAdding(base, 0, 0, i, 0, 0, 0));
    return dates;
}

bool validWeek(qint64 week, qint64 year)
{
    return year >= 1 && week >= 1 && week <= 53;
}

// The readings of instants on other zones' clocks as local instants, by
// pair of zones (named by id, which fixes their rules). Each conversion asks
// both zones' rules, several thousand instructions; a list converts the same
// instants row after row and again at every repaint. A few pairs are kept,
// for the rows whose start and end lie in different zones.
class ZoneReadings
{
public:
    template<typename Make>
    QDateTime remembered(qint64 instant, const QByteArray &from, const QByteArray &to, Make make)
    {
        Pair &pair = pairFor(from, to);
        const auto found = pair.readings.constFind(instant);
        if (found != pair.readings.cend())
            return *found;
        if (pair.readings.size() >= Remembered)
            pair.readings.clear();
        return *pair.readings.insert(instant, make());
    }

private:
    static constexpr qsizetype Remembered = 4096;
    struct Pair
    {
        QByteArray from;
        QByteArray to;
        QHash<qint64, QDateTime> readings;
    };

    Pair &pairFor(const QByteArray &from, const QByteArray &to)
    {
        for (Pair &pair : m_pairs)
            if (pair.from == from && pair.to == to)
                return pair;
        Pair &reused = m_pairs[m_next];
        m_next = (m_next + 1) % m_pairs.size();
        reused = {from, to, {}};
        return reused;
    }

    std::array<Pair, 4> m_pairs;
    std::size_t m_next = 0;
};

ZoneReadings &zoneReadings()
{
    thread_local ZoneReadings readings;
    return readings;
}

} // namespace

WFKCalendar gregorian()
{
    if (!onMainThread())
        return makeGregorian();
    SharedCalendars &s = shared();
    QMutexLocker lock(&s.mutex);
    if (!s.gregorian)
        s.gregorian = makeGregorian();
    return *s.gregorian;
}

const QTimeZone &utc()
{
    static const QTimeZone zone = QTimeZone::utc();
    return zone;
}

WFKCalendar gregorianGMT()
{
    // Nothing of it ever changes: every caller gets a copy of the one made.
    static const WFKCalendar calendar(utc(), 1);
    return calendar;
}

WFKCalendar isogregorian()
{
    if (!onMainThread())
        return makeIsoGregorian();
    SharedCalendars &s = shared();
    QMutexLocker lock(&s.mutex);
    if (!s.isogregorian)
        s.isogregorian = makeIsoGregorian();
    return *s.isogregorian;
}

void resetGregorianDefaultTimeZone()
{
    const QTimeZone zone = WFKCalendar::defaultTimeZone();
    SharedCalendars &s = shared();
    QMutexLocker lock(&s.mutex);
    if (s.gregorian)
        s.gregorian->setTimeZone(zone);
    if (s.isogregorian)
        s.isogregorian->setTimeZone(zone);
}

QDateTime gmtDateFromDate(const QDateTime &date)
{
    if (!date.isValid())
        return QDateTime();
    const auto c = gregorian().components(date);
    return gregorianGMT().dateFromComponents(c.year, c.month, c.day, c.hour, c.minute, c.second);
}

QDateTime localDateFromDateInZone(const QDateTime &date, const QTimeZone &zone)
{
    if (!date.isValid())
        return QDateTime();
    const WFKCalendar local = gregorian();
    return zoneReadings().remembered(date.toMSecsSinceEpoch(), zone.id(), local.timeZone().id(), [&] {
        const auto c = WFKCalendar(zone).components(date);
        return local.dateFromComponents(c.year, c.month, c.day, c.hour, c.minute, c.second);
    });
}

QDateTime gmtNoonDateFromDate(const QDateTime &date)
{
    if (!date.isValid())
        return QDateTime();
    const auto c = gregorian().components(date);
    return gregorianGMT().dateFromComponents(c.year, c.month, c.day, 12, 0, 0);
}

QDate dayOfGmtNoonDate(const QDateTime &date)
{
    if (!date.isValid())
        return QDate();
    const QDateTime gmt = date.toUTC();
    const QDateTime local = date.toTimeZone(WFKCalendar::defaultTimeZone());
    // At +12 the local midnight of a day is 12:00 GMT of the day before: a
    // midnight given as a local time (a date typed, the start of a local
    // day) stands for its own day.
    const bool localMidnight = date.offsetFromUtc() != 0 && local.time() == QTime(0, 0);
    if (gmt.time() == QTime(12, 0) && !localMidnight)
        return gmt.date();
    return local.date();
}

QDateTime localDayFromGmtNoonDate(const QDateTime &date)
{
    const QDate day = dayOfGmtNoonDate(date);
    return day.isValid() ? day.startOfDay(WFKCalendar::defaultTimeZone()) : QDateTime();
}

quint64 weekOfYearAndStartsOn(const QDateTime &date, qint64 weekStartsOn)
{
    if (!date.isValid())
        return 0;
    return weekPosition(date, weekStartsOn).week;
}

quint64 weekOfYearAndStartsOnMonday(const QDateTime &date, bool startsOnMonday)
{
    return weekOfYearAndStartsOn(date, startsOnMonday ? 1 : 0);
}

int yearForWeekOfYear(const QDateTime &date, qint64 weekStartsOn)
{
    if (!date.isValid())
        return 0;
    return weekPosition(date, weekStartsOn).year;
}

std::optional<QList<QDateTime>> dateArrayWithWeekNumber(qint64 week, qint64 year, qint64 weekStartsOn)
{
    if (!validWeek(week, year))
        return std::nullopt;
    const QDate first = firstDayOfWeekOne(year, normalizedWeekday(weekStartsOn)).addDays(7 * (week - 1));
    return weekDates(first, gregorian());
}

std::optional<QList<QDateTime>> dateArrayWithWeekNumberAndYearAndWeekStartsOnMonday(
    qint64 week, qint64 year, bool startsOnMonday)
{
    return dateArrayWithWeekNumber(week, year, startsOnMonday ? 1 : 0);
}

std::optional<QList<QDateTime>> dateArrayWithISOWeekNumber(qint64 week, qint64 year)
{
    if (!validWeek(week, year))
        return std::nullopt;
    const QDate first = firstDayOfWeekOne(year, 1).addDays(7 * (week - 1));
    return weekDates(first, isogregorian());
}

qint64 ISOWeekOfYear(const QDateTime &date)
{
    if (!date.isValid())
        return 0;
    const auto c = isogregorian().components(date);
    return ::week(c.day, c.month, c.year);
}

bool dayInsideMonth(const QDateTime &date, qint64 day)
{
    if (!date.isValid() || day < 1)
        return false;
    const auto c = gregorian().components(date);
    return day <= QDate(c.year, c.month, 1).daysInMonth();
}

QList<QDateTime> dateMonthArray(const QDateTime &date)
{
    QList<QDateTime> dates;
    if (!date.isValid())
        return dates;
    const WFKCalendar calendar = gregorian();
    const auto c = calendar.components(date);
    const int length = QDate(c.year, c.month, 1).daysInMonth();
    dates.reserve(length);
    const QDateTime first = calendar.dateFromComponents(c.year, c.month, 1);
    for (int i = 0; i < length; ++i)
        dates.append(calendar.dateByAdding(first, 0, 0, i, 0, 0, 0));
    return dates;
}

QDateTime dateByAddingYears(const QDateTime &date, qint64 years, qint64 months, qint64 days,
                            qint64 hours, qint64 minutes, qint64 seconds, bool gmt)
{
    const WFKCalendar calendar = gmt ? gregorianGMT() : gregorian();
    return calendar.dateByAdding(date, years, months, days, hours, minutes, seconds);
}

bool isBetweenDate(const QDateTime &date, const QDateTime &start, const QDateTime &end,
                   bool inclusive)
{
    if (!start.isValid() || !end.isValid()) {
        platform::log(QStringLiteral("QDateTime - isBetweenDate a date argument is nil!"));
        return false;
    }
    if (!date.isValid())
        return false;
    return inclusive ? (start <= date && date <= end) : (start < date && date < end);
}

QString descriptionWithCalendarFormat(const QDateTime &date, const QString &format)
{
    WFKDateFormatter *formatter = WFKDateFormatter::shortTimeAndShortDateFormatter();
    platform::log(QStringLiteral("*** NSDate-WFKAdditions: descriptionWithCalendarFormat does not respect "
                                 "the given format:%1, will use default format:%2 ***")
                      .arg(format, formatter->dateFormat()));
    return formatter->stringFromDate(date);
}

QVariant localeDictionary()
{
    platform::log(QStringLiteral("*** NSDate-WFKAdditions: localeDictionary has been DEPRECATED ***"));
    return QVariant();
}

} // namespace WFKDateAdditions

namespace {

bool isLeapYear(qint64 y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

qint64 floorMod(qint64 a, qint64 b)
{
    return a - floorDiv(a, b) * b;
}

qint64 dayOfYear(qint64 d, qint64 m, qint64 y)
{
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    qint64 n = d;
    for (qint64 i = 1; i < m && i <= 12; ++i)
        n += lengths[i - 1] + ((i == 2 && isLeapYear(y)) ? 1 : 0);
    return n;
}

} // namespace

qint64 weekDay(qint64 day, qint64 month, qint64 year)
{
    if (month < 3) {
        month += 12;
        year -= 1;
    }
    return floorMod(day + floorDiv(13 * month - 27, 5) + year + floorDiv(year, 4) - floorDiv(year, 100)
                        + floorDiv(year, 400) + 6,
                    7);
}

qint64 week(qint64 day, qint64 month, qint64 year)
{
    const qint64 n = dayOfYear(day, month, year);
    const qint64 y1 = year - 1;
    const qint64 jan1 = floorMod(year + floorDiv(y1, 4) - floorDiv(y1, 100) + floorDiv(y1, 400), 7); // 0 = Sunday
    const qint64 a = (jan1 + 2) % 7;
    if (n < 4 - a)
        return y1 * 100 + week(31, 12, y1);
    // Monday of the date's week, and 4 January of next year, as days of this year.
    const qint64 monday = n - weekDay(day, month, year);
    const qint64 nextJan4 = (isLeapYear(year) ? 366 : 365) + 4;
    if (nextJan4 >= monday && nextJan4 <= monday + 6)
        return year * 100 + 101;
    return floorDiv(n + a - 4, 7) + 1;
}
