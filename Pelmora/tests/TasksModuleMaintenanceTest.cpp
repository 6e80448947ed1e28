// Moving overdue tasks and deleting old completed ones, with a clock.

#include "WABTaskLocalModel.h"
#include "WABTaskLocalServices.h"
#include "WABTaskMaintenance.h"

#include "WBRKCalendarConstants.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/UserDefaults.h"
#include "WexaCalDataKit/tests/CalDataTestSupport.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace WABTaskMaintenance;

namespace {

const QDateTime now(QDate(2026, 4, 15), QTime(10, 0));

class TasksModuleMaintenance : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        model = std::make_unique<WABTaskLocalModel>(dir.filePath(QStringLiteral("Tasks.coredata")));
    }
    void TearDown() override
    {
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(overdueSettingKey);
    }

    WBRKTodoManager *store() const { return model->todoManager(); }

    WBRKTodo *task(const QString &summary, const QDateTime &due, int status = WBRKStatusNeedsAction)
    {
        auto *made = store()->managedObjectContext()->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
        store()->managedObjectContext()->assignObjectToPersistentStore(made, store()->primaryStore());
        made->setSummary(summary);
        made->setStatus(status);
        // Stored as given: the store keeps days at 12:00 GMT, the test wants the instant.
        made->setValueForKey(due, QStringLiteral("due"));
        return made;
    }

    QDateTime dueOf(const QString &summary) const
    {
        for (WBRKTodo *found : store()->findAllTasks())
            if (found->summary() == summary && !found->isRecurrence())
                return found->valueForKey(QStringLiteral("due")).toDateTime();
        return {};
    }

    QTemporaryDir dir;
    std::unique_ptr<WABTaskLocalModel> model;
};

} // namespace

TEST_F(TasksModuleMaintenance, OverdueTable)
{
    const QDateTime yesterday = now.addDays(-1);
    const QDateTime todayEight(now.date(), QTime(8, 0));
    task(QStringLiteral("late"), yesterday);
    task(QStringLiteral("late at 23:59"), QDateTime(now.date().addDays(-1), QTime(23, 59)));
    task(QStringLiteral("today 08:00"), todayEight);
    task(QStringLiteral("done"), yesterday, WBRKStatusCompleted);
    task(QStringLiteral("cancelled"), yesterday, WBRKStatusCancelled);
    task(QStringLiteral("invitation"), yesterday)->setIsInvitation(true);
    WBRKTodo *repeating = task(QStringLiteral("repeating"), yesterday);
    repeating->setValueForKey(QStringLiteral("FREQ=WEEKLY;COUNT=4"), QStringLiteral("recurrence"));
    repeating->setHasRecurrenceRule(true);
    ASSERT_TRUE(store()->saveToArchive());

    const QDateTime moved = WBRKTodo::storedDayFromDate(QDateTime(now.date(), QTime(12, 0), now.timeZone()));
    QHash<QString, QDateTime> original;
    for (const char *name : {"today 08:00", "done", "cancelled", "invitation", "repeating"})
        original.insert(QString::fromLatin1(name), dueOf(QString::fromLatin1(name)));
    struct Case
    {
        const char *what;
        int setting;
        Answer answer;
        int asked;
        bool moves;
        int storedSetting;
    };
    const Case cases[] = {
        {"setting 2 does nothing", 2, Answer::Change, 0, false, 2},
        {"setting -1 does nothing", -1, Answer::Change, 0, false, -1},
        {"ask, cancel", 0, Answer::Cancel, 1, false, 0},
        {"ask, change", 0, Answer::Change, 1, true, 0},
    };
    for (const Case &c : cases) {
        platform::UserDefaults::standardUserDefaults().setInteger(c.storedSetting, overdueSettingKey);
        int asked = 0;
        int count = 0;
        const Outcome outcome = shiftOverdueTasks(store(), now, c.setting, [&](int found) {
            ++asked;
            count = found;
            return c.answer;
        });
        EXPECT_EQ(asked, c.asked) << c.what;
        if (c.asked) {
            EXPECT_EQ(count, 2) << c.what;
            EXPECT_EQ(outcome.found, 2) << c.what;
        }
        EXPECT_EQ(dueOf(QStringLiteral("late")) == moved, c.moves) << c.what;
        EXPECT_EQ(platform::UserDefaults::standardUserDefaults().integerForKey(overdueSettingKey), c.storedSetting)
            << c.what;
    }
    EXPECT_EQ(dueOf(QStringLiteral("late at 23:59")), moved);
    for (auto it = original.cbegin(); it != original.cend(); ++it)
        EXPECT_EQ(dueOf(it.key()), it.value()) << it.key().toStdString();

    // "Change automatically" stores the automatic setting.
    task(QStringLiteral("late again"), yesterday);
    ASSERT_TRUE(store()->saveToArchive());
    platform::UserDefaults::standardUserDefaults().setInteger(0, overdueSettingKey);
    shiftOverdueTasks(store(), now, 0, [](int) { return Answer::ChangeAutomatically; });
    EXPECT_EQ(dueOf(QStringLiteral("late again")), moved);
    EXPECT_EQ(platform::UserDefaults::standardUserDefaults().integerForKey(overdueSettingKey), 1);
}

