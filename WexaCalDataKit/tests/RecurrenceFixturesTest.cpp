// Small hand-made calendars through the real file import and expansion:
// each expands to the instants a reader of RFC 5545 expects, is written back,
// and reads and expands again to the same instants.

#include "CalDataTestSupport.h"

#include "WBRKAlarm.h"
#include "WBRKAttendee.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKICSImporter.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKSchedulingMessages.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace {

struct Fixture {
    const char *name;
    const char *event;      // the VEVENT's lines without BEGIN/END
    const char *timezones;  // VTIMEZONE components of the calendar, if any
    QStringList expected;   // the instants, UTC, ISO, moved instances at their new time
    // Why the independent expansion is not asked, when it is not.
    const char *notCompared = nullptr;
    // Whole components the file lists before and after the series: moved
    // instances, other versions of the series.
    const char *before = "";
    const char *after = "";
    // When the series' alarms fire for its first instance, UTC, ISO.
    QStringList alarmFires = {};
    // When the instances end, UTC, ISO, in the order of `expected`; not
    // compared when empty.
    QStringList ends = {};
};

// Test names and reports show the fixture's name.
void PrintTo(const Fixture &f, std::ostream *os)
{
    *os << f.name;
}

QString calendarText(const Fixture &f)
{
    const auto lines = [](const char *text) { return QString::fromUtf8(text).replace(QLatin1Char('\n'), QStringLiteral("\r\n")); };
    return QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Fixture//EN\r\n") + lines(f.timezones)
        + lines(f.before)
        + QStringLiteral("BEGIN:VEVENT\r\nUID:fixture\r\nSUMMARY:Fixture\r\nDTSTAMP:20240101T000000Z\r\n")
        + lines(f.event) + QStringLiteral("END:VEVENT\r\n") + lines(f.after) + QStringLiteral("END:VCALENDAR\r\n");
}

const char *const kOfficeZone = R"(BEGIN:VTIMEZONE
TZID:Office Zone
BEGIN:STANDARD
DTSTART:19700101T000000
TZOFFSETFROM:+0530
TZOFFSETTO:+0530
TZNAME:OST
END:STANDARD
END:VTIMEZONE
)";

// Daylight time from the second Sunday of March to the first Sunday of
// November, at +0400 over +0300: no system zone keeps these rules.
const char *const kHarbourZone = R"(BEGIN:VTIMEZONE
TZID:Harbour Time
BEGIN:STANDARD
DTSTART:19701101T020000
RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU
TZOFFSETFROM:+0400
TZOFFSETTO:+0300
TZNAME:HST
END:STANDARD
BEGIN:DAYLIGHT
DTSTART:19700308T020000
RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU
TZOFFSETFROM:+0300
TZOFFSETTO:+0400
TZNAME:HDT
END:DAYLIGHT
END:VTIMEZONE
)";

// A zone whose daylight rules changed: until 2006 from the first Sunday of
// April to the last Sunday of October, from 2007 on from the second Sunday
// of March to the first Sunday of November. Mid-March is standard time in
// 2006 and daylight time from 2007.
const char *const kChangedRulesZone = R"(BEGIN:VTIMEZONE
TZID:Old Harbour
BEGIN:STANDARD
DTSTART:19671029T020000
RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU;UNTIL=20061029T060000Z
TZOFFSETFROM:-0400
TZOFFSETTO:-0500
TZNAME:OHS
END:STANDARD
BEGIN:DAYLIGHT
DTSTART:19870405T020000
RRULE:FREQ=YEARLY;BYMONTH=4;BYDAY=1SU;UNTIL=20060402T070000Z
TZOFFSETFROM:-0500
TZOFFSETTO:-0400
TZNAME:OHD
END:DAYLIGHT
BEGIN:DAYLIGHT
DTSTART:20070311T020000
RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU
TZOFFSETFROM:-0500
TZOFFSETTO:-0400
TZNAME:OHD
END:DAYLIGHT
BEGIN:STANDARD
DTSTART:20071104T020000
RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU
TZOFFSETFROM:-0400
TZOFFSETTO:-0500
TZNAME:OHS
END:STANDARD
END:VTIMEZONE
)";

