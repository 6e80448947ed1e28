// The task store: opening, patches, recurrence expansion, queries and the
// iCalendar export.

#include "CalDataTestSupport.h"
#include "CalendarFixture.h"

#include "WBRKAlarmScheduling.h"
#include "WBRKCalendarConstants.h"
#include "WBRKTodoManager.h"
#include "WBRKStrings.h"
#include "WBRKTodoSmartGroup.h"

#include "WFKCalendar.h"
#include "WFKDateAdditions.h"

#include "platform/foundation/StoreProblems.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace {

class TodoStoreTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        LogCapture::lines().clear();
        platform::setLogSink([](const QString &line) { LogCapture::lines().append(line); });
        store = std::make_unique<WBRKTodoManager>(
            dir.filePath(QStringLiteral("Tasks.coredata")), WBRKOccurrenceWindows::none());
        ASSERT_TRUE(store->isOpen()) << store->openError().toStdString();
    }
    void TearDown() override
    {
        store.reset();
        platform::setLogSink(nullptr);
    }

    static QDateTime day(int month, int dayOfMonth)
    {
        return QDateTime(QDate(2024, month, dayOfMonth), QTime(9, 0), WFKCalendar::defaultTimeZone());
    }

    WBRKTodo *newTask(const QString &uid)
    {
        auto *task = store->managedObjectContext()->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
        store->managedObjectContext()->assignObjectToPersistentStore(task, store->primaryStore());
        task->setUniqueId(uid);
        return task;
    }

    WBRKTodo *newSource(const QString &rule, const QDateTime &start = day(1, 1))
    {
        WBRKTodo *task = newTask(QStringLiteral("series"));
        task->setSummary(QStringLiteral("Water the plants"));
        task->setDtstart(start);
        task->setRecurrence(rule);
        task->setHasRecurrenceRule(true);
        task->setIsInfiniteRecurrenceRule(WBRKCalendarElement::isRuleInfinite(rule));
        return task;
    }

    // The days of the source's generated occurrences, sorted.
    static QList<int> occurrenceDays(const WBRKTodo *source)
    {
        QList<int> days;
        for (const WBRKTodo *occurrence : source->occurences())
            days.append(occurrence->startDay().date().dayOfYear());
        std::sort(days.begin(), days.end());
        return days;
    }

    WBRKDate *addExdate(WBRKTodo *source, int month, int dayOfMonth)
    {
        auto *exdate = store->managedObjectContext()->insertNewObject<WBRKDate>(QStringLiteral("ExDate"));
        store->managedObjectContext()->assignObjectToPersistentStore(exdate, store->primaryStore());
        exdate->setValueForKey(QDateTime(QDate(2024, month, dayOfMonth), QTime(12, 0), QTimeZone::utc()),
            QStringLiteral("date"));
        source->addExdatesObject(exdate);
        return exdate;
    }

    QTemporaryDir dir;
    std::unique_ptr<WBRKTodoManager> store;
};

TEST_F(TodoStoreTest, OpeningWritesPatchKeysAndRepairsOnce)
{
    WBRKTodo *done = newTask(QStringLiteral("done"));
    done->setStatus(int(WBRKStatusCompleted));
    ASSERT_TRUE(store->saveToArchive());
    store.reset();

    // Remove the keys: the next opening runs the patches again.
    const QString path = dir.filePath(QStringLiteral("Tasks.coredata"));
    QVariantMap metadata = platform::PersistentStoreCoordinator::metadataForPersistentStoreAtPath(path);
    for (const QString &key : WBRKTodoManager::patchKeys()) {
        EXPECT_TRUE(metadata.value(key).toBool()) << key.toStdString();
        metadata.remove(key);
    }
    ASSERT_TRUE(platform::PersistentStoreCoordinator::setMetadataForPersistentStoreAtPath(metadata, path));
    store = std::make_unique<WBRKTodoManager>(path, WBRKOccurrenceWindows::none());
    ASSERT_TRUE(store->isOpen());
    store.reset();
    metadata = platform::PersistentStoreCoordinator::metadataForPersistentStoreAtPath(path);
    for (const QString &key : WBRKTodoManager::patchKeys())
        EXPECT_TRUE(metadata.value(key).toBool()) << key.toStdString();
    store = std::make_unique<WBRKTodoManager>(path, WBRKOccurrenceWindows::none());
    WBRKTodo *reopened = store->findSourceTaskWithUniqueId(QStringLiteral("done"));
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(reopened->completedDate().isValid());
}

