#include "WABTaskStatusRules.h"

#include "WABTaskValueTransformers.h"

#include "WBRKTodo.h"

#include "platform/foundation/UserDefaults.h"

namespace WABTaskStatusRules {

CellState cellState(int status, int statusMode)
{
    switch (WABTaskValueTransformers::statusFlag(status, statusMode)) {
    case 1:
        return CellState::On;
    case -1:
        return CellState::Mixed;
    default:
        return CellState::Off;
    }
}

CellState nextCellState(CellState state, int statusMode)
{
    if (statusMode != 1)
        return state == CellState::On ? CellState::Off : CellState::On;
    switch (state) {
    case CellState::On:
        return CellState::Off;
    case CellState::Off:
        return CellState::Mixed;
    case CellState::Mixed:
        return CellState::On;
    }
    return CellState::Off;
}

bool statusBoxEnabled(const WBRKTodo *task)
{
    return task && !task->isRecurrence() && !task->isInvitation();
}

std::optional<CellState> stateAfterClick(const WBRKTodo *task)
{
    if (!statusBoxEnabled(task))
        return std::nullopt;
    const int mode = statusMode();
    return nextCellState(cellState(task->status().toInt(), mode), mode);
}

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
