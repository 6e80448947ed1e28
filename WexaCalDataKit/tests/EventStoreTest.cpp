// The event store: opening and its repairs, recurrence expansion, queries,
// export and the sync dictionary form.

#include "CalDataTestSupport.h"
#include "OccurrenceForms.h"
#include "CalendarFixture.h"

#include "WBRKAlarm.h"
#include "WBRKCalendarConstants.h"
#include "WBRKEventManager.h"
#include "WBRKVcsConversion.h"

#include "platform/objectstore/PersistentStoreCoordinator.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>

#include <sqlite3.h>

namespace {

WBRKDayWindows window(const QDateTime &from, const QDateTime &to)
{
    return WBRKDayWindows::between({ { from, to } });
}

class EventStoreTest : public BothOccurrenceForms, public ::testing::Test
{
public:
    // The events are typed in Paris: the zoned setters read the fields of
    // the times given in the default zone.
    DefaultTimeZoneScope typingZone { "Europe/Paris" };

    void SetUp() override
    {
        LogCapture::lines().clear();
        manager = std::make_unique<WBRKEventManager>(QString(), WBRKDayWindows::noExpansion());
        ASSERT_TRUE(manager->isOpen());
    }

    WBRKEvent *source(const QString &rule, const QDateTime &start = paris(2024, 3, 4, 9),
        const QString &uid = QStringLiteral("src"))
    {
        return insertRepeatingEvent(*manager, rule, start, uid, QStringLiteral("Weekly"));
    }

    WBRKDate *exdate(WBRKEvent *event, const QDateTime &date)
    {
        auto *context = manager->managedObjectContext();
        auto *x = context->insertNewObject<WBRKDate>(QStringLiteral("ExDate"));
        context->assignObjectToPersistentStore(x, manager->primaryStore());
        x->setDate(date);
        event->addExdatesObject(x);
        return x;
    }

    WBRKAlarm *displayAlarm(WBRKEvent *event, const QString &trigger)
    {
        auto *context = manager->managedObjectContext();
        auto *alarm = context->insertNewObject<WBRKAlarm>(QStringLiteral("Alarm"));
        context->assignObjectToPersistentStore(alarm, manager->primaryStore());
        alarm->setMode(int(WBRKAlarmModeDisplay));
        alarm->setTriggerDuration(trigger);
        event->addAlarmsObject(alarm);
        return alarm;
    }

    QList<QDateTime> instants(const QString &uid = QStringLiteral("src"))
    {
        QList<QDateTime> result;
        for (const WBRKEvent *occurrence : manager->findOccurencesEventWithUniqueId(uid))
            result.append(occurrence->recurrenceId());
        for (WBRKEvent *e : manager->findAllEvents()) {
            if (e->isIcsDetached() && e->event() && e->event()->uniqueId() == uid
                && !result.contains(e->recurrenceId()))
                result.append(e->recurrenceId());
        }
        std::sort(result.begin(), result.end());
        return result;
    }

    std::unique_ptr<WBRKEventManager> manager;
};

INSTANTIATE_FOR_BOTH_OCCURRENCE_FORMS(EventStoreTest);

TEST_P(EventStoreTest, ExpansionTable)
{
    struct Case
    {
        const char *name;
        const char *rule;
        WBRKDayWindows windows;
        int created;
    };
    const std::vector<Case> cases = {
        { "count, every occurrence", "FREQ=WEEKLY;COUNT=4", WBRKDayWindows::all(), 4 },
        { "until", "FREQ=DAILY;UNTIL=20240308T235959Z", WBRKDayWindows::all(), 5 },
        { "by day", "FREQ=WEEKLY;COUNT=6;BYDAY=MO,WE", WBRKDayWindows::all(), 6 },
        { "by month day", "FREQ=MONTHLY;COUNT=3;BYMONTHDAY=4,20", WBRKDayWindows::all(), 3 },
        { "window limits creation", "FREQ=DAILY;COUNT=30",
            window(paris(2024, 3, 10, 0), paris(2024, 3, 12, 23, 59)), 3 },
        // An instance starting on the window's end counts (both ends do).
        { "start on the window end", "FREQ=DAILY;COUNT=30",
            window(paris(2024, 3, 10, 0), paris(2024, 3, 12, 9)), 3 },
        { "every instance after the window", "FREQ=DAILY;COUNT=3",
            window(paris(2024, 1, 1, 0), paris(2024, 1, 2, 0)), 0 },
        { "every instance before the window", "FREQ=DAILY;COUNT=3",
            window(paris(2025, 1, 1, 0), paris(2025, 1, 2, 0)), 0 },
        // The last instance (6 March, 9:00 to 10:00) still runs when the
        // window opens, whether the rule counts or ends at a date.
        { "counted series ending inside the window", "FREQ=DAILY;COUNT=3",
            window(paris(2024, 3, 6, 9, 45), paris(2024, 3, 8, 0)), 1 },
        { "dated series ending inside the window", "FREQ=DAILY;UNTIL=20240306T080000Z",
            window(paris(2024, 3, 6, 9, 45), paris(2024, 3, 8, 0)), 1 },
        { "dated series ending before the window", "FREQ=DAILY;UNTIL=20240306T080000Z",
            window(paris(2024, 3, 6, 10, 15), paris(2024, 3, 8, 0)), 0 },
        { "weekly series reaching the window", "FREQ=WEEKLY;COUNT=10",
            window(paris(2024, 5, 6, 0), paris(2024, 5, 6, 23)), 1 },
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString uid = QStringLiteral("case%1").arg(n++);
        WBRKEvent *event = source(QLatin1String(c.rule), paris(2024, 3, 4, 9), uid);
        manager->resetRecurrenceForEvent(event, { .isaNewSource = true, .windows = c.windows });
        EXPECT_EQ(instants(uid).size(), c.created);
    }
}

// Stored events are in "GMT": their occurrences keep that name and fall on
// the same wall-clock time in every season, skipping exception dates, and
// expanding again makes no second copy.
TEST_P(EventStoreTest, UtcZoneUnderAnotherNameKeepsItsNameAndInstants)
{
    for (const QByteArray &id : {QByteArray("GMT"), QByteArray("Etc/UTC")}) {
        SCOPED_TRACE(id.constData());
        const QString uid = QString::fromLatin1("utc-" + id);
        const QTimeZone zone(id);
        // Across the change to summer time in Paris (31 March 2024).
        const QDateTime start(QDate(2024, 3, 30), QTime(9, 0), zone);
        WBRKEvent *event = source(QStringLiteral("FREQ=DAILY;COUNT=4"), start, uid);
        event->setDtstartInstant(start, zone, false);
        event->setDtendInstant(start.addSecs(1800), zone, false);
        exdate(event, start.addDays(1));
        for (int round = 0; round < 2; ++round) {
            manager->resetRecurrenceForEvent(event, { .isaNewSource = round == 0 });
            const QList<QDateTime> expected = {start, start.addDays(2), start.addDays(3)};
            EXPECT_EQ(instants(uid), expected);
            for (const WBRKEvent *occurrence : manager->findOccurencesEventWithUniqueId(uid)) {
                EXPECT_EQ(occurrence->dtstartTimezone(), QString::fromLatin1(id));
                EXPECT_EQ(occurrence->dtendTimezone(), QString::fromLatin1(id));
                EXPECT_EQ(occurrence->dtstart(), occurrence->recurrenceId());
                EXPECT_EQ(occurrence->dtstart().secsTo(occurrence->dtend()), 1800);
                EXPECT_EQ(occurrence->dtstart().toUTC().time(), QTime(9, 0));
            }
        }
    }
}

// A start or end is held as a UTC date to the minute, whatever zone or
// offset it comes in, before 1970 as after (the seconds go towards the past).
TEST_P(EventStoreTest, DatesAreHeldInUtcToTheMinute)
{
    const struct
    {
        QDateTime given;
        QDateTime held;
    } cases[] = {
        {QDateTime(QDate(2024, 3, 4), QTime(9, 30, 59, 999), QTimeZone("Europe/Paris")),
         QDateTime(QDate(2024, 3, 4), QTime(8, 30), QTimeZone::utc())},
        {QDateTime(QDate(2024, 7, 1), QTime(23, 59, 1), QTimeZone(-5 * 3600)),
         QDateTime(QDate(2024, 7, 2), QTime(4, 59), QTimeZone::utc())},
        {QDateTime(QDate(1969, 12, 31), QTime(23, 59, 30), QTimeZone::utc()),
         QDateTime(QDate(1969, 12, 31), QTime(23, 59), QTimeZone::utc())},
        {QDateTime(QDate(2024, 1, 1), QTime(0, 0), QTimeZone::utc()),
         QDateTime(QDate(2024, 1, 1), QTime(0, 0), QTimeZone::utc())},
    };
    auto *context = manager->managedObjectContext();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.given.toString(Qt::ISODateWithMs).toStdString());
        auto *event = context->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
        event->setDtstartInstant(c.given, QTimeZone("Europe/Paris"), false);
        event->setDtendInstant(c.given, QTimeZone("Europe/Paris"), false);
        for (const QDateTime &held : {event->dtstart(), event->dtend()}) {
            EXPECT_EQ(held, c.held);
            EXPECT_EQ(held.timeSpec(), Qt::TimeZone);
            EXPECT_EQ(held.timeZone(), QTimeZone::utc());
            EXPECT_EQ(held.time().msec(), 0);
        }
    }
}