// Each repair runs while its key is missing or NO and never once it is YES:
// a completed task the file holds without completion date gets its stamp's
// day, or today when it has no stamp.
TEST_F(TodoStoreTest, TheCompletionDateRepairFollowsItsKey)
{
    const QString completedKey = QStringLiteral("386_CompletedButNoCompletedDatePatchApplied_Todo");
    ASSERT_TRUE(WBRKTodoManager::patchKeys().contains(completedKey));
    for (const char *uid : { "stamped", "unstamped" }) {
        WBRKTodo *task = newTask(QLatin1String(uid));
        task->setStatus(int(WBRKStatusCompleted));
    }
    ASSERT_TRUE(store->saveToArchive());
    store.reset();
    const QString path = dir.filePath(QStringLiteral("Tasks.coredata"));
    // The rows as an older version left them: no completion date, and one
    // without stamp either.
    const QDateTime stamp(QDate(2024, 3, 4), QTime(15, 30), QTimeZone::utc());
    const auto makeOld = [&path, &stamp] {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, "UPDATE \"t_CalendarElement\" SET \"a_completedDate\" = NULL", nullptr, nullptr, nullptr),
            SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, "UPDATE \"t_CalendarElement\" SET \"a_dtstamp\" = NULL WHERE \"a_uniqueId\" = 'unstamped'",
                      nullptr, nullptr, nullptr),
            SQLITE_OK);
        const QByteArray stamped
            = QByteArrayLiteral("UPDATE \"t_CalendarElement\" SET \"a_dtstamp\" = ") + QByteArray::number(stamp.toMSecsSinceEpoch())
            + QByteArrayLiteral(" WHERE \"a_uniqueId\" = 'stamped'");
        EXPECT_EQ(sqlite3_exec(db, stamped.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    };
    makeOld();
    const auto completedDates = [this] {
        QList<QDateTime> dates;
        for (const char *uid : { "stamped", "unstamped" }) {
            const WBRKTodo *task = store->findSourceTaskWithUniqueId(QLatin1String(uid));
            dates.append(task ? task->completedDate() : QDateTime());
        }
        return dates;
    };
    const auto setKey = [&](const QVariant &value) {
        QVariantMap metadata = platform::PersistentStoreCoordinator::metadataForPersistentStoreAtPath(path);
        if (value.isValid())
            metadata.insert(completedKey, value);
        else
            metadata.remove(completedKey);
        ASSERT_TRUE(platform::PersistentStoreCoordinator::setMetadataForPersistentStoreAtPath(metadata, path));
    };

    store = std::make_unique<WBRKTodoManager>(path, WBRKOccurrenceWindows::none());
    EXPECT_EQ(completedDates(), (QList<QDateTime> { QDateTime(), QDateTime() })) << "the key says it ran already";
    store.reset();

    for (const QVariant &notYet : { QVariant(false), QVariant() }) {
        SCOPED_TRACE(notYet.isValid() ? "key NO" : "key missing");
        setKey(notYet);
        // A task's day is the local calendar day of the moment, kept at 12:00 GMT.
        const QDate before = QDateTime::currentDateTime().date();
        store = std::make_unique<WBRKTodoManager>(path, WBRKOccurrenceWindows::none());
        const QDate after = QDateTime::currentDateTime().date();
        const QList<QDateTime> dates = completedDates();
        EXPECT_EQ(dates.at(0).toUTC(), QDateTime(stamp.toLocalTime().date(), QTime(12, 0), QTimeZone::utc()))
            << "the stamp's day";
        EXPECT_TRUE(dates.at(1).isValid());
        EXPECT_TRUE(dates.at(1).toUTC().date() == before || dates.at(1).toUTC().date() == after)
            << dates.at(1).toUTC().toString(Qt::ISODate).toStdString();
        store.reset();
        EXPECT_TRUE(platform::PersistentStoreCoordinator::metadataForPersistentStoreAtPath(path)
                        .value(completedKey)
                        .toBool());
        makeOld();
    }
}

// With metadata off the rebuild writes nothing and says so.
TEST_F(TodoStoreTest, TheMetadataRebuildDoesNothingWhileMetadataIsOff)
{
    const QString folder = dir.filePath(QStringLiteral("meta"));
    store->setMetadataDirectoryPath(folder);
    store->setMetadataFileExtension(QStringLiteral("nv4task"));
    newTask(QStringLiteral("one"))->setSummary(QStringLiteral("One"));
    ASSERT_TRUE(store->saveToArchive());
    EXPECT_FALSE(store->shouldCreateMetadata());
    EXPECT_FALSE(store->createLackingMetadataFiles());
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST_F(TodoStoreTest, AnUnreadableFileIsKeptAsideAndAnUnwritablePlaceLeavesAStoreInMemory)
{
    QList<platform::StoreProblem> told;
    platform::setStoreProblemHandler([&](const platform::StoreProblem &problem) { told.append(problem); });
    QFile junk(dir.filePath(QStringLiteral("junk.coredata")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    const QByteArray text("this is not a database at all, just text");
    junk.write(text);
    junk.close();
    {
        WBRKTodoManager replaced(junk.fileName());
        EXPECT_TRUE(replaced.isOpen());
        ASSERT_EQ(told.size(), 1);
        EXPECT_EQ(told.first().kind, platform::StoreProblem::Kind::Replaced);
        QFile kept(told.first().keptPath);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), text);
        EXPECT_TRUE(replaced.saveToArchive());
    }
    told.clear();
    {
        WBRKTodoManager inMemory(dir.filePath(QStringLiteral("missing/folder/Tasks.coredata")));
        EXPECT_TRUE(inMemory.isOpen());
        ASSERT_EQ(told.size(), 1);
        EXPECT_EQ(told.first().kind, platform::StoreProblem::Kind::NotOpened);
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));
        // The store says which file it could not add, with why.
        EXPECT_TRUE(std::any_of(LogCapture::lines().cbegin(), LogCapture::lines().cend(), [](const QString &line) {
            return line.contains(QStringLiteral("WBRKTodoManager,_setupManagerObjectContextWithFile:"))
                && line.contains(QStringLiteral("error when adding a persistent store:"));
        })) << LogCapture::lines().join(QLatin1Char('\n')).toStdString();
    }
    platform::setStoreProblemHandler({});
}

