#pragma once

#include "WABContactRecordsTab.h"
#include "WABTaskStatusRules.h"

#include <QMenu>
#include <QPointer>
#include <QSet>

class WABExportDataSource;
class WABProjectStep;
class WABTaskLocalController;
class WBRKTodo;
class WBRKTodoManager;

// The Tasks tab of the contacts module: the tasks in which the selected
// contacts take part (themselves or through their source), within a period.
// Its commands share the task list's routines (deletion, status changes,
// editing, categories), so the list and the tab behave alike; rows are
// dragged out as iCalendar files, and tasks dropped on it get the shown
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
    ~WABTaskForContactController() override;

    Q_INVOKABLE QWidget *displayView() { return WABContactRecordsTab::displayView(); }
    // The contacts by unique id (1 to 199 show their tasks; none or 200 and
    // more show nothing).
    Q_INVOKABLE void updateTasksWithContacts(const QStringList &contactIds) { updateWithContacts(contactIds); }
    // Stores the columns' order and widths (it may come twice at quit).
    Q_INVOKABLE void applicationIsTerminating() { saveColumns(); }

    void addTaskButtonEnabled(bool enabled) { addButtonEnabled(enabled); }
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

    // --- Commands -----------------------------------------------------------------
    // The task list whose routines the commands share: the module's unless
    // set (tests).
    void setTaskList(std::function<WABTaskLocalController *()> list) { m_list = std::move(list); }
    // The primary e-mail of a contact by unique id (the contact store's
    // unless set).
    void setContactEmail(std::function<QString(const QString &)> lookup) { m_contactEmail = std::move(lookup); }

    // delete:, the remove button and the delete key: the list's deletion
    // routine, then the store is saved and the tab fetches again.
    void removeSelectedTasks() { removeSelected(); }
    void completeSelectedTasks() { completeSelected(); }
    void statusFromCheckActivated(int row, WABTaskStatusRules::CellState state);
    void markSelectedTasksWithCategory(const QString &categoryId);
    // This tab has no quick edit: a beep.
    void quickEdit();
    // Each selected task becomes a resource of the step (the list's routine).
    void addSelectedAsProjectResource(WABProjectStep *step);
    // print:, export: and exportAll: through the task list's routines:
    // the selected tasks printed; the selected tasks, or every task of the
    // local store, exported.
    void print();
    void exportSelected();
    void exportAll();
    // The actions menu's category and project submenus, filled each time
    // they open (null before the tab is built).
    QMenu *categoryTaskMenu() const { return m_categoryMenu; }
    QMenu *projectMenu() const { return m_projectMenu; }
    // The category ids ticked in the category submenu: those of the one
    // selected task (its source's for an occurrence); none for two or more.
    QSet<QString> checkedCategoryIds() const;

    void removeSelected() override;
    void editSelected() override;
    void openSelected() override;
    void completeSelected() override;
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

Q_SIGNALS:
    void addTaskRequested(const QStringList &contactIds);

protected:
    platform::ArrangedObjectsModel *makeRows(platform::ArrayController *records, QTableView *table) override;
    void fillActionsMenu(QMenu *menu) override;
    void arrangeColumns(QHeaderView *header) override;
    bool validateMenuItem(const QAction *item, int selected) const override;

private:
    WBRKTodoManager *store() const;
    WABTaskLocalController *taskList() const;
    void exportTasks(int exportType);

    std::function<WBRKTodoManager *()> m_store;
    std::function<WABTaskLocalController *()> m_list;
    std::function<QString(const QString &)> m_contactEmail;
    QPointer<QMenu> m_categoryMenu;
    QPointer<QMenu> m_projectMenu;
    std::unique_ptr<WABExportDataSource> m_exportSource;
};