// The all-day flag that goes with the dates: set and announced by the date
// that changes it, left alone (and not announced again) by one that gives
// it as it is; the dates themselves are announced every time.
TEST_P(EventStoreTest, AllDayFlagFollowsTheDatesAndIsAnnouncedWhenItChanges)
{
    auto *context = manager->managedObjectContext();
    auto *event = context->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
    context->assignObjectToPersistentStore(event, manager->primaryStore());
    QStringList announced;
    QObject::connect(event, &platform::ManagedObject::valueChanged, [&announced](const QString &key) {
        if (key == QLatin1String("allDay") || key == QLatin1String("dtstart") || key == QLatin1String("dtend"))
            announced.append(key);
    });
    const QDateTime start = paris(2024, 3, 4, 9);
    const QTimeZone zone("Europe/Paris");
    const struct
    {
        bool start;
        bool allDay;
        QStringList announced;
    } steps[] = {
        {true, false, {QStringLiteral("dtstart")}},                          // the new event's own
        {false, false, {QStringLiteral("dtend")}},
        {false, true, {QStringLiteral("dtend"), QStringLiteral("allDay")}},  // changed by the end
        {true, true, {QStringLiteral("dtstart")}},
        {true, false, {QStringLiteral("allDay"), QStringLiteral("dtstart")}},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(step.start ? "start" : "end").arg(step.allDay).toStdString());
        announced.clear();
        if (step.start)
            event->setDtstartInstant(start, zone, step.allDay);
        else
            event->setDtendInstant(start.addSecs(3600), zone, step.allDay);
        EXPECT_EQ(announced, step.announced);
        EXPECT_EQ(event->allDay(), step.allDay);
        EXPECT_EQ(event->primitiveValueForKey(QStringLiteral("allDay")), QVariant(step.allDay));
    }
    ASSERT_TRUE(context->save(nullptr));
    EXPECT_FALSE(event->allDay());
}

TEST_P(EventStoreTest, InfiniteRuleStopsAtTheWindowEnd)
{
    WBRKEvent *event = source(QStringLiteral("FREQ=DAILY"));
    const int visited = manager->resetRecurrenceForEvent(
        event, { .isaNewSource = true, .windows = window(paris(2024, 3, 10, 0), paris(2024, 3, 12, 23)) });
    EXPECT_EQ(instants().size(), 3);
    EXPECT_LE(visited, 10);
    // Asked again for a later window, it keeps what it made and adds that
    // window's instance.
    manager->resetRecurrenceForEvent(
        event, { .windows = window(paris(2024, 3, 20, 0), paris(2024, 3, 20, 23)) });
    EXPECT_EQ(instants().size(), 4); // the three kept outside the new window, one new
}

// Opened with no windows, a rule without end, with no reference date and
// nothing moved or excepted, reaches the moment of opening: a daily event
// begun ten days ago has eleven instances, the last one now.
TEST_P(EventStoreTest, RuleWithoutEndOpenedWithNoWindowsReachesNow)
{
    // In UTC throughout, so that no change of clocks falls in the ten days.
    DefaultTimeZoneScope utc("UTC");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Events.coredata"));
    const QDateTime tenDaysAgo = QDateTime::currentDateTimeUtc().addDays(-10);
    const QDateTime start(tenDaysAgo.date(), QTime(tenDaysAgo.time().hour(), tenDaysAgo.time().minute()), QTimeZone::utc());
    {
        WBRKEventManager first(path, WBRKDayWindows::noExpansion(), GetParam());
        WBRKEvent *daily = insertRepeatingEvent(first, QStringLiteral("FREQ=DAILY"), start, QStringLiteral("daily"), {});
        daily->setDtstart(start, QTimeZone::utc(), false);
        daily->setDtend(start.addSecs(3600), QTimeZone::utc(), false);
        ASSERT_TRUE(first.saveToArchive());
        EXPECT_TRUE(first.findOccurencesEventWithUniqueId(QStringLiteral("daily")).isEmpty());
    }
    WBRKEventManager reopened(path, WBRKDayWindows::all(), GetParam());
    QList<QDateTime> starts;
    for (const WBRKEvent *occurrence : reopened.findOccurencesEventWithUniqueId(QStringLiteral("daily")))
        starts << occurrence->dtstart();
    std::sort(starts.begin(), starts.end());
    ASSERT_EQ(starts.size(), 11);
    EXPECT_EQ(starts.first(), start);
    EXPECT_EQ(starts.last(), start.addDays(10));
}

// Expanding an occurrence is refused and changes nothing; a detached
// occurrence cannot be detached again.
TEST_P(EventStoreTest, OnlyASourceIsExpandedAndOnlyAGeneratedOccurrenceDetached)
{
    WBRKEvent *event = source(QStringLiteral("FREQ=DAILY;COUNT=3"));
    manager->resetRecurrenceForEvent(event, { .isaNewSource = true });
    QList<WBRKEvent *> occurrences = manager->findOccurencesEventWithUniqueId(QStringLiteral("src"));
    ASSERT_EQ(occurrences.size(), 3);
    LogCapture log;
    EXPECT_EQ(manager->resetRecurrenceForEvent(occurrences.first(), { .isaNewSource = true }), 0);
    EXPECT_TRUE(log.contains(QStringLiteral("Can't resetRecurrence: Calling resetRecurrence on non source calendar "
                                            "element should be considered an error!")));
    EXPECT_EQ(manager->findOccurencesEventWithUniqueId(QStringLiteral("src")).size(), 3);
    WBRKEvent *detached = manager->detachFromSource(occurrences.first());
    ASSERT_NE(detached, nullptr);
    EXPECT_EQ(detached->event(), event);
    EXPECT_EQ(manager->detachFromSource(detached), nullptr);
}