TEST_F(TodoStoreTest, ExpansionFollowsRuleChangesExceptionsAndDetachedOccurrences)
{
    WBRKTodo *source = newSource(QStringLiteral("FREQ=DAILY;COUNT=5"));
    store->resetRecurrenceForTask(source, { .isaNewSource = true });
    EXPECT_EQ(occurrenceDays(source), (QList<int> { 1, 2, 3, 4, 5 }));
    EXPECT_EQ(source->occurences().first()->uniqueId(), QStringLiteral("series"));

    // Detach the occurrence of 3 January; it survives the next expansions.
    WBRKTodo *third = nullptr;
    for (WBRKTodo *occurrence : source->occurences()) {
        if (occurrence->dtstart().date() == QDate(2024, 1, 3))
            third = occurrence;
    }
    ASSERT_NE(third, nullptr);
    WBRKTodo *detached = store->detachFromSource(third);
    ASSERT_NE(detached, nullptr);
    store->managedObjectContext()->deleteObject(third);
    EXPECT_EQ(store->detachFromSource(detached), nullptr);

    addExdate(source, 1, 2); // produced: suppresses 2 January
    WBRKDate *stale = addExdate(source, 2, 20); // never produced: goes

    const struct
    {
        const char *rule;
        QList<int> generated;
        bool detachedKept;
    } steps[] = {
        { "FREQ=DAILY;COUNT=5", { 1, 4, 5 }, true },
        { "FREQ=DAILY;COUNT=3", { 1 }, true },
        { "FREQ=DAILY;COUNT=6", { 1, 4, 5, 6 }, true },
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.rule);
        WBRKTodo *firstBefore = nullptr;
        for (WBRKTodo *occurrence : source->occurences()) {
            if (occurrence->dtstart().date() == QDate(2024, 1, 1))
                firstBefore = occurrence;
        }
        source->setRecurrence(QString::fromLatin1(step.rule));
        store->resetRecurrenceForTask(source);
        EXPECT_EQ(occurrenceDays(source), step.generated);
        // A date the rule still produces keeps its occurrence object.
        if (firstBefore) {
            EXPECT_FALSE(isGone(firstBefore));
            EXPECT_TRUE(source->occurences().contains(firstBefore));
        }
        EXPECT_EQ(!isGone(detached), step.detachedKept);
    }
    EXPECT_TRUE(isGone(stale));
    EXPECT_EQ(source->exdates().size(), 1);

    // A rule that cannot be walked (no dates left) deletes no stored
    // exception: the detached occurrence and the exception date stay.
    source->setDtstart({});
    store->resetRecurrenceForTask(source);
    EXPECT_TRUE(LogCapture::lines().join(QLatin1Char('\n')).contains(QStringLiteral("is MALFORMATED")));
    EXPECT_FALSE(isGone(detached));
    EXPECT_EQ(source->exdates().size(), 1);
    source->setDtstart(day(1, 1));
    source->setRecurrence(QStringLiteral("NOT A RULE"));
    store->resetRecurrenceForTask(source);
    EXPECT_FALSE(isGone(detached));
    EXPECT_EQ(source->exdates().size(), 1);

    // The user removing the rule removes the series.
    source->setRecurrence(QStringLiteral("FREQ=NONE"));
    store->resetRecurrenceForTask(source);
    EXPECT_TRUE(occurrenceDays(source).isEmpty());
    EXPECT_TRUE(isGone(detached));
    EXPECT_TRUE(source->exdates().isEmpty());
}

// Deleting a source takes its generated occurrences with it, also when the
// series is made of extra days only and has no rule at all.
TEST_F(TodoStoreTest, DeletingASourceDeletesItsGeneratedOccurrences)
{
    const struct
    {
        const char *name;
        QString rule; // empty: none stored
        bool extraDays;
    } cases[] = {
        { "rule", QStringLiteral("FREQ=DAILY;COUNT=3"), false },
        { "extra days and no rule", QString(), true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WBRKTodo *source = newTask(QStringLiteral("series-%1").arg(QLatin1String(c.name)));
        source->setDtstart(day(1, 1));
        if (!c.rule.isEmpty()) {
            source->setRecurrence(c.rule);
            source->setHasRecurrenceRule(true);
        }
        if (c.extraDays)
            source->setRdates({ WBRKTodo::storedDayFromDate(day(1, 2)), WBRKTodo::storedDayFromDate(day(1, 4)) });
        store->resetRecurrenceForTask(source, { .isaNewSource = true });
        const QList<WBRKTodo *> generated = source->occurences();
        ASSERT_FALSE(generated.isEmpty());
        store->managedObjectContext()->deleteObject(source);
        for (const WBRKTodo *occurrence : generated)
            EXPECT_TRUE(occurrence->isDeleted() || !occurrence->managedObjectContext());
    }
}

TEST_F(TodoStoreTest, WindowsBoundWhatIsCreated)
{
    const QTimeZone local = WFKCalendar::defaultTimeZone();
    const auto window = [&local](int from, int to) {
        return QList<WBRKDateWindow> { { QDateTime(QDate(2024, 1, from), QTime(0, 0), local),
            QDateTime(QDate(2024, 1, to), QTime(23, 59, 59), local) } };
    };
    const struct
    {
        const char *rule;
        QList<WBRKDateWindow> windows;
        QList<int> days;
    } rows[] = {
        { "FREQ=DAILY;COUNT=10", window(3, 5), { 3, 4, 5 } },
        { "FREQ=WEEKLY;BYDAY=MO,WE,FR", window(8, 14), { 8, 10, 12 } }, // infinite: stops at the window end
        { "FREQ=DAILY", window(30, 31), { 30, 31 } },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.rule);
        WBRKTodo *source = newSource(QString::fromLatin1(row.rule));
        store->resetRecurrenceForTask(
            source, { .isaNewSource = true, .windows = WBRKDayWindows::between(row.windows) });
        EXPECT_EQ(occurrenceDays(source), row.days);
        store->managedObjectContext()->deleteObject(source);
    }

    // Without windows or reference date an infinite rule runs to a day past
    // now: every day of the series is there, none beyond tomorrow. A task's
    // start is a day in its stored form, ten local days ago (an instant read
    // as a task day moves by the zone's offset, and at 23:59 a day more).
    const QDateTime now = QDateTime::currentDateTimeUtc();
    WBRKTodo *open = newSource(QStringLiteral("FREQ=DAILY"),
                               WBRKTodo::storedDayFromDate(now.toTimeZone(local).addDays(-10)));
    store->resetRecurrenceForTask(open, { .isaNewSource = true });
    // The walk goes a day and a few minutes past now: in the last minutes
    // of a day that reaches the day after tomorrow, whose instance is made.
    const QDate today = now.toTimeZone(local).date();
    const QDate lastDay = now.addSecs(86765).toTimeZone(local).date();
    const int count = open->occurences().size();
    EXPECT_GE(count, 11);
    EXPECT_LE(count, 11 + int(today.daysTo(lastDay)));
    // Compared as days: east of +12 the stored form of tomorrow lies more
    // than two days after now.
    for (const WBRKTodo *occurrence : open->occurences())
        EXPECT_LE(WFKDateAdditions::dayOfGmtNoonDate(occurrence->recurrenceId()), lastDay);
    store->managedObjectContext()->deleteObject(open);

    // Type 3 makes invitations; update NO keeps existing occurrences as they are.
    WBRKTodo *source = newSource(QStringLiteral("FREQ=DAILY;COUNT=2"));
    store->resetRecurrenceForTask(source, { .type = 3, .isaNewSource = true });
    ASSERT_EQ(source->occurences().size(), 2);
    for (const WBRKTodo *occurrence : source->occurences())
        EXPECT_TRUE(occurrence->isInvitation());
    source->setSummary(QStringLiteral("Renamed"));
    store->resetRecurrenceForTask(source, { .updateNotNewOccurences = false });
    for (const WBRKTodo *occurrence : source->occurences())
        EXPECT_EQ(occurrence->summary(), QStringLiteral("Water the plants"));
    store->resetRecurrenceForTask(source);
    for (const WBRKTodo *occurrence : source->occurences())
        EXPECT_EQ(occurrence->summary(), QStringLiteral("Renamed"));
}