// Each change listed once, with no rule, as some programs write a zone:
// +0100, daylight +0200 from 31 March to 27 October 2024.
const char *const kOneTimeChangesZone = R"(BEGIN:VTIMEZONE
TZID:Island Time
BEGIN:STANDARD
DTSTART:20231029T030000
TZOFFSETFROM:+0200
TZOFFSETTO:+0100
END:STANDARD
BEGIN:DAYLIGHT
DTSTART:20240331T020000
TZOFFSETFROM:+0100
TZOFFSETTO:+0200
END:DAYLIGHT
BEGIN:STANDARD
DTSTART:20241027T030000
TZOFFSETFROM:+0200
TZOFFSETTO:+0100
END:STANDARD
END:VTIMEZONE
)";

const Fixture kFixtures[] = {
    { "until-zoned-east", "DTSTART;TZID=Europe/Paris:20240318T100000\nDTEND;TZID=Europe/Paris:20240318T110000\n"
                          "RRULE:FREQ=DAILY;UNTIL=20240320T090000Z\n",
        "", { "2024-03-18T09:00:00Z", "2024-03-19T09:00:00Z", "2024-03-20T09:00:00Z" } },
    { "until-zoned-far-east", "DTSTART;TZID=Asia/Tokyo:20240318T100000\nDTEND;TZID=Asia/Tokyo:20240318T110000\n"
                              "RRULE:FREQ=DAILY;UNTIL=20240320T010000Z\n",
        "", { "2024-03-18T01:00:00Z", "2024-03-19T01:00:00Z", "2024-03-20T01:00:00Z" } },
    { "until-zoned-west",
        "DTSTART;TZID=America/New_York:20240318T100000\nDTEND;TZID=America/New_York:20240318T110000\n"
        "RRULE:FREQ=DAILY;UNTIL=20240320T140000Z\n",
        "", { "2024-03-18T14:00:00Z", "2024-03-19T14:00:00Z", "2024-03-20T14:00:00Z" } },
    // Floating times are kept as their wall-clock fields.
    { "until-floating", "DTSTART:20240318T100000\nDTEND:20240318T110000\nRRULE:FREQ=DAILY;UNTIL=20240320T100000\n",
        "", { "2024-03-18T10:00:00Z", "2024-03-19T10:00:00Z", "2024-03-20T10:00:00Z" } },
    { "until-utc", "DTSTART:20240318T100000Z\nDTEND:20240318T110000Z\nRRULE:FREQ=DAILY;UNTIL=20240320T100000Z\n",
        "", { "2024-03-18T10:00:00Z", "2024-03-19T10:00:00Z", "2024-03-20T10:00:00Z" } },
    // All-day days are kept at noon GMT.
    { "until-all-day-date-time",
        "DTSTART;VALUE=DATE:20240318\nDTEND;VALUE=DATE:20240319\nRRULE:FREQ=DAILY;UNTIL=20240320T000000Z\n", "",
        { "2024-03-18T12:00:00Z", "2024-03-19T12:00:00Z", "2024-03-20T12:00:00Z" } },
    { "until-all-day-date", "DTSTART;VALUE=DATE:20240318\nDTEND;VALUE=DATE:20240319\nRRULE:FREQ=DAILY;UNTIL=20240320\n",
        "", { "2024-03-18T12:00:00Z", "2024-03-19T12:00:00Z", "2024-03-20T12:00:00Z" } },
    // RFC 5545, 3.8.5.3: monthly on the first Friday for four occurrences,
    // across the end of daylight time.
    { "rfc-first-friday",
        "DTSTART;TZID=America/New_York:19970905T090000\nDTEND;TZID=America/New_York:19970905T100000\n"
        "RRULE:FREQ=MONTHLY;COUNT=4;BYDAY=1FR\n",
        "", { "1997-09-05T13:00:00Z", "1997-10-03T13:00:00Z", "1997-11-07T14:00:00Z", "1997-12-05T14:00:00Z" } },
    // RFC 5545, 3.8.5.3: every other week on Tuesday and Thursday until
    // an UNTIL that is itself an instance.
    { "rfc-biweekly-until",
        "DTSTART;TZID=America/New_York:19970902T090000\nDTEND;TZID=America/New_York:19970902T100000\n"
        "RRULE:FREQ=WEEKLY;INTERVAL=2;UNTIL=19970916T130000Z;BYDAY=TU,TH\n",
        "", { "1997-09-02T13:00:00Z", "1997-09-04T13:00:00Z", "1997-09-16T13:00:00Z" } },
    // Zones only the file defines.
    { "vtimezone-half-hour",
        "DTSTART;TZID=Office Zone:20240318T100000\nDTEND;TZID=Office Zone:20240318T110000\n"
        "RRULE:FREQ=DAILY;UNTIL=20240319T043000Z\n",
        kOfficeZone, { "2024-03-18T04:30:00Z", "2024-03-19T04:30:00Z" } },
    { "vtimezone-own-daylight-rules",
        "DTSTART;TZID=Harbour Time:20240309T100000\nDTEND;TZID=Harbour Time:20240309T110000\n"
        "RRULE:FREQ=DAILY;COUNT=3\nEXDATE;TZID=Harbour Time:20240310T100000\n"
        "RDATE;TZID=Harbour Time:20241103T100000\n",
        kHarbourZone, { "2024-03-09T07:00:00Z", "2024-03-11T06:00:00Z", "2024-11-03T07:00:00Z" } },
    // Each year by the rules of that year: standard time in mid-March 2006,
    // daylight time from 2007. The exception in 2008 is placed the same way.
    { "vtimezone-rules-changed-over-the-years",
        "DTSTART;TZID=Old Harbour:20060314T100000\nDTEND;TZID=Old Harbour:20060314T110000\n"
        "RRULE:FREQ=YEARLY;COUNT=4\nEXDATE;TZID=Old Harbour:20080314T100000\n",
        kChangedRulesZone, { "2006-03-14T15:00:00Z", "2007-03-14T14:00:00Z", "2009-03-14T14:00:00Z" },
        "the independent module refuses observances whose rules end (UNTIL)",
        "", "", {}, { "2006-03-14T16:00:00Z", "2007-03-14T15:00:00Z", "2009-03-14T15:00:00Z" } },
    { "vtimezone-one-time-changes",
        "DTSTART;TZID=Island Time:20240322T100000\nDTEND;TZID=Island Time:20240322T103000\n"
        "RRULE:FREQ=WEEKLY;COUNT=3\n",
        kOneTimeChangesZone, { "2024-03-22T09:00:00Z", "2024-03-29T09:00:00Z", "2024-04-05T08:00:00Z" } },
    // Extra instances.
    { "rdate-with-rule",
        "DTSTART;TZID=Europe/Paris:20240318T100000\nDTEND;TZID=Europe/Paris:20240318T110000\n"
        "RRULE:FREQ=WEEKLY;COUNT=2\nRDATE;TZID=Europe/Paris:20240320T150000,20240330T100000\n",
        "", { "2024-03-18T09:00:00Z", "2024-03-20T14:00:00Z", "2024-03-25T09:00:00Z", "2024-03-30T09:00:00Z" } },
    { "rdate-alone",
        "DTSTART;TZID=Asia/Kolkata:20240318T100000\nDTEND;TZID=Asia/Kolkata:20240318T110000\n"
        "RDATE;TZID=Asia/Kolkata:20240401T100000\nRDATE:20240405T043000Z\n",
        "", { "2024-03-18T04:30:00Z", "2024-04-01T04:30:00Z", "2024-04-05T04:30:00Z" } },
    { "rdate-with-exdate",
        "DTSTART:20240318T100000Z\nDTEND:20240318T110000Z\nRRULE:FREQ=DAILY;COUNT=3\n"
        "RDATE:20240325T100000Z,20240326T100000Z\nEXDATE:20240319T100000Z,20240326T100000Z\n",
        "", { "2024-03-18T10:00:00Z", "2024-03-20T10:00:00Z", "2024-03-25T10:00:00Z" } },
    { "rdate-period", "DTSTART:20240318T100000Z\nDTEND:20240318T110000Z\nRDATE;VALUE=PERIOD:20240401T100000Z/PT1H\n",
        "", { "2024-03-18T10:00:00Z", "2024-04-01T10:00:00Z" },
        "python3-recurring-ical-events 2.0.1 fails on RDATE periods" },
    // Periods keep their own lengths, written as a duration or an end.
    { .name = "rdate-periods-of-their-own-length",
        .event = "DTSTART;TZID=Europe/Paris:20240318T100000\nDTEND;TZID=Europe/Paris:20240318T110000\n"
                 "RDATE;VALUE=PERIOD;TZID=Europe/Paris:20240401T100000/PT3H,20240402T090000/20240402T093000\n",
        .timezones = "",
        .expected = { "2024-03-18T09:00:00Z", "2024-04-01T08:00:00Z", "2024-04-02T07:00:00Z" },
        .notCompared = "python3-recurring-ical-events 2.0.1 fails on RDATE periods",
        .ends = { "2024-03-18T10:00:00Z", "2024-04-01T11:00:00Z", "2024-04-02T07:30:00Z" } },
    { "rdate-all-day", "DTSTART;VALUE=DATE:20240318\nDTEND;VALUE=DATE:20240319\nRDATE;VALUE=DATE:20240401\n", "",
        { "2024-03-18T12:00:00Z", "2024-04-01T12:00:00Z" } },
    { "rdate-floating", "DTSTART:20240318T100000\nDTEND:20240318T110000\nRRULE:FREQ=DAILY;COUNT=1\n"
                        "RDATE:20240320T080000\n",
        "", { "2024-03-18T10:00:00Z", "2024-03-20T08:00:00Z" } },
    // Moved instances, wherever the file lists them.
    { .name = "moved-listed-before-series",
        .event = "DTSTART:20240318T100000Z\nDTEND:20240318T110000Z\nRRULE:FREQ=DAILY;COUNT=3\n",
        .timezones = "",
        .expected = { "2024-03-18T10:00:00Z", "2024-03-19T15:00:00Z", "2024-03-20T10:00:00Z" },
        .before = "BEGIN:VEVENT\nUID:fixture\nRECURRENCE-ID:20240319T100000Z\nDTSTAMP:20240101T000000Z\n"
                  "DTSTART:20240319T150000Z\nDTEND:20240319T160000Z\nSUMMARY:Moved\nEND:VEVENT\n" },
    { .name = "moved-repeating-the-series-rule",
        .event = "DTSTART;TZID=Europe/Paris:20240318T100000\nDTEND;TZID=Europe/Paris:20240318T110000\n"
                 "RRULE:FREQ=DAILY;COUNT=3\n",
        .timezones = "",
        .expected = { "2024-03-18T09:00:00Z", "2024-03-19T13:00:00Z", "2024-03-20T09:00:00Z" },
        .after = "BEGIN:VEVENT\nUID:fixture\nRECURRENCE-ID;TZID=Europe/Paris:20240319T100000\n"
                 "DTSTAMP:20240101T000000Z\nDTSTART;TZID=Europe/Paris:20240319T140000\n"
                 "DTEND;TZID=Europe/Paris:20240319T150000\nRRULE:FREQ=DAILY;COUNT=3\nSUMMARY:Moved\nEND:VEVENT\n" },
    // Two instances moved, one onto the other's date: both stand.
    { .name = "moved-onto-another-instance-date",
        .event = "DTSTART:20240318T100000Z\nDTEND:20240318T110000Z\nRRULE:FREQ=DAILY;COUNT=3\n",
        .timezones = "",
        .expected = { "2024-03-18T10:00:00Z", "2024-03-20T10:00:00Z", "2024-03-20T15:00:00Z" },
        .after = "BEGIN:VEVENT\nUID:fixture\nRECURRENCE-ID:20240319T100000Z\nDTSTAMP:20240101T000000Z\n"
                 "DTSTART:20240320T100000Z\nDTEND:20240320T110000Z\nSUMMARY:From the 19th\nEND:VEVENT\n"
                 "BEGIN:VEVENT\nUID:fixture\nRECURRENCE-ID:20240320T100000Z\nDTSTAMP:20240101T000000Z\n"
                 "DTSTART:20240320T150000Z\nDTEND:20240320T160000Z\nSUMMARY:Later that day\nEND:VEVENT\n" },
    // All-day instances named by midnight in a zone east of UTC, and a timed
    // instance made all-day.
    { .name = "moved-all-day-named-at-local-midnight",
        .event = "DTSTART;VALUE=DATE:20240318\nDTEND;VALUE=DATE:20240319\nRRULE:FREQ=DAILY;COUNT=3\n",
        .timezones = "",
        .expected = { "2024-03-18T12:00:00Z", "2024-03-20T12:00:00Z", "2024-03-22T12:00:00Z" },
        .after = "BEGIN:VEVENT\nUID:fixture\nRECURRENCE-ID;TZID=Europe/Berlin:20240319T000000\n"
                 "DTSTAMP:20240101T000000Z\nDTSTART;VALUE=DATE:20240322\nDTEND;VALUE=DATE:20240323\n"
                 "SUMMARY:Moved\nEND:VEVENT\n" },
    { .name = "moved-made-all-day",
        .event = "DTSTART;TZID=Europe/Paris:20240318T100000\nDTEND;TZID=Europe/Paris:20240318T110000\n"
                 "RRULE:FREQ=DAILY;COUNT=3\n",
        .timezones = "",
        .expected = { "2024-03-18T09:00:00Z", "2024-03-19T12:00:00Z", "2024-03-20T09:00:00Z" },
        .after = "BEGIN:VEVENT\nUID:fixture\nRECURRENCE-ID;TZID=Europe/Paris:20240319T100000\n"
                 "DTSTAMP:20240101T000000Z\nDTSTART;VALUE=DATE:20240319\nDTEND;VALUE=DATE:20240320\n"
                 "SUMMARY:All day\nEND:VEVENT\n" },
    // Moved instances of series that cross a clock change (Europe's and
    // America's, for days): the moved one replaces the instance it names.
    { .name = "moved-across-a-clock-change",
        .event = "DTSTART;TZID=America/New_York:20271101T090000\nDTEND;TZID=America/New_York:20271101T100000\n"
                 "RRULE:FREQ=WEEKLY;COUNT=3\n",
        .timezones = "",
        .expected = { "2027-11-01T13:00:00Z", "2027-11-10T14:00:00Z", "2027-11-15T14:00:00Z" },
        .after = "BEGIN:VEVENT\nUID:fixture\nRECURRENCE-ID;TZID=America/New_York:20271108T090000\n"
                 "DTSTAMP:20240101T000000Z\nDTSTART;TZID=America/New_York:20271110T090000\n"
                 "DTEND;TZID=America/New_York:20271110T100000\nSUMMARY:Moved\nEND:VEVENT\n" },
    { .name = "all-day-moved-across-a-clock-change",
        .event = "DTSTART;VALUE=DATE:20271025\nDTEND;VALUE=DATE:20271026\nRRULE:FREQ=WEEKLY;COUNT=4\n",
        .timezones = "",
        .expected = { "2027-10-25T12:00:00Z", "2027-11-01T12:00:00Z", "2027-11-10T12:00:00Z",
            "2027-11-15T12:00:00Z" },
        .after = "BEGIN:VEVENT\nUID:fixture\nRECURRENCE-ID;VALUE=DATE:20271108\n"
                 "DTSTAMP:20240101T000000Z\nDTSTART;VALUE=DATE:20271110\nDTEND;VALUE=DATE:20271111\n"
                 "SUMMARY:Moved\nEND:VEVENT\n" },
    // An instance at a time the clocks skip is read with the offset before
    // the jump: 02:30 on the day Berlin goes from 02:00 to 03:00 is 03:30.
    { "in-the-skipped-hour",
        "DTSTART;TZID=Europe/Berlin:20270327T023000\nDTEND;TZID=Europe/Berlin:20270327T033000\n"
        "RRULE:FREQ=DAILY;COUNT=3\n",
        "", { "2027-03-27T01:30:00Z", "2027-03-28T01:30:00Z", "2027-03-29T00:30:00Z" } },
    // Of two versions of the series the one of the higher SEQUENCE stands,
    // though the other comes later in the file.
    { .name = "higher-sequence-wins",
        .event = "SEQUENCE:2\nDTSTART:20240318T100000Z\nDTEND:20240318T110000Z\nRRULE:FREQ=DAILY;COUNT=2\n",
        .timezones = "",
        .expected = { "2024-03-18T10:00:00Z", "2024-03-19T10:00:00Z" },
        .notCompared = "python3-recurring-ical-events mixes the instances of both versions",
        .after = "BEGIN:VEVENT\nUID:fixture\nSEQUENCE:1\nDTSTAMP:20240301T000000Z\nSUMMARY:Old\n"
                 "DTSTART:20240318T080000Z\nDTEND:20240318T090000Z\nRRULE:FREQ=DAILY;COUNT=4\nEND:VEVENT\n" },
    // Reminders at the start itself and before the end; attendees.
    { .name = "alarms-at-start-and-before-end",
        .event = "DTSTART;TZID=Europe/Berlin:20240318T100000\nDTEND;TZID=Europe/Berlin:20240318T113000\n"
                 "RRULE:FREQ=WEEKLY;COUNT=2\n"
                 "ATTENDEE;CN=Ann;PARTSTAT=ACCEPTED:mailto:ann@example.org\n"
                 "ATTENDEE;CN=Bob;ROLE=OPT-PARTICIPANT:mailto:bob@example.org\n"
                 "BEGIN:VALARM\nACTION:DISPLAY\nDESCRIPTION:Now\nTRIGGER:PT0S\nEND:VALARM\n"
                 "BEGIN:VALARM\nACTION:DISPLAY\nDESCRIPTION:Ending\nTRIGGER;RELATED=END:-PT15M\nEND:VALARM\n",
        .timezones = "",
        .expected = { "2024-03-18T09:00:00Z", "2024-03-25T09:00:00Z" },
        .alarmFires = { "2024-03-18T09:00:00Z", "2024-03-18T10:15:00Z" } },
};

