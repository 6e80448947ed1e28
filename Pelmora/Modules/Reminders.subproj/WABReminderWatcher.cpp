#include "WABReminderWatcher.h"

#include "WABAlarmFiring.h"
#include "WABAlarmWatcherPanel.h"
#include "WABMissedAlarms.h"
#include "WABReminderController.h"
#include "WABServices.h"

#include "WBRKAlarm.h"
#include "WBRKAlarmManager.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "WFKManagedObjectContextAdditions.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ipc/SleepMonitor.h"
#include "platform/objectstore/ManagedObjectID.h"
#include "platform/ui/Alert.h"

#include <QTimer>

namespace {

using platform::defaults;

const QString kNoCheckKey = QStringLiteral("3.1_NoCheckUnfiredAlarms");

} // namespace

WABReminderWatcher *WABReminderWatcher::sharedInstance()
{
    static WABReminderWatcher *instance = new WABReminderWatcher;
    return instance;
}

WABReminderWatcher::WABReminderWatcher(Clock clock, const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_clock(std::move(clock))
    , m_todayTimer(new QTimer(this))
    , m_sleepMonitor(new platform::SleepMonitor(bus, this))
{
    m_todayTimer->setSingleShot(true);
    connect(m_todayTimer, &QTimer::timeout, this, &WABReminderWatcher::todayHasChanged);
    connect(m_sleepMonitor, &platform::SleepMonitor::willSleep, this, &WABReminderWatcher::computerWillSleep);
    connect(m_sleepMonitor, &platform::SleepMonitor::didWake, this, &WABReminderWatcher::computerDidWake);
    armTodayTimer();
}

WABReminderWatcher::~WABReminderWatcher()
{
    delete m_panel;
}

QDateTime WABReminderWatcher::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

void WABReminderWatcher::setLastCheckDate(const QDateTime &date)
{
    m_lastCheckDate = date;
    // A failed write is not reported: the date in memory serves this run.
    WABMissedAlarms::writeLastCheck(WABMissedAlarms::lastCheckFilePath(), date);
    if (m_panel)
        m_panel->setLastCheckDate(date);
}

void WABReminderWatcher::applyOneTimeRepairs()
{
    platform::UserDefaults &settings = defaults();
    const WABReminderStores stores = WABReminderStores::find();
    const auto repair = [&](const QString &key, void (WBRKEventManager::*onEvents)(),
                            void (WBRKTodoManager::*onTasks)()) {
        if (settings.boolForKey(key))
            return;
        if (stores.events)
            (stores.events->*onEvents)();
        if (stores.tasks)
            (stores.tasks->*onTasks)();
        if (stores.events)
            stores.events->saveToArchive();
        if (stores.tasks)
            stores.tasks->saveToArchive();
        settings.setBool(true, key);
    };
    repair(QStringLiteral("361_NoFireDateAlarmsPatchApplied"), &WBRKEventManager::resetAlarmsWithNoFireDate,
           &WBRKTodoManager::resetAlarmsWithNoFireDate);
    repair(QStringLiteral("384_CheckTriggerDatePatchApplied"), &WBRKEventManager::resetAlarmsWithTriggerDate,
           &WBRKTodoManager::resetAlarmsWithTriggerDate);
}

void WABReminderWatcher::applicationIsStarting()
{
    // Alarms that fire reach the reminder controller unless a module made
    // another receiver already.
    WBRKAlarmManager *scheduler = WBRKAlarmManager::sharedInstance();
    if (!scheduler->delegate())
        scheduler->setDelegate(WABReminderController::sharedInstance());
    applyOneTimeRepairs();
    const QDateTime current = now();
    // The date read (or the day before, without one) is kept as any other
    // change of it is: in the last-check file and the panel.
    setLastCheckDate(WABMissedAlarms::startOfWatch(
        WABMissedAlarms::readLastCheck(WABMissedAlarms::lastCheckFilePath()), current));
    restartTodayAlarms();
    checkUnfiredAlarms();
    if (defaults().boolForKey(QStringLiteral("3_ShowAlarmWatcher")))
        showWindow();
}

void WABReminderWatcher::applicationIsTerminating()
{
    setLastCheckDate(now());
}

void WABReminderWatcher::computerWillSleep()
{
    setLastCheckDate(now());
    // The scheduler stops until the wake, which sorts out what came due.
    WBRKAlarmManager::sharedInstance()->suspend();
}

void WABReminderWatcher::computerDidWake()
{
    // What came due while asleep is asked about as missed, not fired unasked
    // in a burst: it leaves the scheduler before the scheduler resumes. With
    // the check turned off it fires on waking instead, rather than never.
    if (checkWillRun())
        unscheduleDueSinceLastCheck();
    WBRKAlarmManager::sharedInstance()->rearmAll();
    todayHasChanged();
    checkUnfiredAlarms();
}

bool WABReminderWatcher::checkWillRun() const
{
    return !defaults().boolForKey(kNoCheckKey) && m_lastCheckDate.isValid();
}

void WABReminderWatcher::unscheduleDueSinceLastCheck()
{
    const WABReminderStores stores = WABReminderStores::find();
    const QDateTime current = now();
    WBRKAlarmManager *scheduler = WBRKAlarmManager::sharedInstance();
    QList<WBRKAlarm *> due;
    if (stores.tasks)
        due << WABMissedAlarms::offered(stores.tasks->findUnfiredAlarmsSinceDate(m_lastCheckDate), current);
    if (stores.events)
        due << WABMissedAlarms::offered(stores.events->findUnfiredAlarmsSinceDate(m_lastCheckDate), current);
    for (WBRKAlarm *alarm : std::as_const(due)) {
        if (scheduler->containsAlarm(alarm))
            scheduler->removeAlarm(alarm);
    }
}

namespace {

// Hands the alarms the query finds in each store to the scheduler: tasks first.
void scheduleAlarms(const std::function<QList<WBRKAlarm *>(WBRKElementStore &)> &query)
{
    const WABReminderStores stores = WABReminderStores::find();
    WBRKAlarmManager *scheduler = WBRKAlarmManager::sharedInstance();
    WBRKElementStore *const each[] = { stores.tasks, stores.events };
    for (WBRKElementStore *store : each) {
        if (store)
            scheduler->addAlarms(query(*store));
    }
}

} // namespace

void WABReminderWatcher::restartTodayAlarms()
{
    const std::pair<QDateTime, QDateTime> span = WABMissedAlarms::heldAlarmsSpan(now());
    scheduleAlarms([&](WBRKElementStore &store) { return store.findAlarmsFiringBetween(span.first, span.second); });
}

void WABReminderWatcher::restartAlarms()
{
    scheduleAlarms([](WBRKElementStore &store) { return store.findAlarmsSinceNow(); });
}

void WABReminderWatcher::armTodayTimer()
{
    m_todayTimer->stop();
    m_todayTimer->start(int(std::max<qint64>(1, WABMissedAlarms::msecsToNextMidnight(now()))));
}

void WABReminderWatcher::todayHasChanged()
{
    WBRKAlarmManager::sharedInstance()->resetTomorrow();
    restartTodayAlarms();
    armTodayTimer();
    // Lists made on first need and not made yet fetch the new day when made.
    QObject *events = WABServices::findMade(QStringLiteral("WABEventLocalController"));
    QObject *tasks = WABServices::findMade(QStringLiteral("WABTaskLocalController"));
    WABServices::send(events, "dayHasChanged");
    WABServices::send(tasks, "dayHasChanged");
    // The tasks' maintenance runs each day, list or no list.
    WABServices::send(QStringLiteral("WABTaskLocalServices"), "delayedStartingMethods");
    WABServices::send(tasks, "fullReload");
    WABServices::send(events, "fullReload");
    WABServices::send(QStringLiteral("WABComCenterController"), "dayHasChanged");
}

void WABReminderWatcher::checkUnfiredAlarms()
{
    if (!checkWillRun())
        return;
    platform::UserDefaults &settings = defaults();
    const WABReminderStores stores = WABReminderStores::find();
    const QDateTime current = now();
    // An alarm the scheduler holds fires from it (after a wake, at once):
    // offering it too would fire it twice.
    const WBRKAlarmManager *scheduler = WBRKAlarmManager::sharedInstance();
    const auto missed = [&](const QList<WBRKAlarm *> &unfired) {
        QList<WBRKAlarm *> left = WABMissedAlarms::offered(unfired, current);
        left.removeIf([scheduler](const WBRKAlarm *alarm) { return scheduler->containsAlarm(alarm); });
        return left;
    };
    const QList<WBRKAlarm *> tasks
        = stores.tasks ? missed(stores.tasks->findUnfiredAlarmsSinceDate(m_lastCheckDate)) : QList<WBRKAlarm *>();
    const QList<WBRKAlarm *> events
        = stores.events ? missed(stores.events->findUnfiredAlarmsSinceDate(m_lastCheckDate)) : QList<WBRKAlarm *>();
    if (tasks.isEmpty() && events.isEmpty())
        return;

    platform::AlertRequest request;
    request.messageText = WABMissedAlarms::messageText(int(tasks.size()), int(events.size()));
    request.informativeText = WABAlarmFiring::localized(
        "Your computer was off when alarms should have been fired. Do you want to fire them now?");
    request.buttons = {WABAlarmFiring::localized("Fire"), WABAlarmFiring::localized("Dismiss")};
    request.suppressionText = WABAlarmFiring::localized("Do not warn me again");
    const platform::AlertAnswer answer = platform::Alert::run(request);
    if (answer.suppressed)
        settings.setBool(true, kNoCheckKey);

    // The alarms are found again by their IDs: firing one saves the stores,
    // which may let go of the others' objects.
    QList<platform::ManagedObjectID> ids;
    for (WBRKAlarm *alarm : tasks + events)
        ids << WFKManagedObjectContextAdditions::permanentObjectID(alarm);
    if (answer.button == 0) {
        WBRKAlarmProtocol *receiver = WBRKAlarmManager::sharedInstance()->delegate();
        for (const platform::ManagedObjectID &id : std::as_const(ids)) {
            if (receiver && !id.isNull())
                receiver->startAlarm({{QStringLiteral("ReminderObjectID"), QVariant::fromValue(id)}});
        }
    } else if (answer.button == 1) {
        for (WBRKAlarm *alarm : tasks + events)
            alarm->setFired(true);
        stores.save();
    }
}

WABAlarmWatcherPanel *WABReminderWatcher::panel()
{
    if (!m_panel) {
        m_panel = new WABAlarmWatcherPanel(m_clock);
        m_panel->setLastCheckDate(m_lastCheckDate);
        connect(m_panel, &WABAlarmWatcherPanel::restartAlarmsRequested, this, &WABReminderWatcher::restartAlarms);
        connect(m_panel, &WABAlarmWatcherPanel::todayHasChangedRequested, this, &WABReminderWatcher::todayHasChanged);
        connect(m_panel, &WABAlarmWatcherPanel::showRelatedElementRequested, this,
                &WABReminderWatcher::showRelatedElement);
    }
    return m_panel;
}

void WABReminderWatcher::showWindow()
{
    WABAlarmWatcherPanel *shown = panel();
    shown->reload(WABReminderStores::find());
    shown->show();
    shown->raise();
    // One chain of reloads, however often the panel is shown.
    if (!m_reloadTimer) {
        m_reloadTimer = new QTimer(this);
        connect(m_reloadTimer, &QTimer::timeout, this, [this] {
            if (m_panel && m_panel->isVisible())
                m_panel->reload(WABReminderStores::find());
            m_reloadTimer->start(20000);
        });
        m_reloadTimer->setSingleShot(true);
        m_reloadTimer->start(30000);
    }
}

void WABReminderWatcher::showRelatedElement(WBRKAlarm *alarm)
{
    if (!alarm)
        return;
    if (WBRKTodo *task = alarm->referredTodo())
        WABServices::send(QStringLiteral("WABTaskLocalWindowController"), "openInSeparateWindowWithTask",
                          Q_ARG(QObject *, task));
    else if (WBRKEvent *event = alarm->referredEvent())
        WABServices::send(QStringLiteral("WABEventLocalWindowController"), "openInSeparateWindowWithEvent",
                          Q_ARG(QObject *, event));
}
