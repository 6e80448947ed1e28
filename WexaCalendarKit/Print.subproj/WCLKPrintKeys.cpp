#include "WCLKPrintKeys.h"

#include "WFKCalendar.h"
#include "WTKCalendarRules.h"

#include <algorithm>

namespace {

// Weeks from Monday are ISO 8601 weeks, as on the screen.
bool printedWeeksAreIso(int firstWeekday)
{
    return WTKCalendarRules::normalizedWeekStart(firstWeekday) == 1;
}

WTKCalendarRules::Week printedWeekOf(const QDate &date, int firstWeekday)
{
    // Noon: a day's midnight does not exist in every zone.
    return WTKCalendarRules::weekOfDate(QDateTime(date, QTime(12, 0), WFKCalendar::defaultTimeZone()),
                                        printedWeeksAreIso(firstWeekday), firstWeekday);
}

// The days from start to end; an invalid end or one before the start
// counts as the start. An end at midnight closes the day before: the day
// it opens holds nothing of the event, and would print as an empty page.
std::pair<QDate, QDate> dayRange(const QDateTime &start, const QDateTime &end)
{
    const QDate first = start.date();
    QDate last = end.isValid() ? end.date() : first;
    if (end.isValid() && end > start && end.time() == QTime(0, 0))
        last = last.addDays(-1);
    if (!last.isValid() || last < first)
        last = first;
    return {first, last};
}

} // namespace

QString WCLKMonthKey(const QDate &date)
{
    return date.toString(QStringLiteral("yyyyMM"));
}

QString WCLKDayKey(const QDate &date)
{
    return date.toString(QStringLiteral("yyyyMMdd"));
}

QString WCLKWeekKey(const QDate &date, int firstWeekday)
{
    const WTKCalendarRules::Week week = printedWeekOf(date, firstWeekday);
    return QString::number(week.week) + QStringLiteral("%1").arg(week.year, 4, 10, QLatin1Char('0'));
}

QStringList WCLKMonthKeys(const QDateTime &start, const QDateTime &end)
{
    if (!start.isValid())
        return {};
    const auto [first, last] = dayRange(start, end);
    QStringList keys;
    for (QDate month(first.year(), first.month(), 1); month <= last; month = month.addMonths(1))
        keys.append(WCLKMonthKey(month));
    return keys;
}

QStringList WCLKWeekKeys(const QDateTime &start, const QDateTime &end, int firstWeekday)
{
    if (!start.isValid())
        return {};
    const QDateTime stop = end.isValid() && end > start ? end : start;
    QStringList keys;
    auto add = [&keys, firstWeekday](const QDate &date) {
        const QString key = WCLKWeekKey(date, firstWeekday);
        if (!keys.contains(key))
            keys.append(key);
    };
    for (QDateTime date = start; date < stop; date = date.addDays(7))
        add(date.date());
    add(dayRange(start, end).second);
    return keys;
}

QStringList WCLKDayKeys(const QDateTime &start, const QDateTime &end)
{
    if (!start.isValid())
        return {};
    const auto [first, last] = dayRange(start, end);
    QStringList keys;
    for (QDate day = first; day <= last; day = day.addDays(1))
        keys.append(WCLKDayKey(day));
    return keys;
}

QStringList WCLKOrderedMonthOrDayKeys(QStringList keys)
{
    std::sort(keys.begin(), keys.end());
    return keys;
}

QStringList WCLKOrderedWeekKeys(QStringList keys)
{
    auto order = [](const QString &key) { return std::pair(key.right(4).toInt(), key.chopped(4).toInt()); };
    std::stable_sort(keys.begin(), keys.end(),
                     [&order](const QString &a, const QString &b) { return order(a) < order(b); });
    return keys;
}

QDate WCLKDateOfMonthKey(const QString &key)
{
    return key.size() == 6 ? QDate::fromString(key + QStringLiteral("01"), QStringLiteral("yyyyMMdd")) : QDate();
}

QDate WCLKDateOfWeekKey(const QString &key, int firstWeekday)
{
    if (key.size() < 5 || key.size() > 6)
        return {};
    bool weekOk = false, yearOk = false;
    const WTKCalendarRules::Week week{key.chopped(4).toInt(&weekOk), key.right(4).toInt(&yearOk)};
    if (!weekOk || !yearOk || week.week < 1 || week.week > 53 || week.year < 1)
        return {};
    const QList<QDateTime> days = WTKCalendarRules::weekDates(week, printedWeeksAreIso(firstWeekday), firstWeekday);
    if (days.isEmpty())
        return {};
    // A week the year does not have (week 53 of a 52-week year, or late
    // December days the calendars count in the next year's week 1) has no page.
    const QDate first = days.first().toTimeZone(WFKCalendar::defaultTimeZone()).date();
    return printedWeekOf(first, firstWeekday) == week ? first : QDate();
}

QDate WCLKDateOfDayKey(const QString &key)
{
    return key.size() == 8 ? QDate::fromString(key, QStringLiteral("yyyyMMdd")) : QDate();
}