class RecurrenceFixturesTest : public ::testing::TestWithParam<Fixture>
{
public:
    std::unique_ptr<WBRKEventManager> openManager(const QString &name)
    {
        auto manager = std::make_unique<WBRKEventManager>(dir.filePath(name), WBRKDayWindows::noExpansion());
        EXPECT_TRUE(manager->isOpen());
        return manager;
    }

    WBRKEvent *importFile(WBRKEventManager *manager, const QByteArray &text, const QString &name)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        WBRKICSImporter importer;
        importer.setEventManager(manager);
        return qobject_cast<WBRKEvent *>(importer.importFileAtPath(path));
    }

    // The instants of the series: its generated instances and, at their new
    // times, the instances moved from it.
    static QStringList instants(WBRKEventManager *manager, WBRKEvent *source)
    {
        manager->resetRecurrenceForEvent(source);
        QStringList result;
        for (const WBRKEvent *occurrence : source->occurences())
            result << occurrence->dtstart().toUTC().toString(Qt::ISODate);
        for (const WBRKEvent *moved : source->recurevents())
            result << moved->dtstart().toUTC().toString(Qt::ISODate);
        std::sort(result.begin(), result.end());
        return result;
    }

    // When the generated instances end, in the order they start.
    static QStringList ends(WBRKEventManager *manager, WBRKEvent *source)
    {
        manager->resetRecurrenceForEvent(source);
        QList<WBRKEvent *> occurrences = source->occurences();
        std::sort(occurrences.begin(), occurrences.end(),
            [](const WBRKEvent *a, const WBRKEvent *b) { return a->dtstart() < b->dtstart(); });
        QStringList result;
        for (const WBRKEvent *occurrence : occurrences)
            result << occurrence->dtend().toUTC().toString(Qt::ISODate);
        return result;
    }

    // What else the series holds, to compare one import with another: its
    // zone, alarms, attendees and moved instances.
    static QStringList details(const WBRKEvent *source)
    {
        QStringList result { QStringLiteral("zone ") + source->dtstartTimezone() };
        for (const WBRKAlarm *alarm : source->alarms())
            result << QStringLiteral("alarm %1 %2 %3")
                          .arg(alarm->triggerDuration(), alarm->triggerRelatedToEnd() ? "end" : "start",
                              alarm->fireDateTime().toUTC().toString(Qt::ISODate));
        for (const WBRKAttendee *attendee : source->attendees())
            result << QStringLiteral("attendee %1 %2 %3 %4")
                          .arg(attendee->email(), attendee->cn())
                          .arg(attendee->role().toInt())
                          .arg(attendee->partStatus().toInt());
        for (const WBRKEvent *moved : source->recurevents())
            result << QStringLiteral("moved %1 to %2 %3 allDay %4")
                          .arg(moved->recurrenceId().toUTC().toString(Qt::ISODate),
                              moved->dtstart().toUTC().toString(Qt::ISODate), moved->summary())
                          .arg(moved->allDay());
        std::sort(result.begin() + 1, result.end());
        return result;
    }

    // The one series (or single event) of a store.
    static WBRKEvent *seriesOf(WBRKEventManager *manager)
    {
        WBRKEvent *found = nullptr;
        for (WBRKEvent *event : manager->findAllEvents()) {
            if (event->isRecurrence())
                continue;
            EXPECT_EQ(found, nullptr) << "a second series: " << qPrintable(event->summary());
            found = event;
        }
        return found;
    }

    QTemporaryDir dir;
};

