#include "WABTaskForContactController.h"
#include "WABTasksString.h"

#include "WABTaskForContactColumns.h"
#include "WABTaskForContactQuery.h"
#include "WABTaskController.h"
#include "WABTaskLocalController.h"
#include "WABTaskLocalModel.h"
#include "WABTaskRecords.h"
#include "WABTaskListSort.h"
#include "WABTaskLocalWindowController.h"
#include "WABTaskRowDelegate.h"
#include "WABTaskTableModel.h"

#include "WABCategory.h"
#include "WABColumnIdentifiers.h"
#include "WBRKAttendee.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"

#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/PasteboardTypes.h"

#include <QApplication>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTableView>
#include <QUrl>

namespace {

QList<WBRKTodo *> tasksOf(const QList<QObject *> &records)
{
    QList<WBRKTodo *> tasks;
    for (QObject *record : records)
        if (auto *task = qobject_cast<WBRKTodo *>(record))
            tasks << task;
    return tasks;
}

void registerTabDefaults()
{
    platform::UserDefaults::standardUserDefaults().registerDefaults(
        {{WABTaskForContactController::columnsKey, WABTaskForContactColumns::registeredColumns()},
         {QStringLiteral("TaskForContactTableViewHighlightedColumn"), QStringLiteral("TASK_TITLE")},
         {QStringLiteral("TaskCheckBoxButtonMode"), 2}});
}

} // namespace

WABTaskForContactController *WABTaskForContactController::sharedInstance()
{
    static QPointer<WABTaskForContactController> shared;
    if (!shared)
        shared = new WABTaskForContactController({}, qApp);
    return shared;
}

WABTaskForContactController::WABTaskForContactController(std::function<WBRKTodoManager *()> store, QObject *parent)
    : WABContactRecordsTab(Kind{WABTaskForContactQuery::periodKey,
                                columnsKey,
                                columnsSizeKey,
                                QStringLiteral("TasksStrings"),
                                WABTaskForContactColumns::identifiers(),
                                WABTaskForContactColumns::keys(),
                                QStringLiteral("TaskDoubleActionIndex"),
                                "Add Task",
                                "Remove Task",
                                "Actions on Tasks",
                                "No task",
                                "1 task",
                                "%d tasks",
                                QStringLiteral("WABURITask"),
                                WABCategory::taskCategoryType,
                                QStringLiteral("markTaskWithLabelActivated:")},
                           parent)
    , m_store(store ? std::move(store) : std::function<WBRKTodoManager *()>(WABTaskRecords::modelStore))
{
    registerTabDefaults();
    setStoreAccess(std::function<WBRKTodoManager *()>([this] { return this->store(); }),
                   &WABTaskForContactQuery::tasks);
}

WBRKTodoManager *WABTaskForContactController::store() const
{
    return m_store ? m_store() : nullptr;
}

WABTaskLocalController *WABTaskForContactController::taskList() const
{
    return m_list ? m_list() : WABTaskController::sharedInstance()->listController();
}

platform::ArrangedObjectsModel *WABTaskForContactController::makeRows(platform::ArrayController *records, QTableView *table)
{
    auto *rows = new WABTaskTableModel(records, kind().columnKeys, table);
    rows->setColumnIdentifiers(kind().columnIds);
    table->setItemDelegate(new WABTaskRowDelegate(table, kind().columnIds));
    table->viewport()->installEventFilter(this);
    return rows;
}

bool WABTaskForContactController::eventFilter(QObject *watched, QEvent *event)
{
    // The type is looked at first: other events come while the table is
    // being destroyed.
    const QEvent::Type type = event->type();
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
        && WABTaskLocalController::statusBoxPress(
            tableView(), watched, static_cast<QMouseEvent *>(event), arrangedObjects(),
            [this](int row, WABTaskStatusRules::CellState state) { statusFromCheckActivated(row, state); }))
        return true;
    if (type == QEvent::MouseButtonPress) {
        WABTaskLocalController *list = taskList();
        if (list
            && WABTaskLocalController::priorityPress(tableView(), watched, static_cast<QMouseEvent *>(event),
                                                     arrangedObjects(), list->quickEditedTask(),
                                                     [this, list](int row, int priority) {
                                                         list->setPriorityOfTask(arrangedObjects().value(row), priority);
                                                     }))
            return true;
    }
    if (type == QEvent::MouseButtonPress
        && WABTaskLocalController::titleButtonPress(tableView(), watched, static_cast<QMouseEvent *>(event),
                                                    arrangedObjects(),
                                                    [this](int row) { showParentTaskActivated(row); }))
        return true;
    return WABContactRecordsTab::eventFilter(watched, event);
}

