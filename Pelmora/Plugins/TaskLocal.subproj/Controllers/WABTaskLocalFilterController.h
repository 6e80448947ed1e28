#pragma once

#include "WABTaskFilterController.h"
#include "WABSmartFilterRows.h"
#include "WABTaskSourceRows.h"

#include "WABTaskSmartListDatasource.h"

#include <QHash>
#include <QPointer>

#include <functional>
#include <memory>

class WBRKTodo;
class WABProject;
class WABProjectLocalManager;
namespace platform {
class ManagedObject;
}
class QMenu;
class QToolButton;
class WABTileView;
class WABPendingInvitationsSwitch;
class WABTaskPendingInvitations;
class WBRKTodoGroup;
class WBRKTodoSmartGroup;
#include "WABTaskLocalModel.h"

// The left-hand pane of the local task list: the navigation calendar and
// the task source list with its sections (projects, smart filters,
// categories, contacts, subscriptions), rebuilt from the tasks the list
// fetched last. The selected row's combined predicate (filter, search,
// status) is what the list shows.
class WABTaskLocalFilterController : public WABTaskFilterController, public WTKSmartListDelegate
{
    Q_OBJECT

public:
    static inline const QString showCategoriesKey = QStringLiteral("3_ShowCategoriesTaskFilter");
    static inline const QString showAttendeesKey = QStringLiteral("3_ShowAttendeesTaskFilter");
    static inline const QString showProjectsKey = QStringLiteral("3.8_ShowProjectsTaskFilter");
    static inline const QString showSubscribeKey = QStringLiteral("3.8_ShowSubscribeTaskFilter");
    static inline const QString periodIndexKey = QStringLiteral("TaskPeriodeIndex");

    explicit WABTaskLocalFilterController(QObject *parent = nullptr);
    ~WABTaskLocalFilterController() override;

    WABTaskLocalModel *taskModel() const;
    void setTaskModel(WABTaskLocalModel *model);
    // The tasks the list fetched last.
    void setFetchedTasksProvider(std::function<QList<WBRKTodo *>()> provider) { m_fetched = std::move(provider); }
    // The project task resources of the given tasks, in active projects;
    // the project store's (found by the class name "WABProjectLocalModel")
    // unless set; none when the projects module is absent.
    using ProjectResourcesProvider =
        std::function<QList<WABTaskSourceRows::ProjectResource>(const QStringList &taskIds)>;
    void setProjectResourcesProvider(ProjectResourcesProvider provider) { m_projectResources = std::move(provider); }
    static QList<WABTaskSourceRows::ProjectResource> projectResourcesOf(const QStringList &taskIds);

    void applicationIsStarting() override;
    // The refresh of the sections, then the all row's name and the status.
    void setupAllTasksAndFilters();
    void setupTasksAndFilters();
    // The refresh of the current mode, on the next pass of the loop (coalesced).
    void scheduleRefresh();

    // The rows of the source list in display order, and the selected one.
    QList<WBRKTodoGroup *> sourceRows() const;
    WBRKTodoGroup *selectedSource() const;
    bool selectSource(WBRKTodoGroup *row);
    // The rows of a section's dictionary by key (heading included).
    QHash<QString, WBRKTodoSmartGroup *> sectionRows(WABTaskSourceRows::Section section) const
    {
        return m_sections.value(section);
    }

    // Smart filters: the editor's result stored as a new filter or into the
    // selected one.
    void setEditingSmartFilter(bool editing) { m_isEditingSmartFilter = editing; }
    bool isEditingSmartFilter() const { return m_isEditingSmartFilter; }
    // The window the rule editor opens on (the main window when none is set).
    void setSheetParent(QWidget *parent) { m_sheetParent = parent; }
    // The rule editor's data source while it is open or was last used.
    WABTaskSmartListDatasource *smartList() const { return m_smartList.get(); }
    // Edit and delete need a smart filter of the user's selected, the
    // subscription refresh a subscription row; the rest always applies.
    bool validateSmartFilterCommand(const QString &command) const;