TEST_P(RecurrenceFixturesTest, ExpandsWritesBackAndReadsAgainUnchanged)
{
    const Fixture &f = GetParam();
    auto first = openManager(QStringLiteral("first.events"));
    importFile(first.get(), calendarText(f).toUtf8(), QStringLiteral("in.ics"));
    WBRKEvent *source = seriesOf(first.get());
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(instants(first.get(), source), f.expected);
    QStringList fires;
    for (const WBRKAlarm *alarm : source->alarms())
        fires << alarm->fireDateTime().toUTC().toString(Qt::ISODate);
    fires.sort();
    EXPECT_EQ(fires, f.alarmFires);

    // Every event of the store, generated instances included, as the "all
    // events" export writes them: the series once, with its moved instances.
    const QByteArray written = first->icsDataWithEvents(first->findAllEvents());
    EXPECT_EQ(written.count("BEGIN:VEVENT"), 1 + source->recurevents().size()) << written.constData();
    // Each zone the file names by TZID, it defines.
    static const QRegularExpression tzidParameter(QStringLiteral(";TZID=([^:;]+)[:;]"));
    for (auto it = tzidParameter.globalMatch(QString::fromUtf8(written)); it.hasNext();) {
        const QString tzid = it.next().captured(1);
        EXPECT_TRUE(written.contains("\r\nTZID:" + tzid.toUtf8() + "\r\n")) << qPrintable(tzid) << written.constData();
    }
    auto second = openManager(QStringLiteral("second.events"));
    importFile(second.get(), written, QStringLiteral("out.ics"));
    WBRKEvent *reread = seriesOf(second.get());
    ASSERT_NE(reread, nullptr) << written.constData();
    EXPECT_EQ(instants(second.get(), reread), f.expected) << written.constData();
    EXPECT_EQ(details(reread), details(source)) << written.constData();
    if (!f.ends.isEmpty()) {
        EXPECT_EQ(ends(first.get(), source), f.ends);
        EXPECT_EQ(ends(second.get(), reread), f.ends) << written.constData();
    }
    EXPECT_EQ(reread->recurrence(), source->recurrence());
    EXPECT_EQ(reread->dtstartTimezone(), source->dtstartTimezone());
    EXPECT_EQ(reread->dtend(), source->dtend());
    EXPECT_EQ(reread->allDay(), source->allDay());
    EXPECT_EQ(reread->rdates(), source->rdates());
    // A zone the file defined goes out again under its own name.
    if (*f.timezones) {
        const QByteArray tzid = QByteArray(f.timezones).split('\n').at(1).mid(5);
        EXPECT_TRUE(written.contains("TZID:" + tzid)) << written.constData();
        EXPECT_TRUE(written.contains("DTSTART;TZID=" + tzid + ":")) << written.constData();
        EXPECT_EQ(reread->timezoneDefinition().isEmpty(), false);
    }
}