void WABTaskForContactController::arrangeColumns(QHeaderView *header)
{
    QList<WABTableColumns::Column> columns;
    for (const WABTaskForContactColumns::Column &column : WABTaskForContactColumns::all())
        columns << column.column;
    arrangeColumnsOf(header, columns);
    // Due dates and categories sort as in the tasks list: near-equal due
    // dates let the next order decide, categories go in the user's order.
    WABTaskListSort::installKeyOrders(records());
    records()->setSortDescriptors(storedSortDescriptors());
    // A click on a column's header sorts by it, a second one reverses.
    header->setSectionsClickable(true);
    connect(header, &QHeaderView::sectionClicked, this, [this](int logical) {
        const QString identifier = WABTaskForContactColumns::identifiers().value(logical);
        records()->setSortDescriptors(WABTaskListSort::afterClick(records()->sortDescriptors(), identifier));
    });
}

QList<platform::SortDescriptor> WABTaskForContactController::storedSortDescriptors()
{
    const platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    if (defaults.objectForKey(sortKey).isValid())
        return WABTaskListSort::unarchived(defaults.dataForKey(sortKey));
    const QString column = defaults.stringForKey(QStringLiteral("TaskForContactTableViewHighlightedColumn"));
    std::optional<platform::SortDescriptor> older = WABTaskListSort::descriptorForColumn(column);
    // A column the header does not sort by (the warning marker, say) still
    // names the attribute it shows, which the older setting meant.
    if (const QString key = WABConvertColumnIdentifierToProperty(column); !older && !key.isEmpty())
        older = platform::SortDescriptor(key);
    if (older) {
        // A stored direction is ascending when it says so; without one the
        // column sorts ascending.
        const QVariant order = defaults.objectForKey(QStringLiteral("TaskForContactTableViewOrder"));
        const bool ascending = !order.isValid() || order.toString().contains(QLatin1String("Ascending"));
        return {platform::SortDescriptor(older->key, ascending, older->comparison)};
    }
    return {platform::SortDescriptor(QStringLiteral("summary"), true, platform::SortDescriptor::LocalizedCaseInsensitive)};
}

void WABTaskForContactController::applicationIsTerminating()
{
    stopObservingSaves();
    if (!tableView())
        return;
    if (!records()->sortDescriptors().isEmpty())
        platform::UserDefaults::standardUserDefaults().setObject(
            WABTaskListSort::archived(records()->sortDescriptors()), sortKey);
    saveColumns();
}

bool WABTaskForContactController::columnMayHide(const QString &identifier) const
{
    return WABTaskForContactColumns::columnShouldHide(identifier);
}

QStringList WABTaskForContactController::defaultColumnsFrom(const QStringList &identifiers) const
{
    return WABTaskForContactColumns::resetToDefaults(identifiers);
}

void WABTaskForContactController::addKindActions(QMenu *menu)
{
    QAction *item = menu->addAction(text("Mark as Completed"));
    item->setObjectName(QStringLiteral("completeTask:"));
    connect(item, &QAction::triggered, this, &WABTaskForContactController::completeSelected);
}

void WABTaskForContactController::addTaskWithContacts(const QStringList &contactIds)
{
    WABTaskLocalWindowController::sharedInstance()->editTask(nullptr, false, store(), attendeeValues(contactIds));
}

WABCalendarBrowser *WABTaskForContactController::moduleList() const
{
    return taskList();
}

QObject *WABTaskForContactController::calendarStore() const
{
    return store();
}

void WABTaskForContactController::saveStore()
{
    WABTaskLocalModel *model = WABTaskLocalModel::sharedInstance();
    saveThroughModel(model, model ? model->todoManager() : nullptr, store());
}

QList<WBRKTodo *> WABTaskForContactController::arrangedObjects() const
{
    return tasksOf(arrangedRecords());
}

QList<WBRKTodo *> WABTaskForContactController::selectedObjects() const
{
    return tasksOf(selectedRecords());
}

