#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

class WBRKAlarm;

// What the receiver of fired alarms answers. `userInfo` holds
// "ReminderObjectID", the permanent object ID of the alarm (a
// platform::ManagedObjectID), from which the receiver finds the alarm.
class WBRKAlarmProtocol
{
public:
    virtual ~WBRKAlarmProtocol() = default;
    virtual void startAlarm(const QVariantMap &userInfo) = 0;
};

// The process-wide alarm scheduler: pending alarms, keyed by unique id, kept
// in fire-date order with one timer on the main event loop for the earliest.
// Alarms may be added and removed from any thread; they fire on the main one.
// A fired alarm keeps its entry until it is removed, so adding it again does
// nothing until then.
class WBRKAlarmManager : public QObject
{
    Q_OBJECT

public:
    static WBRKAlarmManager *sharedInstance();
    ~WBRKAlarmManager() override;

    // The receiver of fired alarms; not owned. Alarms fire to the receiver
    // set when they fire, so clearing it stops deliveries at once.
    void setDelegate(WBRKAlarmProtocol *delegate);
    WBRKAlarmProtocol *delegate() const;

    // The scheduling switch (off at creation): while off, adding an alarm
    // only recomputes its fire date.
    void checkTomorrow(bool enabled);
    // The day mark: 23:59:59 of the current local day.
    void resetTomorrow();
    QDateTime tomorrow() const;

    void addAlarm(WBRKAlarm *alarm) { addAlarm(alarm, true); }
    void addAlarm(WBRKAlarm *alarm, bool rebuildFireDate);
    void addAlarms(const QList<WBRKAlarm *> &alarms);
    Q_INVOKABLE void removeAlarm(WBRKAlarm *alarm);
    void removeAlarmWithUniqueId(const QString &uniqueId);
    void removeAlarms(const QList<WBRKAlarm *> &alarms);
    void removeAllAlarms();
    void resetAlarm(WBRKAlarm *alarm) { resetAlarm(alarm, true); }
    void resetAlarm(WBRKAlarm *alarm, bool rebuildFireDate);
    bool containsAlarm(const WBRKAlarm *alarm) const;
    bool containsAlarmWithUniqueId(const QString &uniqueId) const;

    // Whether the id is armed: in the order the timer serves (an entry that
    // has fired, or that still waits for the main thread, is not).
    bool hasArmedTimerForUniqueId(const QString &uniqueId) const;
    int armedTimerCount() const;

    // The clock the scheduler reads; the system clock unless replaced.
    using Clock = std::function<QDateTime()>;
    void setClock(Clock clock);

    // The interval to arm a timer with for a fire date `remainingMs` away:
    // at most an hour, so far dates are reached by re-arming (a timer's
    // interval is an int of milliseconds) and a changed wall clock is
    // noticed within the hour.
    static int timerIntervalForRemaining(qint64 remainingMs);

    // The machine is about to sleep: no alarm fires until rearmAll. What
    // comes due meanwhile fires once, on waking.
    void suspend();
    bool isSuspended() const;
    // Timers count time the machine is awake: after a suspend the timer
    // would fire late by up to its interval. It is armed again from the
    // clock (ending a suspend), and what is due fires. Called by whoever
    // learns of a wake-up, and when the wall clock is seen to jump against
    // the timers' clock (checked every half minute while alarms are
    // pending: a clock set, or a wake that was not announced).
    void rearmAll();
    // Whether the wall clock moved `wallElapsedMs` while the timers' clock
    // moved `monotonicElapsedMs` by more than a tick's slack: a suspend, or
    // the clock set.
    static bool wallClockJumped(qint64 wallElapsedMs, qint64 monotonicElapsedMs);

private:
    void ensureWallClockCheck();
    void checkWallClock();
    WBRKAlarmManager();
    void add(WBRKAlarm *alarm, bool rebuildFireDate, const QDateTime &now, bool debug);
    // Arms the entries of a list (main thread), as arm() does each.
    void armAll(const QList<std::pair<QString, quint64>> &entries, const QDateTime &now);
    void arm(const QString &uniqueId, quint64 generation);
    void arm(const QString &uniqueId, quint64 generation, const QDateTime &now);
    void timerFired(const QString &uniqueId, quint64 generation);

    struct Private;
    std::unique_ptr<Private> d;
};
