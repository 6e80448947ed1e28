#pragma once

#include "WABLocalFilterControllerOf.h"
#include "WABTaskFilterController.h"
#include "WABTaskSourceRows.h"
#include "WABTasksString.h"

#include "WABTaskSmartListDatasource.h"

#include "WBRKTodoGroup.h"
#include "WBRKTodoSmartGroup.h"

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
class WABTaskPendingInvitations;
class WBRKTodoManager;
#include "WABTaskLocalModel.h"

// The left-hand pane of the local task list: the navigation calendar and
// the task source list with its sections (projects, smart filters,
// categories, contacts, subscriptions), rebuilt from the tasks the list
// fetched last. The selected row's combined predicate (filter, search,
// status) is what the list shows.
class WABTaskLocalFilterController
    : public WABLocalFilterControllerOf<WABTaskLocalFilterController, WABTaskFilterController, WBRKTodoGroup,
                                        WBRKTodoSmartGroup, WABTaskSmartListDatasource, WABTaskPendingInvitations>
{
    Q_OBJECT
    using Core = WABLocalFilterControllerOf<WABTaskLocalFilterController, WABTaskFilterController, WBRKTodoGroup,
                                            WBRKTodoSmartGroup, WABTaskSmartListDatasource,
                                            WABTaskPendingInvitations>;
    friend Core;

public:
    static inline const QString kindName = QStringLiteral("Task");
    static inline const QString smartGroupEntity = QStringLiteral("TodoSmartGroup");
    static QString text(const char *source) { return WABTasksString(source); }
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

    // The pending task invitations under the calendar (see the core).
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
    void changeCalendarControlSize(QObject *sender) override { Q_UNUSED(sender) }
    void newTaskSmartFilterActivated(QObject * = nullptr) { newSmartFilter(); }
    void editTaskSmartFilterActivated(QObject * = nullptr) { editSelectedSmartFilter(); }
    void deleteTaskSmartFilterActivated(QObject * = nullptr) { deleteSelectedSmartFilter(); }
    void refreshSubscribeItemActivated(QObject * = nullptr) { refreshSelectedSubscription(); }

protected:
    // A section toggled: the rows are rebuilt.
    void filterSectionToggled() override { refreshNow(); }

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
    WBRKTodoManager *store() const;
    // A smart filter stored or deleted: the rows are fetched again.
    void smartFiltersChanged() { filterArrayController()->fetch(); }

    QPointer<WABTaskLocalModel> m_taskModel;
    std::function<QList<WBRKTodo *>()> m_fetched;
    ProjectResourcesProvider m_projectResources;
    QPointer<QObject> m_watchedProjectContext;
    bool m_refreshPending = false;
    bool m_delegateInstalled = false;
};
