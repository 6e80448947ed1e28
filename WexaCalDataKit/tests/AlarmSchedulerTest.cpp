#include "CalendarFixture.h"

#include "WBRKAlarmManager.h"
#include "WBRKCalendarConstants.h"

#include "platform/foundation/ClassRegistry.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QScopeGuard>
#include <QThread>

#include <atomic>
#include <functional>

namespace {

// Records each fired alarm with the thread it fired on and the scheduler's
// time of firing.
class RecordingDelegate : public WBRKAlarmProtocol
{
public:
    struct Firing
    {
        platform::ManagedObjectID objectID;
        bool onMainThread = false;
        QDateTime at;
    };

    void startAlarm(const QVariantMap &userInfo) override
    {
        firings.append(
            { userInfo.value(QStringLiteral("ReminderObjectID")).value<platform::ManagedObjectID>(),
                QThread::currentThread() == QCoreApplication::instance()->thread(), clock() });
    }

    std::function<QDateTime()> clock;
    QList<Firing> firings;
};

class AlarmSchedulerTest : public CalendarFixture
{
public:
    void SetUp() override
    {
        CalendarFixture::SetUp();
        manager = WBRKAlarmManager::sharedInstance();
        manager->removeAllAlarms();
        manager->setClock([this] { return QDateTime::currentDateTimeUtc().addMSecs(clockShift.load()); });
        delegate.clock = [this] { return QDateTime::currentDateTimeUtc().addMSecs(clockShift.load()); };
        manager->setDelegate(&delegate);
        manager->checkTomorrow(true);
    }

    void TearDown() override
    {
        manager->removeAllAlarms();
        manager->setDelegate(nullptr);
        manager->checkTomorrow(false);
        manager->setClock({});
        CalendarFixture::TearDown();
    }

    QDateTime now() const { return QDateTime::currentDateTimeUtc().addMSecs(clockShift.load()); }

    // An absolute alarm of a plain event, saved so its ID is permanent.
    WBRKAlarm *alarmAt(const QDateTime &fire, const QString &uid)
    {
        WBRKEvent *event = newEvent(uid);
        event->setDtstart(fire.addSecs(3600));
        WBRKAlarm *alarm = insert<WBRKAlarm>(QStringLiteral("Alarm"));
        alarm->setTriggerDateTime(fire);
        alarm->setEvent(event);
        return alarm;
    }

    // Runs the main event loop until the predicate holds or the time is up.
    static bool waitFor(const std::function<bool()> &done, int ms = 3000)
    {
        QDeadlineTimer deadline(ms);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return done();
    }

    static void spin(int ms)
    {
        waitFor([] { return false; }, ms);
    }

    WBRKAlarmManager *manager = nullptr;
    RecordingDelegate delegate;
    std::atomic<qint64> clockShift { 0 };
};

TEST_F(AlarmSchedulerTest, AlarmsAddedFromAWorkerFireOnTheMainLoopInDateOrder)
{
    // Far enough ahead that a slow save or worker still adds them in time.
    const QDateTime base = now().addMSecs(600);
    WBRKAlarm *late = alarmAt(base.addMSecs(200), QStringLiteral("late"));
    WBRKAlarm *early = alarmAt(base, QStringLiteral("early"));
    WBRKAlarm *middle = alarmAt(base.addMSecs(100), QStringLiteral("middle"));
    ASSERT_TRUE(save());

    std::unique_ptr<QThread> worker(QThread::create([&] {
        for (WBRKAlarm *alarm : { late, early, middle })
            manager->addAlarm(alarm, false);
    }));
    worker->start();
    ASSERT_TRUE(waitFor([&] { return delegate.firings.size() == 3; }));
    worker->wait();

    const QList<WBRKAlarm *> expected = { early, middle, late };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(delegate.firings[i].objectID, expected[i]->objectID());
        EXPECT_TRUE(delegate.firings[i].onMainThread);
        EXPECT_GE(delegate.firings[i].at, expected[i]->fireDateTime());
    }
    // Fired entries stay until removed; adding again schedules nothing.
    EXPECT_TRUE(manager->containsAlarm(early));
    EXPECT_FALSE(manager->hasArmedTimerForUniqueId(early->uniqueId()));
    manager->addAlarm(early, false);
    spin(80);
    EXPECT_EQ(delegate.firings.size(), 3);
}

