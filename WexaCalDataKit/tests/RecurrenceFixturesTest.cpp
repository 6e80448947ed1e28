// Small hand-made calendars through the real file import and expansion:
// each expands to the instants a reader of RFC 5545 expects, is written back,
// and reads and expands again to the same instants.

#include "CalDataTestSupport.h"

#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKICSImporter.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKSchedulingMessages.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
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
    QStringList expected;   // the instants, UTC, ISO
    // Why the independent expansion is not asked, when it is not.
    const char *notCompared = nullptr;
};

// Test names and reports show the fixture's name.
void PrintTo(const Fixture &f, std::ostream *os)
{
    *os << f.name;
}

QString calendarText(const Fixture &f)
{
    return QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Fixture//EN\r\n")
        + QString::fromUtf8(f.timezones).replace(QLatin1Char('\n'), QStringLiteral("\r\n"))
        + QStringLiteral("BEGIN:VEVENT\r\nUID:fixture\r\nSUMMARY:Fixture\r\nDTSTAMP:20240101T000000Z\r\n")
        + QString::fromUtf8(f.event).replace(QLatin1Char('\n'), QStringLiteral("\r\n"))
        + QStringLiteral("END:VEVENT\r\nEND:VCALENDAR\r\n");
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
    { "rdate-all-day", "DTSTART;VALUE=DATE:20240318\nDTEND;VALUE=DATE:20240319\nRDATE;VALUE=DATE:20240401\n", "",
        { "2024-03-18T12:00:00Z", "2024-04-01T12:00:00Z" } },
    { "rdate-floating", "DTSTART:20240318T100000\nDTEND:20240318T110000\nRRULE:FREQ=DAILY;COUNT=1\n"
                        "RDATE:20240320T080000\n",
        "", { "2024-03-18T10:00:00Z", "2024-03-20T08:00:00Z" } },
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

    static QStringList instants(WBRKEventManager *manager, WBRKEvent *source)
    {
        manager->resetRecurrenceForEvent(source, 1, false, true, WBRKDayWindows::all());
        QStringList result;
        for (const WBRKEvent *occurrence : source->occurences())
            result << occurrence->dtstart().toUTC().toString(Qt::ISODate);
        std::sort(result.begin(), result.end());
        return result;
    }

    QTemporaryDir dir;
};

TEST_P(RecurrenceFixturesTest, ExpandsWritesBackAndReadsAgainUnchanged)
{
    const Fixture &f = GetParam();
    auto first = openManager(QStringLiteral("first.events"));
    WBRKEvent *source = importFile(first.get(), calendarText(f).toUtf8(), QStringLiteral("in.ics"));
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(instants(first.get(), source), f.expected);

    const QByteArray written = first->icsDataWithEvents({ source });
    auto second = openManager(QStringLiteral("second.events"));
    WBRKEvent *reread = importFile(second.get(), written, QStringLiteral("out.ics"));
    ASSERT_NE(reread, nullptr) << written.constData();
    EXPECT_EQ(instants(second.get(), reread), f.expected) << written.constData();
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
