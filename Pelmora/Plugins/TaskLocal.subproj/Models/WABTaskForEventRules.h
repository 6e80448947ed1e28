#pragma once

#include "WABFilterPeriod.h"
#include "WABPeriodFetch.h"
#include "WABTaskStatusRules.h"

#include "platform/foundation/Predicate.h"

#include <QDateTime>

#include <optional>

class WBRKTodo;
class WBRKTodoManager;

// The decisions of the tasks panel beside the calendar of the Events tab,
// as plain functions: which tasks it fetches for the period the calendar
// shows, which the status segments keep, how a click on a status box steps
// its state, and which rows take clicks or start drags.
namespace WABTaskForEventRules {

// The fetch of the panel. In the All mode (no period): the source and
// plain tasks of the primary store, no replies. For a period: the
// recurring tasks are expanded for it (and for the coming week), then
// occurrences and plain tasks starting or due in it are kept, no replies,
// and every task with neither start nor due date.
WABPeriodFetch prepareFetch(WBRKTodoManager *store, const std::optional<WABDateBounds> &period, const QDateTime &now);

// The status segments: 0 all, 1 neither completed nor in process,
// 2 in process, 3 completed; invalid (no filter) for 0 and any other value.
platform::Predicate statusFilter(int segment);
// The segment a stored value selects: a negative or unknown one the first.
int segmentForStoredValue(const QVariant &stored);

// The status box of a task, and its state after a click: with three states
// on -> off -> mixed -> on, with two off <-> on.
WABTaskStatusRules::CellState cellState(int status, int statusMode);
WABTaskStatusRules::CellState nextCellState(WABTaskStatusRules::CellState state, int statusMode);

// Occurrences and invitations keep their status box disabled.
bool statusBoxEnabled(const WBRKTodo *task);
// A drag out of the panel does not start on the status, priority or
// percentage cells (they keep their clicks).
bool dragStartsIn(const QString &columnKey);

} // namespace WABTaskForEventRules