TEST_F(TasksModuleMaintenance, DeletionOnlyPastThePeriodWithTrashCopies)
{
    const auto completed = [&](const QString &summary, const QDateTime &when) {
        WBRKTodo *made = task(summary, now);
        made->setStatus(int(WBRKStatusCompleted));
        made->setValueForKey(when, QStringLiteral("completedDate"));
    };
    completed(QStringLiteral("a minute ago"), now.addSecs(-60));
    completed(QStringLiteral("six days ago"), now.addDays(-6));
    completed(QStringLiteral("eight days ago"), now.addDays(-8));
    task(QStringLiteral("open"), now.addDays(-30));
    ASSERT_TRUE(store()->saveToArchive());

    QStringList trashed;
    int trashCalls = 0;
    const Outcome outcome = deleteCompletedTasks(store(), now, 7, [&](const QList<const WBRKTodo *> &tasks) {
        ++trashCalls;
        for (const WBRKTodo *task : tasks)
            trashed << task->icsStringRepresentation();
    });
    EXPECT_EQ(trashCalls, 1) << "the trash is asked once, then saves";
    EXPECT_EQ(outcome.changed, 1);
    ASSERT_EQ(trashed.size(), 1);
    EXPECT_TRUE(trashed.first().contains(QStringLiteral("eight days ago")));
    QStringList left;
    for (WBRKTodo *found : store()->findAllTasks())
        left << found->summary();
    left.sort();
    EXPECT_EQ(left, (QStringList{"a minute ago", "open", "six days ago"}));

    // A fresh context sees the same: the deletion was saved.
    WBRKTodoManager reopened(store()->archivePath(), WBRKOccurrenceWindows::none());
    EXPECT_EQ(reopened.findAllTasks().size(), 3);

    EXPECT_EQ(deletePeriodDays(QStringLiteral("")), 1);
    EXPECT_EQ(deletePeriodDays(QStringLiteral("30")), 30);
    EXPECT_EQ(deletePeriodDays(QStringLiteral("0")), 1);
}

