// Generated task occurrences in compact form: the expansion writes rows and
// no tasks, whole tasks are made once when asked for, an occurrence taken
// away or detached stays so, and a file from an older version, which held
// every generated occurrence as a task, is repaired when opened.

#include "CalDataTestSupport.h"
#include "CalendarFixture.h"

#include "WBRKAlarm.h"
#include "WBRKCalendarConstants.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"

#include "platform/objectstore/PersistentStoreCoordinator.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QDateTime noon(int month, int dayOfMonth)
{
    return QDateTime(QDate(2024, month, dayOfMonth), QTime(12, 0), QTimeZone::utc());
}

class CompactTaskOccurrencesTest : public ::testing::Test
{
public:
    void SetUp() override { open(); }

    void open()
    {
        store.reset();
        store = std::make_unique<WBRKTodoManager>(path(), WBRKOccurrenceWindows::all());
        ASSERT_TRUE(store->isOpen()) << store->openError().toStdString();
    }

    QString path() const { return dir.filePath(QStringLiteral("Tasks.coredata")); }

    WBRKTodo *insert(platform::PersistentStore *where)
    {
        auto *task = store->managedObjectContext()->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
        store->managedObjectContext()->assignObjectToPersistentStore(task, where);
        return task;
    }

    // A weekly series of `count` tasks from 1 January, due the next day.
    WBRKTodo *newSeries(const QString &uid, int count)
    {
        WBRKTodo *task = insert(store->primaryStore());
        task->setUniqueId(uid);
        task->setSummary(uid);
        task->setDtstart(noon(1, 1));
        task->setDue(noon(1, 2));
        const QString rule = QStringLiteral("FREQ=WEEKLY;COUNT=%1").arg(count);
        task->setRecurrence(rule);
        task->setHasRecurrenceRule(true);
        task->setIsInfiniteRecurrenceRule(false);
        return task;
    }

    // The tasks of one store with the given condition, straight from it.
    QList<WBRKTodo *> tasksIn(platform::PersistentStore *where, const QString &format)
    {
        platform::FetchRequest request(QStringLiteral("Todo"), platform::Predicate::predicateWithFormat(format));
        request.affectedStores = { where };
        QList<WBRKTodo *> result;
        for (platform::ManagedObject *object : store->managedObjectContext()->executeFetchRequest(request)) {
            if (auto *task = qobject_cast<WBRKTodo *>(object); task && !task->isDeleted())
                result.append(task);
        }
        return result;
    }

    QList<WBRKTodo *> generatedTasksIn(platform::PersistentStore *where)
    {
        return tasksIn(where, QStringLiteral("isRecurrence == 1 AND isIcsDetached == 0"));
    }

    // The GMT days of the occurrences of January and February, in order.
    QList<int> daysListed()
    {
        QList<int> days;
        for (const WBRKOccurrence &occurrence : store->occurrencesBetween(noon(1, 1).addDays(-1), noon(2, 28)))
            days.append(occurrence.startDate().date().dayOfYear());
        return days;
    }

    QTemporaryDir dir;
    std::unique_ptr<WBRKTodoManager> store;
};