// An endless rule with nothing to bound it (no windows, no reference date,
// no moved instance or exception) is walked over the periods from its start
// to a day past now, and at least over its first few periods: a series that
// begins later still shows them, and one of several instances a period
// reaches now.
TEST_F(TodoStoreTest, AnEndlessRuleWithNothingToBoundItShowsItsFirstPeriodsAndReachesNow)
{
    const QTimeZone local = WFKCalendar::defaultTimeZone();
    const QDateTime now = QDateTime::currentDateTimeUtc().toTimeZone(local);
    const auto storedDay = [](const QDateTime &date) { return WBRKTodo::storedDayFromDate(date); };
    // Monthly and yearly rules start on the first of next month: a start on
    // the 29th to 31st has months (or years) without that day, which the
    // rule skips.
    const QDateTime nextMonth(QDate(now.date().year(), now.date().month(), 1).addMonths(1), now.time(), local);
    const struct
    {
        const char *rule;
        QDateTime start;
        int occurrences;
    } rows[] = {
        { "FREQ=DAILY", storedDay(now.addDays(1)), 1 },
        { "FREQ=WEEKLY", storedDay(now.addDays(7)), 2 },
        { "FREQ=MONTHLY", storedDay(nextMonth), 2 },
        { "FREQ=YEARLY", storedDay(nextMonth.addYears(-3)), 10 },
        { "FREQ=YEARLY;INTERVAL=2", storedDay(nextMonth), 10 },
        { "FREQ=HOURLY", storedDay(now.addYears(-1)), 100 },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.rule);
        WBRKTodo *source = newSource(QString::fromLatin1(row.rule), row.start);
        store->resetRecurrenceForTask(source, { .isaNewSource = true });
        EXPECT_EQ(source->occurences().size(), row.occurrences);
        store->managedObjectContext()->deleteObject(source);
    }

    // Three instances a week from eight weeks ago: the latest is in the
    // last week, not five weeks back as a count of eight instances would put it.
    WBRKTodo *source = newSource(QStringLiteral("FREQ=WEEKLY;BYDAY=MO,WE,FR"), storedDay(now.addDays(-56)));
    store->resetRecurrenceForTask(source, { .isaNewSource = true });
    QDateTime latest;
    for (const WBRKTodo *occurrence : source->occurences())
        latest = std::max(latest, occurrence->recurrenceId());
    EXPECT_GE(source->occurences().size(), 23);
    EXPECT_GE(latest, now.addDays(-7));
    EXPECT_LE(latest, now.addDays(3));
}

// An instance after the last window whose alarm fires inside it is made,
// so that its alarm is scheduled; without alarms to manage it is not.
TEST_F(TodoStoreTest, AnInstanceAfterTheWindowsIsMadeWhenItsAlarmFiresInThem)
{
    const QTimeZone local = WFKCalendar::defaultTimeZone();
    const QList<WBRKDateWindow> monday { { QDateTime(QDate(2024, 1, 8), QTime(0, 0), local),
        QDateTime(QDate(2024, 1, 8), QTime(23, 59, 59), local) } };
    const qint64 firesOnMonday = QDateTime(QDate(2024, 1, 9), QTime(12, 0), QTimeZone::utc())
                                     .secsTo(QDateTime(QDate(2024, 1, 8), QTime(12, 0), local));
    WBRKAlarmScheduling::setHooks([](WBRKAlarm *) { }, [](WBRKAlarm *) { });
    // Before the 9th's instance (12:00 GMT) by as much as puts it at noon of
    // the local Monday, whatever the zone: in iCalendar form, and in a form
    // libical refuses, which the alarm reads as its digits stand.
    const QString triggers[] = { QStringLiteral("-PT%1S").arg(-firesOnMonday),
        QStringLiteral("-PT%1Mjunk").arg(-firesOnMonday / 60) };
    for (const QString &trigger : triggers) {
        for (const char *rule : { "FREQ=DAILY;COUNT=20", "FREQ=DAILY" }) {
            SCOPED_TRACE(rule);
            SCOPED_TRACE(trigger.toStdString());
            for (const bool manageAlarms : { true, false }) {
                WBRKTodo *source = newSource(QString::fromLatin1(rule));
                auto *alarm = store->managedObjectContext()->insertNewObject<WBRKAlarm>(QStringLiteral("Alarm"));
                store->managedObjectContext()->assignObjectToPersistentStore(alarm, store->primaryStore());
                alarm->setTriggerDuration(trigger);
                source->addAlarmsObject(alarm);
                store->resetRecurrenceForTask(source,
                    { .isaNewSource = true, .windows = WBRKDayWindows::between(monday), .manageAlarms = manageAlarms });
                EXPECT_EQ(occurrenceDays(source), (manageAlarms ? QList<int> { 8, 9 } : QList<int> { 8 }));
                store->managedObjectContext()->deleteObject(source);
            }
        }
    }
    WBRKAlarmScheduling::setHooks({}, {});
}