QString WABTaskForContactController::countLine(int rows)
{
    const auto tasksString = [](const char *key) {
        return platform::localizedString(key, QStringLiteral("TasksStrings"));
    };
    if (rows == 1)
        return tasksString("1 task");
    if (rows >= 2)
        return tasksString("%d tasks").replace(QLatin1String("%d"), QString::number(rows));
    return tasksString("No task");
}

QStringList WABTaskForContactController::defaultColumns()
{
    return WABTaskForContactColumns::identifiers();
}

void WABTaskForContactController::removeSelected()
{
    WABTaskLocalController *list = taskList();
    const QList<WBRKTodo *> selected = selectedObjects();
    if (!list || selected.isEmpty())
        return;
    // An occurrence goes alone, without a question; Cancel on an
    // invitation keeps it and the tasks after it. What was deleted before
    // that Cancel is still saved and leaves the table. Each question is
    // asked afresh, with no check box.
    if (list->removeTasks(selected, {.askForOccurrences = false, .invitationCancelEnds = true, .offersCheckBoxes = false})
            .deleted
        == 0)
        return;
    clearRecords();
    if (WBRKTodoManager *tasks = store())
        tasks->saveToArchive();
    refetch();
}

void WABTaskForContactController::editSelected()
{
    if (WABTaskLocalController *list = taskList())
        list->editTasks(selectedObjects());
}

void WABTaskForContactController::openSelected()
{
    WABTaskLocalWindowController::sharedInstance()->openTasks(selectedObjects(), store());
}

void WABTaskForContactController::completeSelected()
{
    if (WABTaskLocalController *list = taskList())
        list->completeTasks(selectedObjects());
}

bool WABTaskForContactController::rowTakesDoubleClick(const QObject *record) const
{
    const auto *task = qobject_cast<const WBRKTodo *>(record);
    WABTaskLocalController *list = taskList();
    const WBRKTodo *edited = list ? list->quickEditedTask() : nullptr;
    return !task || !edited || edited->uniqueId() != task->uniqueId();
}

void WABTaskForContactController::showParentTaskActivated(int row)
{
    const WBRKTodo *task = arrangedObjects().value(row);
    if (WBRKTodo *source = task ? task->todo() : nullptr)
        WABTaskLocalWindowController::sharedInstance()->openTask(source, store());
}

void WABTaskForContactController::statusFromCheckActivated(int row, WABTaskStatusRules::CellState state)
{
    const QList<WBRKTodo *> rows = arrangedObjects();
    if (row < 0 || row >= rows.size())
        return;
    if (WABTaskLocalController *list = taskList())
        list->statusFromCheck(rows.at(row), state);
}

bool WABTaskForContactController::dragStartsIn(const QString &key)
{
    return key != QLatin1String("status") && key != QLatin1String("priority")
        && key != QLatin1String("percentComplete");
}

std::unique_ptr<QMimeData> WABTaskForContactController::dragData(const QList<QObject *> &records) const
{
    return dragData(tasksOf(records));
}

std::unique_ptr<QMimeData> WABTaskForContactController::dragData(const QList<WBRKTodo *> &tasks) const
{
    if (tasks.isEmpty())
        return nullptr;
    const QVariant single = platform::UserDefaults::standardUserDefaults().objectForKey(QStringLiteral("DesktopSingleVCalFile"));
    const bool oneFilePerTask = !single.isValid() || single.toInt() != 0;
    QList<QObject *> records;
    for (WBRKTodo *task : tasks)
        records << task;
    return calendarDragData(records, oneFilePerTask, WABTasksString("Task"), WABTasksString("Tasks"),
                            QStringLiteral("WABUIDTask"), QByteArrayLiteral("WABTaskLocalController"));
}

int WABTaskForContactController::acceptDrop(const QMimeData *data)
{
    WBRKTodoManager *tasks = store();
    if (!tasks)
        return 0;
    const int changed = addShownContactsAsAttendees(
        data, tasks->managedObjectContext(), tasks->primaryStore(),
        [](WBRKAttendee *attendee, WBRKCalendarElement *element) { attendee->setTodo(qobject_cast<WBRKTodo *>(element)); });
    if (changed > 0)
        saveStore();
    return changed;
}
