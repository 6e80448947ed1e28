#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// Page keys of the month, week and day print styles: every page shows the
// records whose time touches its month, week or day. Weeks start on
// `firstWeekday` (0 Sunday ... 6 Saturday) and are numbered as the calendars
// number them (WTKCalendarRules::weekOfDate): from Monday by ISO 8601.

// "yyyyMM", "yyyyMMdd".
QString WCLKMonthKey(const QDate &date);
QString WCLKDayKey(const QDate &date);
// The number of the week holding the date without a leading zero, then the
// four-digit year the week belongs to: from Monday, 1 January 2021 (week 53
// of 2020) gives "532020".
QString WCLKWeekKey(const QDate &date, int firstWeekday = 1);

// The keys of a record from start to end (an invalid end counts as the
// start; an end before the start as well). Months and days: every month or
// day the time covers. Weeks: the walk in steps of 7 days from the start
// while before the end, then the end's week. Keys come without duplicates, in
// date order.
QStringList WCLKMonthKeys(const QDateTime &start, const QDateTime &end);
QStringList WCLKWeekKeys(const QDateTime &start, const QDateTime &end, int firstWeekday = 1);
QStringList WCLKDayKeys(const QDateTime &start, const QDateTime &end);

// Keys in page order: month and day keys as text, week keys by year and then
// week number.
QStringList WCLKOrderedMonthOrDayKeys(QStringList keys);
QStringList WCLKOrderedWeekKeys(QStringList keys);

// The first day of the page a key stands for (invalid for a malformed key):
// the first of the month, the first day of the week, the day.
QDate WCLKDateOfMonthKey(const QString &key);
QDate WCLKDateOfWeekKey(const QString &key, int firstWeekday = 1);
QDate WCLKDateOfDayKey(const QString &key);

// Records grouped under their page keys; each record at most once per key,
// in the order they were added.
template<class Record>
struct WCLKKeyedRecords
{
    QStringList keys; // in page order once `order` has run
    QHash<QString, QList<Record>> records;

    void add(const Record &record, const QStringList &recordKeys)
    {
        for (const QString &key : recordKeys) {
            auto it = records.find(key);
            if (it == records.end()) {
                keys.append(key);
                it = records.insert(key, {});
            }
            if (!it->contains(record))
                it->append(record);
        }
    }
};