TEST_F(TodoStoreTest, DetachingCopiesWhatTheUserSees)
{
    WBRKTodo *source = newSource(QStringLiteral("FREQ=DAILY;COUNT=2"));
    source->setUrl(QStringLiteral("https://example.org/plants"));
    source->setCategoryIds({ QStringLiteral("7") });
    auto *attendee = store->managedObjectContext()->insertNewObject<WBRKAttendee>(QStringLiteral("Attendee"));
    store->managedObjectContext()->assignObjectToPersistentStore(attendee, store->primaryStore());
    attendee->setUniqueId(QStringLiteral("ANN-1:ABPerson"));
    attendee->setEmail(QStringLiteral("ann@example.org"));
    attendee->setCn(QStringLiteral("Ann Example"));
    attendee->setRole(int(WBRKRoleRequired));
    source->addAttendeesObject(attendee);
    store->resetRecurrenceForTask(source, { .isaNewSource = true });
    WBRKTodo *occurrence = source->occurences().first();
    WBRKTodo *detached = store->detachFromSource(occurrence);
    ASSERT_NE(detached, nullptr);
    EXPECT_EQ(detached->url(), QStringLiteral("https://example.org/plants"));
    EXPECT_EQ(detached->categoryIds(), QSet<QString> { QStringLiteral("7") });
    ASSERT_EQ(detached->attendees().size(), 1);
    const WBRKAttendee *copied = detached->attendees().first();
    EXPECT_EQ(copied->email(), QStringLiteral("ann@example.org"));
    EXPECT_EQ(copied->cn(), QStringLiteral("Ann Example"));
    // The copy stays linked to the contact, as the series' attendee is.
    EXPECT_EQ(copied->uniqueId(), QStringLiteral("ANN-1:ABPerson"));
    EXPECT_EQ(copied->role().toInt(), int(WBRKRoleRequired));
    EXPECT_EQ(detached->todo(), source);
    EXPECT_EQ(detached->recurrenceId(), occurrence->recurrenceId());
    store->managedObjectContext()->deleteObject(occurrence);
    EXPECT_TRUE(store->saveToArchive());
}

