#pragma once

#include "WABTaskFilterController.h"

#include <QHash>
#include "WABFilterRowsSelection.h"

#include <QPointer>

#include <functional>

class WABMosswickModel;
class WBRKTodo;
class WBRKTodoGroup;
class WBRKTodoSmartGroup;

// The filter pane left of the shared tasks browser: the navigation calendar
// and the groups of the peer shown (all tasks, and, when asked for, one
// group per shared category and per person invited, see
// WABSharedFilterGroups). The groups live in the in-memory store of the
// peer's tasks and are rebuilt after every fetch.
class WABMosswickFilterController : public WABTaskFilterController
{
    Q_OBJECT

public:
    explicit WABMosswickFilterController(QObject *parent = nullptr);
    ~WABMosswickFilterController() override;

    WABMosswickModel *taskModel() const { return m_taskModel; }
    // A peer whose tasks were (re)loaded: its groups are made in its store.
    void setupTaskFilterNodesWithModel(WABMosswickModel *model);
    // The tasks the browser fetched last.
    void setFetchedTasksProvider(std::function<QList<WBRKTodo *>()> provider) { m_fetched = std::move(provider); }

    void applicationIsStarting() override;
    // Rebuilds the groups on the next pass of the loop (a burst rebuilds once).
    void scheduleRefresh();
    // Rebuilds the groups now.
    void setupTasksAndFilters();

    QList<WBRKTodoGroup *> groups() const;
    WBRKTodoGroup *selectedGroup() const;
    bool selectGroup(WBRKTodoGroup *group);

    // The row image of a shared category: the plug-in's sign with a dot of
    // the colour at 7, 0 (9 by 9).
    static QImage labelOnTask(const QColor &color);

Q_SIGNALS:
    // The selected group or its predicate changed.
    void groupPredicateChanged();

public Q_SLOTS:
    void calendarPeriodModeDidChange(const QString &mode) override;
    // The tasks module's Task menu, whose period items follow the mode.
    QString periodMenuName() const override { return QStringLiteral("taskMenu"); }
    // A double click on a row: the contact of a person or company row
    // opens in its own window. (The row button, clickActionActivated, opens
    // the contact of the row it is on.)
    void doubleActionActivated(QObject *sender) override;

protected:
    // The all row of a peer's tasks in All mode is the tasks sharing's own.
    QString allRowName() const override;
    void forgetModuleRows() override { m_sections.clear(); }
    // The actions menu's toggles of the categories and people sections.
    FilterSectionKeys filterSectionKeys() const override;
    void filterSectionToggled() override { setupTasksAndFilters(); }

private:
    QPointer<WABMosswickModel> m_taskModel;
    QPointer<QObject> m_store;
    std::function<QList<WBRKTodo *>()> m_fetched;
    QHash<int, QHash<QString, WBRKTodoSmartGroup *>> m_sections;
    WABCoalescedCall m_refresh{this, [this] { setupTasksAndFilters(); }};
    bool m_connected = false;
};
