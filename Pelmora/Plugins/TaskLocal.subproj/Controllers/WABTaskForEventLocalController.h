#pragma once

#include "WABArrayController.h"
#include "WABFilterPeriod.h"
#include "WABRelatedTasksPanel.h"
#include "WABTaskStatusRules.h"
#include "WTKTableViewDelegate.h"

#include "platform/foundation/Predicate.h"

#include <QColor>
#include <QDateTime>
#include <QMimeData>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QWidget;
class WABNMGroupView;
class WABTaskLocalController;
class WBRKTodo;
class WBRKTodoManager;
class WTKFilterSegmentedControl;
class WTKTableView;

// The tasks panel beside the calendar of the Events tab: the tasks of the
// tasks module's store that fall in the period the event source list shows
// (all source and plain tasks in the All mode), filtered by a status
// segment, sorted by due date. Its commands are the task list's routines
// (status changes, completion, deletion, windows), so the panel and the
// list behave alike; rows are dragged out as iCalendar files and nothing
// is dropped in. Found by the class name "WABTaskForEventLocalController";
// the events pane prepares its fetch and enables it through its
// WABRelatedTasksPanel interface.
class WABTaskForEventLocalController : public QObject,
                                       public WABArrayMainController,
                                       public WTKTableViewDelegate,
                                       public WABRelatedTasksPanel
{
    Q_OBJECT
    Q_INTERFACES(WABRelatedTasksPanel)

public:
    static inline const QString filterKey = QStringLiteral("3.8_WABTaskForEventLocalController_FilterPopUpTag");
    static inline const QString className = QStringLiteral("WABTaskForEventLocalController");

    static WABTaskForEventLocalController *sharedInstance();
    // The task store is the task model's unless given.
    explicit WABTaskForEventLocalController(std::function<WBRKTodoManager *()> store = {}, QObject *parent = nullptr);
    ~WABTaskForEventLocalController() override;

    // The task list whose routines the commands share: the module's unless
    // set (tests).
    void setTaskList(std::function<WABTaskLocalController *()> list) { m_list = std::move(list); }

    // --- Fetch -------------------------------------------------------------------------
    // The period of the event source list, none in the All mode. While
    // enabled the panel fetches again; disabled it keeps the fetch for later.
    void prepareFetch(const std::optional<WABDateBounds> &period, const QDateTime &now = QDateTime::currentDateTime());
    // The same as the events pane gives it: `allMode` or the period.
    Q_INVOKABLE void prepareFetchPredicate(bool allMode, const QDateTime &start, const QDateTime &end) override;
    platform::Predicate fetchPredicate() const { return m_fetchPredicate; }
    std::optional<QList<platform::PersistentStore *>> affectedStores() const override;
    // Enabled, the list shows the fetched tasks; disabled, it is empty.
    Q_INVOKABLE void setEnabled(bool enabled) override;
    Q_INVOKABLE bool isEnabled() const { return m_enabled; }
    // Runs a pending fetch now (tests and the pane's first display).
    void fetchNow();

    QList<WBRKTodo *> arrangedTasks() const;
    QList<WBRKTodo *> selectedTasks() const;
    void selectTasks(const QList<WBRKTodo *> &tasks);
    WABTaskArrayController *arrayController() const { return m_tasks.get(); }

    // --- Views -------------------------------------------------------------------------
    Q_INVOKABLE QWidget *taskForEventView() override;
    // The grip along the panel's title that moves the divider above it.
    Q_INVOKABLE QWidget *taskForEventHandlerView() override;
    WTKTableView *taskForEventTableView();
    WTKFilterSegmentedControl *statusSegmentControl();
    Q_INVOKABLE void setColorForTableView(const QColor &color);
    // A click on the title's header: the list by title, ignoring case, A to
    // Z first, then turned round at each click (by due date until then).
    void sortByTitle();

    // --- Commands ----------------------------------------------------------------------
    // The status segment; remembered for the next start.
    void filterActivated(int segment);
    int selectedSegment() const { return m_segment; }
    // The status box of the row was clicked into `state`.
    void statusFromCheckActivated(int row, WABTaskStatusRules::CellState state);
    // Return and space: the completion toggle on the selection.
    void completedActivated();
    // Double click: each selected task in its own window; the row's action
    // button: that row's task.
    void showTaskActivated();
    void showTaskActivatedFromRow(int row);
    // The delete key: the list's deletion routine, then the task model saves.
    void deleteSelectedTasks();

    // The tasks of the last drag out of the panel.
    Q_INVOKABLE QVariantList draggedTasks() const;
    // The tasks' iCalendar files in the private temporary folder (one per
    // task when "DesktopSingleVCalFile" is set and not 0, else one for
    // all), the URIs of those that
    // are not generated occurrences, and this panel's name under
    // "WABUIDTask", so that a receiver asking the class of that name gets
    // these tasks. A file not written is left off and reported once.
    std::unique_ptr<QMimeData> dragData(const QList<WBRKTodo *> &tasks);

    // WTKTableViewDelegate
    bool returnKeyPressedForTableView(WTKTableView *table) override;
    bool spaceKeyPressedForTableView(WTKTableView *table) override;
    bool deleteItemsForTableView(WTKTableView *table) override;
    std::optional<QColor> tableViewColorBackgroundAtRow(WTKTableView *table, int row) override;

private:
    WBRKTodoManager *store() const;
    WABTaskLocalController *taskList() const;
    void setupInterface();
    void applyFetch();
    void storeSaved();

    std::function<WBRKTodoManager *()> m_store;
    std::function<WABTaskLocalController *()> m_list;
    std::unique_ptr<WABTaskArrayController> m_tasks;
    platform::Predicate m_fetchPredicate;
    QList<platform::PersistentStore *> m_affectedStores;
    bool m_enabled = false;
    int m_segment = 0;
    enum class TitleSort { None, Ascending, Descending };
    TitleSort m_titleSort = TitleSort::None;
    QList<QPointer<WBRKTodo>> m_draggedTasks;
    QPointer<WABNMGroupView> m_view;
    QPointer<QWidget> m_handle;
    QPointer<WTKTableView> m_table;
    QPointer<WTKFilterSegmentedControl> m_segments;
    QMetaObject::Connection m_saved;
};
