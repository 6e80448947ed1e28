#include "WBRKAlarmManager.h"

#include "WBRKAlarm.h"
#include "WBRKCalendarConstants.h"
#include "WBRKDebugDefault_p.h"
#include "WBRKEvent.h"
#include "WBRKIcalTimeAdditions.h"
#include "WBRKTodo.h"

#include "WFKManagedObjectContextAdditions.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Log.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/RelationshipPrefetch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QMutex>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

using namespace platform;

namespace {

constexpr qint64 kMaximumTimerInterval = 60 * 60 * 1000;
constexpr int kWallClockCheckInterval = 30 * 1000;
constexpr qint64 kWallClockSlack = 5 * 1000;

WBRKCalendarElement *ownerOf(const WBRKAlarm *alarm)
{
    if (WBRKTodo *todo = alarm->todo())
        return todo;
    return alarm->event();
}

bool isOnMainThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

// Whether the owner's state lets the alarm into the scheduler at all.
bool ownerAllowsScheduling(const WBRKAlarm *alarm, bool debug)
{
    const WBRKCalendarElement *owner = ownerOf(alarm);
    if (!owner)
        return true;
    const int status = owner->status().toInt();
    if (status == WBRKStatusCompleted || status == WBRKStatusCancelled)
        return false;
    // An occurrence generated from its source shares the source's absolute
    // dates: only a detached one has absolute alarms of its own.
    if (owner->isRecurrence() && !owner->isIcsDetached() && alarm->triggerDateTime().isValid())
        return false;
    // A recurring source's relative alarms fire through its occurrences.
    if (owner->hasRecurrenceRule() && owner->recurrence() != QLatin1String("FREQ=NONE")
        && !alarm->triggerDuration().isEmpty()) {
        if (debug) {
            log(QStringLiteral(
                "%1 A relative alarm owner is a source(UniqueId:%2 - Summary:%3 - dtstart:%4). It "
                "can't be pushed in the Alarm Manager! only its occurences should be pushed!")
                    .arg(QStringLiteral("-[WBRKAlarmManager addAlarm:rebuildFireDate:]"), owner->uniqueId(),
                        owner->summary(), owner->dtstart().toString(Qt::ISODate)));
        }
        return false;
    }
    return true;
}

// The owner attributes that ownerAllowsScheduling and an alarm's fire date
// (WBRKAlarm::baseDate) read. Owners read for scheduling are read with these
// alone: thousands of alarms are scheduled at launch, and the rest of each
// owner's row is read when something first needs it.
QStringList schedulingOwnerAttributes()
{
    return { QStringLiteral("status"), QStringLiteral("isRecurrence"), QStringLiteral("isIcsDetached"),
        QStringLiteral("hasRecurrenceRule"), QStringLiteral("recurrence"), QStringLiteral("dtstart"),
        QStringLiteral("dtend"), QStringLiteral("due"), QStringLiteral("allDay") };
}

// What the receiver is told of the alarm beyond its object's id (which the
// entry keeps apart): nothing but in debugging.
QVariantMap debugInfoFor(WBRKAlarm *alarm, bool debug)
{
    QVariantMap info;
    if (debug) {
        if (const QString ics = alarm->icsStringRepresentation(); !ics.isEmpty())
            info.insert(QStringLiteral("Alarm ICS"), ics);
        if (WBRKCalendarElement *owner = ownerOf(alarm)) {
            if (const QString ics = owner->icsStringRepresentation(); !ics.isEmpty())
                info.insert(QStringLiteral("Alarm Owner ICS"), ics);
            info.insert(QStringLiteral("Alarm Owner UniqueId"), owner->uniqueId());
            info.insert(QStringLiteral("Alarm Owner ObjectID"),
                QVariant::fromValue(WFKManagedObjectContextAdditions::permanentObjectID(owner)));
        }
    }
    return info;
}

} // namespace