// A cancel before the save leaves the stored tasks as they were; one that
// comes while the save is handed over skips the merge and the model's save.
// The checks are counted so that the cancel lands at each of those moments.
TEST_F(TasksModuleMaintenance, CancelledOperationsLeaveTheStoreAsItWas)
{
    const QDateTime yesterday = now.addDays(-1);
    task(QStringLiteral("late"), yesterday);
    WBRKTodo *done = task(QStringLiteral("done"), now);
    done->setStatus(int(WBRKStatusCompleted));
    done->setValueForKey(now.addDays(-30), QStringLiteral("completedDate"));
    ASSERT_TRUE(store()->saveToArchive());
    const QDateTime lateDue = dueOf(QStringLiteral("late"));
    const auto storedUnchanged = [&](const char *what) {
        WBRKTodoManager reopened(store()->archivePath(), WBRKOccurrenceWindows::none());
        const QList<WBRKTodo *> tasks = reopened.findAllTasks();
        EXPECT_EQ(tasks.size(), 2) << what;
        for (WBRKTodo *found : tasks)
            if (found->summary() == QStringLiteral("late"))
                EXPECT_EQ(found->valueForKey(QStringLiteral("due")).toDateTime(), lateDue) << what;
    };

    // An operation queued before the cancel does nothing when it runs.
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setInteger(1, overdueSettingKey);
    defaults.setBool(true, deleteActivateKey);
    QThreadPool pool;
    pool.setMaxThreadCount(1);
    QSemaphore hold;
    pool.start([&hold] { hold.acquire(); });
    queueOperations(&pool, model.get(), now);
    cancelQueuedOperations();
    hold.release();
    pool.waitForDone();
    defaults.removeObjectForKey(deleteActivateKey);
    storedUnchanged("queued, then cancelled");

    struct Case
    {
        const char *what;
        int cancelAtCheck;
        int asked;
        bool storeUnchanged;
    };
    const Case cases[] = {
        {"cancelled before the question", 1, 0, true},
        {"cancelled before the save", 2, 1, true},
        {"cancelled before the merge", 3, 1, false},
    };
    for (const Case &c : cases) {
        int checks = 0;
        const Cancelled cancelled = [&] { return ++checks >= c.cancelAtCheck; };
        int saves = 0;
        int asked = 0;
        int trashed = 0;
        shiftOverdueTasks(
            store(), now, 0, [&](int) { ++asked; return Answer::Change; }, [&] { ++saves; }, cancelled);
        EXPECT_EQ(asked, c.asked) << c.what;
        checks = 0;
        deleteCompletedTasks(
            store(), now, 7, [&](const QList<const WBRKTodo *> &tasks) { trashed += int(tasks.size()); },
            [&] { ++saves; }, cancelled);
        EXPECT_EQ(saves, 0) << c.what << ": no merge, no save of the model";
        EXPECT_EQ(trashed, c.cancelAtCheck > 1 ? 1 : 0) << c.what;
        if (c.storeUnchanged)
            storedUnchanged(c.what);
    }
}

namespace {

// The trash plug-in as the maintenance reaches it by class name.
class MaintenanceTrashPlugIn : public QObject
{
    Q_OBJECT
public:
    QStringList texts;
    QStringList sources;
    int saves = 0;
    Q_INVOKABLE void createTrashedTaskWithComponent(const QString &ics, const QString &source)
    {
        texts << ics;
        sources << source;
    }
    Q_INVOKABLE void saveTasks() { ++saves; }
};

} // namespace

// The queued deletion hands a copy of each deleted task to the trash
// plug-in, with the source "Local", and has the trash saved once.
TEST_F(TasksModuleMaintenance, QueuedDeletionPutsCopiesInTheTrashPlugIn)
{
    WBRKTodo *done = task(QStringLiteral("filed long ago"), now);
    done->setStatus(int(WBRKStatusCompleted));
    done->setValueForKey(now.addDays(-10), QStringLiteral("completedDate"));
    task(QStringLiteral("still open"), now.addDays(3));
    ASSERT_TRUE(store()->saveToArchive());
    MaintenanceTrashPlugIn trash;
    platform::ClassRegistry::registerClass(QStringLiteral("WABTrashTaskController"), [&trash] { return &trash; });
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setInteger(-1, overdueSettingKey);
    defaults.setBool(true, deleteActivateKey);
    defaults.setObject(QStringLiteral("7"), deletePeriodKey);
    QThreadPool pool;
    queueOperations(&pool, model.get(), now);
    while (!pool.waitForDone(10))
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABTrashTaskController"));
    defaults.removeObjectForKey(deleteActivateKey);
    defaults.removeObjectForKey(deletePeriodKey);

    ASSERT_EQ(trash.texts.size(), 1);
    EXPECT_TRUE(trash.texts.first().contains(QStringLiteral("filed long ago")));
    EXPECT_EQ(trash.sources, QStringList{QStringLiteral("Local")});
    EXPECT_EQ(trash.saves, 1);
    QStringList left;
    for (WBRKTodo *found : store()->findAllTasks())
        left << found->summary();
    EXPECT_EQ(left, QStringList{QStringLiteral("still open")});
}

