#pragma once

#include "WABTaskBasicController.h"

#include <QDateTime>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <optional>

class WABTaskLocalFilterController;
#include "WABTaskLocalModel.h"
class WABTaskQuickEntryReceiver;
class WBRKTodo;

// The list of the local tasks: the task browser over the local store,
// showing the tasks of the source selected in its source list, with the
// search of the main window's field, the status segment, the count line,
// copy and paste of tasks as iCalendar texts, the helper's quick entries,
// the Dock badge of high-priority tasks and the background maintenance it
// queues. Found by the class name "WABTaskLocalController".
class WABTaskLocalController : public WABTaskBasicController
{
    Q_OBJECT

public:
    static inline const QString columnsKey = QStringLiteral("3.0_TaskTableViewColumns");
    static inline const QString sortKey = QStringLiteral("3.8.7_TaskTableViewDescriptors");
    static inline const QString statusFilterKey = QStringLiteral("3.8.8_TaskLocalStatusFilterIndex");
    static inline const QString searchSyntaxKey = QStringLiteral("WABTaskControllerSearchFieldSyntaxTag");
    static inline const QString searchCaseKey = QStringLiteral("WABTaskControllerSearchFieldIsCaseSensitive");
    static inline const QString icsPasteboardType = QStringLiteral("WABInternalTaskIcsRepresentationPboardType");
    static inline const QString categoryPasteboardType = QStringLiteral("WABInternalCategoryPboardType");

    static WABTaskLocalController *sharedInstance();
    // A list over a model of its own (tests).
    explicit WABTaskLocalController(WABTaskLocalModel *model, QObject *parent = nullptr);
    ~WABTaskLocalController() override;

    WABTaskLocalModel *taskModel() const { return m_model; }
    WABTaskLocalFilterController *localFilterController() const;
    QObject *calendarStore() const override;

    // The badge number for "TaskBadge" and the count: none clears it.
    static std::optional<QString> badgeNumber(bool badgeOn, int highPriorityCount);
    // The clock of the badge and of the maintenance (tests).
    void setNow(std::function<QDateTime()> now) { m_now = std::move(now); }
    QDateTime now() const;

    // The tasks fetched last (the source list's input).
    QList<WBRKTodo *> fetchedTasks() const;
    QList<WBRKTodo *> arrangedTasks() const;
    QString countLine() const;

    Q_INVOKABLE QWidget *filterView() const;
    Q_INVOKABLE QWidget *mainView() const;
    Q_INVOKABLE void setDataModel(QObject *model) { Q_UNUSED(model) }
    Q_INVOKABLE QString searchTextFieldPlaceHolderString() const override;
    Q_INVOKABLE bool isSearchable() const override { return true; }
    Q_INVOKABLE QString lastResearch() const;
    Q_INVOKABLE int calendarControlSize() const;
    Q_INVOKABLE int numberOfHighPriorityTasksForCalendarDate(const QDateTime &date) const;
    // Inserts tasks given as iCalendar texts, then saves and reloads.
    // `categoryIds` pairs with the texts when given.
    Q_INVOKABLE int insertTodosWithIcsStringRepresentations(const QStringList &texts, const QVariantList &categoryIds,
                                                            bool allowLossyInsertion);
    int insertTodos(const QStringList &texts, const std::optional<QVariantList> &categoryIds);
    // Whether the helper's entries are taken on the session bus.
    bool isReceivingQuickEntries() const;

    void arrayControllerContentDidChange(WABArrayController *controller, const QVariantList &content) override;

public Q_SLOTS:
    void applicationIsStarting() override;
    void applicationIsTerminating() override;
    void changeCalendarControlSize(int size);
    void lockSplitViews();
    void unlockSplitViews();
    void searchActivated(QObject *sender);
    void search(const QString &text);
    void statusSegmentControlActivated(QObject *sender) override;
    void applyStatusFilter(int segment);
    void copy(QObject *sender) override;
    void paste(QObject *sender) override;
    void buildBadge();
    void delayedStartingMethods();
    void shouldApplyTasksPreferences(bool reload);

private:
    void applySelectedSource();
    void updateCountLine();
    void localTaskDatabaseSaved();

    QPointer<WABTaskLocalModel> m_model;
    std::unique_ptr<WABTaskQuickEntryReceiver> m_quickEntries;
    std::function<QDateTime()> m_now;
    QTimer m_badgeTimer;
    QString m_appliedFilter;
    bool m_filterApplied = false;
};