// Alarms the scheduler must leave alone, and the near cases it must take.
struct ScheduleCase
{
    const char *name;
    std::function<void(WBRKAlarm *, WBRKEvent *)> arrange;
    bool scheduled;
};

TEST_F(AlarmSchedulerTest, OnlyPendingAlarmsOfOpenOwnersAreScheduled)
{
    const QList<ScheduleCase> cases = {
        { "future alarm of an open event", [](WBRKAlarm *, WBRKEvent *) {}, true },
        { "completed owner", [](WBRKAlarm *, WBRKEvent *e) { e->setStatus(int(WBRKStatusCompleted)); },
            false },
        { "cancelled owner", [](WBRKAlarm *, WBRKEvent *e) { e->setStatus(int(WBRKStatusCancelled)); },
            false },
        { "fire date in the past",
            [](WBRKAlarm *a, WBRKEvent *) {
                a->setTriggerDateTime(QDateTime::currentDateTimeUtc().addSecs(-60));
            },
            false },
        { "absolute alarm of a generated occurrence",
            [](WBRKAlarm *, WBRKEvent *e) { e->setIsRecurrence(true); }, false },
        { "absolute alarm of a detached occurrence",
            [](WBRKAlarm *, WBRKEvent *e) {
                e->setIsRecurrence(true);
                e->setIsIcsDetached(true);
            },
            true },
        { "relative alarm of a recurring source",
            [](WBRKAlarm *a, WBRKEvent *e) {
                e->setRecurrence(QStringLiteral("FREQ=DAILY"));
                e->setHasRecurrenceRule(true);
                a->setTriggerDateTime({});
                a->setTriggerDuration(QStringLiteral("-PT1H"));
            },
            false },
        { "relative alarm under the rule FREQ=NONE",
            [](WBRKAlarm *a, WBRKEvent *e) {
                e->setHasRecurrenceRule(true);
                e->setPrimitiveValueForKey(QStringLiteral("FREQ=NONE"), QStringLiteral("recurrence"));
                a->setTriggerDateTime({});
                a->setTriggerDuration(QStringLiteral("-PT1H"));
            },
            true },
        { "alarm next week",
            [](WBRKAlarm *a, WBRKEvent *) {
                a->setTriggerDateTime(QDateTime::currentDateTimeUtc().addDays(7));
            },
            true },
    };
    int n = 0;
    for (const ScheduleCase &c : cases) {
        SCOPED_TRACE(c.name);
        WBRKAlarm *alarm = alarmAt(now().addSecs(600), QStringLiteral("case-%1").arg(++n));
        c.arrange(alarm, alarm->event());
        manager->addAlarm(alarm);
        EXPECT_EQ(manager->containsAlarm(alarm), c.scheduled);
        EXPECT_EQ(manager->hasArmedTimerForUniqueId(alarm->uniqueId()), c.scheduled);
    }
}

