#pragma once

#include "PHStoreHost.h"

#include "WABReminderMenus.h"

#include "WBRKAlarmManager.h"
#include "WCLKReminderDataSource.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <functional>

class QTimer;
class QMenu;
class WBRKAlarm;
class WBRKCalendarElement;
class WBRKTodo;
class WCLKReminderController;

namespace platform {
class UserDefaults;
}

// Fires the alarms of tasks and events while the helper holds the stores:
// the reminder window (with a sound or speech, and menus of the owner's
// attachments and attendees), and documents or links opened only after
// asking. E-mail alarms stay unfired for Pelmora, which
// can send them. Alarms missed while the stores were closed or the computer
// slept are offered on loading and on waking; the time of the last check is
// kept in "LastCheckDictionary.plist" (GMT, to the minute).
//
// It is the host of its reminder windows: a snoozed alarm is set to fire
// again, a task ticked there is completed; the helper shows no task or
// event itself.
class PHRemindersController : public QObject, public WBRKAlarmProtocol, public WCLKReminderDataSource
{
    Q_OBJECT

public:
    struct Outputs
    {
        std::function<bool(const QString &path)> playSoundFile;
        std::function<bool(const QString &name)> playThemeSound;
        std::function<bool()> isSpeaking;
        std::function<bool(const QString &text)> speak;
        std::function<bool(const QUrl &url)> openUrl;
        std::function<QDateTime()> now;
        // The files and links attached to a task or an event, and the
        // reading of them again from their file (on every start).
        std::function<QStringList(WBRKCalendarElement *owner)> attachedFiles;
        std::function<void()> reloadAttachments;
        // The contact an attendee names, for the contacts menu, and the
        // showing of one chosen there (by its unique id).
        WABReminderMenus::ContactLookup findContact;
        std::function<void(const QString &uniqueId)> openContact;

        static Outputs desktop();
    };

    PHRemindersController(platform::UserDefaults &defaults, const QString &lastCheckPath, Outputs outputs,
                          QObject *parent = nullptr);
    ~PHRemindersController() override;

    void contextsDidLoad(const PHStores &stores);
    void contextsWillBeReset(const PHStores &stores);
    // Sleep stops the timers only; the reminder windows stay.
    void computerWillSleep();
    void computerDidWake();

    void setTriggersReminders(bool on);
    bool triggersReminders() const { return m_triggers; }
    QDateTime lastCheckDate() const { return m_lastCheck; }
    void setLastCheckDate(const QDateTime &date);

    // The missed-alarm question (Fire or Dismiss).
    void checkUnfiredAlarms();

    void startAlarm(const QVariantMap &userInfo) override;
    void fireAlarm(WBRKAlarm *alarm);

    // The reminder windows' host.
    void openReminderElement(WBRKCalendarElement *element) override;
    void snoozeAlarm(WBRKAlarm *alarm, int minutes) override;
    void setReminderTaskCompleted(WBRKTodo *task, bool completed) override;

    QList<WCLKReminderController *> openedReminders() const;
    QList<WBRKAlarm *> alarmsToTrigger() const;

Q_SIGNALS:
    // An e-mail alarm came due: only Pelmora can send it.
    void emailAlarmLeftForPelmora(const QString &alarmUniqueId);

private:
    QDateTime now() const;
    void showReminderWindow(WBRKAlarm *alarm);
    QMenu *filesMenuFor(WBRKCalendarElement *owner);
    QMenu *contactsMenuFor(WBRKCalendarElement *owner);
    void openAttachment(const QString &attachment);
    void save(const char *method);
    void logAlarms(const QString &heading, const QList<WBRKAlarm *> &alarms) const;

    platform::UserDefaults &m_defaults;
    QString m_lastCheckPath;
    Outputs m_outputs;
    PHStores m_stores;
    bool m_triggers = false;
    // Sleep and wake are followed from a load of the stores to their reset.
    bool m_followsPower = false;
    QDateTime m_lastCheck;
    QList<QPointer<WCLKReminderController>> m_opened;
    // The alarms last handed to the scheduler.
    QList<QPointer<WBRKAlarm>> m_alarmsToTrigger;
    // Snoozed alarms by unique id, with the time they are due again: their
    // fire date is not the one their trigger gives.
    QHash<QString, QDateTime> m_snoozed;
    QTimer *m_midnight;
};
