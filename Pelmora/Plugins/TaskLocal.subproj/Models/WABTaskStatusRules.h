#pragma once

#include <optional>

class WBRKTodo;

// The status changes the task list makes without opening a task: the
// completion toggle (command, Return and Space), the status column's check
// box, and the completion action that goes with a new status.
namespace WABTaskStatusRules {

// Status codes in the order of the status list: none, needs action,
// cancelled, in process, completed.
inline constexpr int none = 10037;
inline constexpr int needsAction = 10032;
inline constexpr int cancelled = 10033;
inline constexpr int inProcess = 10034;
inline constexpr int completed = 10031;

struct Change
{
    int oldStatus = none; // remembered, put back when the user cancels
    int newStatus = none;
    bool operator==(const Change &) const = default;
};

// The completion toggle for a task of status `status`; "3.2_TaskStatusMode"
// 0 toggles completed and none, any other mode steps none (or needs
// action, or cancelled) -> in process -> completed -> none.
Change completionToggle(int statusMode, int status);

// The status column's check box after a click, in its new state.
enum class CellState { Off, On, Mixed };
Change checkBoxChange(int statusMode, CellState state);

// The status box of a task, and its state after a click: with three states
// on -> off -> mixed -> on, with two off <-> on.
CellState cellState(int status, int statusMode);
CellState nextCellState(CellState state, int statusMode);
// Occurrences and invitations keep their status box disabled.
bool statusBoxEnabled(const WBRKTodo *task);
// The state a click on a task's status box gives it, in the status mode of
// the user defaults; none when its box is disabled.
std::optional<CellState> stateAfterClick(const WBRKTodo *task);

// Completed: completeTodo; cancelled: cancelTodo; any other: uncompleteTodo.
// None of them writes the status.
void applyCompletionAction(WBRKTodo *task, int status);

// The status mode of the user defaults ("3.2_TaskStatusMode").
int statusMode();

} // namespace WABTaskStatusRules
