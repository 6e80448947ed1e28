// Remote event stores loaded from a peer's shared calendar text.

#include "CalDataTestSupport.h"

#include "WBRKEvent.h"
#include "WBRKEventGroup.h"
#include "WBRKRemoteEventManager.h"

#include "WBRKManagedObjectContext.h"

#include "platform/ui/Alert.h"

#include <QCoreApplication>
#include <QStringDecoder>

#include <gtest/gtest.h>

namespace {

const QByteArray kSharedCalendar = QByteArrayLiteral(
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Peer//Shared//EN\r\n"
    // A detached occurrence before its source: inserted without one, then dropped as invalid.
    "BEGIN:VEVENT\r\nUID:orphan\r\nRECURRENCE-ID:20240507T090000Z\r\nDTSTART:20240507T090000Z\r\n"
    "DTEND:20240507T100000Z\r\nSUMMARY:Orphan\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:daily\r\nDTSTART:20240506T090000Z\r\nDTEND:20240506T100000Z\r\n"
    "RRULE:FREQ=DAILY\r\nSUMMARY:Daily\r\n"
    "ATTENDEE;CN=Ann;SCHEDULE-STATUS=2.0:mailto:ann@example.org\r\n"
    "BEGIN:VALARM\r\nACTION:PROCEDURE\r\nATTACH:file:///bin/"
    "sh\r\nTRIGGER:-PT5M\r\nEND:VALARM\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:daily\r\nRECURRENCE-ID:20240508T090000Z\r\nDTSTART:20240508T130000Z\r\n"
    "DTEND:20240508T140000Z\r\nSUMMARY:Daily moved\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:later\r\nDTSTART:20250101T090000Z\r\nDTEND:20250101T100000Z\r\n"
    "RRULE:FREQ=WEEKLY\r\nSUMMARY:Later\r\nEND:VEVENT\r\n"
    "BEGIN:VTODO\r\nUID:task\r\nSUMMARY:Not an event\r\nEND:VTODO\r\n"
    "END:VCALENDAR\r\n");

WBRKDayWindows mayEventWindow()
{
    return WBRKDayWindows::between({ { QDateTime(QDate(2024, 5, 6), QTime(0, 0), QTimeZone::utc()),
        QDateTime(QDate(2024, 5, 10), QTime(12, 0), QTimeZone::utc()) } });
}

WBRKEvent *find(WBRKRemoteEventManager &store, const QString &summary)
{
    for (WBRKEvent *event : store.findAllEvents()) {
        if (event->summary() == summary)
            return event;
    }
    return nullptr;
}

// What a store holds, one line per event in a stable order.
QStringList contents(WBRKRemoteEventManager &store)
{
    QStringList lines;
    for (WBRKEvent *event : store.findAllEvents()) {
        lines << QStringList{event->uniqueId(), event->summary(), event->dtstart().toUTC().toString(Qt::ISODate),
                     event->dtend().toUTC().toString(Qt::ISODate), event->dtstartTimezone(), event->dtendTimezone(),
                     QString::number(event->allDay()), QString::number(event->isRecurrence()),
                     QString::number(event->isIcsDetached()), event->recurrence(),
                     QString::number(event->timezoneDefinition().isEmpty()), QString::number(event->attendees().size())}
                     .join(QLatin1Char('|'));
    }
    lines.sort();
    return lines;
}

} // namespace

