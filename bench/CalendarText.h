#pragma once

// A generated iCalendar file and the least an import of it does, shared by
// the benchmarks that import calendars.

#include <QByteArray>
#include <QDate>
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

// The zone every event of realisticCalendarText is in, as calendar programs
// write it into their files: the summer and winter rules of Central Europe.
inline QByteArray parisZone()
{
    return "BEGIN:VTIMEZONE\r\nTZID:Europe/Paris\r\n"
           "BEGIN:DAYLIGHT\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nTZNAME:CEST\r\nDTSTART:19700329T020000\r\n"
           "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\nEND:DAYLIGHT\r\n"
           "BEGIN:STANDARD\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nTZNAME:CET\r\nDTSTART:19701025T030000\r\n"
           "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
}

// A content line folded at 75 octets as the format asks (the next line
// starts with a space), never inside a UTF-8 sequence.
inline QByteArray foldedLine(const QByteArray &line)
{
    QByteArray out;
    qsizetype from = 0;
    int room = 75;
    while (line.size() - from > room) {
        qsizetype cut = from + room;
        while (cut > from && (uchar(line.at(cut)) & 0xC0) == 0x80)
            --cut;
        out += line.mid(from, cut - from) + "\r\n ";
        from = cut;
        room = 74;
    }
    return out + line.mid(from) + "\r\n";
}

// `count` events shaped like a calendar a user exports: each in
// Europe/Paris (its VTIMEZONE at the top), with a description over several
// folded lines, a location with accented letters, two categories, creation
// and modification stamps; every fifth repeats weekly on Monday, Wednesday
// and Friday for 60 occurrences, every third has an alarm a quarter of an
// hour before. UIDs like a desktop calendar's, one per event.
inline QByteArray realisticCalendarText(int count)
{
    QByteArray out = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//Desktop Calendar 4.2//EN\r\n"
                     "CALSCALE:GREGORIAN\r\n";
    out += parisZone();
    const char *summaries[] = { "Réunion d'équipe", "Call with the Lyon office", "Dentist", "Project review",
        "Déjeuner avec Hélène", "Budget planning", "Train to Marseille", "Weekly sync" };
    const char *places[] = { "Salle Voltaire\\, 3e étage\\, 12 rue de Rivoli\\, 75004 Paris",
        "Café de la Gare\\, Place de la République\\, Lyon", "Visio (lien dans la description)",
        "Cabinet du Dr Lefèvre\\, 8 avenue Mozart\\, Paris" };
    const char *categories[] = { "Work,Meetings", "Personal,Health", "Work,Travel", "Family,Personal" };
    // The events spread over the year before today and the year after, as
    // in a calendar in use: the import expands the series that reach the
    // days it shows from today.
    const QDate today = QDate::currentDate();
    const auto two = [](int n) { return (n < 10 ? QByteArray("0") : QByteArray()) + QByteArray::number(n); };
    for (int i = 0; i < count; ++i) {
        const QDate day = today.addDays((qint64(i) * 37) % 730 - 365);
        const int hour = 8 + i % 10;
        const QByteArray date = QByteArray::number(day.year()) + two(day.month()) + two(day.day());
        const QByteArray uid = QByteArray::number(0x5a3f0000u + uint(i), 16).toUpper() + "-1C2B-4E8F-9A7D-"
            + QByteArray::number(0x100000000000ull + quint64(i) * 7919u, 16).toUpper();
        out += "BEGIN:VEVENT\r\nUID:" + uid + "\r\n";
        out += "DTSTAMP:20241203T081500Z\r\nCREATED:20241115T163000Z\r\nLAST-MODIFIED:20241202T091000Z\r\n";
        out += QByteArray("SEQUENCE:") + QByteArray::number(i % 3) + "\r\n";
        out += foldedLine(QByteArray("SUMMARY:") + summaries[i % 8] + " #" + QByteArray::number(i));
        out += foldedLine("DESCRIPTION:Ordre du jour :\\n- point sur les chiffres du trimestre\\, les retards et "
                          "le planning\\n- questions diverses\\n\\nMerci de confirmer votre présence avant "
                          "la veille. Document " + QByteArray::number(i) + " joint.");
        out += foldedLine(QByteArray("LOCATION:") + places[i % 4]);
        out += QByteArray("CATEGORIES:") + categories[i % 4] + "\r\n";
        out += "DTSTART;TZID=Europe/Paris:" + date + "T" + two(hour) + "0000\r\n";
        out += "DTEND;TZID=Europe/Paris:" + date + "T" + two(hour + 1) + "3000\r\n";
        if (i % 5 == 0)
            out += "RRULE:FREQ=WEEKLY;COUNT=60;BYDAY=MO,WE,FR\r\n";
        if (i % 3 == 0)
            out += "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Reminder\r\nTRIGGER;RELATED=START:-PT15M\r\n"
                   "END:VALARM\r\n";
        out += "END:VEVENT\r\n";
    }
    return out + "END:VCALENDAR\r\n";
}

