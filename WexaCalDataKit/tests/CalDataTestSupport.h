#pragma once

#include "WBRKIcalPointers.h"
#include "WFKCalendar.h"
#include "platform/testmain/LogCapture.h"

#include <libical/ical.h>

#include <QStringList>
#include <QTimeZone>

// Sets the process's default time zone for the life of the scope.
class DefaultTimeZoneScope
{
public:
    explicit DefaultTimeZoneScope(const QByteArray &zoneId)
        : m_previous(WFKCalendar::defaultTimeZone())
    {
        WFKCalendar::setDefaultTimeZone(QTimeZone(zoneId));
    }
    // A zone that only followed the system's follows it again.
    ~DefaultTimeZoneScope()
    {
        WFKCalendar::setDefaultTimeZone(m_previous == QTimeZone::systemTimeZone() ? QTimeZone() : m_previous);
    }

private:
    QTimeZone m_previous;
};

// The unique ids of records (alarms, tasks, events), sorted.
template <class Record> QStringList sortedUniqueIds(const QList<Record *> &records)
{
    QStringList ids;
    for (const Record *record : records)
        ids.append(record->uniqueId());
    ids.sort();
    return ids;
}

// Zones to read a task's days in (they are stored as 12:00 GMT, which lies
// in the next local day east of +12 and in the previous one west of -12):
// two usual ones, Chatham and New Zealand (+13:45 and +13 in their summer,
// September to April), Kiritimati (+14) and GMT-12.
inline const char *const kTaskDayZones[] = {"Europe/Paris",       "America/New_York", "Pacific/Chatham",
                                            "Pacific/Kiritimati", "Etc/GMT+12",       "Pacific/Auckland"};

// A component parsed from iCalendar text (CRLF line ends added).
inline WBRKIcalComponentPtr parseComponent(const QString &text)
{
    QByteArray data = text.toUtf8();
    data.replace("\n", "\r\n");
    return WBRKIcalComponentPtr(icalparser_parse_string(data.constData()));
}

// A VEVENT holding the given property lines.
inline WBRKIcalComponentPtr eventWith(const QString &lines)
{
    return parseComponent(QStringLiteral("BEGIN:VEVENT\nUID:test\n") + lines + QStringLiteral("\nEND:VEVENT\n"));
}

inline QDateTime utc(int y, int mo, int d, int h, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::utc());
}

inline QDateTime paris(int y, int mo, int d, int h, int mi = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone("Europe/Paris"));
}

// Reads RFC 4180 text back into rows of cells: quoted cells may hold
// separators, quotes ("" for one) and line breaks.
inline QList<QStringList> parseCsv(const QString &text, QChar separator)
{
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                cell += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == separator) {
            row.append(cell);
            cell.clear();
        } else if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) {
            row.append(cell);
            rows.append(row);
            row.clear();
            cell.clear();
            ++i;
        } else {
            cell += c;
        }
    }
    return rows;
}