// One entry of the table. An entry joins the fire-date order (`armed`) on
// the main thread; an entry added from another thread waits for it.
// `generation` tells a queued arming whether its entry is still the one it
// was made for, and orders entries due at the same moment by their adding.
// An alarm that waits for its fire date: its table entry to be.
struct Waiting
{
    QString uniqueId;
    qint64 fireMSecs = 0;
    ManagedObjectID alarmID;
    QVariantMap debugInfo;
};

struct TimerEntry
{
    quint64 generation = 0;
    qint64 fireMSecs = 0;
    // The receiver's userInfo is made of these when the alarm fires, not for
    // each of the thousands waiting.
    ManagedObjectID alarmID;
    QVariantMap debugInfo;
    bool armed = false;
    bool fired = false;
};

struct WBRKAlarmManager::Private
{
    // The fire-date order: (fire date in ms since the epoch, generation).
    using OrderKey = std::pair<qint64, quint64>;

    explicit Private(WBRKAlarmManager *owner)
        : q(owner)
    { }

    WBRKAlarmManager *const q;

    mutable QRecursiveMutex timeDictionaryLock;
    QHash<QString, TimerEntry> timerDictionary;
    // The armed, unfired entries by fire date: the one timer is armed for
    // the first.
    std::map<OrderKey, QString> order;
    quint64 nextGeneration = 1;
    // The one alarm timer: made, armed and stopped on the main thread only.
    QTimer *alarmTimer = nullptr;
    // Between the machine's going to sleep and its waking: nothing fires.
    bool suspended = false;

    mutable QMutex stateLock;
    WBRKAlarmProtocol *delegate = nullptr;
    QDateTime tomorrow;
    bool checkTomorrow = false;
    Clock clock = [] { return QDateTime::currentDateTimeUtc(); };
    // The wall-clock check: main thread only.
    QTimer *wallClockCheck = nullptr;
    QElapsedTimer sinceLastCheck;
    QDateTime wallAtLastCheck;

    QDateTime now() const
    {
        QMutexLocker locker(&stateLock);
        return clock();
    }

    static OrderKey keyOf(const TimerEntry &entry) { return { entry.fireMSecs, entry.generation }; }

    // The entry of an alarm to schedule (its fire date rebuilt first when
    // asked); nothing when the alarm does not wait for a timer.
    std::optional<Waiting> waitingEntry(WBRKAlarm *alarm, bool rebuildFireDate, const QDateTime &now, bool debug);
    // Makes the table entry (the lock is held); nothing when the id has one
    // already.
    TimerEntry *enter(Waiting &&waiting);
    // Puts entries just armed into the fire-date order (the lock is held):
    // sorted, each placed just after the one before, they are not each
    // looked for from the top of the order. The timer moves when the first
    // entry changed.
    void joinOrder(std::vector<std::pair<OrderKey, QString>> &&arming, const QDateTime &now);

    // Takes the entry out of the order (the lock is held).
    void disarm(TimerEntry &entry)
    {
        if (entry.armed)
            order.erase(keyOf(entry));
        entry.armed = false;
    }

    // Arms the one timer for the earliest entry, at once when it is due;
    // stops it when nothing waits. Main thread only (the lock is held).
    void armTimer(const QDateTime &now)
    {
        if (order.empty() || suspended) {
            if (alarmTimer)
                alarmTimer->stop();
            return;
        }
        if (!alarmTimer) {
            alarmTimer = new QTimer(q);
            alarmTimer->setSingleShot(true);
            alarmTimer->setTimerType(Qt::PreciseTimer);
            QObject::connect(alarmTimer, &QTimer::timeout, q, [this] { fireDue(); });
        }
        alarmTimer->start(timerIntervalForRemaining(order.cbegin()->first.first - now.toMSecsSinceEpoch()));
    }

