#pragma once

#include "WABTaskStatusChange.h"
#include "WABTaskStatusRules.h"

#include <QList>

#include <functional>

class WABTaskLocalController;
class WBRKTodo;

// Status and priority changes of the tasks pane: the status column's check
// box, the completion command and keys, a priority level chosen; each by
// the rules of repeating tasks and invitations (see WABTaskStatusChange),
// a completed task offering its follow-up.
class WABTaskPaneStatus
{
public:
    explicit WABTaskPaneStatus(WABTaskLocalController &pane);

    WABTaskStatusChange statusChange();
    int oldStatus() const { return m_oldStatus; }
    void setOldStatus(int status) { m_oldStatus = status; }
    void setCompletionFollowUp(std::function<void(WBRKTodo *)> followUp) { m_followUp = std::move(followUp); }

    WABTaskStatusChange::Result applyStatusOnTask(int status, WBRKTodo *task);
    void statusFromCheckActivated(int row, WABTaskStatusRules::CellState state);
    void statusFromCheck(WBRKTodo *task, WABTaskStatusRules::CellState state);
    void completeTasks(const QList<WBRKTodo *> &tasks);
    // Return and Space: the selection's completion, unless the task quick
    // edited in the details pane is among it.
    void completeSelectionByKey();
    bool validatePriority(WBRKTodo *task, int priority);
    bool setPriorityOfRow(int row, int priority);
    bool setPriorityOfTask(WBRKTodo *task, int priority);

private:
    WABTaskLocalController &m_pane;
    std::function<void(WBRKTodo *)> m_followUp;
    int m_oldStatus = WABTaskStatusRules::none;
};