TEST_F(CompactTaskOccurrencesTest, ExpansionWritesRowsAndTasksAreMadeOnceWhenAskedFor)
{
    WBRKTodo *source = newSeries(QStringLiteral("plants"), 5);
    store->resetRecurrenceForTask(source, { .isaNewSource = true });

    // Rows only: the range question answers without a task made.
    EXPECT_TRUE(generatedTasksIn(store->inMemoryStore()).isEmpty());
    const QList<WBRKOccurrence> listed = store->occurrencesBetween(noon(1, 1), noon(1, 16));
    ASSERT_EQ(listed.size(), 3);
    for (const WBRKOccurrence &occurrence : listed) {
        EXPECT_EQ(occurrence.source, source);
        EXPECT_TRUE(occurrence.isGenerated());
        EXPECT_EQ(occurrence.end - occurrence.start, qint64(86400) * 1000); // due a day after its start
    }
    EXPECT_EQ(listed.at(1).startDate(), noon(1, 8));
    EXPECT_TRUE(generatedTasksIn(store->inMemoryStore()).isEmpty());

    // A store query makes those of its range, as whole tasks of the source.
    const QList<WBRKTodo *> week = store->findTasksFromDate(noon(1, 8).addSecs(-60), noon(1, 8).addSecs(60));
    ASSERT_EQ(week.size(), 1);
    WBRKTodo *second = week.first();
    EXPECT_TRUE(second->isRecurrence());
    EXPECT_FALSE(second->isIcsDetached());
    EXPECT_EQ(second->todo(), source);
    EXPECT_EQ(second->summary(), QStringLiteral("plants"));
    EXPECT_EQ(second->dtstart(), noon(1, 8));
    EXPECT_EQ(second->due(), noon(1, 9));
    EXPECT_EQ(second->recurrenceId(), noon(1, 8));
    EXPECT_EQ(generatedTasksIn(store->inMemoryStore()).size(), 1);

    // Asked again, through the range or the source: the same task, and the
    // rest made once.
    EXPECT_EQ(store->taskForOccurrence(listed.at(1)), second);
    const QList<WBRKTodo *> all = source->occurences();
    EXPECT_EQ(all.size(), 5);
    EXPECT_TRUE(all.contains(second));
    EXPECT_EQ(source->occurences().size(), 5);
    EXPECT_EQ(generatedTasksIn(store->inMemoryStore()).size(), 5);

    // Expanded again, the made tasks stay the same objects.
    store->resetRecurrenceForTask(source);
    EXPECT_EQ(store->taskForOccurrence(listed.at(1)), second);
    EXPECT_EQ(generatedTasksIn(store->inMemoryStore()).size(), 5);
}

TEST_F(CompactTaskOccurrencesTest, ASourceWithManagedAlarmsHasItsTasksMadeForThem)
{
    WBRKTodo *source = newSeries(QStringLiteral("with alarm"), 3);
    auto *alarm = qobject_cast<WBRKAlarm *>(
        store->managedObjectContext()->insertNewObjectForEntityForName(QStringLiteral("Alarm")));
    store->managedObjectContext()->assignObjectToPersistentStore(alarm, store->primaryStore());
    alarm->setMode(int(WBRKAlarmModeDisplay));
    alarm->setTriggerDuration(QStringLiteral("-PT15M"));
    source->addAlarmsObject(alarm);
    store->resetRecurrenceForTask(source, { .isaNewSource = true });
    const QList<WBRKTodo *> made = generatedTasksIn(store->inMemoryStore());
    ASSERT_EQ(made.size(), 3);
    for (const WBRKTodo *occurrence : made)
        EXPECT_EQ(occurrence->alarms().size(), 1);
}

// An occurrence the user takes away (its task deleted) or moves (detached)
// is listed no more as generated, and is never made again.
TEST_F(CompactTaskOccurrencesTest, AnOccurrenceDeletedOrDetachedStaysSo)
{
    WBRKTodo *source = newSeries(QStringLiteral("plants"), 4);
    store->resetRecurrenceForTask(source, { .isaNewSource = true });
    EXPECT_EQ(daysListed(), (QList<int> { 1, 8, 15, 22 }));

    const QList<WBRKOccurrence> rows = store->occurrencesBetween(noon(1, 8), noon(1, 16));
    ASSERT_EQ(rows.size(), 2);
    WBRKTodo *eighth = store->taskForOccurrence(rows.at(0));
    ASSERT_NE(eighth, nullptr);
    store->managedObjectContext()->deleteObject(eighth);
    EXPECT_EQ(daysListed(), (QList<int> { 1, 15, 22 }));
    EXPECT_EQ(store->taskForOccurrence(rows.at(0)), nullptr);
    EXPECT_EQ(source->occurences().size(), 3);

    WBRKTodo *fifteenth = store->taskForOccurrence(rows.at(1));
    ASSERT_NE(fifteenth, nullptr);
    WBRKTodo *detached = store->detachFromSource(fifteenth);
    ASSERT_NE(detached, nullptr);
    store->managedObjectContext()->deleteObject(fifteenth);
    detached->setDtstart(noon(1, 17));
    detached->setDue(noon(1, 18));
    EXPECT_EQ(daysListed(), (QList<int> { 1, 17, 22 }));
    const QList<WBRKOccurrence> moved = store->occurrencesBetween(noon(1, 17), noon(1, 17));
    ASSERT_EQ(moved.size(), 1);
    EXPECT_EQ(moved.first().source, detached);
    EXPECT_FALSE(moved.first().isGenerated());
    EXPECT_EQ(store->taskForOccurrence(moved.first()), detached);

    // The detached one still stands in place of its day after a new
    // expansion; the deleted one comes back only as the rule makes it.
    store->resetRecurrenceForTask(source);
    EXPECT_EQ(daysListed(), (QList<int> { 1, 8, 17, 22 }));
}