    // The timer ran out: fires every entry whose date has come, earliest
    // first, one at a time (the receiver may add, remove or fire alarms
    // itself), then arms the timer for the next.
    void fireDue()
    {
        for (;;) {
            QString uniqueId;
            OrderKey head;
            {
                QMutexLocker locker(&timeDictionaryLock);
                const QDateTime current = now();
                // Far dates are reached in steps: arm again until the date is here.
                if (suspended || order.empty() || order.cbegin()->first.first > current.toMSecsSinceEpoch()) {
                    armTimer(current);
                    return;
                }
                head = order.cbegin()->first;
                uniqueId = order.cbegin()->second;
            }
            q->timerFired(uniqueId, head.second);
            QMutexLocker locker(&timeDictionaryLock);
            // Generations are never reused: the same first key means the
            // entry was not taken, and trying again would not end.
            if (!order.empty() && order.cbegin()->first == head) {
                Q_ASSERT_X(false, "WBRKAlarmManager", "an ordered entry that cannot fire");
                order.erase(order.cbegin());
            }
        }
    }
};

WBRKAlarmManager::WBRKAlarmManager()
    : d(std::make_unique<Private>(this))
{ }

WBRKAlarmManager::~WBRKAlarmManager() = default;

WBRKAlarmManager *WBRKAlarmManager::sharedInstance()
{
    // Created on the main thread's side of the application so its timers
    // belong to the main event loop, whichever thread asks first.
    static WBRKAlarmManager *const instance = [] {
        auto *manager = new WBRKAlarmManager;
        if (QCoreApplication *app = QCoreApplication::instance())
            manager->moveToThread(app->thread());
        ClassRegistry::registerClass(QStringLiteral("WBRKAlarmManager"), [manager] { return manager; });
        return manager;
    }();
    return instance;
}

void WBRKAlarmManager::setDelegate(WBRKAlarmProtocol *delegate)
{
    QMutexLocker locker(&d->stateLock);
    d->delegate = delegate;
}

WBRKAlarmProtocol *WBRKAlarmManager::delegate() const
{
    QMutexLocker locker(&d->stateLock);
    return d->delegate;
}

void WBRKAlarmManager::checkTomorrow(bool enabled)
{
    QMutexLocker locker(&d->stateLock);
    d->checkTomorrow = enabled;
}

void WBRKAlarmManager::resetTomorrow()
{
    const QDateTime mark = WBRKIcalTimeAdditions::rightDateFromDate(d->now());
    QMutexLocker locker(&d->stateLock);
    d->tomorrow = mark;
}

QDateTime WBRKAlarmManager::tomorrow() const
{
    QMutexLocker locker(&d->stateLock);
    return d->tomorrow;
}

void WBRKAlarmManager::setClock(Clock clock)
{
    QMutexLocker locker(&d->stateLock);
    d->clock = clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTimeUtc(); });
}

int WBRKAlarmManager::timerIntervalForRemaining(qint64 remainingMs)
{
    return int(std::clamp<qint64>(remainingMs, 0, kMaximumTimerInterval));
}

void WBRKAlarmManager::addAlarm(WBRKAlarm *alarm, bool rebuildFireDate)
{
    add(alarm, rebuildFireDate, d->now(), wbrkDebugEnabled());
}

std::optional<Waiting> WBRKAlarmManager::Private::waitingEntry(
    WBRKAlarm *alarm, bool rebuildFireDate, const QDateTime &now, bool debug)
{
    if (!alarm || !ownerAllowsScheduling(alarm, debug))
        return std::nullopt;
    if (rebuildFireDate)
        alarm->rebuildFireDateTimeAndFired(false);
    {
        QMutexLocker locker(&stateLock);
        if (!checkTomorrow)
            return std::nullopt;
    }
    if (!q->tomorrow().isValid())
        q->resetTomorrow();

    QString uniqueId = alarm->uniqueId();
    const QDateTime fire = alarm->fireDateTime();
    if (uniqueId.isEmpty() || !fire.isValid() || fire <= now)
        return std::nullopt;
    return Waiting { std::move(uniqueId), fire.toMSecsSinceEpoch(),
        WFKManagedObjectContextAdditions::permanentObjectID(alarm), debugInfoFor(alarm, debug) };
}

