// The missed-alarm watcher on a clock of the test: what it offers at start
// and after a wake, what Fire and Dismiss do, the last-check file it shares
// with the helper, and the midnight timer.

#include "ReminderFixture.h"

#include "WABAlarmFiring.h"
#include "WABMissedAlarms.h"
#include "WABReminderWatcher.h"
#include "platform/ipc/tests/FakeLogind.h"

#include "WCLKReminderController.h"

#include "platform/foundation/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QScopeGuard>
#include <QTimeZone>
#include <QTimer>
#include "platform/testmain/EventuallyChecks.h"

namespace {

// A day in the past at a given local time.
QDateTime yesterdayAt(int hour, int minute, int second)
{
    return QDateTime(QDate::currentDate().addDays(-1), QTime(hour, minute, second));
}

} // namespace

class WABReminderWatcherTest : public ReminderFixture
{
protected:
    void SetUp() override
    {
        ReminderFixture::SetUp();
        QFile::remove(WABMissedAlarms::lastCheckFilePath());
        platform::UserDefaults &settings = platform::UserDefaults::standardUserDefaults();
        settings.setBool(true, QStringLiteral("361_NoFireDateAlarmsPatchApplied"));
        settings.setBool(true, QStringLiteral("384_CheckTriggerDatePatchApplied"));
        answer = platform::AlertAnswer{1, false}; // Dismiss
    }

    std::unique_ptr<WABReminderWatcher> watcherAt(const QDateTime *clock,
                                                  const QDBusConnection &bus = QDBusConnection(QString()))
    {
        return std::make_unique<WABReminderWatcher>([clock] { return *clock; }, bus);
    }

    QStringList offeredMessages() const
    {
        QStringList out;
        for (const platform::AlertRequest &request : alerts)
            out << request.messageText;
        return out;
    }
};

TEST_F(WABReminderWatcherTest, FirstRunOffersTheUnfiredAlarmsOfTheLastDayAndDismissMarksThemFired)
{
    const QDateTime now = QDateTime::currentDateTime().addSecs(-3600);
    // Watching starts at the same clock time a day before: 23, 24 or 25
    // hours before, as the day was long.
    const QDateTime dayBefore = now.addDays(-1);
    WBRKAlarm *tooOld = taskAlarm(dayBefore.addSecs(-3600), 10002);
    WBRKAlarm *dayOld = taskAlarm(dayBefore.addSecs(3600), 10002);
    WBRKAlarm *recent = taskAlarm(now.addSecs(-3600), 10002);
    WBRKAlarm *fired = taskAlarm(now.addSecs(-2 * 3600), 10002);
    fired->setFired(true);
    WBRKAlarm *eventOne = eventAlarm(now.addSecs(-1800), 10002);
    WBRKAlarm *later = taskAlarm(now.addSecs(1800), 10002); // after the watcher's now
    ASSERT_TRUE(tasks->saveToArchive());

    auto watcher = watcherAt(&now);
    watcher->applicationIsStarting();

    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first().messageText, QStringLiteral("2 tasks and 1 events old alarms have not been fired"));
    EXPECT_EQ(alerts.first().buttons, (QStringList{QStringLiteral("Fire"), QStringLiteral("Dismiss")}));
    EXPECT_EQ(alerts.first().suppressionText, QStringLiteral("Do not warn me again"));
    EXPECT_EQ(watcher->lastCheckDate(), now.addDays(-1));
    EXPECT_EQ(WABMissedAlarms::readLastCheck(WABMissedAlarms::lastCheckFilePath()),
              WABMissedAlarms::parseLastCheck(WABMissedAlarms::formatLastCheck(now.addDays(-1))))
        << "the start of the watch is kept in the last-check file";
    for (WBRKAlarm *alarm : {dayOld, recent, eventOne})
        EXPECT_TRUE(alarm->fired());
    EXPECT_FALSE(tooOld->fired());
    EXPECT_FALSE(later->fired());
    EXPECT_FALSE(tasks->managedObjectContext()->hasChanges());
    EXPECT_FALSE(events->managedObjectContext()->hasChanges());
    EXPECT_TRUE(reminderWindows().isEmpty()) << "dismissed alarms show nothing";

    watcher->checkUnfiredAlarms();
    EXPECT_EQ(alerts.size(), 1) << "what was dismissed is not offered again";
}