// The plainest import of a calendar file: its text read, parsed by libical,
// and what an event shows (texts, categories, its start and end as UTC
// seconds, whether a day, its rule, its alarms) written with raw SQLite into
// tables of this floor's own, in one transaction, each event first looked
// up by its UID as an import that runs twice must. The file at storePath is
// made new, in the object store's journal and sync modes (WAL,
// synchronous=FULL). The clock stops once the transaction is committed:
// freeing the parsed tree and closing the file (the last connection's
// checkpoint of the log) are left out, as an import that stays open leaves
// them for later. Answers the events written (-1 when a step failed) and the
// seconds taken.
struct FloorImport
{
    int events = -1;
    double seconds = 0;
};

inline FloorImport importWithLibicalAndSqlite(const QString &calendarPath, const QString &storePath)
{
    const auto clockStart = std::chrono::steady_clock::now();
    QFile file(calendarPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = file.readAll();
    sqlite3 *db = nullptr;
    if (sqlite3_open(QFile::encodeName(storePath).constData(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return {};
    }
    bool ok = sqlite3_exec(db,
                  "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                  "CREATE TABLE events(id INTEGER PRIMARY KEY, uid TEXT, summary TEXT, description TEXT,"
                  " location TEXT, categories TEXT, start REAL, end REAL, allday INTEGER, rule TEXT);"
                  "CREATE INDEX events_uid ON events(uid);"
                  "CREATE TABLE alarms(event INTEGER, trigger INTEGER, action TEXT);"
                  "BEGIN",
                  nullptr, nullptr, nullptr)
        == SQLITE_OK;
    sqlite3_stmt *find = nullptr, *insert = nullptr, *alarm = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "SELECT id FROM events WHERE uid=?", -1, &find, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_prepare_v2(db, "INSERT INTO events VALUES(NULL,?,?,?,?,?,?,?,?,?)", -1, &insert, nullptr)
            == SQLITE_OK;
    ok = ok && sqlite3_prepare_v2(db, "INSERT INTO alarms VALUES(?,?,?)", -1, &alarm, nullptr) == SQLITE_OK;
    icalcomponent *calendar = ok ? icalparser_parse_string(text.constData()) : nullptr;
    int events = 0;
    for (icalcomponent *c = calendar ? icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT) : nullptr;
         c && ok; c = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        const char *uid = icalcomponent_get_uid(c);
        sqlite3_bind_text(find, 1, uid, -1, SQLITE_STATIC);
        const bool known = sqlite3_step(find) == SQLITE_ROW;
        sqlite3_reset(find);
        if (known)
            continue;
        QByteArray categories;
        for (icalproperty *p = icalcomponent_get_first_property(c, ICAL_CATEGORIES_PROPERTY); p;
             p = icalcomponent_get_next_property(c, ICAL_CATEGORIES_PROPERTY))
            categories += (categories.isEmpty() ? "" : ",") + QByteArray(icalproperty_get_categories(p));
        const icaltimetype start = icalcomponent_get_dtstart(c);
        const icaltimetype end = icalcomponent_get_dtend(c);
        icalproperty *rule = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY);
        sqlite3_bind_text(insert, 1, uid, -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 2, icalcomponent_get_summary(c), -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 3, icalcomponent_get_description(c), -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 4, icalcomponent_get_location(c), -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 5, categories.constData(), int(categories.size()), SQLITE_STATIC);
        sqlite3_bind_double(insert, 6, double(icaltime_as_timet_with_zone(start, start.zone)));
        sqlite3_bind_double(insert, 7, double(icaltime_as_timet_with_zone(end, end.zone)));
        sqlite3_bind_int(insert, 8, start.is_date);
        if (rule)
            sqlite3_bind_text(insert, 9, icalproperty_get_value_as_string(rule), -1, SQLITE_STATIC);
        else
            sqlite3_bind_null(insert, 9);
        ok = sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
        const sqlite3_int64 id = sqlite3_last_insert_rowid(db);
        for (icalcomponent *a = icalcomponent_get_first_component(c, ICAL_VALARM_COMPONENT); a && ok;
             a = icalcomponent_get_next_component(c, ICAL_VALARM_COMPONENT)) {
            icalproperty *trigger = icalcomponent_get_first_property(a, ICAL_TRIGGER_PROPERTY);
            icalproperty *action = icalcomponent_get_first_property(a, ICAL_ACTION_PROPERTY);
            sqlite3_bind_int64(alarm, 1, id);
            sqlite3_bind_int(alarm, 2,
                trigger ? icaldurationtype_as_int(icalproperty_get_trigger(trigger).duration) : 0);
            sqlite3_bind_text(alarm, 3, action ? icalproperty_get_value_as_string(action) : nullptr, -1,
                SQLITE_STATIC);
            ok = sqlite3_step(alarm) == SQLITE_DONE;
            sqlite3_reset(alarm);
        }
        ++events;
    }
    sqlite3_finalize(find);
    sqlite3_finalize(insert);
    sqlite3_finalize(alarm);
    ok = ok && calendar && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - clockStart).count();
    if (calendar)
        icalcomponent_free(calendar);
    ok = sqlite3_close(db) == SQLITE_OK && ok;
    return { ok ? events : -1, seconds };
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

} // namespace benchcalendar