// The sources whose rule never ends are fetched up to the latest date asked
// for; an earlier date is answered from what is known, and the context's
// changes keep that up to date.
TEST_P(EventStoreTest, NeverEndingSourcesAreKnownUpToTheLatestDateAsked)
{
    WBRKEvent *early = source(QStringLiteral("FREQ=WEEKLY"), paris(2024, 1, 1, 9), QStringLiteral("early"));
    source(QStringLiteral("FREQ=WEEKLY"), paris(2024, 6, 1, 9), QStringLiteral("late"));
    source(QStringLiteral("FREQ=WEEKLY;COUNT=3"), paris(2024, 1, 1, 9), QStringLiteral("counted"));
    ASSERT_TRUE(manager->saveToArchive());
    const auto ids = [](const QList<WBRKEvent *> &events) { return sortedUniqueIds(events); };
    EXPECT_EQ(ids(manager->findInfiniteEventsFromDate(paris(2024, 3, 1, 0))), QStringList { "early" });
    EXPECT_EQ(manager->latestInfiniteEventSourceDate(), paris(2024, 3, 1, 0));
    EXPECT_EQ(ids(manager->findInfiniteEventsFromDate(paris(2024, 12, 1, 0))), (QStringList { "early", "late" }));
    // Asked earlier: no fetch moves the date back, the known ones answer.
    EXPECT_EQ(ids(manager->findInfiniteEventsFromDate(paris(2024, 2, 1, 0))), QStringList { "early" });
    EXPECT_EQ(manager->latestInfiniteEventSourceDate(), paris(2024, 12, 1, 0));
    // A new one, an edited one and a deleted one are seen without a fetch.
    source(QStringLiteral("FREQ=DAILY"), paris(2024, 2, 1, 9), QStringLiteral("new"));
    manager->managedObjectContext()->processPendingChanges();
    EXPECT_EQ(ids(manager->findInfiniteEventsFromDate(paris(2024, 12, 1, 0))), (QStringList { "early", "late", "new" }));
    early->setRecurrence(QStringLiteral("FREQ=WEEKLY;COUNT=2"));
    early->setIsInfiniteRecurrenceRule(false);
    manager->managedObjectContext()->deleteObject(manager->findSourceEventWithUniqueId(QStringLiteral("late")));
    manager->managedObjectContext()->processPendingChanges();
    EXPECT_EQ(ids(manager->findInfiniteEventsFromDate(paris(2024, 12, 1, 0))), QStringList { "new" });
}

// Asked to prefetch, the two source queries hand back sources whose moved
// instances, exception dates and alarms are already read; not asked, they
// read none of them.
TEST_P(EventStoreTest, SourceQueriesReadWhatExpansionReadsOnlyWhenAsked)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Events.coredata"));
    {
        WBRKEventManager first(path, WBRKDayWindows::noExpansion(), GetParam());
        for (const char *rule : { "FREQ=WEEKLY;COUNT=5", "FREQ=WEEKLY" }) {
            WBRKEvent *event = insertRepeatingEvent(
                first, QString::fromLatin1(rule), paris(2024, 3, 4, 9), QString::fromLatin1(rule), {});
            auto *context = first.managedObjectContext();
            auto *x = context->insertNewObject<WBRKDate>(QStringLiteral("ExDate"));
            context->assignObjectToPersistentStore(x, first.primaryStore());
            x->setDate(paris(2024, 3, 11, 9));
            event->addExdatesObject(x);
            auto *alarm = context->insertNewObject<WBRKAlarm>(QStringLiteral("Alarm"));
            context->assignObjectToPersistentStore(alarm, first.primaryStore());
            alarm->setMode(int(WBRKAlarmModeDisplay));
            alarm->setTriggerDuration(QStringLiteral("-PT15M"));
            event->addAlarmsObject(alarm);
        }
        ASSERT_TRUE(first.saveToArchive());
    }
    // The exception dates and alarms read into the context, loaded.
    const auto loaded = [](WBRKEventManager &store) {
        QStringList names;
        for (const platform::ManagedObject *object : store.managedObjectContext()->registeredObjects()) {
            const QString entity = object->entity()->name();
            if ((entity == QLatin1String("ExDate") || entity == QLatin1String("Alarm")) && !object->isFault())
                names << entity;
        }
        names.sort();
        return names;
    };
    struct Case
    {
        const char *name;
        std::function<QList<WBRKEvent *>(WBRKEventManager &, bool)> query;
    };
    const QDateTime asked = paris(2025, 1, 1, 0);
    const std::vector<Case> cases = {
        { "finite", [](WBRKEventManager &store, bool prefetch) {
             return store._findDeterminatedRecurEventsWithPrefetching(prefetch);
         } },
        { "endless", [asked](WBRKEventManager &store, bool prefetch) {
             return store._findInfiniteEventsBeforeDate(asked, prefetch);
         } },
    };
    for (const Case &c : cases) {
        for (const bool prefetch : { false, true }) {
            SCOPED_TRACE(std::string(c.name) + (prefetch ? ", prefetching" : ", not prefetching"));
            WBRKEventManager reopened(path, WBRKDayWindows::noExpansion(), GetParam());
            ASSERT_TRUE(loaded(reopened).isEmpty());
            ASSERT_EQ(c.query(reopened, prefetch).size(), 1);
            EXPECT_EQ(loaded(reopened), prefetch ? (QStringList { "Alarm", "ExDate" }) : QStringList());
        }
    }
}

// An event found by the URI of its object id is the live one; once deleted
// the URI finds nothing.
TEST_P(EventStoreTest, AnEventIsFoundByItsUriUntilDeleted)
{
    WBRKEvent *event = source(QStringLiteral("FREQ=DAILY;COUNT=2"));
    ASSERT_TRUE(manager->saveToArchive());
    const QUrl uri = event->objectID().URIRepresentation();
    EXPECT_EQ(manager->findEventWithURI(uri), event);
    manager->managedObjectContext()->deleteObject(event);
    ASSERT_TRUE(manager->saveToArchive());
    EXPECT_EQ(manager->findEventWithURI(uri), nullptr);
    EXPECT_EQ(manager->findEventWithURI(QUrl(QStringLiteral("x-coredata://nowhere/Event/p1"))), nullptr);
}