TEST_F(TodoStoreTest, QueriesAndExport)
{
    WBRKTodo *plain = newTask(QStringLiteral("plain"));
    plain->setDtstart(day(1, 2));
    WBRKTodo *source = newSource(QStringLiteral("FREQ=DAILY;COUNT=3"));
    store->resetRecurrenceForTask(source, { .isaNewSource = true });
    const QList<WBRKTodo *> found = store->findTasksFromDate(day(1, 2).addDays(-1), day(1, 2).addDays(1));
    EXPECT_TRUE(found.contains(plain));
    EXPECT_FALSE(found.contains(source));
    EXPECT_EQ(store->findSourceTaskWithUniqueId(QStringLiteral("series")), source);
    EXPECT_EQ(store->findOccurencesTaskWithUniqueId(QStringLiteral("series")).size(), 3);

    const QByteArray empty
        = store->icsDataWithTasks({}, {}, { QStringLiteral("X-CATEGORYID:1<![A\r\nX-EVIL:1]!>") });
    const WBRKIcalComponentPtr calendar(icalparser_parse_string(empty.constData()));
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(icalcomponent_count_components(calendar.get(), ICAL_VTODO_COMPONENT), 0);
    EXPECT_TRUE(empty.contains("PRODID:-//WexaTech //WexaCalDataKit 1.0//EN"));
    EXPECT_TRUE(empty.contains("X-WR-CALNAME;VALUE=TEXT:Pelmora"));
    EXPECT_FALSE(empty.contains("\r\nX-EVIL"));
    EXPECT_EQ(icalcomponent_count_properties(calendar.get(), ICAL_LASTMODIFIED_PROPERTY), 1);
    const icaltimetype modified = icalcomponent_get_first_property(calendar.get(), ICAL_LASTMODIFIED_PROPERTY)
        ? icalproperty_get_lastmodified(icalcomponent_get_first_property(calendar.get(), ICAL_LASTMODIFIED_PROPERTY))
        : icaltime_null_time();
    EXPECT_TRUE(icaltime_is_utc(modified)) << "a UTC date-time, never a date alone";
    EXPECT_FALSE(modified.is_date);

    // No task and no line of the caller's: the calendar's own properties,
    // in their order.
    const WBRKIcalComponentPtr bare(icalparser_parse_string(store->icsDataWithTasks({}).constData()));
    ASSERT_NE(bare, nullptr);
    QStringList properties;
    for (icalproperty *p = icalcomponent_get_first_property(bare.get(), ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(bare.get(), ICAL_ANY_PROPERTY)) {
        const QString name = QString::fromUtf8(icalproperty_get_property_name(p));
        properties.append(name == QLatin1String("LAST-MODIFIED")
                ? name
                : name + QLatin1Char(':') + QString::fromUtf8(icalproperty_get_value_as_string(p)));
    }
    EXPECT_EQ(properties,
        (QStringList { QStringLiteral("VERSION:2.0"), QStringLiteral("PRODID:-//WexaTech //WexaCalDataKit 1.0//EN"),
            QStringLiteral("CALSCALE:GREGORIAN"), QStringLiteral("X-WR-CALNAME:Pelmora"),
            QStringLiteral("X-WR-CALDESC:") + WBRKLocalizedString(QStringLiteral("Pelmora Tasks iCalendar file.")),
            QStringLiteral("METHOD:PUBLISH"), QStringLiteral("LAST-MODIFIED") }));

    const QString path = dir.filePath(QStringLiteral("export.ics"));
    ASSERT_TRUE(store->saveToIcsFile(path, { plain, source }));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const WBRKIcalComponentPtr written(icalparser_parse_string(file.readAll().constData()));
    EXPECT_EQ(icalcomponent_count_components(written.get(), ICAL_VTODO_COMPONENT), 2);
}

// Never-ending sources are read once up to a date and answered from that
// reading for any date before it; a later date reads what starts after the
// last one. A source without a start is read by its due date and, once
// read, is among the answers for every earlier date.
TEST_F(TodoStoreTest, NeverEndingSourcesAreReadUpToADateAndAnsweredBelowIt)
{
    const auto source = [this](const QString &uid, const QDateTime &start, const QDateTime &due,
                            const QString &rule) {
        WBRKTodo *task = newTask(uid);
        if (start.isValid())
            task->setDtstart(start);
        if (due.isValid())
            task->setDue(due);
        task->setRecurrence(rule);
        task->setHasRecurrenceRule(true);
        task->setIsInfiniteRecurrenceRule(WBRKCalendarElement::isRuleInfinite(rule));
    };
    source(QStringLiteral("early"), day(1, 5), {}, QStringLiteral("FREQ=WEEKLY"));
    source(QStringLiteral("late"), day(1, 20), {}, QStringLiteral("FREQ=WEEKLY"));
    source(QStringLiteral("due only"), {}, day(1, 10), QStringLiteral("FREQ=WEEKLY"));
    source(QStringLiteral("counted"), day(1, 2), {}, QStringLiteral("FREQ=WEEKLY;COUNT=4"));
    ASSERT_TRUE(store->saveToArchive());

    const auto uids = [](const QList<WBRKTodo *> &tasks) { return sortedUniqueIds(tasks); };
    const struct {
        const char *what;
        QDateTime date;
        QStringList expected;
    } cases[] = {
        { "first reading", day(1, 12), { QStringLiteral("due only"), QStringLiteral("early") } },
        { "an earlier date, from the reading", day(1, 8), { QStringLiteral("due only"), QStringLiteral("early") } },
        { "a later date reads on", day(1, 25),
            { QStringLiteral("due only"), QStringLiteral("early"), QStringLiteral("late") } },
        { "before every start, from the reading", day(1, 1), { QStringLiteral("due only") } },
        { "no date", QDateTime(), {} },
    };
    for (const auto &c : cases)
        EXPECT_EQ(uids(store->findInfiniteTasksFromDate(c.date)), c.expected) << c.what;
}

// Two detached occurrences under one id are the data's fault (an import
// made twice): the lookup answers one and says so.
TEST_F(TodoStoreTest, DuplicateDetachedOccurrencesAnswerOneAndAreLogged)
{
    for (int i = 0; i < 2; ++i) {
        WBRKTodo *moved = newTask(QStringLiteral("moved"));
        moved->setIsRecurrence(true);
        moved->setIsIcsDetached(true);
    }
    newTask(QStringLiteral("single"))->setIsIcsDetached(true);
    LogCapture::lines().clear();
    const WBRKTodo *single = store->findDetachedOccurenceTaskWithUniqueId(QStringLiteral("single"));
    ASSERT_NE(single, nullptr);
    EXPECT_TRUE(LogCapture::lines().isEmpty()) << LogCapture::lines().join(u'|').toStdString();
    const WBRKTodo *found = store->findDetachedOccurenceTaskWithUniqueId(QStringLiteral("moved"));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->uniqueId(), QStringLiteral("moved"));
    EXPECT_TRUE(LogCapture::lines().join(u'|').contains(QStringLiteral(
        "-[WBRKTodoManager findDetachedOccurenceTaskWithUniqueId:] There should not be several detached "
        "elements with the same uniqueId:moved")))
        << LogCapture::lines().join(u'|').toStdString();
    EXPECT_EQ(store->findDetachedOccurenceTaskWithUniqueId(QStringLiteral("nobody")), nullptr);
}