TEST_F(TasksModuleMaintenance, QueuedOnTheSharedQueueOffTheMainThread)
{
    task(QStringLiteral("late"), now.addDays(-2));
    ASSERT_TRUE(store()->saveToArchive());
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setInteger(1, overdueSettingKey);
    defaults.setBool(false, deleteActivateKey);
    QThreadPool pool;
    queueOperations(&pool, model.get(), now);
    // The background part hands over to this thread: run its events until done.
    while (!pool.waitForDone(10))
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(isQueued(QStringLiteral("overdue")));
    EXPECT_EQ(dueOf(QStringLiteral("late")),
              WBRKTodo::storedDayFromDate(QDateTime(now.date(), QTime(12, 0), now.timeZone())));
}

// Due days are stored as 12:00 GMT, which east of +12 lies in the next local
// day and west of -12 in the previous one: yesterday's task is overdue and
// today's counts for today in every zone.
TEST_F(TasksModuleMaintenance, OverdueAndTodaysCountReadTheDueDayInEveryZone)
{
    platform::UserDefaults::standardUserDefaults().setInteger(0, QStringLiteral("WarningDateRef"));
    for (const char *zoneName : kTaskDayZones) {
        const DefaultTimeZoneScope scope(zoneName);
        const QTimeZone zone(zoneName);
        const QDateTime morning(QDate(2027, 1, 5), QTime(10, 0), zone);
        const auto day = [](int dayOfMonth) { return QDateTime(QDate(2027, 1, dayOfMonth), QTime(12, 0), QTimeZone::utc()); };
        const auto dueTask = [&](const QString &summary, int dayOfMonth) {
            auto *made = store()->managedObjectContext()->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
            store()->managedObjectContext()->assignObjectToPersistentStore(made, store()->primaryStore());
            made->setSummary(summary);
            made->setStatus(WBRKStatusNeedsAction);
            made->setPriority(5);
            made->setDue(QDateTime(QDate(2027, 1, dayOfMonth), QTime(9, 0), zone));
            return made;
        };
        WBRKTodo *late = dueTask(QStringLiteral("due yesterday"), 4);
        WBRKTodo *today = dueTask(QStringLiteral("due today"), 5);
        ASSERT_TRUE(store()->saveToArchive());
        ASSERT_EQ(late->due(), day(4)) << zoneName;

        EXPECT_EQ(WABTaskLocalServices::highPriorityTaskCount(store(), morning), 1) << zoneName;
        int asked = 0;
        const Outcome outcome = shiftOverdueTasks(store(), morning, 0, [&](int found) {
            asked = found;
            return Answer::Change;
        });
        EXPECT_EQ(asked, 1) << zoneName;
        EXPECT_EQ(outcome.changed, 1) << zoneName;
        EXPECT_EQ(dueOf(QStringLiteral("due yesterday")), day(5)) << zoneName;
        EXPECT_EQ(dueOf(QStringLiteral("due today")), day(5)) << zoneName;
        EXPECT_EQ(WABTaskLocalServices::highPriorityTaskCount(store(), morning), 2) << zoneName;
        for (WBRKTodo *made : {late, today})
            store()->managedObjectContext()->deleteObject(made);
        ASSERT_TRUE(store()->saveToArchive());
    }
    platform::UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("WarningDateRef"));
}

#include "TasksModuleMaintenanceTest.moc"