TEST_F(WABReminderWatcherTest, AQuitAtTenFifteenFortyOffersTheAlarmOfTenFifteenFiftyAndFireFiresTasksFirst)
{
    QDateTime now = yesterdayAt(10, 15, 40);
    {
        auto quitting = watcherAt(&now);
        quitting->applicationIsTerminating();
    }
    const QVariantMap file = platform::PropertyList::readFile(WABMissedAlarms::lastCheckFilePath()).toMap();
    EXPECT_EQ(file.keys(), QStringList{QStringLiteral("NewLastCheckDate")});
    EXPECT_EQ(file.value(QStringLiteral("NewLastCheckDate")).toString(), WABMissedAlarms::formatLastCheck(now));
    EXPECT_TRUE(file.value(QStringLiteral("NewLastCheckDate")).toString().endsWith(
        now.toUTC().toString(QStringLiteral("HHmm"))));

    WBRKAlarm *before = taskAlarm(yesterdayAt(10, 14, 30), 10002, QStringLiteral("Before the quit"));
    WBRKAlarm *event = eventAlarm(yesterdayAt(10, 16, 0), 10002, QStringLiteral("Dentist"));
    WBRKAlarm *task = taskAlarm(yesterdayAt(10, 15, 50), 10002, QStringLiteral("Call the plumber"));
    QStringList shown;
    QObject::connect(controller(), &WABReminderController::reminderWindowShown, controller(),
                     [&](WCLKReminderController *reminder) {
                         shown << WABAlarmFiring::ownerOf(reminder->alarm())->summary();
                     });
    answer = platform::AlertAnswer{0, false}; // Fire
    now = yesterdayAt(10, 30, 0);
    auto starting = watcherAt(&now);
    starting->applicationIsStarting();

    EXPECT_EQ(offeredMessages(), QStringList{QStringLiteral("1 tasks and 1 events old alarms have not been fired")});
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Call the plumber"), QStringLiteral("Dentist")}));
    EXPECT_TRUE(task->fired());
    EXPECT_TRUE(event->fired());
    EXPECT_FALSE(before->fired());
    QObject::disconnect(controller(), &WABReminderController::reminderWindowShown, controller(), nullptr);
}

TEST_F(WABReminderWatcherTest, AlarmsOfRepeatingTasksAndEventsAreNeverOffered)
{
    const QDateTime now = QDateTime::currentDateTime();
    taskAlarm(now.addSecs(-3600), 10002, QStringLiteral("Weekly report"), QStringLiteral("FREQ=WEEKLY;BYDAY=MO"));
    eventAlarm(now.addSecs(-3600), 10002, QStringLiteral("Stand-up"), QStringLiteral("FREQ=DAILY"));
    auto watcher = watcherAt(&now);
    watcher->applicationIsStarting();
    EXPECT_TRUE(alerts.isEmpty());

    taskAlarm(now.addSecs(-60), 10002, QStringLiteral("Once"), QStringLiteral("FREQ=NONE"));
    watcher->checkUnfiredAlarms();
    EXPECT_EQ(offeredMessages(), QStringList{QStringLiteral("1 task old alarm has not been fired")});
}

TEST_F(WABReminderWatcherTest, DoNotWarnMeAgainStopsEveryLaterCheck)
{
    const QDateTime now = QDateTime::currentDateTime();
    WBRKAlarm *first = taskAlarm(now.addSecs(-600), 10002);
    answer = platform::AlertAnswer{0, true}; // Fire, with the box ticked
    auto watcher = watcherAt(&now);
    watcher->applicationIsStarting();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(first->fired());
    EXPECT_TRUE(platform::UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("3.1_NoCheckUnfiredAlarms")));

    taskAlarm(now.addSecs(-300), 10002);
    watcher->checkUnfiredAlarms();
    watcher->computerDidWake();
    EXPECT_EQ(alerts.size(), 1);
}