TEST_F(AlarmSchedulerTest, AlarmsReadBackAreScheduledByTheStateOfTheirOwnersReadTogether)
{
    alarmAt(now().addSecs(600), QStringLiteral("open"));
    alarmAt(now().addSecs(600), QStringLiteral("completed"))->event()->setStatus(int(WBRKStatusCompleted));
    WBRKTodo *task = newTodo(QStringLiteral("task"));
    WBRKAlarm *taskAlarm = insert<WBRKAlarm>(QStringLiteral("Alarm"));
    taskAlarm->setTriggerDateTime(now().addSecs(600));
    taskAlarm->setTodo(task);
    WBRKTodo *done = newTodo(QStringLiteral("done task"));
    done->setStatus(int(WBRKStatusCompleted));
    WBRKAlarm *doneAlarm = insert<WBRKAlarm>(QStringLiteral("Alarm"));
    doneAlarm->setTriggerDateTime(now().addSecs(600));
    doneAlarm->setTodo(done);
    ASSERT_TRUE(save());

    // A fresh context: every owner is still on disk when the alarms come.
    context.reset();
    open(WBRKCalendarModel::model());
    const QList<platform::ManagedObject *> fetched
        = context->executeFetchRequest(platform::FetchRequest(QStringLiteral("Alarm")));
    QList<WBRKAlarm *> alarms;
    for (platform::ManagedObject *object : fetched)
        alarms << qobject_cast<WBRKAlarm *>(object);
    ASSERT_EQ(alarms.size(), 4);
    manager->addAlarms(alarms);

    QStringList scheduled;
    for (WBRKAlarm *alarm : std::as_const(alarms)) {
        WBRKCalendarElement *owner = alarm->todo() ? static_cast<WBRKCalendarElement *>(alarm->todo()) : alarm->event();
        ASSERT_NE(owner, nullptr);
        if (manager->hasArmedTimerForUniqueId(alarm->uniqueId()))
            scheduled << owner->uniqueId();
    }
    scheduled.sort();
    EXPECT_EQ(scheduled, (QStringList{QStringLiteral("open"), QStringLiteral("task")}));
}

TEST_F(AlarmSchedulerTest, FireDateEqualToNowIsNotScheduled)
{
    const QDateTime frozen = QDateTime::currentDateTimeUtc().addSecs(3600);
    manager->setClock([frozen] { return frozen; });
    WBRKAlarm *alarm = alarmAt(frozen, QStringLiteral("now"));
    manager->addAlarm(alarm);
    EXPECT_FALSE(manager->containsAlarm(alarm));
}

TEST_F(AlarmSchedulerTest, SwitchedOffOnlyRecomputesTheFireDate)
{
    manager->checkTomorrow(false);
    WBRKAlarm *alarm = alarmAt(now().addSecs(600), QStringLiteral("off"));
    const QDateTime stale = now().addSecs(60);
    alarm->setPrimitiveValueForKey(stale, QStringLiteral("fireDateTime"));

    manager->addAlarm(alarm, false);
    EXPECT_EQ(alarm->fireDateTime(), stale);
    manager->addAlarm(alarm);
    EXPECT_EQ(alarm->fireDateTime(), alarm->triggerDateTime());
    EXPECT_FALSE(manager->containsAlarm(alarm));
    EXPECT_EQ(manager->armedTimerCount(), 0);
}

TEST_F(AlarmSchedulerTest, OneTimerPerAlarmIdFromAnyNumberOfThreads)
{
    WBRKAlarm *alarm = alarmAt(now().addMSecs(800), QStringLiteral("once"));
    ASSERT_TRUE(save());
    std::vector<std::unique_ptr<QThread>> workers;
    for (int i = 0; i < 4; ++i) {
        workers.emplace_back(QThread::create([&] { manager->addAlarm(alarm, false); }));
        workers.back()->start();
    }
    for (auto &worker : workers)
        worker->wait();
    manager->addAlarm(alarm, false);
    ASSERT_TRUE(waitFor([&] { return manager->armedTimerCount() == 1; }));

    // Resetting replaces the timer, it does not add one.
    manager->resetAlarm(alarm, false);
    EXPECT_EQ(manager->armedTimerCount(), 1);
    ASSERT_TRUE(waitFor([&] { return !delegate.firings.isEmpty(); }));
    spin(100);
    EXPECT_EQ(delegate.firings.size(), 1);
}