// A file an older version wrote held the generated occurrences as tasks of
// the file itself. Opening it drops them (the source makes them again as
// rows) and keeps the detached occurrence, which carries the user's change.
TEST_F(CompactTaskOccurrencesTest, OpeningAnOlderFileDropsItsGeneratedTasksAndKeepsDetachedOnes)
{
    WBRKTodo *source = newSeries(QStringLiteral("older"), 4);
    for (int week = 0; week < 4; ++week) {
        if (week == 1)
            continue; // detached below
        WBRKTodo *occurrence = insert(store->primaryStore());
        occurrence->setDtstart(noon(1, 1 + 7 * week));
        occurrence->setDue(noon(1, 2 + 7 * week));
        occurrence->setSummary(QStringLiteral("older"));
        occurrence->setIsRecurrence(true);
        occurrence->setIsIcsDetached(false);
        occurrence->setRecurrenceId(noon(1, 1 + 7 * week));
        occurrence->setTodo(source);
    }
    WBRKTodo *detached = insert(store->primaryStore());
    detached->setUniqueId(QStringLiteral("moved"));
    detached->setSummary(QStringLiteral("older, moved"));
    detached->setDtstart(noon(1, 10));
    detached->setIsRecurrence(true);
    detached->setIsIcsDetached(true);
    detached->setRecurrenceId(noon(1, 8));
    detached->setTodo(source);
    ASSERT_TRUE(store->saveToArchive());
    store.reset();

    // Written before the repair existed: its key is not in the file.
    QVariantMap metadata = platform::PersistentStoreCoordinator::metadataForPersistentStoreAtPath(path());
    const QString repairKey = WBRKTodoManager::patchKeys().last();
    ASSERT_TRUE(metadata.remove(repairKey));
    ASSERT_TRUE(platform::PersistentStoreCoordinator::setMetadataForPersistentStoreAtPath(metadata, path()));

    open();
    EXPECT_TRUE(generatedTasksIn(store->primaryStore()).isEmpty());
    const QList<WBRKTodo *> kept = tasksIn(store->primaryStore(), QStringLiteral("isIcsDetached == 1"));
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.first()->summary(), QStringLiteral("older, moved"));
    EXPECT_EQ(daysListed(), (QList<int> { 1, 10, 15, 22 }));
    WBRKTodo *reopened = store->findSourceTaskWithUniqueId(QStringLiteral("older"));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->occurences().size(), 3);
    EXPECT_EQ(reopened->recurtodos().size(), 1);

    // The repair is written down and the file stays without them.
    store.reset();
    EXPECT_TRUE(
        platform::PersistentStoreCoordinator::metadataForPersistentStoreAtPath(path()).value(repairKey).toBool());
    open();
    EXPECT_TRUE(generatedTasksIn(store->primaryStore()).isEmpty());
    EXPECT_EQ(daysListed(), (QList<int> { 1, 10, 15, 22 }));
}

} // namespace