// The windows as instants answer as the windows themselves for every date
// a walk may test: ends included, a local window and UTC dates, windows
// with an invalid end.
TEST(DayWindowsInstantsTest, AgreeWithTheWindows)
{
    DefaultTimeZoneScope zone { "Europe/Paris" };
    const QDateTime from(QDate(2024, 3, 10), QTime(0, 0)), to(QDate(2024, 3, 12), QTime(23, 0));
    const struct
    {
        const char *name;
        WBRKDayWindows windows;
    } windowCases[] = {
        { "one local window", window(from, to) },
        { "two windows", WBRKDayWindows::between({ { from, from.addSecs(60) }, { to.addDays(5), to.addDays(6) } }) },
        { "no start", WBRKDayWindows::between({ { QDateTime(), to } }) },
        { "no end", WBRKDayWindows::between({ { from, QDateTime() } }) },
    };
    const QDateTime dates[] = {
        from,
        from.addMSecs(-1),
        from.toUTC(),
        from.toUTC().addSecs(-3600),
        to,
        to.addMSecs(1),
        to.toUTC(),
        QDateTime(QDate(2024, 3, 12), QTime(22, 0), Qt::UTC), // 23:00 in Paris
        QDateTime(QDate(2024, 3, 12), QTime(22, 1), Qt::UTC),
        from.addSecs(30),
        to.addDays(5).addSecs(1),
        QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC),
        QDateTime(QDate(2200, 1, 1), QTime(0, 0), Qt::UTC),
    };
    for (const auto &c : windowCases) {
        const WBRKDayWindows::Instants instants(c.windows);
        for (const QDateTime &date : dates) {
            SCOPED_TRACE(QStringLiteral("%1 at %2").arg(QLatin1String(c.name), date.toString(Qt::ISODateWithMs)).toStdString());
            EXPECT_EQ(instants.contains(date.toMSecsSinceEpoch()), c.windows.contains(date));
        }
    }
}

// An imported rule may run for centuries (UNTIL in the year 4048, a huge
// COUNT): with a window, the walk stops soon after it, as for an endless
// rule, but still reaches an alarm that fires in the window before its
// instance.
TEST_P(EventStoreTest, FarEndingRuleStopsAfterTheWindow)
{
    const auto in = window(paris(2024, 3, 10, 0), paris(2024, 3, 12, 23));
    for (const char *rule :
        { "FREQ=WEEKLY;BYDAY=MO,WE,FR;UNTIL=40480860T080000Z", "FREQ=DAILY;COUNT=2000000000" }) {
        SCOPED_TRACE(rule);
        const QString uid = QString::fromLatin1(rule).left(10);
        WBRKEvent *event = source(QLatin1String(rule), paris(2024, 3, 4, 9), uid);
        EXPECT_LE(manager->resetRecurrenceForEvent(event, { .isaNewSource = true, .windows = in }), 40);
        EXPECT_FALSE(instants(uid).isEmpty());
    }

    WBRKEvent *early
        = source(QStringLiteral("FREQ=DAILY;COUNT=100000"), paris(2024, 3, 4, 9), QStringLiteral("lead"));
    displayAlarm(early, QStringLiteral("-P5D"));
    manager->resetRecurrenceForEvent(early, { .isaNewSource = true, .windows = in });
    // The instances of Mar 10 to 12, and those of Mar 15 to 17, whose alarm
    // fires in the window.
    EXPECT_EQ(instants(QStringLiteral("lead")).size(), 6);
}

// A window takes an instance whose start or end lies in it (both ends
// included) or one of whose alarms fires in it; an instance running right
// through the window is not made. Daily instances from 4 March 09:00 each
// last two days.
TEST_P(EventStoreTest, WindowsTakeInstancesByTheirEndsOrTheirAlarms)
{
    const struct
    {
        const char *uid;
        WBRKDayWindows windows;
        const char *trigger;
        QList<QDateTime> made;
    } cases[] = {
        // The 4th ends and the 6th starts on the window's end; the 5th runs
        // through it.
        { "ends", window(paris(2024, 3, 6, 8, 30), paris(2024, 3, 6, 9)), nullptr,
            { paris(2024, 3, 4, 9), paris(2024, 3, 6, 9) } },
        { "through", window(paris(2024, 3, 6, 10), paris(2024, 3, 6, 20)), nullptr, {} },
        // Three hours after its start the 6th reminds in the window.
        { "reminded", window(paris(2024, 3, 6, 10), paris(2024, 3, 6, 20)), "PT3H", { paris(2024, 3, 6, 9) } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.uid);
        const QString uid = QLatin1String(c.uid);
        WBRKEvent *event = source(QStringLiteral("FREQ=DAILY;COUNT=5"), paris(2024, 3, 4, 9), uid);
        event->setDtend(paris(2024, 3, 6, 9), QTimeZone("Europe/Paris"), false);
        if (c.trigger)
            displayAlarm(event, QLatin1String(c.trigger));
        manager->resetRecurrenceForEvent(event, { .isaNewSource = true, .windows = c.windows });
        EXPECT_EQ(instants(uid), c.made);
    }
}

// An occurrence lasts as long as its source when that is a minute or more;
// a shorter source (dates are held to the minute, so half a minute is none)
// or one ending before it starts repeats with no length.
TEST_P(EventStoreTest, OccurrencesShorterThanAMinuteHaveNoLength)
{
    const struct
    {
        const char *uid;
        qint64 sourceSeconds;
        qint64 occurrenceSeconds;
    } cases[] = {
        { "half a minute", 30, 0 },
        { "a minute", 60, 60 },
        { "ends before it starts", -600, 0 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.uid);
        const QString uid = QLatin1String(c.uid);
        WBRKEvent *event = source(QStringLiteral("FREQ=DAILY;COUNT=2"), paris(2024, 3, 4, 9), uid);
        event->setDtend(paris(2024, 3, 4, 9).addSecs(c.sourceSeconds), QTimeZone("Europe/Paris"), false);
        manager->resetRecurrenceForEvent(event, { .isaNewSource = true });
        const QList<WBRKEvent *> occurrences = manager->findOccurencesEventWithUniqueId(uid);
        ASSERT_EQ(occurrences.size(), 2);
        for (const WBRKEvent *o : occurrences)
            EXPECT_EQ(o->dtstart().secsTo(o->dtend()), c.occurrenceSeconds);
    }
}

TEST_P(EventStoreTest, RuleChangeDeletesWhatTheRuleNoLongerMakes)
{
    WBRKEvent *event = source(QStringLiteral("FREQ=WEEKLY;COUNT=3;BYDAY=MO")); // 4, 11, 18 March
    manager->resetRecurrenceForEvent(event, { .isaNewSource = true });
    ASSERT_EQ(instants().size(), 3);
    // Detach the second Monday.
    WBRKEvent *second = nullptr;
    for (WBRKEvent *o : manager->findOccurencesEventWithUniqueId(QStringLiteral("src")))
        if (o->recurrenceId() == paris(2024, 3, 11, 9))
            second = o;
    ASSERT_NE(second, nullptr);
    WBRKEvent *detached = manager->detachFromSource(second);
    ASSERT_NE(detached, nullptr);
    EXPECT_EQ(manager->detachFromSource(detached), nullptr);
    manager->managedObjectContext()->deleteObject(second);
    ASSERT_TRUE(manager->saveToArchive());
    EXPECT_EQ(instants().size(), 3);

    event->setRecurrence(QStringLiteral("FREQ=WEEKLY;COUNT=3;BYDAY=TU"));
    manager->resetRecurrenceForEvent(event);
    EXPECT_EQ(instants(),
        (QList<QDateTime> { paris(2024, 3, 5, 9), paris(2024, 3, 12, 9), paris(2024, 3, 19, 9) }));
    EXPECT_TRUE(isGone(detached));
}

TEST_P(EventStoreTest, ExceptionDateFromAnotherZoneExcludesItsInstance)
{
    WBRKIcalComponentPtr component = eventWith(QStringLiteral(
        "DTSTART;TZID=America/New_York:20240304T090000\nDTEND;TZID=America/New_York:20240304T100000\n"
        "RRULE:FREQ=DAILY;COUNT=4\nEXDATE:20240305T140000Z"));
    auto *context = manager->managedObjectContext();
    auto *event = context->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
    context->assignObjectToPersistentStore(event, manager->primaryStore());
    event->loadFromComponent(component.get(), manager->primaryStore(), true, true, true, false);
    manager->resetRecurrenceForEvent(event, { .isaNewSource = true });
    EXPECT_EQ(instants(QStringLiteral("test")).size(), 3);
    EXPECT_EQ(event->exdates().size(), 1);
}

