#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QVariantList>

#include "WBRKTodoManager.h"

#include <functional>
#include <memory>
#include <optional>

class WABTaskLocalModel;
class WABTaskQuickEntryReceiver;

// What the local tasks do from the start whether or not their list was ever
// made: the helper's quick entries on the session bus, "Remember as Task"
// from a date of a contact's card, the Dock badge of the day's high-priority
// tasks (built again after saves of the store) and the background
// maintenance queued a little after the start and at each new day. Found
// by the class name "WABTaskLocalServices".
class WABTaskLocalServices : public QObject
{
    Q_OBJECT

public:
    static WABTaskLocalServices *sharedInstance();
    explicit WABTaskLocalServices(WABTaskLocalModel *model, QObject *parent = nullptr);
    ~WABTaskLocalServices() override;

    // The clock of the badge, the maintenance and the inserted occurrences
    // (tests).
    void setNow(std::function<QDateTime()> now) { m_now = std::move(now); }
    QDateTime now() const;

    // Takes the helper's entries, watches the store and the cards, builds
    // the badge and queues the maintenance `maintenanceDelayMs` later.
    void start(int maintenanceDelayMs);
    // Stops taking entries.
    void stop();
    bool isStarted() const { return m_started; }
    bool isReceivingQuickEntries() const;

    // The badge number for "TaskBadge" and the count: none clears it.
    static std::optional<QString> badgeNumber(bool badgeOn, int highPriorityCount);
    // The uncompleted tasks of high priority due (or starting, as
    // "WarningDateRef" says) on the date's day.
    static int highPriorityTaskCount(WBRKTodoManager *store, const QDateTime &date);

    // Inserts tasks given as iCalendar texts into the model's store (with
    // `categoryIds` paired with them when given), their occurrences made
    // for the week from `moment` and for the `windows` given, then saves.
    // Answers how many were inserted.
    static int insertTodos(WABTaskLocalModel *model, const QStringList &texts,
                           const std::optional<QVariantList> &categoryIds, const QDateTime &moment,
                           const QList<WBRKDateWindow> &windows);

public Q_SLOTS:
    void buildBadge();
    void delayedStartingMethods();
    // A date of a contact's card to remember: a task due that day, with
    // the contact as attendee ("Person", "Date", "Label" of the card's
    // date row). False when nothing was made.
    bool rememberContactDate(const QVariantMap &info);

private:
    QPointer<WABTaskLocalModel> m_model;
    std::unique_ptr<WABTaskQuickEntryReceiver> m_quickEntries;
    std::function<QDateTime()> m_now;
    QTimer m_badgeTimer;
    bool m_started = false;
};
