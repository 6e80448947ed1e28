#include "WABTaskPaneStatus.h"

#include "WABTaskLocalController.h"
#include "WABTaskLocalKeyNoteController.h"
#include "WABTaskLocalWindowController.h"
#include "WABTaskQuestions.h"

#include "WABCalendarDetailsViewController.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>

WABTaskPaneStatus::WABTaskPaneStatus(WABTaskLocalController &pane)
    : m_pane(pane)
{
}

WABTaskStatusChange WABTaskPaneStatus::statusChange()
{
    WABTaskLocalController *pane = &m_pane;
    WABTaskStatusChange::Hooks hooks;
    hooks.replaced = [pane](WBRKTodo *from, WBRKTodo *to) {
        WABTaskLocalWindowController *windows = WABTaskLocalWindowController::sharedInstance();
        if (WCLKTaskKeyNoteController *window = windows->windowControllerForTask(from)) {
            window->unbindAllWidgets();
            window->setDisplayedTask(to);
            if (auto *local = qobject_cast<WABTaskLocalKeyNoteController *>(window))
                local->applyTaskKind();
            windows->setUniqueIdForKeynoteController(to->uniqueId(), window);
        }
        auto *details = qobject_cast<WABCalendarDetailsViewController *>(pane->detailsViewController());
        if (details && details->owner() == from)
            details->setOwner(to);
    };
    hooks.select = [pane](WBRKTodo *task) {
        pane->fetch();
        if (!pane->arrangedTasks().contains(task))
            return;
        QVariantList selection = pane->selectedObjects().value_or(QVariantList());
        selection << QVariant::fromValue<QObject *>(task);
        pane->setSelectedObjects(selection);
    };
    hooks.followUp = [this, pane](WBRKTodo *task) {
        if (m_followUp)
            m_followUp(task);
        else
            pane->runCompletionFollowUp(task);
    };
    return WABTaskStatusChange(m_pane.todoManager(), std::move(hooks));
}

WABTaskStatusChange::Result WABTaskPaneStatus::applyStatusOnTask(int status, WBRKTodo *task)
{
    return statusChange().applyStatus(status, task, m_oldStatus);
}

void WABTaskPaneStatus::statusFromCheckActivated(int row, WABTaskStatusRules::CellState state)
{
    const QList<WBRKTodo *> arranged = m_pane.arrangedTasks();
    if (row < 0 || row >= arranged.size())
        return;
    statusFromCheck(arranged.at(row), state);
}

void WABTaskPaneStatus::statusFromCheck(WBRKTodo *task, WABTaskStatusRules::CellState state)
{
    const WBRKTodo *edited = m_pane.quickEditedTask();
    if (!task || (edited && edited->uniqueId() == task->uniqueId()))
        return;
    const WABTaskStatusRules::Change change =
        WABTaskStatusRules::checkBoxChange(WABTaskStatusRules::statusMode(), state);
    m_oldStatus = change.oldStatus;
    task->setStatus(change.newStatus);
    applyStatusOnTask(change.newStatus, task);
}

void WABTaskPaneStatus::completeTasks(const QList<WBRKTodo *> &tasks)
{
    const int mode = WABTaskStatusRules::statusMode();
    for (WBRKTodo *task : tasks) {
        const WABTaskStatusRules::Change change = WABTaskStatusRules::completionToggle(mode, task->status().toInt());
        m_oldStatus = change.oldStatus;
        if (task->isInvitation()) {
            // An invitation is told as one, whichever calendar it came in.
            WABTaskQuestions::tellOrganizerOnly(false);
            continue;
        }
        task->setStatus(change.newStatus);
        applyStatusOnTask(change.newStatus, task);
    }
}

void WABTaskPaneStatus::completeSelectionByKey()
{
    const WBRKTodo *edited = m_pane.quickEditedTask();
    const QList<WBRKTodo *> selection = m_pane.selectedTasks();
    if (!edited || std::none_of(selection.begin(), selection.end(),
                                [edited](WBRKTodo *task) { return task->uniqueId() == edited->uniqueId(); }))
        m_pane.completedActivated();
}

bool WABTaskPaneStatus::validatePriority(WBRKTodo *task, int priority)
{
    WABTaskStatusChange::Result result;
    return statusChange().validatePriority(task, priority, &result);
}

bool WABTaskPaneStatus::setPriorityOfRow(int row, int priority)
{
    const QList<WBRKTodo *> arranged = m_pane.arrangedTasks();
    if (row < 0 || row >= arranged.size())
        return false;
    return setPriorityOfTask(arranged.at(row), priority);
}

bool WABTaskPaneStatus::setPriorityOfTask(WBRKTodo *task, int priority)
{
    if (!task || !validatePriority(task, priority))
        return false;
    if (!task->isDeleted())
        task->setPriority(priority);
    QTimer::singleShot(0, &m_pane, [store = QPointer<WBRKTodoManager>(m_pane.todoManager())] {
        if (store)
            store->saveToArchive();
    });
    return true;
}
