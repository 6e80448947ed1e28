#include "CalendarFixture.h"

#include "WBRKAlarmManager.h"
#include "WBRKCalendarConstants.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/DebugFlag.h"
#include "platform/foundation/UserDefaults.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <functional>
#include <tuple>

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
        const auto id = userInfo.value(QStringLiteral("ReminderObjectID")).value<platform::ManagedObjectID>();
        firings.append({ id, QThread::currentThread() == QCoreApplication::instance()->thread(), clock() });
        infos.append(userInfo);
        if (onFire)
            onFire(id);
    }

    std::function<QDateTime()> clock;
    // What the receiver does besides recording, as a reminder window would.
    std::function<void(const platform::ManagedObjectID &)> onFire;
    QList<Firing> firings;
    QList<QVariantMap> infos;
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

    // Two saved alarms of their own events, to be given their dates by
    // setDue just before they are added (a save may take a while).
    std::pair<WBRKAlarm *, WBRKAlarm *> savedAlarms(const QString &prefix)
    {
        WBRKAlarm *first = alarmAt(now().addDays(1), prefix + QStringLiteral("-1"));
        WBRKAlarm *second = alarmAt(now().addDays(1), prefix + QStringLiteral("-2"));
        EXPECT_TRUE(save());
        return { first, second };
    }

    static void setDue(WBRKAlarm *alarm, const QDateTime &at)
    {
        alarm->setTriggerDateTime(at);
        alarm->setPrimitiveValueForKey(at, QStringLiteral("fireDateTime"));
    }

    static void onWorker(const std::function<void()> &work)
    {
        std::unique_ptr<QThread> worker(QThread::create(work));
        worker->start();
        worker->wait();
    }

    // Waits for as many firings as expected, then a little more for any
    // that should not come, and compares them in order.
    void expectFirings(const QList<WBRKAlarm *> &expected)
    {
        waitFor([&] { return delegate.firings.size() >= expected.size(); }, 5000);
        spin(150);
        ASSERT_EQ(delegate.firings.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(delegate.firings[i].objectID, expected[i]->objectID());
            EXPECT_GE(delegate.firings[i].at, expected[i]->fireDateTime());
        }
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
    // Relative alarms: their fire dates come from the owners' dates.
    WBRKTodo *dueTask = newTodo(QStringLiteral("due task"));
    dueTask->setDue(now().addDays(2));
    WBRKAlarm *dueAlarm = insert<WBRKAlarm>(QStringLiteral("Alarm"));
    dueAlarm->setTriggerDuration(QStringLiteral("-PT1H"));
    dueAlarm->setTodo(dueTask);
    WBRKEvent *meeting = newEvent(QStringLiteral("meeting"));
    meeting->setDtstart(now().addDays(3));
    meeting->setDtend(now().addDays(3).addSecs(3600));
    WBRKAlarm *endAlarm = insert<WBRKAlarm>(QStringLiteral("Alarm"));
    endAlarm->setTriggerDuration(QStringLiteral("-PT10M"));
    endAlarm->setTriggerRelatedToEnd(true);
    endAlarm->setEvent(meeting);
    WBRKEvent *daily = newEvent(QStringLiteral("daily source"));
    daily->setDtstart(now().addDays(1));
    daily->setRecurrence(QStringLiteral("FREQ=DAILY"));
    daily->setHasRecurrenceRule(true);
    WBRKAlarm *sourceAlarm = insert<WBRKAlarm>(QStringLiteral("Alarm"));
    sourceAlarm->setTriggerDuration(QStringLiteral("-PT1H"));
    sourceAlarm->setEvent(daily);
    const QHash<QString, QDateTime> fireDates{ { QStringLiteral("due task"), dueAlarm->fireDateTime() },
        { QStringLiteral("meeting"), endAlarm->fireDateTime() } };
    ASSERT_TRUE(fireDates.value(QStringLiteral("due task")).isValid());
    ASSERT_TRUE(fireDates.value(QStringLiteral("meeting")).isValid());
    QHash<QString, QString> summaries;
    for (WBRKCalendarElement *owner : std::initializer_list<WBRKCalendarElement *> { task, done, dueTask, meeting, daily }) {
        owner->setSummary(owner->uniqueId() + QStringLiteral(" summary"));
        summaries.insert(owner->uniqueId(), owner->summary());
    }
    ASSERT_TRUE(save());

    // A fresh context: every owner is still on disk when the alarms come.
    context.reset();
    open(WBRKCalendarModel::model());
    const QList<platform::ManagedObject *> fetched
        = context->executeFetchRequest(platform::FetchRequest(QStringLiteral("Alarm")));
    QList<WBRKAlarm *> alarms;
    for (platform::ManagedObject *object : fetched)
        alarms << qobject_cast<WBRKAlarm *>(object);
    ASSERT_EQ(alarms.size(), 7);
    manager->addAlarms(alarms);

    QStringList scheduled;
    for (WBRKAlarm *alarm : std::as_const(alarms)) {
        WBRKCalendarElement *owner = alarm->todo() ? static_cast<WBRKCalendarElement *>(alarm->todo()) : alarm->event();
        ASSERT_NE(owner, nullptr);
        if (manager->hasArmedTimerForUniqueId(alarm->uniqueId()))
            scheduled << owner->uniqueId();
        if (fireDates.contains(owner->uniqueId()))
            EXPECT_EQ(alarm->fireDateTime(), fireDates.value(owner->uniqueId())) << owner->uniqueId().toStdString();
        EXPECT_FALSE(alarm->hasChanges()) << owner->uniqueId().toStdString();
    }
    scheduled.sort();
    EXPECT_EQ(scheduled, (QStringList{QStringLiteral("due task"), QStringLiteral("meeting"), QStringLiteral("open"),
                             QStringLiteral("task")}));
    // The owners read for the scheduling read the rest of what they hold.
    for (WBRKAlarm *alarm : std::as_const(alarms)) {
        WBRKCalendarElement *owner = alarm->todo() ? static_cast<WBRKCalendarElement *>(alarm->todo()) : alarm->event();
        if (summaries.contains(owner->uniqueId()))
            EXPECT_EQ(owner->summary(), summaries.value(owner->uniqueId()));
        EXPECT_FALSE(owner->hasChanges()) << owner->uniqueId().toStdString();
    }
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

// Resetting takes an alarm from any state, fired included, to scheduled
// while it still qualifies, and to not scheduled once it does not.
TEST_F(AlarmSchedulerTest, ResettingAFiredAlarmSchedulesItAgainWhileItQualifies)
{
    WBRKAlarm *alarm = alarmAt(now().addMSecs(300), QStringLiteral("again"));
    ASSERT_TRUE(save());
    manager->addAlarm(alarm, false);
    ASSERT_TRUE(waitFor([&] { return delegate.firings.size() == 1; }));
    ASSERT_TRUE(manager->containsAlarm(alarm));
    ASSERT_FALSE(manager->hasArmedTimerForUniqueId(alarm->uniqueId()));

    setDue(alarm, now().addDays(1));
    manager->resetAlarm(alarm, false);
    EXPECT_TRUE(manager->hasArmedTimerForUniqueId(alarm->uniqueId()));

    alarm->event()->setStatus(int(WBRKStatusCancelled));
    manager->resetAlarm(alarm, false);
    EXPECT_FALSE(manager->containsAlarm(alarm));
    EXPECT_EQ(manager->armedTimerCount(), 0);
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

// What the receiver is told: the alarm's object alone, and with debugging on
// the alarm and its owner besides.
TEST_F(AlarmSchedulerTest, DebuggingTellsTheReceiverOfTheAlarmAndItsOwner)
{
    const auto restore = qScopeGuard([] { platform::setDebugEnabled(false); });
    for (const bool debug : { false, true }) {
        SCOPED_TRACE(debug);
        platform::setDebugEnabled(debug);
        delegate.infos.clear();
        WBRKAlarm *alarm = alarmAt(now().addMSecs(300), debug ? QStringLiteral("debug") : QStringLiteral("plain"));
        ASSERT_TRUE(save());
        manager->addAlarm(alarm, false);
        ASSERT_TRUE(waitFor([&] { return delegate.infos.size() == 1; }));
        const QVariantMap info = delegate.infos.constFirst();
        EXPECT_EQ(info.value(QStringLiteral("ReminderObjectID")).value<platform::ManagedObjectID>(), alarm->objectID());
        if (!debug) {
            EXPECT_EQ(info.keys(), QStringList { QStringLiteral("ReminderObjectID") });
            continue;
        }
        WBRKEvent *owner = alarm->event();
        EXPECT_EQ(info.value(QStringLiteral("Alarm Owner UniqueId")).toString(), owner->uniqueId());
        EXPECT_EQ(info.value(QStringLiteral("Alarm Owner ObjectID")).value<platform::ManagedObjectID>(),
            owner->objectID());
        EXPECT_TRUE(info.value(QStringLiteral("Alarm ICS")).toString().contains(QStringLiteral("BEGIN:VALARM")));
        EXPECT_TRUE(info.value(QStringLiteral("Alarm Owner ICS")).toString().contains(QStringLiteral("BEGIN:VEVENT")));
    }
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

// Starting an event's alarms recomputes each fire date and fired flag before
// handing the alarm over: one whose stored fire date is stale and whose
// trigger has passed is brought up to date, its flag cleared as for any
// rebuilt past date, and not scheduled; a deleted one is left out.
TEST_F(AlarmSchedulerTest, StartingAnEventsAlarmsRecomputesThemAndSchedulesOnlyFutureOnes)
{
    platform::ClassRegistry::registerClass(QStringLiteral("WBRKAlarmManager"), [this] { return manager; });
    const auto unregister
        = qScopeGuard([] { platform::ClassRegistry::unregisterClass(QStringLiteral("WBRKAlarmManager")); });
    WBRKAlarm *future = alarmAt(now().addSecs(600), QStringLiteral("start-alarms"));
    WBRKEvent *event = future->event();
    WBRKAlarm *passed = insert<WBRKAlarm>(QStringLiteral("Alarm"));
    passed->setEvent(event);
    WBRKAlarm *deleted = insert<WBRKAlarm>(QStringLiteral("Alarm"));
    deleted->setTriggerDateTime(now().addSecs(900));
    deleted->setEvent(event);
    ASSERT_TRUE(save());

    const QDateTime past = now().addSecs(-600);
    passed->setTriggerDateTime(past);
    // A fire date left over from before the trigger moved.
    passed->setPrimitiveValueForKey(now().addSecs(1200), QStringLiteral("fireDateTime"));
    passed->setFired(true);
    context->deleteObject(deleted);

    event->startAlarms();
    EXPECT_TRUE(manager->containsAlarm(future));
    EXPECT_EQ(passed->fireDateTime(), past);
    EXPECT_FALSE(passed->fired());
    EXPECT_FALSE(manager->containsAlarm(passed));
    EXPECT_FALSE(manager->containsAlarm(deleted));

    event->stopAlarms();
    EXPECT_FALSE(manager->containsAlarm(future));
}

// How the one timer follows the earliest pending alarm. Each case adds and
// removes alarms and gives the firings it expects, in order.
struct OrderCase
{
    const char *name;
    std::function<QList<WBRKAlarm *>(AlarmSchedulerTest &)> act;
};

TEST_F(AlarmSchedulerTest, TheTimerServesTheEarliestPendingAlarm)
{
    const QList<OrderCase> cases = {
        { "two alarms due at the same moment both fire, in the order added",
            [](AlarmSchedulerTest &t) -> QList<WBRKAlarm *> {
                WBRKAlarm *first, *second;
                std::tie(first, second) = t.savedAlarms(QStringLiteral("same"));
                const QDateTime at = t.now().addMSecs(300);
                t.setDue(first, at);
                t.setDue(second, at);
                t.manager->addAlarms({ first, second });
                return { first, second };
            } },
        { "an earlier alarm added on the main thread takes over",
            [](AlarmSchedulerTest &t) -> QList<WBRKAlarm *> {
                WBRKAlarm *far, *near;
                std::tie(far, near) = t.savedAlarms(QStringLiteral("over"));
                t.setDue(far, t.now().addSecs(600));
                t.setDue(near, t.now().addMSecs(300));
                t.manager->addAlarm(far, false);
                t.manager->addAlarm(near, false);
                return { near };
            } },
        { "an earlier alarm added from a worker takes over",
            [](AlarmSchedulerTest &t) -> QList<WBRKAlarm *> {
                WBRKAlarm *far, *near;
                std::tie(far, near) = t.savedAlarms(QStringLiteral("over-w"));
                t.setDue(far, t.now().addSecs(600));
                t.setDue(near, t.now().addMSecs(300));
                t.manager->addAlarm(far, false);
                onWorker([&] { t.manager->addAlarm(near, false); });
                return { near };
            } },
        { "removing the earliest arms the timer for the next",
            [](AlarmSchedulerTest &t) -> QList<WBRKAlarm *> {
                WBRKAlarm *first, *next;
                std::tie(first, next) = t.savedAlarms(QStringLiteral("remove"));
                t.setDue(first, t.now().addMSecs(200));
                t.setDue(next, t.now().addMSecs(400));
                t.manager->addAlarms({ next, first });
                t.manager->removeAlarm(first);
                return { next };
            } },
        { "removing the earliest from a worker leaves the next to fire",
            [](AlarmSchedulerTest &t) -> QList<WBRKAlarm *> {
                WBRKAlarm *first, *next;
                std::tie(first, next) = t.savedAlarms(QStringLiteral("remove-w"));
                t.setDue(first, t.now().addMSecs(200));
                t.setDue(next, t.now().addMSecs(400));
                t.manager->addAlarms({ next, first });
                onWorker([&] { t.manager->removeAlarm(first); });
                return { next };
            } },
        { "alarms whose dates passed while pending fire at once, earliest first",
            [](AlarmSchedulerTest &t) -> QList<WBRKAlarm *> {
                WBRKAlarm *a, *b;
                std::tie(a, b) = t.savedAlarms(QStringLiteral("passed"));
                WBRKAlarm *c, *later;
                std::tie(c, later) = t.savedAlarms(QStringLiteral("passed-more"));
                t.setDue(a, t.now().addSecs(300));
                t.setDue(b, t.now().addSecs(360));
                t.setDue(c, t.now().addSecs(420));
                t.setDue(later, t.now().addSecs(1200));
                t.manager->addAlarms({ c, later, a, b });
                // The wall clock went ten minutes ahead of the timers.
                t.clockShift += 600 * 1000;
                t.manager->rearmAll();
                return { a, b, c };
            } },
        { "a list joins the pending alarms by date, whatever its own order",
            [](AlarmSchedulerTest &t) -> QList<WBRKAlarm *> {
                WBRKAlarm *pending, *earlier;
                std::tie(pending, earlier) = t.savedAlarms(QStringLiteral("join"));
                WBRKAlarm *middle, *later;
                std::tie(middle, later) = t.savedAlarms(QStringLiteral("join-more"));
                t.setDue(pending, t.now().addMSecs(400));
                t.setDue(earlier, t.now().addMSecs(200));
                t.setDue(middle, t.now().addMSecs(500));
                t.setDue(later, t.now().addMSecs(600));
                t.manager->addAlarm(pending, false);
                t.manager->addAlarms({ later, earlier, middle });
                return { earlier, pending, middle, later };
            } },
        { "an alarm listed twice or already pending is scheduled once",
            [](AlarmSchedulerTest &t) -> QList<WBRKAlarm *> {
                WBRKAlarm *pending, *twice;
                std::tie(pending, twice) = t.savedAlarms(QStringLiteral("once-more"));
                t.setDue(pending, t.now().addMSecs(200));
                t.setDue(twice, t.now().addMSecs(300));
                t.manager->addAlarm(pending, false);
                t.manager->addAlarms({ twice, pending, twice });
                return { pending, twice };
            } },
        { "a list added from a worker fires on the main loop in date order",
            [](AlarmSchedulerTest &t) -> QList<WBRKAlarm *> {
                WBRKAlarm *later, *earlier;
                std::tie(later, earlier) = t.savedAlarms(QStringLiteral("list-w"));
                t.setDue(later, t.now().addMSecs(400));
                t.setDue(earlier, t.now().addMSecs(200));
                onWorker([&] { t.manager->addAlarms({ later, earlier }); });
                return { earlier, later };
            } },
        { "an alarm whose date passed before the main thread took it in fires at once",
            [](AlarmSchedulerTest &t) -> QList<WBRKAlarm *> {
                WBRKAlarm *alarm, *unused;
                std::tie(alarm, unused) = t.savedAlarms(QStringLiteral("late-taken"));
                t.setDue(alarm, t.now().addSecs(300));
                onWorker([&] { t.manager->addAlarm(alarm, false); });
                EXPECT_FALSE(t.manager->hasArmedTimerForUniqueId(alarm->uniqueId()));
                // The clock passes the date before the main loop runs again.
                t.clockShift += 600 * 1000;
                return { alarm };
            } },
    };
    for (const OrderCase &c : cases) {
        SCOPED_TRACE(c.name);
        manager->removeAllAlarms();
        delegate.firings.clear();
        clockShift = 0;
        expectFirings(c.act(*this));
    }
}

TEST_F(AlarmSchedulerTest, PendingAlarmsShareOneTimer)
{
    QList<WBRKAlarm *> alarms;
    for (int i = 0; i < 200; ++i)
        alarms << alarmAt(now().addSecs(600 + (i * 37) % 200), QStringLiteral("shared-%1").arg(i));
    ASSERT_TRUE(save());
    manager->addAlarms(alarms);
    EXPECT_EQ(manager->armedTimerCount(), 200);
    // The alarm timer and the wall-clock check, whatever the number of alarms.
    EXPECT_LE(manager->findChildren<QTimer *>(Qt::FindDirectChildrenOnly).size(), 2);
}

// The receiver runs between firings: what it does to the alarms due with
// the one it was given shows, as when each alarm had a timer of its own.
TEST_F(AlarmSchedulerTest, TheReceiverSeesLaterAlarmsDueWithTheOneItGot)
{
    // A snooze or a deletion of a later alarm while the first is shown.
    {
        WBRKAlarm *first, *removed;
        std::tie(first, removed) = savedAlarms(QStringLiteral("removing"));
        const QDateTime at = now().addMSecs(300);
        setDue(first, at);
        setDue(removed, at);
        delegate.onFire = [&](const platform::ManagedObjectID &id) {
            if (id == first->objectID())
                manager->removeAlarm(removed);
        };
        manager->addAlarms({ first, removed });
        expectFirings({ first });
    }
    // A receiver that waits in an event loop of its own (a dialog) still
    // gets the alarms that come due meanwhile.
    {
        delegate.firings.clear();
        WBRKAlarm *first, *waited;
        std::tie(first, waited) = savedAlarms(QStringLiteral("waiting"));
        const QDateTime at = now().addMSecs(300);
        setDue(first, at);
        setDue(waited, at);
        bool firedMeanwhile = false;
        delegate.onFire = [&](const platform::ManagedObjectID &id) {
            if (id == first->objectID())
                firedMeanwhile = waitFor([&] { return delegate.firings.size() == 2; }, 2000);
        };
        manager->addAlarms({ first, waited });
        expectFirings({ first, waited });
        EXPECT_TRUE(firedMeanwhile);
    }
    delegate.onFire = {};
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

// Asleep, the wall clock runs ahead of the timers: the scheduler's own check
// of the wall clock does not resume it, so the wake decides what fires.
TEST_F(AlarmSchedulerTest, AJumpOfTheWallClockWhileSuspendedFiresNothing)
{
    WBRKAlarm *alarm = alarmAt(now().addSecs(300), QStringLiteral("asleep"));
    ASSERT_TRUE(save());
    manager->addAlarm(alarm, false);
    QTimer *wallClockCheck = nullptr;
    for (QTimer *timer : manager->findChildren<QTimer *>(Qt::FindDirectChildrenOnly)) {
        if (timer->interval() == 30 * 1000)
            wallClockCheck = timer;
    }
    ASSERT_NE(wallClockCheck, nullptr);
    manager->suspend();
    clockShift += 600 * 1000;
    QMetaObject::invokeMethod(wallClockCheck, "timeout");
    spin(200);
    EXPECT_TRUE(manager->isSuspended());
    EXPECT_TRUE(delegate.firings.isEmpty());

    manager->rearmAll();
    ASSERT_TRUE(waitFor([&] { return delegate.firings.size() == 1; }));
    EXPECT_EQ(delegate.firings.first().objectID, alarm->objectID());
}
