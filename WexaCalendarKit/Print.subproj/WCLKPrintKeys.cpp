#include "WCLKPrintKeys.h"

#include <algorithm>

namespace {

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

QString WCLKWeekKey(const QDate &date)
{
    int year = 0;
    const int week = date.weekNumber(&year);
    return QString::number(week) + QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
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

QStringList WCLKWeekKeys(const QDateTime &start, const QDateTime &end)
{
    if (!start.isValid())
        return {};
    const QDateTime stop = end.isValid() && end > start ? end : start;
    QStringList keys;
    auto add = [&keys](const QDate &date) {
        const QString key = WCLKWeekKey(date);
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

QDate WCLKDateOfWeekKey(const QString &key)
{
    if (key.size() < 5 || key.size() > 6)
        return {};
    bool weekOk = false, yearOk = false;
    const int week = key.chopped(4).toInt(&weekOk);
    const int year = key.right(4).toInt(&yearOk);
    if (!weekOk || !yearOk || week < 1 || week > 53)
        return {};
    // 4 January is always in week 1.
    const QDate jan4(year, 1, 4);
    const QDate monday = jan4.addDays(1 - jan4.dayOfWeek()).addDays(7 * (week - 1));
    int weekYear = 0;
    return monday.weekNumber(&weekYear) == week && weekYear == year ? monday : QDate();
}

QDate WCLKDateOfDayKey(const QString &key)
{
    return key.size() == 8 ? QDate::fromString(key, QStringLiteral("yyyyMMdd")) : QDate();
}