// The peer dictionary and an invitation carry the same series: a peer that
// loads the dictionary, and a recipient that imports the request, expand to
// the same instants.
TEST_P(RecurrenceFixturesTest, PeerDictionaryAndInvitationCarryTheSameSeries)
{
    const Fixture &f = GetParam();
    if (*f.before || *f.after)
        GTEST_SKIP() << "moved instances travel as records of their own";
    auto first = openManager(QStringLiteral("first.events"));
    WBRKEvent *source = importFile(first.get(), calendarText(f).toUtf8(), QStringLiteral("in.ics"));
    ASSERT_NE(source, nullptr);

    auto peer = openManager(QStringLiteral("peer.events"));
    auto *copy = peer->managedObjectContext()->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
    peer->managedObjectContext()->assignObjectToPersistentStore(copy, peer->primaryStore());
    copy->loadFromDictionaryRepresentation(source->dictionaryRepresentation());
    copy->applyRelationshipsRepresentation(source->relationshipsRepresentation());
    EXPECT_EQ(copy->rdates(), source->rdates());
    EXPECT_EQ(copy->timezoneDefinition(), source->timezoneDefinition());
    EXPECT_EQ(copy->hasRecurrenceRule(), source->hasRecurrenceRule());
    EXPECT_EQ(instants(peer.get(), copy), f.expected);

    const WBRKIcalComponentPtr request = WBRKSchedulingMessages::requestComponent(source->component(), {},
        QStringLiteral("me@example.org"), QStringLiteral("Me"), QStringLiteral("-//Fixture//EN"),
        source->timezoneDefinitionsToWrite());
    const QByteArray text = WBRKSchedulingMessages::icsStringRepresentation(request.get()).toUtf8();
    if (*f.timezones) {
        EXPECT_TRUE(text.contains("BEGIN:VTIMEZONE")) << text.constData();
    }
    // The recipient reads the request's event where it stands, beside the
    // zones the message carries.
    auto recipient = openManager(QStringLiteral("recipient.events"));
    const WBRKIcalComponentPtr parsed(icalparser_parse_string(text.constData()));
    ASSERT_TRUE(parsed) << text.constData();
    auto *received = recipient->managedObjectContext()->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
    recipient->managedObjectContext()->assignObjectToPersistentStore(received, recipient->primaryStore());
    received->loadFromComponent(parsed.get(), recipient->primaryStore(), true, true, true, false);
    EXPECT_EQ(received->rdates(), source->rdates());
    EXPECT_EQ(instants(recipient.get(), received), f.expected) << text.constData();
}