TimerEntry *WBRKAlarmManager::Private::enter(Waiting &&waiting)
{
    // The entry is made at once, so a second add of the same id (from this
    // or another thread) finds it and does nothing. One look-up serves both
    // the question and the insertion.
    const qsizetype before = timerDictionary.size();
    TimerEntry &entry = timerDictionary[waiting.uniqueId];
    if (timerDictionary.size() == before)
        return nullptr;
    entry = TimerEntry { nextGeneration++, waiting.fireMSecs, std::move(waiting.alarmID),
        std::move(waiting.debugInfo), false, false };
    return &entry;
}

void WBRKAlarmManager::Private::joinOrder(std::vector<std::pair<OrderKey, QString>> &&arming, const QDateTime &now)
{
    if (arming.empty())
        return;
    std::sort(arming.begin(), arming.end(),
        [](const auto &left, const auto &right) { return left.first < right.first; });
    const std::optional<OrderKey> firstBefore
        = order.empty() ? std::nullopt : std::optional(order.cbegin()->first);
    auto hint = order.lower_bound(arming.front().first);
    for (auto &[key, uniqueId] : arming)
        hint = std::next(order.emplace_hint(hint, key, std::move(uniqueId)));
    if (!firstBefore || order.cbegin()->first != *firstBefore)
        armTimer(now);
}

void WBRKAlarmManager::add(WBRKAlarm *alarm, bool rebuildFireDate, const QDateTime &now, bool debug)
{
    std::optional<Waiting> waiting = d->waitingEntry(alarm, rebuildFireDate, now, debug);
    if (!waiting)
        return;
    const QString uniqueId = waiting->uniqueId;
    quint64 generation = 0;
    {
        QMutexLocker locker(&d->timeDictionaryLock);
        const TimerEntry *entry = d->enter(std::move(*waiting));
        if (!entry)
            return;
        generation = entry->generation;
    }
    // The entry joins the order on the main thread, which owns the timer.
    // The adding thread does not wait for it: a main thread that waits on
    // this thread would otherwise deadlock, and the entry already stands for
    // the alarm.
    if (isOnMainThread())
        arm(uniqueId, generation, now);
    else
        QMetaObject::invokeMethod(
            this, [this, uniqueId, generation] { arm(uniqueId, generation); }, Qt::QueuedConnection);
}

void WBRKAlarmManager::addAlarms(const QList<WBRKAlarm *> &alarms)
{
    // The owners are read together, one query per store, rather than one
    // by one as each alarm asks for its own; the clock and the debug
    // setting are read once for the whole list.
    QHash<platform::ManagedObjectContext *, QList<platform::ManagedObject *>> byContext;
    for (WBRKAlarm *alarm : alarms) {
        if (alarm && alarm->managedObjectContext())
            byContext[alarm->managedObjectContext()].append(alarm);
    }
    for (auto it = byContext.cbegin(); it != byContext.cend(); ++it) {
        // A context belongs to its thread: another thread's is left to
        // read its owners one by one, as it always could.
        if (it.key()->thread() != QThread::currentThread())
            continue;
        static const QStringList ownerAttributes = schedulingOwnerAttributes();
        prefetchToOneRelationship(it.key(), it.value(), QStringLiteral("todo"), ownerAttributes);
        prefetchToOneRelationship(it.key(), it.value(), QStringLiteral("event"), ownerAttributes);
    }
    const QDateTime now = d->now();
    const bool debug = wbrkDebugEnabled();
    QList<Waiting> waiting;
    waiting.reserve(alarms.size());
    for (WBRKAlarm *alarm : alarms) {
        if (std::optional<Waiting> entry = d->waitingEntry(alarm, true, now, debug))
            waiting.append(std::move(*entry));
    }
    if (waiting.isEmpty())
        return;
    // The entries are made in the list's order, as one add after another
    // makes them. On the main thread they join the order at once, under the
    // same hold of the lock; another thread hands them to the main one.
    const bool onMainThread = isOnMainThread();
    if (onMainThread)
        ensureWallClockCheck();
    std::vector<std::pair<Private::OrderKey, QString>> arming;
    QList<std::pair<QString, quint64>> handedOver;
    {
        QMutexLocker locker(&d->timeDictionaryLock);
        d->timerDictionary.reserve(d->timerDictionary.size() + waiting.size());
        if (onMainThread)
            arming.reserve(waiting.size());
        for (Waiting &entry : waiting) {
            QString uniqueId = entry.uniqueId;
            TimerEntry *made = d->enter(std::move(entry));
            if (!made)
                continue;
            if (onMainThread) {
                made->armed = true;
                arming.emplace_back(Private::keyOf(*made), std::move(uniqueId));
            } else {
                handedOver.append({ std::move(uniqueId), made->generation });
            }
        }
        d->joinOrder(std::move(arming), now);
    }
    if (!handedOver.isEmpty())
        QMetaObject::invokeMethod(
            this, [this, handedOver] { armAll(handedOver, d->now()); }, Qt::QueuedConnection);
}