// The trash store file is an ordinary task store: its template finds every
// task in it, and the smart-filter template finds the smart groups alone.
// The lines a caller adds to the exported calendar: a category line by its
// value, another property line as libical reads it, and nothing for a line
// libical cannot read or one that would smuggle a second property in.
TEST_F(TodoStoreTest, ExportAddsTheCallersPropertyLinesItCanRead)
{
    const QByteArray data = store->icsDataWithTasks({}, {},
        { QStringLiteral("X-CATEGORYID:7<![Home]!>#FF0000"), QStringLiteral("X-PELMORA-SOURCE:peer one"),
            QStringLiteral("not a property line"), QStringLiteral("X-FIRST:1\r\nX-SMUGGLED:2"),
            QStringLiteral("X-CATEGORYID:8") });
    const WBRKIcalComponentPtr calendar(icalparser_parse_string(data.constData()));
    ASSERT_NE(calendar, nullptr) << data.constData();
    QStringList added;
    bool pastCalendarDescription = false;
    for (icalproperty *p = icalcomponent_get_first_property(calendar.get(), ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(calendar.get(), ICAL_ANY_PROPERTY)) {
        const QString name = QString::fromUtf8(icalproperty_get_property_name(p));
        if (name == QLatin1String("METHOD"))
            break;
        if (pastCalendarDescription)
            added.append(name + QLatin1Char(':') + QString::fromUtf8(icalproperty_get_value_as_string(p)));
        pastCalendarDescription = pastCalendarDescription || name == QLatin1String("X-WR-CALDESC");
    }
    EXPECT_EQ(added,
        (QStringList { QStringLiteral("X-CATEGORYID:7<![Home]!>#FF0000"),
            QStringLiteral("X-PELMORA-SOURCE:peer one"), QStringLiteral("X-CATEGORYID:8") }));
    EXPECT_FALSE(data.contains("X-SMUGGLED"));
    EXPECT_FALSE(data.contains("not a property"));
}

// A task's category travels with the name and colour the task store's
// lookup gives; a subtask names its parent; the form sent to one attendee
// carries that attendee only, the next sequence number and no links.
TEST_F(TodoStoreTest, TheWrittenTaskCarriesItsCategoryParentAndForOneAttendeeOnlyThatOne)
{
    store->setCategoryController([](const QString &id) -> std::optional<WBRKCategoryInfo> {
        if (id == QLatin1String("7"))
            return WBRKCategoryInfo { QStringLiteral("Home"), QStringLiteral("#FF0000") };
        if (id == QLatin1String("6"))
            return WBRKCategoryInfo { QStringLiteral("Work"), QString() };
        if (id == QLatin1String("5"))
            return WBRKCategoryInfo { QString(), QStringLiteral("#00FF00") };
        if (id == QLatin1String("8"))
            return WBRKCategoryInfo {};
        return std::nullopt;
    });
    const struct
    {
        const char *id;
        const char *line; // nullptr: no X-CATEGORYID at all
    } cases[] = {
        { "7", "X-CATEGORYID:7<![Home]!>#FF0000\r\n" },
        { "6", "X-CATEGORYID:6<![Work]!>\r\n" },
        { "5", "X-CATEGORYID:5#00FF00\r\n" },
        { "8", nullptr },
        { "9", "X-CATEGORYID:9\r\n" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        WBRKTodo *task = newTask(QStringLiteral("cat-%1").arg(QLatin1String(c.id)));
        task->setPrimaryCategoryId(QLatin1String(c.id));
        const QString text = task->icsStringRepresentation();
        if (c.line)
            EXPECT_TRUE(text.contains(QLatin1String(c.line))) << text.toStdString();
        else
            EXPECT_FALSE(text.contains(QLatin1String("X-CATEGORYID"))) << text.toStdString();
    }

    WBRKTodo *parent = newTask(QStringLiteral("parent-1"));
    WBRKTodo *task = newTask(QStringLiteral("child-1"));
    task->setParentTodo(parent);
    task->setSequence(3);
    platform::ManagedObjectContext *context = store->managedObjectContext();
    QList<WBRKAttendee *> people;
    for (const char *email : { "ann@example.org", "bob@example.org" }) {
        auto *attendee = context->insertNewObject<WBRKAttendee>(QStringLiteral("Attendee"));
        context->assignObjectToPersistentStore(attendee, store->primaryStore());
        attendee->setEmail(QLatin1String(email));
        people.append(attendee);
    }
    task->addAttendees(people);

    const WBRKIcalComponentPtr full = task->component();
    ASSERT_NE(full, nullptr);
    icalproperty *related = icalcomponent_get_first_property(full.get(), ICAL_RELATEDTO_PROPERTY);
    ASSERT_NE(related, nullptr);
    EXPECT_STREQ(icalproperty_get_relatedto(related), "parent-1");
    EXPECT_EQ(icalcomponent_count_properties(full.get(), ICAL_ATTENDEE_PROPERTY), 2);
    EXPECT_EQ(icalcomponent_get_first_property(full.get(), ICAL_SEQUENCE_PROPERTY), nullptr);

    const WBRKIcalComponentPtr reply = task->componentWithAttendee(people.last());
    ASSERT_NE(reply, nullptr);
    EXPECT_STREQ(icalcomponent_get_uid(reply.get()), "child-1");
    ASSERT_EQ(icalcomponent_count_properties(reply.get(), ICAL_ATTENDEE_PROPERTY), 1);
    EXPECT_TRUE(QString::fromUtf8(icalproperty_get_attendee(
                    icalcomponent_get_first_property(reply.get(), ICAL_ATTENDEE_PROPERTY)))
                    .contains(QLatin1String("bob@example.org")));
    icalproperty *sequence = icalcomponent_get_first_property(reply.get(), ICAL_SEQUENCE_PROPERTY);
    ASSERT_NE(sequence, nullptr);
    EXPECT_EQ(icalproperty_get_sequence(sequence), 4);
    EXPECT_EQ(icalcomponent_get_first_property(reply.get(), ICAL_RELATEDTO_PROPERTY), nullptr);
    EXPECT_FALSE(QString::fromUtf8(icalcomponent_as_ical_string(reply.get())).contains(QLatin1String("X-UID")));
}

// The old lookup by id answers any stored task with it, and logs that it
// is not to be used.
TEST_F(TodoStoreTest, TheOldLookupByIdFindsAnyTaskAndSaysItIsDeprecated)
{
    WBRKTodo *plain = newTask(QStringLiteral("plain"));
    ASSERT_TRUE(store->saveToArchive());
    LogCapture::lines().clear();
    EXPECT_EQ(store->findTaskWithUniqueId(QStringLiteral("plain")), plain);
    EXPECT_EQ(store->findTaskWithUniqueId(QStringLiteral("nobody")), nullptr);
    ASSERT_FALSE(LogCapture::lines().isEmpty());
    EXPECT_TRUE(LogCapture::lines().first().contains(QStringLiteral("THIS METHOD IS DEPRECATED")))
        << LogCapture::lines().first().toStdString();
}

// A refresh that brings a trigger another writer stored makes the alarm
// count from it, not from the duration it had worked out before.
TEST_F(TodoStoreTest, ARefreshedAlarmCountsFromTheTriggerItReadsAgain)
{
    WBRKTodo *task = newTask(QStringLiteral("plain"));
    task->setDue(QDateTime(QDate(2030, 5, 15), QTime(12, 0), QTimeZone::utc()));
    auto *alarm = store->managedObjectContext()->insertNewObject<WBRKAlarm>(QStringLiteral("Alarm"));
    store->managedObjectContext()->assignObjectToPersistentStore(alarm, store->primaryStore());
    alarm->setTriggerDuration(QStringLiteral("-PT15M"));
    alarm->setTodo(task);
    ASSERT_TRUE(store->saveToArchive());
    ASSERT_EQ(alarm->triggerDurationComponents(), (WBRKTriggerComponents { 0, 0, -15, 0 }));
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(dir.filePath(QStringLiteral("Tasks.coredata"))).constData(), &db),
            SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, "UPDATE \"t_Alarm\" SET \"a_triggerDuration\" = '-P1DT2H'", nullptr, nullptr,
                      nullptr),
            SQLITE_OK);
        sqlite3_close(db);
    }
    store->managedObjectContext()->refreshObject(alarm, false);
    ASSERT_EQ(alarm->triggerDuration(), QStringLiteral("-P1DT2H"));
    EXPECT_EQ(alarm->triggerDurationComponents(), (WBRKTriggerComponents { -1, -2, 0, 0 }));
    alarm->rebuildFireDateTime();
    EXPECT_EQ(alarm->fireDateTime(), QDateTime(QDate(2030, 5, 13), QTime(22, 0)));
}