TEST_P(EventStoreTest, OccurrencesCopyTheSourceAndItsAlarms)
{
    WBRKEvent *event = source(QStringLiteral("FREQ=DAILY;COUNT=2"));
    event->setLocation(QStringLiteral("Room 1"));
    displayAlarm(event, QStringLiteral("-PT15M"));
    manager->resetRecurrenceForEvent(event, { .type = 3, .isaNewSource = true });
    const QList<WBRKEvent *> occurrences = manager->findOccurencesEventWithUniqueId(QStringLiteral("src"));
    ASSERT_EQ(occurrences.size(), 2);
    for (WBRKEvent *o : occurrences) {
        EXPECT_EQ(o->persistentStore(), manager->inMemoryStore());
        EXPECT_EQ(o->location(), QStringLiteral("Room 1"));
        EXPECT_TRUE(o->isInvitation());
        EXPECT_EQ(o->event(), event);
        ASSERT_EQ(o->alarms().size(), 1);
        EXPECT_EQ(o->alarms().first()->fireDateTime(), o->dtstart().addSecs(-900));
    }
    // Cache operations sent to an occurrence change nothing; each names
    // itself in its line.
    {
        WBRKEvent *o = occurrences.first();
        const struct {
            std::function<void()> call;
            const char *line;
        } refused[] = {
            {[&] { o->addOccurencesObject(occurrences.last()); },
             "addOccurencesObject:] - Adding occurence object to an occurence should not happen!"},
            {[&] { o->addOccurencesObjects({occurrences.last()}); },
             "addOccurencesObjects:] - Adding occurences objects to an occurence should not happen!"},
            {[&] { o->removeOccurencesObject(occurrences.last()); },
             "removeOccurencesObject:] - Removing occurence object to an occurence should not happen!"},
            {[&] { o->removeOccurencesObjects({occurrences.last()}); },
             "removeOccurencesObjects:] - Removing occurences objects to an occurence should not happen!"},
        };
        for (const auto &c : refused) {
            LogCapture log;
            c.call();
            EXPECT_TRUE(log.contains(QString::fromLatin1(c.line))) << c.line << "\n"
                                                                  << LogCapture::lines().join(u'\n').toStdString();
        }
        EXPECT_TRUE(o->occurences().isEmpty());
        EXPECT_EQ(event->occurences().size(), 2);
    }
    EXPECT_EQ(manager->findSourceEventWithUniqueId(QStringLiteral("src")), event);
    ASSERT_TRUE(manager->saveToArchive());
    EXPECT_EQ(manager->findUnfiredAlarmsSinceDate(paris(2024, 1, 1, 0)).size(), 3);
    EXPECT_EQ(manager->findUnfiredAlarms().size(), 0);
    // Deleting the source takes its generated occurrences with it.
    manager->managedObjectContext()->deleteObject(event);
    ASSERT_TRUE(manager->saveToArchive());
    EXPECT_TRUE(manager->findOccurencesEventWithUniqueId(QStringLiteral("src")).isEmpty());
}

TEST(EventStoreFileTest, PatchFlagsWrittenAndRepairsRun)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Events.coredata"));
    {
        WBRKEventManager manager(path, WBRKDayWindows::noExpansion());
        ASSERT_TRUE(manager.isOpen());
        auto *context = manager.managedObjectContext();
        auto *allDay = context->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
        context->assignObjectToPersistentStore(allDay, manager.primaryStore());
        allDay->setUniqueId(QStringLiteral("allday"));
        allDay->setDtstart(QDateTime(QDate(2024, 3, 5), QTime(12, 0), QTimeZone::utc()), QTimeZone(), true);
        allDay->setDtend(QDateTime(QDate(2024, 3, 5), QTime(12, 0), QTimeZone::utc()), QTimeZone(), true);
        ASSERT_TRUE(manager.saveToArchive());
        const QVariantMap metadata
            = manager.persistentStoreCoordinator()->metadataForPersistentStore(manager.primaryStore());
        for (const QString &flag : { WBRKEventManager::kReplyOwnerPatchFlag,
                 WBRKEventManager::kOrphanDetachedPatchFlag, WBRKEventManager::kAllDayZonePatchFlag })
            EXPECT_TRUE(metadata.value(flag).toBool()) << flag.toStdString();
    }
    // Take the flags away and spoil the all-day zone behind the store's back.
    QVariantMap metadata = platform::PersistentStoreCoordinator::metadataForPersistentStoreAtPath(path);
    metadata.remove(WBRKEventManager::kAllDayZonePatchFlag);
    ASSERT_TRUE(platform::PersistentStoreCoordinator::setMetadataForPersistentStoreAtPath(metadata, path));
    {
        WBRKEventManager manager(path, WBRKDayWindows::noExpansion());
        WBRKEvent *event = manager.findSourceEventWithUniqueId(QStringLiteral("allday"));
        ASSERT_NE(event, nullptr);
        EXPECT_EQ(event->dtstartTimezone(), QStringLiteral("GMT"));
        EXPECT_TRUE(manager.persistentStoreCoordinator()
                        ->metadataForPersistentStore(manager.primaryStore())
                        .value(WBRKEventManager::kAllDayZonePatchFlag)
                        .toBool());
    }
}