bool WBRKAlarmManager::wallClockJumped(qint64 wallElapsedMs, qint64 monotonicElapsedMs)
{
    return qAbs(wallElapsedMs - monotonicElapsedMs) > kWallClockSlack;
}

void WBRKAlarmManager::ensureWallClockCheck()
{
    if (d->wallClockCheck)
        return;
    d->wallClockCheck = new QTimer(this);
    d->wallClockCheck->setTimerType(Qt::CoarseTimer);
    d->wallClockCheck->setInterval(kWallClockCheckInterval);
    connect(d->wallClockCheck, &QTimer::timeout, this, &WBRKAlarmManager::checkWallClock);
    d->sinceLastCheck.start();
    d->wallAtLastCheck = d->now();
    d->wallClockCheck->start();
}

void WBRKAlarmManager::checkWallClock()
{
    const QDateTime wall = d->now();
    const qint64 monotonic = d->sinceLastCheck.restart();
    const qint64 elapsed = d->wallAtLastCheck.msecsTo(wall);
    d->wallAtLastCheck = wall;
    // While suspended the wake resumes the timers, once the alarms that came
    // due in the sleep have been taken out to be offered as missed.
    if (wallClockJumped(elapsed, monotonic) && !isSuspended())
        rearmAll();
}

void WBRKAlarmManager::rearmAll()
{
    if (!isOnMainThread()) {
        QMetaObject::invokeMethod(this, [this] { rearmAll(); }, Qt::QueuedConnection);
        return;
    }
    QList<std::pair<QString, quint64>> waiting;
    {
        QMutexLocker locker(&d->timeDictionaryLock);
        d->suspended = false;
        for (auto it = d->timerDictionary.cbegin(); it != d->timerDictionary.cend(); ++it) {
            if (!it->fired && !it->armed)
                waiting.append({ it.key(), it->generation });
        }
    }
    const QDateTime now = d->now();
    armAll(waiting, now);
    QMutexLocker locker(&d->timeDictionaryLock);
    d->armTimer(now);
}

void WBRKAlarmManager::suspend()
{
    if (!isOnMainThread()) {
        QMetaObject::invokeMethod(this, [this] { suspend(); }, Qt::QueuedConnection);
        return;
    }
    QMutexLocker locker(&d->timeDictionaryLock);
    d->suspended = true;
    if (d->alarmTimer)
        d->alarmTimer->stop();
}

bool WBRKAlarmManager::isSuspended() const
{
    QMutexLocker locker(&d->timeDictionaryLock);
    return d->suspended;
}

void WBRKAlarmManager::arm(const QString &uniqueId, quint64 generation)
{
    arm(uniqueId, generation, d->now());
}

void WBRKAlarmManager::arm(const QString &uniqueId, quint64 generation, const QDateTime &now)
{
    ensureWallClockCheck();
    QMutexLocker locker(&d->timeDictionaryLock);
    auto it = d->timerDictionary.find(uniqueId);
    if (it == d->timerDictionary.end() || it->generation != generation || it->fired || it->armed)
        return;
    it->armed = true;
    const auto [position, inserted] = d->order.emplace(Private::keyOf(*it), uniqueId);
    Q_ASSERT(inserted);
    // Only a new first entry moves the timer.
    if (position == d->order.cbegin())
        d->armTimer(now);
}