TEST_F(TodoStoreTest, TrashedTasksAndSmartFilters)
{
    EXPECT_TRUE(store->findAllTrashedTasks().isEmpty());
    EXPECT_TRUE(store->findTaskSmartFilters().isEmpty());

    WBRKTodo *first = newTask(QStringLiteral("first"));
    WBRKTodo *second = newTask(QStringLiteral("second"));
    auto *smart = store->managedObjectContext()->insertNewObject<WBRKTodoSmartGroup>(
        QStringLiteral("TodoSmartGroup"));
    store->managedObjectContext()->assignObjectToPersistentStore(smart, store->primaryStore());
    ASSERT_TRUE(store->saveToArchive());

    const QList<WBRKTodo *> trashed = store->findAllTrashedTasks();
    EXPECT_EQ(QSet<WBRKTodo *>(trashed.begin(), trashed.end()), (QSet<WBRKTodo *> { first, second }));
    const QList<platform::ManagedObject *> filters = store->findTaskSmartFilters();
    ASSERT_EQ(filters.size(), 1);
    EXPECT_EQ(filters.first(), smart);
}

// An alarm stored without fire date (a file of an older version) gets one
// and is scheduled again; one of a recurring task is left to its
// occurrences.
TEST_F(TodoStoreTest, AlarmsWithoutFireDateAreDatedAndScheduledAgain)
{
    const QDate later = QDateTime::currentDateTimeUtc().date().addDays(3);
    const auto alarmOf = [this](WBRKTodo *task) {
        auto *alarm = store->managedObjectContext()->insertNewObject<WBRKAlarm>(QStringLiteral("Alarm"));
        store->managedObjectContext()->assignObjectToPersistentStore(alarm, store->primaryStore());
        alarm->setTriggerDuration(QStringLiteral("-PT15M"));
        alarm->setTodo(task);
        return alarm;
    };
    for (const char *uid : {"plain", "series"}) {
        WBRKTodo *task = newTask(QString::fromLatin1(uid));
        task->setDue(QDateTime(later, QTime(9, 0)));
        alarmOf(task);
    }
    WBRKTodo *series = store->findSourceTaskWithUniqueId(QStringLiteral("series"));
    series->setRecurrence(QStringLiteral("FREQ=DAILY;COUNT=3"));
    series->setHasRecurrenceRule(true);
    ASSERT_TRUE(store->saveToArchive());
    const QString path = dir.filePath(QStringLiteral("Tasks.coredata"));
    store.reset();
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, "UPDATE \"t_Alarm\" SET \"a_fireDateTime\" = NULL", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    store = std::make_unique<WBRKTodoManager>(path, WBRKOccurrenceWindows::none());
    WBRKAlarm *lost = store->findSourceTaskWithUniqueId(QStringLiteral("plain"))->alarms().value(0);
    WBRKAlarm *ofSeries = store->findSourceTaskWithUniqueId(QStringLiteral("series"))->alarms().value(0);
    ASSERT_TRUE(lost && ofSeries);
    ASSERT_FALSE(lost->fireDateTime().isValid());

    QList<WBRKAlarm *> scheduled;
    WBRKAlarmScheduling::setHooks([&scheduled](WBRKAlarm *a) { scheduled.append(a); }, [](WBRKAlarm *) {});
    store->resetAlarmsWithNoFireDate();
    EXPECT_EQ(lost->fireDateTime(), later.startOfDay().addSecs(-15 * 60));
    EXPECT_EQ(scheduled, QList<WBRKAlarm *>{lost});
    EXPECT_FALSE(store->managedObjectContext()->hasChanges());
    WBRKAlarmScheduling::setHooks({}, {});
}

} // namespace