TEST_F(WABReminderWatcherTest, SleepSavesTheLastCheckAndWakeOffersWhatFellDueMeanwhile)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus: run under dbus-run-session";
    FakeLogind logind;
    ASSERT_TRUE(logind.ownsName());
    QDateTime now = yesterdayAt(23, 0, 0);
    auto watcher = watcherAt(&now, QDBusConnection::sessionBus());
    ASSERT_TRUE(watcher->sleepMonitor()->isListening());
    watcher->applicationIsStarting();
    EXPECT_TRUE(alerts.isEmpty());

    ASSERT_TRUE(logind.prepareForSleep(true));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return WABMissedAlarms::readLastCheck(WABMissedAlarms::lastCheckFilePath())
                == WABMissedAlarms::parseLastCheck(WABMissedAlarms::formatLastCheck(now));
        },
        5000));

    const QDateTime midnight = QDate::currentDate().startOfDay();
    taskAlarm(midnight.addSecs(-1800), 10002, QStringLiteral("At night"));
    now = midnight.addSecs(60);
    ASSERT_TRUE(logind.prepareForSleep(false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.size() == 1; }, 5000)) << alerts.size();
    EXPECT_EQ(alerts.first().messageText, QStringLiteral("1 task old alarm has not been fired"));
    // The wake ran the day change: the midnight timer counts from the new now
    // to the end of today, a day an hour shorter or longer when the clocks
    // change in it.
    const QDateTime nextMidnight = QDate::currentDate().addDays(1).startOfDay();
    const int clockChange = nextMidnight.offsetFromUtc() - midnight.offsetFromUtc();
    EXPECT_TRUE(watcher->todayHasChangedTimer()->isActive());
    EXPECT_NEAR(watcher->todayHasChangedTimer()->interval(), (24 * 3600 - clockChange - 60) * 1000, 1000);
}