TEST_F(AlarmSchedulerTest, RemovingCancelsTheTimerFromAnyThread)
{
    WBRKAlarm *mainRemoved = alarmAt(now().addMSecs(400), QStringLiteral("main"));
    WBRKAlarm *workerRemoved = alarmAt(now().addMSecs(400), QStringLiteral("worker"));
    WBRKAlarm *kept = alarmAt(now().addMSecs(500), QStringLiteral("kept"));
    ASSERT_TRUE(save());
    manager->addAlarms({ mainRemoved, workerRemoved, kept });
    EXPECT_EQ(manager->armedTimerCount(), 3);

    manager->removeAlarm(mainRemoved);
    std::unique_ptr<QThread> worker(
        QThread::create([&] { manager->removeAlarmWithUniqueId(workerRemoved->uniqueId()); }));
    worker->start();
    worker->wait();
    manager->removeAlarmWithUniqueId(QStringLiteral("no such alarm"));

    ASSERT_TRUE(waitFor([&] { return !delegate.firings.isEmpty(); }));
    spin(100);
    ASSERT_EQ(delegate.firings.size(), 1);
    EXPECT_EQ(delegate.firings[0].objectID, kept->objectID());
    EXPECT_FALSE(manager->containsAlarm(mainRemoved));
    EXPECT_FALSE(manager->containsAlarm(workerRemoved));

    manager->removeAllAlarms();
    EXPECT_FALSE(manager->containsAlarm(kept));
}

TEST_F(AlarmSchedulerTest, FarDatesAreReachedByArmingAgain)
{
    EXPECT_EQ(WBRKAlarmManager::timerIntervalForRemaining(qint64(60) * 24 * 3600 * 1000), 3600 * 1000);
    EXPECT_EQ(WBRKAlarmManager::timerIntervalForRemaining(250), 250);
    EXPECT_EQ(WBRKAlarmManager::timerIntervalForRemaining(-5), 0);

    WBRKAlarm *far = alarmAt(now().addDays(60), QStringLiteral("far"));
    manager->addAlarm(far);
    EXPECT_TRUE(manager->hasArmedTimerForUniqueId(far->uniqueId()));

    // The clock falls behind after arming (the wall clock was set back): the
    // timer runs out first, and the alarm waits for its date all the same.
    WBRKAlarm *soon = alarmAt(now().addMSecs(300), QStringLiteral("soon"));
    ASSERT_TRUE(save());
    manager->addAlarm(soon);
    clockShift = -120;
    ASSERT_TRUE(waitFor([&] { return !delegate.firings.isEmpty(); }));
    EXPECT_EQ(delegate.firings[0].objectID, soon->objectID());
    EXPECT_GE(delegate.firings[0].at, soon->fireDateTime());
    EXPECT_TRUE(manager->hasArmedTimerForUniqueId(far->uniqueId()));
}

TEST_F(AlarmSchedulerTest, WithoutDelegateAlarmsFireToNobody)
{
    manager->setDelegate(nullptr);
    WBRKAlarm *alarm = alarmAt(now().addMSecs(100), QStringLiteral("nobody"));
    manager->addAlarm(alarm);
    ASSERT_TRUE(waitFor([&] { return !manager->hasArmedTimerForUniqueId(alarm->uniqueId()); }));
    EXPECT_TRUE(manager->containsAlarm(alarm));
    EXPECT_TRUE(delegate.firings.isEmpty());
}

TEST_F(AlarmSchedulerTest, DeletedAlarmLeavesTheScheduler)
{
    platform::ClassRegistry::registerClass(QStringLiteral("WBRKAlarmManager"), [this] { return manager; });
    // The fixture's scheduler dies with the test: later tests must not reach it.
    const auto unregister
        = qScopeGuard([] { platform::ClassRegistry::unregisterClass(QStringLiteral("WBRKAlarmManager")); });
    WBRKAlarm *alarm = alarmAt(now().addSecs(600), QStringLiteral("deleted"));
    ASSERT_TRUE(save());
    manager->addAlarm(alarm);
    ASSERT_TRUE(manager->containsAlarm(alarm));
    const QString id = alarm->uniqueId();
    context->deleteObject(alarm);
    ASSERT_TRUE(save());
    EXPECT_FALSE(manager->containsAlarmWithUniqueId(id));
}

TEST_F(AlarmSchedulerTest, DayMarkIsTheEndOfTheCurrentDay)
{
    WBRKAlarm *alarm = alarmAt(now().addSecs(600), QStringLiteral("mark"));
    manager->addAlarm(alarm);
    const QDateTime mark = manager->tomorrow().toLocalTime();
    EXPECT_EQ(mark.date(), QDateTime::currentDateTime().date());
    EXPECT_EQ(mark.time(), QTime(23, 59, 59));
}

} // namespace