// A file whose repairs were never recorded has them run at its opening, in
// their order, and recorded; the next opening runs none of them.
TEST(EventStoreFileTest, UnrecordedRepairsRunInOrderOnceOnASpoiledFile)
{
    DefaultTimeZoneScope typingZone("Europe/Paris");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Events.coredata"));
    const QStringList flags { WBRKEventManager::kReplyOwnerPatchFlag, WBRKEventManager::kOrphanDetachedPatchFlag,
        WBRKEventManager::kAllDayZonePatchFlag };
    {
        WBRKEventManager manager(path, WBRKDayWindows::noExpansion());
        ASSERT_TRUE(manager.isOpen());
        auto *context = manager.managedObjectContext();
        const auto insert = [&]<class T>(const QString &entity) {
            auto *object = context->insertNewObject<T>(entity);
            context->assignObjectToPersistentStore(object, manager.primaryStore());
            return object;
        };
        auto *reply = insert.operator()<WBRKEvent>(QStringLiteral("Event"));
        reply->setUniqueId(QStringLiteral("reply"));
        reply->setDtstart(paris(2024, 3, 5, 9));
        reply->setDtend(paris(2024, 3, 5, 10));
        auto *alarm = insert.operator()<WBRKAlarm>(QStringLiteral("Alarm"));
        alarm->setMode(int(WBRKAlarmModeDisplay));
        alarm->setTriggerDuration(QStringLiteral("-PT5M"));
        reply->addAlarmsObject(alarm);
        auto *attendee = insert.operator()<WBRKAttendee>(QStringLiteral("Attendee"));
        attendee->setEmail(QStringLiteral("ann@example.org"));
        reply->addAttendeesObject(attendee);
        auto *exdate = insert.operator()<WBRKDate>(QStringLiteral("ExDate"));
        exdate->setDate(paris(2024, 3, 6, 9));
        reply->addExdatesObject(exdate);
        auto *moved = insert.operator()<WBRKEvent>(QStringLiteral("Event"));
        moved->setUniqueId(QStringLiteral("moved"));
        moved->setIsRecurrence(true);
        moved->setIsIcsDetached(true);
        moved->setDtstart(paris(2024, 3, 7, 15));
        moved->setDtend(paris(2024, 3, 7, 16));
        moved->setRecurrenceId(paris(2024, 3, 7, 9));
        WBRKEvent *series = insertRepeatingEvent(
            manager, QStringLiteral("FREQ=DAILY;COUNT=5"), paris(2024, 3, 4, 9), QStringLiteral("series"), {});
        series->addRecureventsObject(moved);
        auto *allDay = insert.operator()<WBRKEvent>(QStringLiteral("Event"));
        allDay->setUniqueId(QStringLiteral("allday"));
        allDay->setDtstart(QDateTime(QDate(2024, 3, 5), QTime(12, 0), QTimeZone::utc()), QTimeZone(), true);
        allDay->setDtend(QDateTime(QDate(2024, 3, 5), QTime(12, 0), QTimeZone::utc()), QTimeZone(), true);
        ASSERT_TRUE(manager.saveToArchive());
    }
    // As older releases left some files, behind the checks of a save: the
    // event is a reply that still owns rows, the moved instance has lost its
    // series, the all-day day has a local zone.
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
        for (const char *statement : { "UPDATE t_CalendarElement SET a_isReply = 1 WHERE a_uniqueId = 'reply'",
                 "UPDATE t_CalendarElement SET r_event = NULL WHERE a_uniqueId = 'moved'",
                 "UPDATE t_CalendarElement SET a_dtstartTimezone = 'Europe/Paris' WHERE a_uniqueId = 'allday'" }) {
            EXPECT_EQ(sqlite3_exec(db, statement, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
            EXPECT_EQ(sqlite3_changes(db), 1) << statement;
        }
        sqlite3_close(db);
    }
    QVariantMap metadata = platform::PersistentStoreCoordinator::metadataForPersistentStoreAtPath(path);
    for (const QString &flag : flags)
        metadata.remove(flag);
    ASSERT_TRUE(platform::PersistentStoreCoordinator::setMetadataForPersistentStoreAtPath(metadata, path));
    const auto recorded = [](WBRKEventManager &manager) {
        QStringList done;
        const QVariantMap now
            = manager.persistentStoreCoordinator()->metadataForPersistentStore(manager.primaryStore());
        for (auto it = now.cbegin(); it != now.cend(); ++it) {
            if (it.key().endsWith(QLatin1String("PatchApplied_Event")) && it.value().toBool())
                done << it.key();
        }
        done.sort();
        return done;
    };
    const auto lineOf = [](const QString &fragment) {
        const QStringList &lines = LogCapture::lines();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines.at(i).contains(fragment))
                return i;
        }
        return qsizetype(-1);
    };
    QStringList all = flags;
    all.sort();
    {
        LogCapture log;
        WBRKEventManager manager(path, WBRKDayWindows::noExpansion());
        ASSERT_TRUE(manager.isOpen());
        const qsizetype alarms
            = lineOf(QStringLiteral("-[WBRKEventManager _patchOwnerIsAReply] 1 alarm(s) have 'isReply==YES' event(s)"));
        const qsizetype attendees
            = lineOf(QStringLiteral("_patchOwnerIsAReply] 1 attendee(s) have 'isReply==YES' event(s)"));
        const qsizetype exdates
            = lineOf(QStringLiteral("_patchOwnerIsAReply] 1 exdate(s) have 'isReply==YES' event(s)"));
        const qsizetype orphans = lineOf(
            QStringLiteral("-[WBRKEventManager _patchOrphanDetached] 1 detached events are orphan, they will be deleted!"));
        const qsizetype zones = lineOf(QStringLiteral(
            "-[WBRKEventManager _patchAllDayWrongTimeZone] - 1 all day events don't have a GMT timezone"));
        ASSERT_GE(alarms, 0);
        EXPECT_LT(alarms, attendees);
        EXPECT_LT(attendees, exdates);
        EXPECT_LT(exdates, orphans);
        EXPECT_LT(orphans, zones);
        EXPECT_EQ(manager.findDetachedOccurenceEventWithUniqueId(QStringLiteral("moved")), nullptr);
        // The reply itself stays; what it owned goes.
        WBRKEvent *reply = manager.findSourceEventWithUniqueId(QStringLiteral("reply"));
        ASSERT_NE(reply, nullptr);
        EXPECT_TRUE(reply->alarms().isEmpty());
        EXPECT_TRUE(reply->attendees().isEmpty());
        EXPECT_TRUE(reply->exdates().isEmpty());
        WBRKEvent *allDay = manager.findSourceEventWithUniqueId(QStringLiteral("allday"));
        EXPECT_EQ(allDay->dtstartTimezone(), QStringLiteral("GMT"));
        EXPECT_EQ(allDay->dtstart(), QDateTime(QDate(2024, 3, 5), QTime(12, 0), QTimeZone::utc()));
        EXPECT_EQ(recorded(manager), all);
    }
    {
        LogCapture log;
        WBRKEventManager manager(path, WBRKDayWindows::noExpansion());
        ASSERT_TRUE(manager.isOpen());
        EXPECT_FALSE(log.contains(QStringLiteral("they will be")));
        EXPECT_EQ(recorded(manager), all);
    }
}