// However plainly a calendar is written (records read one at a time, or the
// calendar parsed whole when its text is unusual), the store holds the same.
TEST(RemoteEventStoreTest, ACalendarLoadsTheSameHoweverItIsWritten)
{
    // The zone the first event names is defined after it.
    QByteArray plain = kSharedCalendar;
    plain.replace("PRODID:-//Peer//Shared//EN\r\n",
        "PRODID:-//Peer//Shared//EN\r\n"
        "BEGIN:VEVENT\r\nUID:zoned\r\nSUMMARY:Zoned\r\nDTSTART;TZID=Office Zone:20240507T100000\r\n"
        "DTEND;TZID=Office Zone:20240507T110000\r\nEND:VEVENT\r\n"
        "BEGIN:VTIMEZONE\r\nTZID:Office Zone\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\n"
        "TZOFFSETFROM:+0530\r\nTZOFFSETTO:+0530\r\nTZNAME:OST\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n");
    WBRKRemoteEventManager reference;
    ASSERT_TRUE(reference.loadFromData(plain, mayEventWindow()));
    const QStringList expected = contents(reference);
    ASSERT_TRUE(expected.join(QLatin1Char('\n')).contains(QStringLiteral("zoned|Zoned|2024-05-07T04:30:00Z")))
        << expected.join(QLatin1Char('\n')).toStdString();

    const struct
    {
        const char *name;
        QByteArray from, to;
    } rows[] = {
        {"a record's BEGIN in lower case", "BEGIN:VEVENT\r\nUID:zoned", "begin:vevent\r\nUID:zoned"},
        {"a record's END folded", "END:VEVENT\r\nBEGIN:VTIMEZONE", "END:VEV\r\n ENT\r\nBEGIN:VTIMEZONE"},
        {"a BEGIN made by folding", "BEGIN:VEVENT\r\nUID:later", "BEG\r\n IN:VEVENT\r\nUID:later"},
        {"a property of a record folded", "SUMMARY:Daily\r\n", "SUMM\r\n ARY:Daily\r\n"},
        {"bare line feeds", "\r\n", "\n"},
        {"blank lines after the calendar", "END:VCALENDAR\r\n", "END:VCALENDAR\r\n\r\n"},
        {"an END naming another component", "END:VTODO", "END:VJOURNAL"},
    };
    for (const auto &row : rows) {
        QByteArray text = plain;
        text.replace(row.from, row.to);
        ASSERT_NE(text, plain) << row.name << ": the case reads as meant";
        WBRKRemoteEventManager store;
        ASSERT_TRUE(store.loadFromData(text, mayEventWindow())) << row.name;
        EXPECT_EQ(contents(store), expected) << row.name;
    }
}

TEST(RemoteEventStoreTest, LoadsASharedCalendarKeepingIdsAndExpandingWithinTheWindows)
{
    WBRKRemoteEventManager store;
    EXPECT_FALSE(store.isValid());
    EXPECT_FALSE(store.shouldCreateMetadata());

    ASSERT_TRUE(store.loadFromData(kSharedCalendar, mayEventWindow()));
    EXPECT_TRUE(store.isValid());
    WBRKEvent *daily = find(store, QStringLiteral("Daily"));
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(daily->uniqueId(), QStringLiteral("daily"));
    EXPECT_EQ(daily->attendees().size(), 1); // SCHEDULE-STATUS did not stop the parser
    EXPECT_TRUE(daily->alarms().isEmpty()); // a peer's alarms are not taken
    ASSERT_EQ(daily->recurevents().size(), 1);
    EXPECT_EQ(daily->recurevents().first()->summary(), QStringLiteral("Daily moved"));
    EXPECT_FALSE(daily->occurences().isEmpty());
    // The never-ending source that starts within reach gets the latest window date.
    EXPECT_EQ(daily->recurrenceRefDate(), mayEventWindow().latest());
    WBRKEvent *later = find(store, QStringLiteral("Later"));
    ASSERT_NE(later, nullptr);
    EXPECT_FALSE(later->recurrenceRefDate().isValid());
    EXPECT_EQ(find(store, QStringLiteral("Orphan")), nullptr);
    EXPECT_EQ(find(store, QStringLiteral("Not an event")), nullptr);

    store.setupEventFilterNodes();
    ASSERT_NE(store.filtersGroup(), nullptr);
    EXPECT_FALSE(store.filtersGroup()->isSelectable());
    ASSERT_NE(store.allEventGroup(), nullptr);
    EXPECT_EQ(store.allEventGroup()->order(), 9);

    EXPECT_TRUE(store.reset());
    EXPECT_FALSE(store.isValid());
    EXPECT_EQ(store.allEventGroup(), nullptr);
    EXPECT_TRUE(store.eventFilterNodes().isEmpty());
    EXPECT_TRUE(store.findAllEvents().isEmpty());
    // A later load starts again from an empty store.
    ASSERT_TRUE(store.loadFromData(kSharedCalendar, WBRKDayWindows::noExpansion()));
    EXPECT_TRUE(find(store, QStringLiteral("Daily"))->occurences().isEmpty());
}

