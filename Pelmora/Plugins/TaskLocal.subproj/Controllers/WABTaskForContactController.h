#pragma once

#include "WABTaskStatusRules.h"
#include "WTKFilterSegmentedControl.h"

#include <QAbstractButton>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QTableView>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class QMimeData;
class WABTaskLocalController;
class WBRKTodo;
class WBRKTodoManager;
class WTKPopUpButton;

namespace platform {
class ArrayController;
struct ContextNotification;
}

// The Tasks tab of the contacts module: the tasks in which the selected
// contacts take part, within a period (all, this month, this week, today),
// with the add, remove and actions buttons and the count of tasks shown.
// Selection changes in a burst run one fetch (the fetch is deferred to the
// next pass of the event loop and replaced by each newer one); saves of the
// task store fetch again only when they change attendees.
class WABTaskForContactController : public QObject
{
    Q_OBJECT

public:
    static inline const QString removeButtonKey = QStringLiteral("3.8_RemoveButtonEnabled");

    static inline const QString columnsKey = QStringLiteral("3.0_TaskForContactTableViewColumns");
    static inline const QString columnsSizeKey = QStringLiteral("3.0_TaskForContactTableViewColumnsSize");

    // The tab the contacts module shows (registered under the class name).
    static WABTaskForContactController *sharedInstance();

    // The task store is the task model's unless given.
    explicit WABTaskForContactController(std::function<WBRKTodoManager *()> store = {}, QObject *parent = nullptr);
    ~WABTaskForContactController() override;

    Q_INVOKABLE QWidget *displayView();

    // The contacts by unique id (1 to 199 show their tasks; none or 200 and
    // more show nothing).
    Q_INVOKABLE void updateTasksWithContacts(const QStringList &contactIds);
    // Stores the columns' order and widths (it may come twice at quit).
    Q_INVOKABLE void applicationIsTerminating();

    // --- Commands -----------------------------------------------------------------
    // The task list whose routines the commands share (deletion, status,
    // editing, categories): the module's unless set (tests).
    void setTaskList(std::function<WABTaskLocalController *()> list) { m_list = std::move(list); }
    // The primary e-mail of a contact by unique id (the contact store's
    // unless set).
    void setContactEmail(std::function<QString(const QString &)> lookup) { m_contactEmail = std::move(lookup); }

    // delete:, the remove button and the delete key: the list's deletion
    // routine, then the store is saved and the tab fetches again.
    void removeSelectedTasks();
    void editSelectedTasks();
    void openSelectedTasks();
    // completeTask:, the space and return keys.
    void completeSelectedTasks();
    void statusFromCheckActivated(int row, WABTaskStatusRules::CellState state);
    void markSelectedTasksWithCategory(const QString &categoryId);
    // This tab has no quick edit: a beep.
    void quickEdit();

    // Dragging rows out: refused from the status, priority and percentage
    // cells (they keep their clicks). The files are the tasks' iCalendar
    // texts in the private temporary folder.
    static bool columnStartsDrag(const QString &key);
    std::unique_ptr<QMimeData> dragData(const QList<WBRKTodo *> &tasks) const;
    // Dropping tasks in: each dragged task (not a generated occurrence)
    // gets every shown contact as an attendee, unless one of them already
    // attends it (a beep, the task unchanged). Answers how many tasks
    // changed; a drop from this table itself or with no contact shown is
    // refused.
    bool validateDrop(const QMimeData *data, const QObject *dragSource) const;
    int acceptDrop(const QMimeData *data);

    // Columns: the keys shown, in order, and their widths.
    static QStringList defaultColumns();
    struct Column
    {
        QString identifier;
        int width = -1; // -1: as built
    };
    // The saved layout over the columns the table has: the saved ones
    // first, in their order (unknown identifiers skipped), a width where
    // one was saved at that index; the others are hidden.
    static QList<Column> restoredColumns(const QStringList &available, const QVariant &savedIds,
                                         const QVariant &savedWidths);
    QStringList visibleColumns() const;
    QStringList contacts() const { return m_contacts; }
    bool hasPendingFetch() const { return m_fetch.isActive(); }
    // Runs a pending fetch now.
    void fetchNow();

    int period() const;
    void filterSegmentedControlActivated(int segment);

    void addTaskButtonEnabled(bool enabled);
    QList<WBRKTodo *> arrangedObjects() const;
    QList<WBRKTodo *> selectedObjects() const;
    // "No task", "1 task", "%d tasks".
    static QString countLine(int rows);

    QTableView *taskTableView() const { return m_table; }
    QAbstractButton *addTaskButton() const { return m_add; }
    QAbstractButton *removeTaskButton() const { return m_remove; }
    QLabel *tasksFoundTextField() const { return m_count; }
    WTKFilterSegmentedControl *filterSegmentedControl() const { return m_filter; }

Q_SIGNALS:
    // The add button: a new task with the shown contacts as attendees.
    void addTaskRequested(const QStringList &contactIds);

private:
    void scheduleFetch();
    void load();
    void storeSaved(const platform::ContextNotification &notification);
    void selectionChanged();
    WBRKTodoManager *store() const;
    WABTaskLocalController *taskList() const;
    void applySavedColumns();
    void afterChange();

    std::function<WBRKTodoManager *()> m_store;
    QStringList m_contacts;
    QTimer m_fetch;
    std::unique_ptr<platform::ArrayController> m_tasks;
    QPointer<QWidget> m_view;
    QPointer<QTableView> m_table;
    QPointer<WTKFilterSegmentedControl> m_filter;
    QPointer<QAbstractButton> m_add;
    QPointer<QAbstractButton> m_remove;
    QPointer<WTKPopUpButton> m_actions;
    QPointer<QLabel> m_count;
    QMetaObject::Connection m_saved;
    std::function<WABTaskLocalController *()> m_list;
    std::function<QString(const QString &)> m_contactEmail;
};