// The instants python3-recurring-ical-events gives for a calendar on its
// standard input, in the forms the store keeps: UTC for zoned times, the
// fields as UTC for floating ones, noon UTC for days.
const char *const kIndependentExpansion = R"(
import sys, datetime
try:
    import icalendar, recurring_ical_events
except ImportError:
    sys.exit(3)
cal = icalendar.Calendar.from_ical(sys.stdin.buffer.read())
for e in recurring_ical_events.of(cal).between(datetime.date(1900, 1, 1), datetime.date(2100, 1, 1)):
    d = e['DTSTART'].dt
    if not isinstance(d, datetime.datetime):
        d = datetime.datetime(d.year, d.month, d.day, 12)
    elif d.tzinfo is not None:
        d = d.astimezone(datetime.timezone.utc).replace(tzinfo=None)
    print(d.strftime('%Y-%m-%dT%H:%M:%SZ'))
)";

TEST_P(RecurrenceFixturesTest, AgreesWithAnIndependentExpansion)
{
    const Fixture &f = GetParam();
    if (f.notCompared)
        GTEST_SKIP() << f.notCompared;
    // The Debian module lives beside the system's interpreter.
    QString python = QStringLiteral("/usr/bin/python3");
    if (!QFileInfo::exists(python))
        python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    QProcess process;
    process.start(python, { QStringLiteral("-c"), QString::fromUtf8(kIndependentExpansion) });
    ASSERT_TRUE(process.waitForStarted());
    process.write(calendarText(f).toUtf8());
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(30000));
    if (process.exitCode() == 3)
        GTEST_SKIP() << "python3-recurring-ical-events is not installed (scripts/packages.txt)";
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
    QStringList independent = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    std::sort(independent.begin(), independent.end());
    EXPECT_EQ(independent, f.expected);
}