// The never-ending sources a load finds are those the store's cache holds
// afterwards, whether the store was empty or already held some of its own.
TEST(RemoteEventStoreTest, NeverEndingSourcesFoundOnLoadAreThoseTheStoreRemembers)
{
    const auto summaries = [](const QList<WBRKEvent *> &events) {
        QStringList names;
        for (const WBRKEvent *event : events)
            names << event->summary();
        names.sort();
        return names;
    };
    WBRKRemoteEventManager store;
    ASSERT_TRUE(store.loadFromData(kSharedCalendar, mayEventWindow()));
    const QDateTime asked = store.latestInfiniteEventSourceDate();
    ASSERT_TRUE(asked.isValid());
    EXPECT_GE(asked, mayEventWindow().latest());
    EXPECT_EQ(summaries(store.findInfiniteEventsFromDate(asked)), QStringList{QStringLiteral("Daily")});

    const QByteArray more = QByteArrayLiteral(
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Peer//Shared//EN\r\n"
        "BEGIN:VEVENT\r\nUID:weekly\r\nDTSTART:20240507T090000Z\r\nDTEND:20240507T100000Z\r\n"
        "RRULE:FREQ=WEEKLY\r\nSUMMARY:Weekly\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:twice\r\nDTSTART:20240507T090000Z\r\nDTEND:20240507T100000Z\r\n"
        "RRULE:FREQ=DAILY;COUNT=2\r\nSUMMARY:Twice\r\nEND:VEVENT\r\n"
        "END:VCALENDAR\r\n");
    WBRKEvent *daily = find(store, QStringLiteral("Daily"));
    ASSERT_NE(daily, nullptr);
    daily->setRecurrenceRefDate(QDateTime());
    // Loaded on top of the first calendar: its source counts again.
    ASSERT_TRUE(store.loadFromData(more, mayEventWindow()));
    EXPECT_EQ(summaries(store.findInfiniteEventsFromDate(asked)),
        (QStringList{QStringLiteral("Daily"), QStringLiteral("Weekly")}));
    EXPECT_EQ(daily->recurrenceRefDate(), mayEventWindow().latest());
    WBRKEvent *twice = find(store, QStringLiteral("Twice"));
    ASSERT_NE(twice, nullptr);
    EXPECT_FALSE(twice->recurrenceRefDate().isValid());
}

TEST(RemoteEventStoreTest, DataThatCannotBeLoadedLeavesTheStoreInvalid)
{
    const struct
    {
        const char *name;
        QByteArray data;
    } cases[] = {
        { "no data", QByteArray() },
        { "refused by libical", QByteArrayLiteral("this is not a calendar") },
    };
    for (const auto &c : cases) {
        WBRKRemoteEventManager store;
        EXPECT_FALSE(store.loadFromData(c.data, WBRKDayWindows())) << c.name;
        EXPECT_FALSE(store.isValid()) << c.name;
        EXPECT_TRUE(store.findAllEvents().isEmpty()) << c.name;
    }
}

// A load or a set-up of the groups whose save the context refuses (here
// because of a record it holds already) is told to the user, and the store
// stays invalid.
TEST(RemoteEventStoreTest, ARefusedSaveIsShownAndLeavesTheStoreInvalid)
{
    QList<platform::AlertRequest> shown;
    platform::Alert::setResponder([&shown](const platform::AlertRequest &request) {
        shown.append(request);
        return platform::AlertAnswer { 0, false };
    });
    WBRKRemoteEventManager store;
    WBRKManagedObjectContext *context = store.managedObjectContext();
    const auto insertRefused = [&] {
        auto *refused = context->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
        context->assignObjectToPersistentStore(refused, store.primaryStore());
        refused->setUniqueId(QStringLiteral("refused"));
        refused->setIsRecurrence(true); // an occurrence that names no date: refused at save
    };
    insertRefused();

    EXPECT_FALSE(store.loadFromData(kSharedCalendar, WBRKDayWindows::noExpansion()));
    EXPECT_FALSE(store.isValid());
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.size(), 1);
    // The context repairs what it refused at the next turn: refuse again.
    insertRefused();
    store.setupEventFilterNodes();
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.size(), 2);
    EXPECT_NE(store.filtersGroup(), nullptr);
    platform::Alert::setResponder({});
}

TEST(RemoteEventStoreTest, EventsWithoutAUidGetOneOfTheirOwn)
{
    WBRKRemoteEventManager store;
    ASSERT_TRUE(store.loadFromData(QByteArrayLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
                                                     "BEGIN:VEVENT\r\nDTSTART:20240506T090000Z\r\n"
                                                     "DTEND:20240506T100000Z\r\nSUMMARY:Nameless\r\nEND:VEVENT\r\n"
                                                     "BEGIN:VEVENT\r\nUID:named\r\nDTSTART:20240506T090000Z\r\n"
                                                     "DTEND:20240506T100000Z\r\nSUMMARY:Named\r\nEND:VEVENT\r\n"
                                                     "END:VCALENDAR\r\n"),
        WBRKDayWindows::noExpansion()));
    WBRKEvent *nameless = find(store, QStringLiteral("Nameless"));
    ASSERT_NE(nameless, nullptr);
    EXPECT_FALSE(nameless->uniqueId().isEmpty());
    EXPECT_NE(nameless->uniqueId(), QStringLiteral("named"));
    ASSERT_NE(find(store, QStringLiteral("Named")), nullptr);
    EXPECT_EQ(find(store, QStringLiteral("Named"))->uniqueId(), QStringLiteral("named"));
}