// An event's category travels with the name and colour the store's lookup
// gives for it, as a task's does; the peer or the file's reader knows no ids.
TEST_P(EventStoreTest, TheWrittenCategoryCarriesTheLookupsNameAndColour)
{
    manager->setCategoryController([](const QString &id) -> std::optional<WBRKCategoryInfo> {
        if (id == QLatin1String("7"))
            return WBRKCategoryInfo{QStringLiteral("Home"), QStringLiteral("#FF0000")};
        if (id == QLatin1String("8"))
            return WBRKCategoryInfo{};
        return std::nullopt;
    });
    const struct
    {
        const char *id;
        const char *line; // nullptr: no X-CATEGORYID at all
    } cases[] = {
        {"7", "X-CATEGORYID:7<![Home]!>#FF0000"},
        {"8", nullptr},
        {"9", "X-CATEGORYID:9\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        WBRKEvent *event = source(QStringLiteral("FREQ=NONE"));
        event->setPrimaryCategoryId(QLatin1String(c.id));
        const QString text = QString::fromUtf8(manager->icsDataWithEvents({event}));
        if (c.line)
            EXPECT_TRUE(text.contains(QLatin1String(c.line))) << text.toStdString();
        else
            EXPECT_FALSE(text.contains(QLatin1String("X-CATEGORYID"))) << text.toStdString();
    }
}

TEST_P(EventStoreTest, ExportShell)
{
    WBRKEvent *event = source(QStringLiteral("FREQ=NONE"));
    event->setSummary(QStringLiteral("Café"));
    // Today as libical gives it: UTC's date, which east of UTC is the day before early in the morning.
    const auto utcToday = [] { return QDateTime::currentDateTimeUtc().date(); };
    const QDate today = utcToday();
    const QByteArray data
        = manager->icsDataWithEvents({ event }, {}, { QStringLiteral("X-CATEGORYID:7<![Home]!>") });
    const QString text = QString::fromUtf8(data);
    EXPECT_TRUE(text.contains(QStringLiteral("PRODID:-//WexaTech //WexaCalDataKit 1.0//EN")));
    EXPECT_TRUE(text.contains(QStringLiteral("X-WR-CALNAME;VALUE=TEXT:Pelmora")));
    EXPECT_TRUE(text.contains(QStringLiteral("SUMMARY:Café")));
    EXPECT_LT(text.indexOf(QStringLiteral("X-CATEGORYID:7")), text.indexOf(QStringLiteral("METHOD:PUBLISH")));
    EXPECT_GT(text.indexOf(QStringLiteral("X-CATEGORYID:7")), text.indexOf(QStringLiteral("X-WR-CALDESC")));
    // The calendar's own LAST-MODIFIED names today, as a UTC date-time, after METHOD.
    const QString head = text.section(QStringLiteral("BEGIN:VEVENT"), 0, 0);
    const auto lastModifiedOfToday = [](const QString &calendar, const QDate &before, const QDate &after) {
        return calendar.contains(QStringLiteral("LAST-MODIFIED:%1T000000Z").arg(before.toString(u"yyyyMMdd")))
            || calendar.contains(QStringLiteral("LAST-MODIFIED:%1T000000Z").arg(after.toString(u"yyyyMMdd")));
    };
    EXPECT_TRUE(lastModifiedOfToday(head, today, utcToday())) << head.toStdString();
    EXPECT_GT(head.indexOf(QStringLiteral("LAST-MODIFIED")), head.indexOf(QStringLiteral("METHOD:PUBLISH")));
    // The event has no rule (its zone's VTIMEZONE has rules of its own).
    EXPECT_FALSE(text.section(QStringLiteral("BEGIN:VEVENT"), 1).contains(QStringLiteral("RRULE")));
    // A category's name cannot add a property of its own.
    EXPECT_FALSE(manager->icsDataWithEvents({}, {}, {QStringLiteral("X-CATEGORYID:1<![A\r\nX-EVIL:1]!>")})
                     .contains("\r\nX-EVIL"));
    const QDate beforeEmpty = utcToday();
    const QByteArray empty = manager->icsDataWithEvents({});
    EXPECT_FALSE(empty.contains("BEGIN:VEVENT"));
    // Its seven properties, in their order.
    QStringList names;
    for (const QString &line : QString::fromUtf8(empty).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        names << line.section(QRegularExpression(QStringLiteral("[;:]")), 0, 0);
    names.removeAll(QStringLiteral("BEGIN"));
    names.removeAll(QStringLiteral("END"));
    EXPECT_EQ(names, (QStringList{QStringLiteral("VERSION"), QStringLiteral("PRODID"), QStringLiteral("CALSCALE"),
                                  QStringLiteral("X-WR-CALNAME"), QStringLiteral("X-WR-CALDESC"),
                                  QStringLiteral("METHOD"), QStringLiteral("LAST-MODIFIED")}));
    EXPECT_TRUE(lastModifiedOfToday(QString::fromUtf8(empty), beforeEmpty, utcToday()));
    QTemporaryDir dir;
    EXPECT_TRUE(manager->saveToIcsFile(dir.filePath(QStringLiteral("out.ics")), { event }));
    EXPECT_FALSE(manager->saveToIcsFile(dir.filePath(QStringLiteral("missing/out.ics")), { event }));
}

TEST_P(EventStoreTest, SyncDictionaryRoundTrip)
{
    WBRKEvent *event = source(QStringLiteral("FREQ=DAILY;COUNT=3"));
    event->setLocation(QStringLiteral("Here"));
    auto *context = manager->managedObjectContext();
    auto *attendee = context->insertNewObject<WBRKAttendee>(QStringLiteral("Attendee"));
    attendee->setEmail(QStringLiteral("ann@example.org"));
    attendee->setCn(QStringLiteral("Ann"));
    event->addAttendeesObject(attendee);
    auto *alarm = context->insertNewObject<WBRKAlarm>(QStringLiteral("Alarm"));
    alarm->setMode(int(WBRKAlarmModeProcedure));
    alarm->setFilePath(QStringLiteral("/bin/sh"));
    alarm->setTriggerDuration(QStringLiteral("-PT5M"));
    event->addAlarmsObject(alarm);
    exdate(event, paris(2024, 3, 5, 9));

    const QVariantMap values = event->dictionaryRepresentation();
    EXPECT_EQ(values.value(QStringLiteral("kqEntity")), QStringLiteral("Event"));
    EXPECT_FALSE(values.contains(QStringLiteral("allDay")));
    const QVariantMap relations = event->relationshipsRepresentation();
    EXPECT_TRUE(relations.contains(QStringLiteral("recurevents")));

    auto *copy = context->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
    context->assignObjectToPersistentStore(copy, manager->primaryStore());
    const QString ownId = copy->uniqueId();
    copy->loadFromDictionaryRepresentation(values);
    copy->applyRelationshipsRepresentation(relations);
    EXPECT_EQ(copy->uniqueId(), ownId);
    for (const QString &name : WBRKEvent::attributeNamesForSync())
        EXPECT_EQ(copy->valueForKey(name), event->valueForKey(name)) << name.toStdString();
    EXPECT_TRUE(copy->hasRecurrenceRule());
    EXPECT_FALSE(copy->isInfiniteRecurrenceRule());
    ASSERT_EQ(copy->attendees().size(), 1);
    EXPECT_EQ(copy->attendees().first()->email(), QStringLiteral("ann@example.org"));
    ASSERT_EQ(copy->alarms().size(), 1);
    EXPECT_NE(
        copy->alarms().first()->mode().toInt(), int(WBRKAlarmModeProcedure)); // a peer runs nothing here
    EXPECT_TRUE(copy->alarms().first()->filePath().isEmpty());
    EXPECT_EQ(copy->exdates().size(), 1);

    // A relationship list the dictionary lacks leaves that relation alone;
    // the merge list protects what the master changed itself.
    QVariantMap partial { { QStringLiteral("alarms"), QVariantList {} },
        { QStringLiteral("masterChangedProperties"), QStringLiteral("exdates") } };
    copy->applyRelationshipsRepresentation(partial);
    EXPECT_EQ(copy->attendees().size(), 1);
    EXPECT_TRUE(copy->alarms().isEmpty());
    EXPECT_EQ(copy->exdates().size(), 1);

    QVariantMap merged = values;
    merged.insert(QStringLiteral("summary"), QStringLiteral("Theirs"));
    merged.insert(QStringLiteral("location"), QStringLiteral("There"));
    merged.insert(QStringLiteral("recurrence"), QStringLiteral("FREQ=NONE"));
    merged.insert(QStringLiteral("masterChangedProperties"), QStringLiteral("summary,status"));
    copy->setSummary(QStringLiteral("Mine"));
    copy->mergeFromDictionaryRepresentation(merged);
    EXPECT_EQ(copy->summary(), QStringLiteral("Mine"));
    EXPECT_EQ(copy->location(), QStringLiteral("There"));
    EXPECT_FALSE(copy->hasRecurrenceRule());
    EXPECT_TRUE(copy->isInfiniteRecurrenceRule());
}

TEST(VcsConversionTest, PerLineRewrite)
{
    DefaultTimeZoneScope scope("Europe/Paris");
    const QByteArray vcs = "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\n"
                           "DTSTART;tz=Europe/Paris:19960415T090000\r\n"
                           "SUMMARY:Keep TZ=here and 1;0;0;2 as they are\r\n"
                           "DALARM:19960415T083000;PT5M;2;Meeting\r\n"
                           "AALARM:19960415T083000;0;0;file:///bell.aiff\r\n"
                           "END:VEVENT\r\nEND:VCALENDAR\r\nPALARM:19960415T083000";
    const std::optional<QString> text = WBRKVcsConversion::convertVcsData(vcs);
    ASSERT_TRUE(text.has_value());
    EXPECT_TRUE(text->contains(QStringLiteral("DTSTART;TZID=Europe/Paris:19960415T090000\r\n")));
    EXPECT_TRUE(text->contains(QStringLiteral("SUMMARY:Keep TZ=here and 1;0;0;2 as they are\r\n")));
    // The trigger is the alarm's time alone, as a typed UTC date-time: the
    // wall-clock time of the default zone (summer time in Paris) becomes
    // its instant.
    EXPECT_TRUE(text->contains(QStringLiteral("BEGIN:VALARM\r\nACTION:DISPLAY\r\n"
                                              "TRIGGER;VALUE=DATE-TIME:19960415T063000Z\r\nEND:VALARM\r\n")))
        << text->toStdString();
    EXPECT_TRUE(text->contains(QStringLiteral("ACTION:AUDIO\r\nTRIGGER;VALUE=DATE-TIME:19960415T063000Z\r\n"
                                              "ATTACH;VALUE=URI:file:///bell.aiff\r\n")));
    // A last alarm line without a line end is converted too.
    EXPECT_TRUE(text->endsWith(
        QStringLiteral("ACTION:PROCEDURE\r\nTRIGGER;VALUE=DATE-TIME:19960415T063000Z\r\nEND:VALARM")));
    EXPECT_FALSE(WBRKVcsConversion::convertVcsData(QByteArray("BEGIN:VCALENDAR\xff\xfe")).has_value());
    EXPECT_FALSE(WBRKVcsConversion::convertVcsFileToString(QStringLiteral("/nonexistent/x.vcs")).has_value());
}

// The trigger of each form of alarm time: a UTC time is kept, a wall-clock
// time is the instant it names in the default zone (a winter and a summer
// date), anything else keeps the zone beside it.
TEST(VcsConversionTest, AlarmTimesBecomeUtcTriggers)
{
    DefaultTimeZoneScope scope("Europe/Paris");
    const struct {
        const char *value;
        const char *trigger;
    } cases[] = {
        {"19960415T083000Z;PT5M;2;Meeting", "TRIGGER;VALUE=DATE-TIME:19960415T083000Z"},
        {"19960115T083000", "TRIGGER;VALUE=DATE-TIME:19960115T073000Z"},
        {"19960715T083000;0;0;file:///bell.aiff", "TRIGGER;VALUE=DATE-TIME:19960715T063000Z"},
        {"soon", "TRIGGER;VALUE=DATE-TIME;TZID=Europe/Paris:soon"},
    };
    for (const auto &c : cases) {
        const std::optional<QString> text
            = WBRKVcsConversion::convertVcsData(QByteArray("DALARM:") + c.value + "\n");
        ASSERT_TRUE(text.has_value()) << c.value;
        EXPECT_EQ(text->split(QLatin1Char('\n')).value(2), QString::fromLatin1(c.trigger)) << c.value;
    }
}

// Each of the four alarm properties gives its own action; the names are
// matched as vCalendar writes them, so a line in other capitals stays as it
// stood.
TEST(VcsConversionTest, EachAlarmPropertyGivesItsAction)
{
    DefaultTimeZoneScope scope("Europe/Paris");
    const struct {
        const char *line;
        const char *action; // nullptr: left unchanged
    } cases[] = {
        {"AALARM:19960415T083000Z\n", "AUDIO"},
        {"DALARM:19960415T083000Z\n", "DISPLAY"},
        {"MALARM:19960415T083000Z\n", "EMAIL"},
        {"PALARM:19960415T083000Z\n", "PROCEDURE"},
        {"dalarm:19960415T083000Z\n", nullptr},
        {"Malarm:19960415T083000Z\n", nullptr},
        {"X-DALARM:19960415T083000Z\n", nullptr},
    };
    for (const auto &c : cases) {
        const std::optional<QString> text = WBRKVcsConversion::convertVcsData(QByteArray(c.line));
        ASSERT_TRUE(text.has_value()) << c.line;
        if (!c.action) {
            EXPECT_EQ(*text, QString::fromLatin1(c.line));
            continue;
        }
        EXPECT_EQ(*text, QStringLiteral("BEGIN:VALARM\nACTION:") + QLatin1String(c.action)
                             + QStringLiteral("\nTRIGGER;VALUE=DATE-TIME:19960415T083000Z\nEND:VALARM\n"))
            << c.line;
    }
}

// Folded lines are joined once; what the rewrite writes reads back as the
// same lines, so rewriting its result changes nothing.
TEST(VcsConversionTest, FoldedLinesAreJoinedOnce)
{
    const struct {
        const char *vcs;
        const char *converted;
    } cases[] = {
        { "SUMMARY:a\r\n b\r\n\tc\r\n", "SUMMARY:abc\r\n" },
        { "\tfirst\nX:1\n", "\tfirst\nX:1\n" },
        // An empty line continues nothing: the blank-led line after it stays.
        { "EA\n\n\t\t.\t\t.", "EA\n\n\t\t.\t\t." },
        { "A:1\r\n\r\n continued\r\n", "A:1\r\n\r\n continued\r\n" },
        { "A:1\n \n\tb\n", "A:1b\n" },
    };
    for (const auto &c : cases) {
        const std::optional<QString> once = WBRKVcsConversion::convertVcsData(QByteArray(c.vcs));
        ASSERT_TRUE(once.has_value()) << c.vcs;
        EXPECT_EQ(*once, QString::fromUtf8(c.converted)) << c.vcs;
        EXPECT_EQ(WBRKVcsConversion::convertVcsData(once->toUtf8()), once) << c.vcs;
    }
}

TEST(VcsConversionTest, ConvertedTextReadsAsAnEvent)
{
    DefaultTimeZoneScope scope("Europe/Paris");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.vcs"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("BEGIN:VCALENDAR\nVERSION:1.0\nBEGIN:VEVENT\nUID:vcs-1\nSUMMARY:Old format\n"
               "DTSTART:19960415T090000Z\nDTEND:19960415T100000Z\nDALARM:19960415T083000\nEND:VEVENT\nEND:"
               "VCALENDAR\n");
    file.close();
    const std::optional<QString> text = WBRKVcsConversion::convertVcsFileToString(path);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
        QStringList { QStringLiteral("a.vcs") }); // nothing written beside it
    WBRKIcalComponentPtr calendar(icalparser_parse_string(text->toUtf8().constData()));
    ASSERT_NE(calendar, nullptr);
    WBRKEventManager manager(QString(), WBRKDayWindows::noExpansion());
    auto *context = manager.managedObjectContext();
    auto *event = context->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
    event->loadFromComponent(calendar.get(), manager.primaryStore(), true, true, true, false);
    EXPECT_EQ(event->uniqueId(), QStringLiteral("vcs-1"));
    EXPECT_EQ(event->summary(), QStringLiteral("Old format"));
    EXPECT_EQ(event->dtstart(), utc(1996, 4, 15, 9, 0));
    // The alarm line became an alarm of the event, at its wall-clock time
    // in the default zone (summer time in Paris, two hours before UTC).
    ASSERT_EQ(event->alarms().size(), 1);
    EXPECT_EQ(event->alarms().first()->triggerDateTime(), utc(1996, 4, 15, 6, 30));
}

} // namespace