    // The filter actions menu: the actions button's menu, and the pop-up
    // menu of every selectable row (headings have none). Its items are named
    // after their commands' selectors; each opening checks the section
    // toggles from their defaults and validates the commands.
    QMenu *filterActionsMenu();
    // The pop-up menu of a row: the filter actions menu for a selectable
    // row, none for a heading.
    QMenu *menuForRow(const WBRKTodoGroup *row);
    // The tool tip of a row: the projects heading says what its rows do, a
    // project row names its project and the project's description; the
    // other rows have none.
    QString toolTipForRow(const WBRKTodoGroup *row) const;
    // The project store's manager (found by the class name
    // "WABProjectLocalModel"); none when the projects module is absent.
    static WABProjectLocalManager *projectManager();
    // The project a project row (order 7) names by its unique id; none for
    // any other row or an unknown id.
    static WABProject *projectOfRow(const WBRKTodoGroup *row);
    void storeSmartFilter(const QByteArray &data, bool all, const QString &predicateText, const QString &title);
    void smartPanelClosedWithDataAndConjonctionAndPredicateStream(const QVariant &data, bool all,
                                                                  const QString &predicate) override;

    // The pending task invitations under the calendar, in place of the
    // source list while segment 1 of the two-segment control beside the
    // actions button is selected; made with the pane.
    WABTaskPendingInvitations *pendingInvitations() const;
    QToolButton *filtersOrNotificationsSegment(int segment) const;
    // The tile view of the pane: the source list first, the invitations second.
    WABTileView *tileView();
    // The image names the two segments show now.
    QStringList segmentImageNames() const;
    // 0 shows the source list (and the actions button), 1 the invitations.
    void filtersOrNotificationsSegmentActivated(int segment);
    int shownSegment() const;
    // The list changed: gives the count to the application's badge.
    void pendingInvitationsChanged(int count);

Q_SIGNALS:
    // The selected source or its predicate changed.
    void sourcePredicateChanged();

public Q_SLOTS:
    void calendarPeriodModeDidChange(const QString &mode) override;
    void dayHasChanged() override;
    void changeCalendarControlSize(QObject *sender) override { Q_UNUSED(sender) }
    void newTaskSmartFilterActivated(QObject *sender = nullptr);
    void editTaskSmartFilterActivated(QObject *sender = nullptr);
    void deleteTaskSmartFilterActivated(QObject *sender = nullptr);
    // Asks the subscription plug-in (by class name) to refresh the selected
    // subscription row's subscription; nothing without the plug-in.
    void refreshSubscribeItemActivated(QObject *sender = nullptr);

protected:
    // The section toggles' defaults; a toggle rebuilds the rows.
    FilterSectionKeys filterSectionKeys() const override;
    void filterSectionToggled() override;
    // The rows' pop-up menu (the list selects the row first).
    QMenu *menuForSourceRow(int row) override;

protected:
    QString periodMenuName() const override { return QStringLiteral("taskMenu"); }

private:
    void refresh();
    void refreshNow();
    // Follows the saves of the project store: its task resources and
    // projects make the project rows.
    void watchProjectStore();
    WABTaskSourceRows::Input makeInput();
    void applyRows(const WABTaskSourceRows::Result &result);
    void installRowDelegate();
    void installPendingInvitations();
    // Where the smart-filter rows of the store's file live.
    WABSmartFilterRows::Place smartFilterPlace() const;

    QPointer<WABTaskLocalModel> m_taskModel;
    std::function<QList<WBRKTodo *>()> m_fetched;
    ProjectResourcesProvider m_projectResources;
    QPointer<QObject> m_watchedProjectContext;
    QPointer<QMenu> m_actionsMenu;
    QHash<int, QHash<QString, WBRKTodoSmartGroup *>> m_sections;
    void openRuleEditor();

    std::unique_ptr<WABTaskSmartListDatasource> m_smartList;
    bool m_isEditingSmartFilter = false;
    QPointer<QWidget> m_sheetParent;
    bool m_refreshPending = false;
    bool m_delegateInstalled = false;
    QPointer<WABTaskPendingInvitations> m_pending;
    QPointer<WABPendingInvitationsSwitch> m_switch;
};