TEST(RemoteEventStoreTest, TheTextIsReadAsUtf8OrElseMacRoman)
{
    const auto calendar = [](const QByteArray &summary, const QByteArray &extra = {}) {
        return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:e\r\nDTSTART:20240506T090000Z\r\n"
               "DTEND:20240506T100000Z\r\nSUMMARY:" + summary + "\r\n" + extra + "END:VEVENT\r\nEND:VCALENDAR\r\n";
    };
    const QByteArray attendee = "ATTENDEE;SCHEDULE-STATUS=2.0:mailto:ann@example.org\r\n";
    // Without the system's Mac Roman table the bytes are read as Latin-1.
    QStringDecoder roman("macintosh");
    const QString romanCafe = roman.isValid() ? QStringLiteral("Caf\u00E9") : QStringLiteral("Caf\u008E");
    const struct
    {
        const char *name;
        QByteArray data;
        QString summary;
        int attendees;
    } cases[] = {
        { "UTF-8", calendar("Caf\xC3\xA9"), QStringLiteral("Caf\u00E9"), 0 },
        { "UTF-8 after a byte order mark", "\xEF\xBB\xBF" + calendar("Caf\xC3\xA9"), QStringLiteral("Caf\u00E9"), 0 },
        { "not UTF-8: Mac Roman", calendar("Caf\x8E"), romanCafe, 0 },
        { "Mac Roman with SCHEDULE-STATUS", calendar("Caf\x8E", attendee), romanCafe, 1 },
        { "UTF-8 with SCHEDULE-STATUS", calendar("Caf\xC3\xA9", attendee), QStringLiteral("Caf\u00E9"), 1 },
    };
    for (const auto &c : cases) {
        WBRKRemoteEventManager store;
        ASSERT_TRUE(store.loadFromData(c.data, WBRKDayWindows::noExpansion())) << c.name;
        WBRKEvent *event = find(store, c.summary);
        ASSERT_NE(event, nullptr) << c.name;
        EXPECT_EQ(event->uniqueId(), QStringLiteral("e")) << c.name;
        EXPECT_EQ(event->attendees().size(), c.attendees) << c.name;
    }
}

// Without a window date to go by, the never-ending sources that have begun
// take the moment of the load as their reference date; one that begins
// later takes none.
TEST(RemoteEventStoreTest, WithoutWindowDatesTheReferenceDateIsTheMomentOfTheLoad)
{
    const auto stamp = [](const QDateTime &when) {
        return when.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toUtf8();
    };
    const QDateTime inAYear = QDateTime::currentDateTimeUtc().addYears(1);
    const QByteArray data = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Peer//Shared//EN\r\n"
                            "BEGIN:VEVENT\r\nUID:begun\r\nDTSTART:20000103T090000Z\r\nDTEND:20000103T100000Z\r\n"
                            "RRULE:FREQ=MONTHLY\r\nSUMMARY:Begun\r\nEND:VEVENT\r\n"
                            "BEGIN:VEVENT\r\nUID:coming\r\nDTSTART:" + stamp(inAYear) + "\r\nDTEND:"
        + stamp(inAYear.addSecs(3600)) + "\r\nRRULE:FREQ=MONTHLY\r\nSUMMARY:Coming\r\nEND:VEVENT\r\n"
                                         "END:VCALENDAR\r\n";
    const struct
    {
        const char *name;
        WBRKDayWindows windows;
    } cases[] = {
        { "an empty window list", WBRKDayWindows::between({}) },
        { "no window list", WBRKDayWindows::all() },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WBRKRemoteEventManager store;
        const QDateTime before = QDateTime::currentDateTime();
        ASSERT_TRUE(store.loadFromData(data, c.windows));
        const QDateTime after = QDateTime::currentDateTime();
        WBRKEvent *begun = find(store, QStringLiteral("Begun"));
        ASSERT_NE(begun, nullptr);
        EXPECT_GE(begun->recurrenceRefDate(), before);
        EXPECT_LE(begun->recurrenceRefDate(), after);
        WBRKEvent *coming = find(store, QStringLiteral("Coming"));
        ASSERT_NE(coming, nullptr);
        EXPECT_FALSE(coming->recurrenceRefDate().isValid());
        // An empty window list wants no occurrence.
        if (c.windows.kind == WBRKDayWindows::Kind::Ranges)
            EXPECT_TRUE(begun->occurences().isEmpty());
    }
}
