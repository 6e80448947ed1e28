#pragma once

#include <functional>

class QWidget;
class WBRKTodo;
class WBRKTodoManager;

// Applies a status or a priority the user gave a task from the list (check
// box, Space, the completion command, the details pane, the tasks of a
// contact): the questions about repeating tasks, the completion actions,
// the update flags of tasks with attendees, the save, and the completion
// follow-up. The caller has stored the new status in the task already.
class WABTaskStatusChange
{
public:
    struct Hooks
    {
        // An occurrence was detached: what showed `from` (a window, the
        // details pane) shows `to` now.
        std::function<void(WBRKTodo *from, WBRKTodo *to)> replaced;
        // The detached task is selected when the list shows it.
        std::function<void(WBRKTodo *)> select;
        // The completion follow-up of a completed task.
        std::function<void(WBRKTodo *)> followUp;
        QWidget *alertParent = nullptr;
    };

    struct Result
    {
        bool cancelled = false;
        WBRKTodo *detached = nullptr; // "Only this task": the new task
    };

    WABTaskStatusChange(WBRKTodoManager *store, Hooks hooks);

    // `oldStatus` is what Cancel puts back; the task's own "sendUpdate" flag
    // is read on entry and put back with it.
    Result applyStatus(int status, WBRKTodo *task, int oldStatus);

    // Whether a new priority may be given to the task (the table's column,
    // the details pane's slider): repeating tasks ask, and their answer
    // spreads the value. False refuses the value.
    bool validatePriority(WBRKTodo *task, int priority, Result *result = nullptr);

    // The task a change of dates or of the title of `task` goes to: a
    // generated occurrence asks first ("Only this task": it is detached and
    // deleted, the detached task answered; "All tasks": its repeating task);
    // any other task is changed itself. Null for Cancel or an occurrence
    // that could not be detached. Nothing is saved.
    WBRKTodo *changeTarget(WBRKTodo *task);

private:
    enum class RecurringAnswer { OnlyThis, Cancel, All };
    RecurringAnswer askRecurring() const;
    bool askSource() const;
    void save() const;
    WBRKTodo *detach(WBRKTodo *occurrence);

    WBRKTodoManager *m_store;
    Hooks m_hooks;
};
