#pragma once

#include "WABContactRecordsTab.h"
#include "WABTaskStatusRules.h"

#include "platform/foundation/SortDescriptor.h"

#include <QMenu>

class WABTaskLocalController;
class WBRKTodo;
class WBRKTodoManager;

// The Tasks tab of the contacts module: the tasks in which the selected
// contacts take part (themselves or through their source), within a period.
// Its commands share the task list's routines (deletion, status changes,
// editing, printing, export), so the list and the tab behave alike; rows
// are dragged out as iCalendar files, and tasks dropped on it get the shown
// contacts as attendees. Registered under the class name.
class WABTaskForContactController : public WABContactRecordsTab
{
    Q_OBJECT

public:
    static inline const QString columnsKey = QStringLiteral("3.0_TaskForContactTableViewColumns");
    static inline const QString columnsSizeKey = QStringLiteral("3.0_TaskForContactTableViewColumnsSize");

    static WABTaskForContactController *sharedInstance();
    // The task store is the task model's unless given.
    explicit WABTaskForContactController(std::function<WBRKTodoManager *()> store = {}, QObject *parent = nullptr);

    Q_INVOKABLE QWidget *displayView() { return WABContactRecordsTab::displayView(); }
    // The contacts by unique id (1 to 199 show their tasks; none or 200 and
    // more show nothing).
    Q_INVOKABLE void updateTasksWithContacts(const QStringList &contactIds) { updateWithContacts(contactIds); }
    // Quitting (it may come twice): saves of the store are no longer
    // watched; the sort order (without the keys worked out in memory), the
    // visible columns and their widths are kept.
    Q_INVOKABLE void applicationIsTerminating();
    static inline const QString sortKey = QStringLiteral("3.6.4_TaskForContactTableViewDescriptors");
    // The order of the tab: the kept one; else the older setting (the
    // column "TaskForContactTableViewHighlightedColumn", by the key its
    // header sorts by or else the attribute it shows, ascending when
    // "TaskForContactTableViewOrder" says "Ascending" or is not stored);
    // else the title, ascending.
    static QList<platform::SortDescriptor> storedSortDescriptors();

    void addTaskButtonEnabled(bool enabled) { addButtonEnabled(enabled); }
    // addTask: (the add button; the main menu's New Task while the contacts
    // tab is in front): a new task in its own window, in edition, the
    // contacts selected in the contact list its attendees.
    Q_INVOKABLE void addTask(QObject *sender = nullptr)
    {
        Q_UNUSED(sender)
        addRecord();
    }
    void addTaskWithContacts(const QStringList &contactIds);
    QList<WBRKTodo *> arrangedObjects() const;
    QList<WBRKTodo *> selectedObjects() const;
    // "No task", "1 task", "%d tasks".
    static QString countLine(int rows);
    // The identifiers of the twenty columns the table makes, in order.
    static QStringList defaultColumns();
    bool columnMayHide(const QString &identifier) const override;
    QStringList defaultColumnsFrom(const QStringList &identifiers) const override;

    QTableView *taskTableView() const { return tableView(); }
    QAbstractButton *addTaskButton() const { return addButton(); }
    QAbstractButton *removeTaskButton() const { return removeButton(); }
    QLabel *tasksFoundTextField() const { return foundTextField(); }
    QMenu *categoryTaskMenu() const { return categoryMenu(); }

    // --- Commands -----------------------------------------------------------------
    // The task list whose routines the commands share: the module's unless
    // set (tests).
    void setTaskList(std::function<WABTaskLocalController *()> list) { m_list = std::move(list); }

    // delete:, the remove button and the delete key: the list's deletion
    // routine, then the store is saved and the tab fetches again.
    void removeSelectedTasks() { removeSelected(); }
    void completeSelectedTasks() { completeSelected(); }
    void statusFromCheckActivated(int row, WABTaskStatusRules::CellState state);

    void removeSelected() override;
    void editSelected() override;
    void openSelected() override;
    void completeSelected() override;
    // The row of the task the details pane quick-edits keeps its double
    // click (the task is being edited there).
    bool rowTakesDoubleClick(const QObject *record) const override;
    // showParentTaskActivated: (the button of an occurrence's title): the
    // row's source task opens in its own window; nothing for a task
    // without one.
    void showParentTaskActivated(int row);
    // Refused from the status, priority and percentage cells (they keep
    // their clicks).
    static bool dragStartsIn(const QString &key);
    bool columnStartsDrag(const QString &key) const override { return dragStartsIn(key); }
    // The tasks' iCalendar texts in the private temporary folder (a file
    // not written is left off), their URIs and the list's name.
    std::unique_ptr<QMimeData> dragData(const QList<WBRKTodo *> &tasks) const;
    std::unique_ptr<QMimeData> dragData(const QList<QObject *> &records) const override;
    // Tasks dropped in get the shown contacts as attendees (see the tab).
    int acceptDrop(const QMimeData *data) override;

protected:
    // A press on a status box steps it as in the task list.
    bool eventFilter(QObject *watched, QEvent *event) override;
    platform::ArrangedObjectsModel *makeRows(platform::ArrayController *records, QTableView *table) override;
    void addKindActions(QMenu *menu) override;
    void arrangeColumns(QHeaderView *header) override;
    void addRecordWithContacts(const QStringList &contactIds) override { addTaskWithContacts(contactIds); }
    WABCalendarBrowser *moduleList() const override;
    QObject *calendarStore() const override;
    void saveStore() override;

private:
    WBRKTodoManager *store() const;
    WABTaskLocalController *taskList() const;

    std::function<WBRKTodoManager *()> m_store;
    std::function<WABTaskLocalController *()> m_list;
};