void WBRKAlarmManager::armAll(const QList<std::pair<QString, quint64>> &entries, const QDateTime &now)
{
    ensureWallClockCheck();
    QMutexLocker locker(&d->timeDictionaryLock);
    std::vector<std::pair<Private::OrderKey, QString>> arming;
    arming.reserve(entries.size());
    for (const auto &[uniqueId, generation] : entries) {
        auto it = d->timerDictionary.find(uniqueId);
        if (it == d->timerDictionary.end() || it->generation != generation || it->fired || it->armed)
            continue;
        it->armed = true;
        arming.emplace_back(Private::keyOf(*it), uniqueId);
    }
    d->joinOrder(std::move(arming), now);
}

void WBRKAlarmManager::timerFired(const QString &uniqueId, quint64 generation)
{
    QVariantMap userInfo;
    {
        QMutexLocker locker(&d->timeDictionaryLock);
        auto it = d->timerDictionary.find(uniqueId);
        if (it == d->timerDictionary.end() || it->generation != generation || it->fired || !it->armed)
            return;
        d->disarm(*it);
        it->fired = true;
        userInfo = it->debugInfo;
        userInfo.insert(QStringLiteral("ReminderObjectID"), QVariant::fromValue(it->alarmID));
        // The timer serves the next entry before the receiver runs: one that
        // waits in an event loop of its own still gets the alarms due meanwhile.
        d->armTimer(d->now());
    }
    if (WBRKAlarmProtocol *receiver = delegate())
        receiver->startAlarm(userInfo);
}

void WBRKAlarmManager::removeAlarm(WBRKAlarm *alarm)
{
    if (alarm)
        removeAlarmWithUniqueId(alarm->uniqueId());
}

void WBRKAlarmManager::removeAlarmWithUniqueId(const QString &uniqueId)
{
    if (uniqueId.isEmpty())
        return;
    QMutexLocker locker(&d->timeDictionaryLock);
    auto it = d->timerDictionary.find(uniqueId);
    if (it == d->timerDictionary.end())
        return;
    const bool wasFirst = it->armed && d->order.cbegin()->first == Private::keyOf(*it);
    d->disarm(*it);
    d->timerDictionary.erase(it);
    // Another thread leaves the timer as it is: run out early, it finds
    // nothing due and arms itself for the next.
    if (wasFirst && isOnMainThread())
        d->armTimer(d->now());
}

void WBRKAlarmManager::removeAlarms(const QList<WBRKAlarm *> &alarms)
{
    for (WBRKAlarm *alarm : alarms)
        removeAlarm(alarm);
}

void WBRKAlarmManager::removeAllAlarms()
{
    QMutexLocker locker(&d->timeDictionaryLock);
    d->order.clear();
    d->timerDictionary.clear();
    if (d->alarmTimer && isOnMainThread())
        d->alarmTimer->stop();
}

void WBRKAlarmManager::resetAlarm(WBRKAlarm *alarm, bool rebuildFireDate)
{
    removeAlarm(alarm);
    addAlarm(alarm, rebuildFireDate);
}

bool WBRKAlarmManager::containsAlarm(const WBRKAlarm *alarm) const
{
    return alarm && containsAlarmWithUniqueId(alarm->uniqueId());
}

bool WBRKAlarmManager::containsAlarmWithUniqueId(const QString &uniqueId) const
{
    QMutexLocker locker(&d->timeDictionaryLock);
    return d->timerDictionary.contains(uniqueId);
}

bool WBRKAlarmManager::hasArmedTimerForUniqueId(const QString &uniqueId) const
{
    QMutexLocker locker(&d->timeDictionaryLock);
    const auto it = d->timerDictionary.constFind(uniqueId);
    return it != d->timerDictionary.cend() && it->armed && !it->fired;
}

int WBRKAlarmManager::armedTimerCount() const
{
    QMutexLocker locker(&d->timeDictionaryLock);
    return int(d->order.size());
}