TEST_F(WABReminderWatcherTest, AnAlarmHeldAndDueWhileAsleepIsOfferedOnWakeAndFiresOnce)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus: run under dbus-run-session";
    FakeLogind logind;
    ASSERT_TRUE(logind.ownsName());
    // An hour back: the stores' question ends at the real now.
    QDateTime now = QDateTime::currentDateTime().addSecs(-3600);
    WBRKAlarmManager *scheduler = WBRKAlarmManager::sharedInstance();
    scheduler->setClock([&now] { return now.toUTC(); });
    scheduler->checkTomorrow(true);
    const auto restore = qScopeGuard([scheduler] {
        scheduler->setClock({});
        scheduler->checkTomorrow(false);
        scheduler->rearmAll();
    });
    const auto windows = [] {
        int shown = 0;
        for (QWidget *widget : QApplication::topLevelWidgets())
            shown += qobject_cast<WTKInfoWindow *>(widget) && widget->isVisible();
        return shown;
    };
    auto watcher = watcherAt(&now, QDBusConnection::sessionBus());
    watcher->applicationIsStarting();

    struct Case
    {
        const char *name;
        bool checkOff; // "Do not warn me again" ticked before
        platform::AlertAnswer answer;
        int offers;
        int windowsShown;
    };
    const Case cases[] = {
        {"Fire", false, {0, false}, 1, 1},
        {"Dismiss", false, {1, false}, 1, 0},
        // Nobody is asked: it rings on waking rather than never.
        {"check off", true, {1, false}, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        alerts.clear();
        answer = c.answer;
        platform::UserDefaults::standardUserDefaults().setBool(c.checkOff, QStringLiteral("3.1_NoCheckUnfiredAlarms"));
        WBRKAlarm *alarm = taskAlarm(now.addSecs(60), 10002, QStringLiteral("Ferry"));
        scheduler->addAlarm(alarm);
        ASSERT_TRUE(scheduler->hasArmedTimerForUniqueId(alarm->uniqueId()));

        // Asleep: the clock passes the alarm's time and nothing fires.
        ASSERT_TRUE(logind.prepareForSleep(true));
        ASSERT_TRUE(QTest::qWaitFor([scheduler] { return scheduler->isSuspended(); }, 5000));
        now = now.addSecs(120);
        QCoreApplication::processEvents();
        EXPECT_FALSE(alarm->fired());

        // Awake: asked about once (unless the check is off), shown at most once.
        ASSERT_TRUE(logind.prepareForSleep(false));
        ASSERT_TRUE(QTest::qWaitFor([alarm] { return alarm->fired(); }, 5000));
        EXPECT_FALSE(scheduler->isSuspended());
        EXPECT_FALSE(scheduler->containsAlarm(alarm));
        EXPECT_EVENTUALLY_EQ(windows(), c.windowsShown);
        QCoreApplication::processEvents();
        EXPECT_EQ(windows(), c.windowsShown) << "fired once, not by the scheduler as well";
        EXPECT_EQ(alerts.size(), c.offers) << offeredMessages().join(QLatin1Char('|')).toStdString();
        if (c.offers && !alerts.isEmpty())
            EXPECT_EQ(alerts.first().messageText, QStringLiteral("1 task old alarm has not been fired"));
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *window = qobject_cast<WTKInfoWindow *>(widget))
                window->closeNow();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(WABReminderWatcherTest, TheOneTimeRepairsRunOnce)
{
    platform::UserDefaults &settings = platform::UserDefaults::standardUserDefaults();
    settings.removeObjectForKey(QStringLiteral("361_NoFireDateAlarmsPatchApplied"));
    settings.removeObjectForKey(QStringLiteral("384_CheckTriggerDatePatchApplied"));
    const QDateTime now = QDateTime::currentDateTime();
    auto watcher = watcherAt(&now);
    watcher->applicationIsStarting();
    EXPECT_TRUE(settings.boolForKey(QStringLiteral("361_NoFireDateAlarmsPatchApplied")));
    EXPECT_TRUE(settings.boolForKey(QStringLiteral("384_CheckTriggerDatePatchApplied")));
}

namespace {

// A module that notes the day-change calls it gets in a shared log.
class ModuleStandIn : public QObject
{
    Q_OBJECT
public:
    ModuleStandIn(const QString &name, QStringList *log)
        : m_name(name)
        , m_log(log)
    {
    }
    Q_INVOKABLE void dayHasChanged() { *m_log << m_name + QStringLiteral(".dayHasChanged"); }
    Q_INVOKABLE void fullReload() { *m_log << m_name + QStringLiteral(".fullReload"); }
    Q_INVOKABLE void delayedStartingMethods() { *m_log << m_name + QStringLiteral(".delayedStartingMethods"); }

private:
    QString m_name;
    QStringList *m_log;
};

} // namespace

TEST_F(WABReminderWatcherTest, TheDayChangeSchedulesTodaysAlarmsAndTellsTheModulesInOrder)
{
    QStringList log;
    ModuleStandIn eventsModule(QStringLiteral("events"), &log);
    ModuleStandIn tasksModule(QStringLiteral("tasks"), &log);
    ModuleStandIn communications(QStringLiteral("communications"), &log);
    ModuleStandIn taskServices(QStringLiteral("taskServices"), &log);
    platform::ClassRegistry::registerClass(QStringLiteral("WABEventLocalController"), [&] { return &eventsModule; });
    platform::ClassRegistry::registerClass(QStringLiteral("WABTaskLocalController"), [&] { return &tasksModule; });
    platform::ClassRegistry::registerClass(QStringLiteral("WABTaskLocalServices"), [&] { return &taskServices; });
    platform::ClassRegistry::registerClass(QStringLiteral("WABComCenterController"), [&] { return &communications; });
    WBRKAlarmManager *scheduler = WBRKAlarmManager::sharedInstance();
    scheduler->checkTomorrow(true);
    const auto restore = qScopeGuard([scheduler] {
        scheduler->checkTomorrow(false);
        for (const char *name : {"WABEventLocalController", "WABTaskLocalController", "WABComCenterController",
                                 "WABTaskLocalServices"})
            platform::ClassRegistry::unregisterClass(QLatin1String(name));
    });

    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime soon = now.addSecs(120);
    WBRKAlarm *today = taskAlarm(soon, 10002);
    WBRKAlarm *tomorrow = eventAlarm(now.addDays(1), 10002);
    WBRKAlarm *later = eventAlarm(now.addDays(2).addSecs(120), 10002);
    auto watcher = watcherAt(&now);
    watcher->todayHasChanged();

    EXPECT_EQ(log, (QStringList{QStringLiteral("events.dayHasChanged"), QStringLiteral("tasks.dayHasChanged"),
                                QStringLiteral("taskServices.delayedStartingMethods"), QStringLiteral("tasks.fullReload"),
                                QStringLiteral("events.fullReload"), QStringLiteral("communications.dayHasChanged")}));
    if (soon.date() == now.date()) {
        EXPECT_TRUE(scheduler->containsAlarm(today));
    }
    EXPECT_TRUE(scheduler->containsAlarm(tomorrow)) << "the next day's alarms are held too";
    EXPECT_FALSE(scheduler->containsAlarm(later));
    EXPECT_EQ(watcher->todayHasChangedTimer()->interval(), WABMissedAlarms::msecsToNextMidnight(now));

    // Lists not made yet are passed by (asking for them would make them
    // with their whole interface); the tasks' maintenance runs all the same.
    log.clear();
    platform::ClassRegistry::setMadeInstance(QStringLiteral("WABTaskLocalController"), [] { return nullptr; });
    platform::ClassRegistry::setMadeInstance(QStringLiteral("WABEventLocalController"), [] { return nullptr; });
    watcher->todayHasChanged();
    EXPECT_EQ(log, (QStringList{QStringLiteral("taskServices.delayedStartingMethods"),
                                QStringLiteral("communications.dayHasChanged")}));
}

// Started a minute before midnight, with a task's and an event's alarm at
// midnight: the day change runs at midnight or a moment after, when the
// scheduler takes no alarm whose time has come, and both ring all the same.
// The watcher and the scheduler read one clock, on a day of the test's.
TEST_F(WABReminderWatcherTest, AlarmsAtMidnightRingAfterAStartAMinuteBefore)
{
    WBRKAlarmManager *scheduler = WBRKAlarmManager::sharedInstance();
    const QDateTime midnight = QDate(2026, 5, 5).startOfDay();
    QDateTime now = midnight.addSecs(-60);
    scheduler->setClock([&now] { return now.toUTC(); });
    scheduler->checkTomorrow(true);
    const auto restore = qScopeGuard([scheduler] {
        scheduler->setClock({});
        scheduler->checkTomorrow(false);
    });
    WBRKAlarm *event = eventAlarm(midnight, 10002, QStringLiteral("Ferry to the island"));
    WBRKAlarm *task = taskAlarm(midnight, 10002, QStringLiteral("Water the plants"));
    WBRKAlarm *lastOfNextDay = eventAlarm(midnight.addDays(1).addSecs(-60), 10002, QStringLiteral("Night train"));
    WBRKAlarm *dayAfter = taskAlarm(midnight.addDays(1), 10002, QStringLiteral("Market"));

    auto watcher = watcherAt(&now);
    watcher->restartTodayAlarms(); // as the start does
    for (WBRKAlarm *alarm : {event, task, lastOfNextDay})
        EXPECT_TRUE(scheduler->hasArmedTimerForUniqueId(alarm->uniqueId()))
            << qPrintable(WABAlarmFiring::ownerOf(alarm)->summary());
    EXPECT_FALSE(scheduler->containsAlarm(dayAfter));

    now = midnight.addMSecs(400);
    watcher->todayHasChanged();
    EXPECT_TRUE(scheduler->containsAlarm(dayAfter)) << "the day change holds the day after next";
    // The scheduler's timer counts real time: armed again from the clock, it
    // fires what is due.
    scheduler->rearmAll();
    EXPECT_TRUE(QTest::qWaitFor([&] { return event->fired() && task->fired(); }, 5000));
    EXPECT_EQ(reminderWindows().size(), 2);
    EXPECT_FALSE(lastOfNextDay->fired());
}

TEST(WABMissedAlarms, CountTextsAndTheirForm)
{
    struct Case
    {
        int tasks;
        int events;
        const char *count;
        bool plural;
    };
    const Case cases[] = {
        {1, 0, "1 task", false},         {4, 0, "4 tasks", true},
        {0, 1, "1 event", false},        {0, 3, "3 events", true},
        {2, 1, "2 tasks and 1 events", true},
    };
    for (const Case &c : cases) {
        bool plural = !c.plural;
        EXPECT_EQ(WABMissedAlarms::countText(c.tasks, c.events, &plural), QString::fromLatin1(c.count));
        EXPECT_EQ(plural, c.plural) << c.count;
    }
    EXPECT_EQ(WABMissedAlarms::messageText(1, 0), QStringLiteral("1 task old alarm has not been fired"));
    EXPECT_EQ(WABMissedAlarms::messageText(0, 2), QStringLiteral("2 events old alarms have not been fired"));
}

TEST(WABMissedAlarms, TheLastCheckIsKeptToTheMinuteInGmt)
{
    const QDateTime quit(QDate(2026, 3, 9), QTime(10, 15, 40), QTimeZone(3600));
    EXPECT_EQ(WABMissedAlarms::formatLastCheck(quit), QStringLiteral("09032026 - 0915"));
    const QDateTime read = WABMissedAlarms::parseLastCheck(QStringLiteral("09032026 - 0915"));
    EXPECT_EQ(read, QDateTime(QDate(2026, 3, 9), QTime(9, 15), QTimeZone::utc()));
    EXPECT_LT(read, QDateTime(QDate(2026, 3, 9), QTime(10, 15, 50), QTimeZone(3600)));
    for (const char *bad : {"", "yesterday", "32132026 - 0915", "09032026 0915"})
        EXPECT_FALSE(WABMissedAlarms::parseLastCheck(QLatin1String(bad)).isValid()) << bad;

    const QDateTime now(QDate(2026, 3, 9), QTime(8, 0));
    EXPECT_EQ(WABMissedAlarms::startOfWatch({}, now), QDateTime(QDate(2026, 3, 8), QTime(8, 0)));
    EXPECT_EQ(WABMissedAlarms::startOfWatch(read, now), read);

    const QString path = QDir::temp().filePath(QStringLiteral("LastCheckDictionary-test.plist"));
    QFile garbage(path);
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("not a property list");
    garbage.close();
    EXPECT_FALSE(WABMissedAlarms::readLastCheck(path).isValid());
    ASSERT_TRUE(WABMissedAlarms::writeLastCheck(path, quit));
    EXPECT_EQ(WABMissedAlarms::readLastCheck(path), read);
    QFile::remove(path);
}

TEST(WABMissedAlarms, TheDayChangeTimerAimsAtTheNextLocalMidnight)
{
    EXPECT_EQ(WABMissedAlarms::msecsToNextMidnight(QDateTime(QDate(2026, 5, 4), QTime(22, 15))),
              qint64(105) * 60 * 1000);
    EXPECT_EQ(WABMissedAlarms::msecsToNextMidnight(QDateTime(QDate(2026, 5, 4), QTime(0, 0))),
              qint64(24) * 3600 * 1000);
    // A day of the zone, not 24 hours: the days the clocks change in Paris.
    const QTimeZone paris("Europe/Paris");
    EXPECT_EQ(WABMissedAlarms::msecsToNextMidnight(QDateTime(QDate(2027, 3, 28), QTime(0, 0), paris)),
              qint64(23) * 3600 * 1000);
    EXPECT_EQ(WABMissedAlarms::msecsToNextMidnight(QDateTime(QDate(2026, 10, 25), QTime(22, 15), paris)),
              qint64(105) * 60 * 1000);
    EXPECT_EQ(WABMissedAlarms::msecsToNextMidnight(QDateTime(QDate(2026, 10, 25), QTime(1, 0), paris)),
              qint64(24) * 3600 * 1000);
    const QDateTime at(QDate(2026, 5, 4), QTime(22, 15));
    WABReminderWatcher watcher([&at] { return at; }, QDBusConnection(QString()));
    EXPECT_TRUE(watcher.todayHasChangedTimer()->isActive());
    EXPECT_EQ(watcher.todayHasChangedTimer()->interval(), 105 * 60 * 1000);
}

#include "WABReminderWatcherTest.moc"
