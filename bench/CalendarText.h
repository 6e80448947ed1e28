#pragma once

// A generated iCalendar file and the least an import of it does, shared by
// the benchmarks that import calendars.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <libical/ical.h>
#include <sqlite3.h>

#include <chrono>

namespace benchcalendar {

// `count` events, a quarter single and zoned, a quarter all-day, half
// recurring by four kinds of rule; UIDs bench-0, bench-1, ...
inline QByteArray calendarText(int count)
{
    QByteArray out = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\n";
    const char *rules[] = { "FREQ=DAILY;COUNT=30", "FREQ=WEEKLY;BYDAY=MO,WE", "FREQ=MONTHLY;BYMONTHDAY=15",
        "FREQ=WEEKLY;UNTIL=20251231T000000Z" };
    for (int i = 0; i < count; ++i) {
        const int day = 1 + i % 28;
        const int month = 1 + (i / 28) % 12;
        out += "BEGIN:VEVENT\r\nUID:bench-" + QByteArray::number(i) + "\r\n";
        out += "SUMMARY:Event number " + QByteArray::number(i) + "\r\n";
        out += "DTSTAMP:20240101T000000Z\r\n";
        const QByteArray date = QByteArray("2025") + (month < 10 ? "0" : "") + QByteArray::number(month)
            + (day < 10 ? "0" : "") + QByteArray::number(day);
        switch (i % 4) {
        case 0: // single, zoned
            out += "DTSTART;TZID=Europe/Paris:" + date + "T100000\r\nDTEND;TZID=Europe/Paris:" + date + "T110000\r\n";
            break;
        case 1: // all-day
            out += "DTSTART;VALUE=DATE:" + date + "\r\nDTEND;VALUE=DATE:" + date + "\r\n";
            break;
        default: // recurring
            out += "DTSTART:" + date + "T090000Z\r\nDTEND:" + date + "T093000Z\r\n";
            out += QByteArray("RRULE:") + rules[(i / 4) % 4] + "\r\n";
            break;
        }
        out += "END:VEVENT\r\n";
    }
    return out + "END:VCALENDAR\r\n";
}

// libical's parse and one SQLite row per event, from a prepared statement
// in one transaction, into a new file opened as the object store opens its
// files (WAL, synchronous=FULL): the least an import does. Answers the
// seconds it took.
inline double floorImport(const QByteArray &text)
{
    QTemporaryDir dir;
    const auto start = std::chrono::steady_clock::now();
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(dir.filePath(QStringLiteral("floor.sqlite"))).constData(), &db);
    sqlite3_exec(db,
        "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; CREATE TABLE e(uid TEXT, summary TEXT, dtstart REAL, "
        "dtend REAL, rule TEXT, allday INTEGER)",
        nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO e VALUES(?,?,?,?,?,?)", -1, &insert, nullptr);
    icalcomponent *calendar = icalparser_parse_string(text.constData());
    for (icalcomponent *c = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); c;
         c = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        const icaltimetype s = icalcomponent_get_dtstart(c);
        const icaltimetype e = icalcomponent_get_dtend(c);
        icalproperty *rrule = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY);
        sqlite3_bind_text(insert, 1, icalcomponent_get_uid(c), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, icalcomponent_get_summary(c), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(insert, 3, double(icaltime_as_timet_with_zone(s, s.zone)));
        sqlite3_bind_double(insert, 4, double(icaltime_as_timet_with_zone(e, e.zone)));
        if (rrule)
            sqlite3_bind_text(insert, 5, icalproperty_get_value_as_string(rrule), -1, SQLITE_TRANSIENT);
        else
            sqlite3_bind_null(insert, 5);
        sqlite3_bind_int(insert, 6, s.is_date);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    icalcomponent_free(calendar);
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// What a floor reads of an event with libical for a store: its texts, and
// its times as the store keeps them (seconds, whether a day).
inline QStringList eventFields(icalcomponent *event)
{
    const icaltimetype start = icalcomponent_get_dtstart(event);
    const icaltimetype end = icalcomponent_get_dtend(event);
    icalproperty *rule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
    return { QString::fromUtf8(icalcomponent_get_uid(event)), QString::fromUtf8(icalcomponent_get_summary(event)),
        rule ? QString::fromUtf8(icalproperty_get_value_as_string(rule)) : QString(),
        QString::number(icaltime_as_timet_with_zone(start, start.zone)),
        QString::number(icaltime_as_timet_with_zone(end, end.zone)), QString::number(start.is_date) };
}

// The events of a calendar text read by libical, one list of fields each,
// in the order of the file (the order an import stores them): the lines a
// floor gives StoreRows.
inline QList<QStringList> readEventsWithLibical(const QByteArray &text)
{
    QList<QStringList> lines;
    icalcomponent *calendar = icalparser_parse_string(text.constData());
    for (icalcomponent *c = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); c;
         c = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT))
        lines.append(eventFields(c));
    icalcomponent_free(calendar);
    return lines;
}

} // namespace benchcalendar
