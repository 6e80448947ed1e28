#pragma once

#include <QDBusConnection>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QTimer;
class WABAlarmWatcherPanel;
class WBRKAlarm;
namespace platform {
class SleepMonitor;
}

// Offers again the alarms that came due while the program was closed or the
// computer slept: it keeps the time alarms were last watched (in
// "LastCheckDictionary.plist", shared with the helper), and at start and
// after each wake asks whether to fire or dismiss the unfired alarms since
// then. It also keeps today's alarms scheduled across midnight and tells the
// modules the day changed, and has the diagnostic panel "AlarmWatcher".
class WABReminderWatcher : public QObject
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    static WABReminderWatcher *sharedInstance();
    // A watcher reading the clock given (the system clock when empty) and
    // hearing sleep and wake on the bus given.
    explicit WABReminderWatcher(Clock clock = {}, const QDBusConnection &bus = QDBusConnection::systemBus(),
                                QObject *parent = nullptr);
    ~WABReminderWatcher() override;

    QDateTime now() const;
    QDateTime lastCheckDate() const { return m_lastCheckDate; }
    // Keeps the date and rewrites the last-check file.
    void setLastCheckDate(const QDateTime &date);

    Q_INVOKABLE void applicationIsStarting();
    Q_INVOKABLE void applicationIsTerminating();
    void computerWillSleep();
    void computerDidWake();

    // Today's and the next day's alarms scheduled again, the midnight timer
    // re-armed, the modules told.
    void todayHasChanged();
    // Offers the unfired alarms since the last check.
    void checkUnfiredAlarms();
    // Hands the scheduler the alarms of today and of the next day, by the
    // watcher's clock (WABMissedAlarms::heldAlarmsSpan).
    void restartTodayAlarms();
    void restartAlarms();

    QTimer *todayHasChangedTimer() const { return m_todayTimer; }
    platform::SleepMonitor *sleepMonitor() const { return m_sleepMonitor; }

    // The diagnostic panel, made on first use; shown by showWindow.
    WABAlarmWatcherPanel *panel();
    void showWindow();
    // Opens the task or event of the alarm in its own window.
    void showRelatedElement(WBRKAlarm *alarm);

private:
    // Whether the missed-alarm check looks at all.
    bool checkWillRun() const;
    // Takes what fell due since the last check out of the scheduler, so the
    // check offers it rather than the scheduler firing it unasked.
    void unscheduleDueSinceLastCheck();
    void armTodayTimer();
    void applyOneTimeRepairs();

    Clock m_clock;
    QDateTime m_lastCheckDate;
    QTimer *m_todayTimer = nullptr;
    QTimer *m_reloadTimer = nullptr;
    platform::SleepMonitor *m_sleepMonitor = nullptr;
    QPointer<WABAlarmWatcherPanel> m_panel;
};
