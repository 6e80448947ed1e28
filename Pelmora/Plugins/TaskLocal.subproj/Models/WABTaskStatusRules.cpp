#include "WABTaskStatusRules.h"

#include "WBRKTodo.h"

#include "platform/foundation/UserDefaults.h"

namespace WABTaskStatusRules {

Change completionToggle(int statusMode, int status)
{
    if (statusMode == 0)
        return status == completed ? Change{completed, none} : Change{status, completed};
    if (status == inProcess)
        return {inProcess, completed};
    if (status == completed)
        return {completed, none};
    return {status, inProcess};
}

Change checkBoxChange(int statusMode, CellState state)
{
    switch (state) {
    case CellState::Off:
        return {completed, none};
    case CellState::Mixed:
        return statusMode == 0 ? Change{none, completed} : Change{none, inProcess};
    case CellState::On:
        return statusMode == 0 ? Change{none, completed} : Change{inProcess, completed};
    }
    return {};
}

void applyCompletionAction(WBRKTodo *task, int status)
{
    if (!task)
        return;
    if (status == completed)
        task->completeTodo();
    else if (status == cancelled)
        task->cancelTodo();
    else
        task->uncompleteTodo();
}

int statusMode()
{
    return int(platform::UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("3.2_TaskStatusMode")));
}

} // namespace WABTaskStatusRules