// A series of extra instances alone ends with its last one: saving it (which
// checks every source) and reading it from a peer leave it finite, so it is
// never asked for as a never-ending series.
TEST(ExtraInstancesAloneTest, StaysAFiniteSeries)
{
    QTemporaryDir dir;
    WBRKEventManager manager(dir.filePath(QStringLiteral("Events.coredata")), WBRKDayWindows::noExpansion());
    auto *context = manager.managedObjectContext();
    auto *event = context->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
    context->assignObjectToPersistentStore(event, manager.primaryStore());
    const QDateTime start(QDate(2024, 3, 18), QTime(10, 0), QTimeZone::utc());
    event->setUniqueId(QStringLiteral("extra"));
    event->setDtstartInstant(start, QTimeZone::utc(), false);
    event->setDtendInstant(start.addSecs(3600), QTimeZone::utc(), false);
    event->setRecurrence(QStringLiteral("FREQ=NONE"));
    event->setRdates({ start.addDays(14) });
    event->setHasRecurrenceRule(true);
    ASSERT_TRUE(manager.saveToArchive());
    EXPECT_TRUE(event->hasRecurrenceRule());
    EXPECT_FALSE(event->isInfiniteRecurrenceRule());
    EXPECT_FALSE(manager.findInfiniteEventsFromDate(start.addYears(1)).contains(event));

    auto *copy = context->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
    copy->loadFromDictionaryRepresentation(event->dictionaryRepresentation());
    EXPECT_TRUE(copy->hasRecurrenceRule());
    EXPECT_FALSE(copy->isInfiniteRecurrenceRule());
    context->deleteObject(copy);
}

INSTANTIATE_TEST_SUITE_P(Table, RecurrenceFixturesTest, ::testing::ValuesIn(kFixtures),
    [](const ::testing::TestParamInfo<Fixture> &info) {
        return QString::fromUtf8(info.param.name).replace(QLatin1Char('-'), QLatin1Char('_')).toStdString();
    });

} // namespace
