#pragma once

#include "WABFilterPeriod.h"
#include "WABPeriodFetch.h"
#include "WABTaskStatusRules.h"

#include "platform/foundation/Predicate.h"

#include <QDateTime>

#include <optional>
#include <utility>

class WBRKTodo;
class WBRKTodoManager;

// The decisions of the tasks panel beside the calendar of the Events tab,
// as plain functions: which tasks it fetches for the period the calendar
// shows, which the status segments keep, and which rows start drags.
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

// A drag out of the panel does not start on the status, priority or
// percentage cells (they keep their clicks).
bool dragStartsIn(const QString &columnKey);

// The narrowest and widest a column may be made: the status box 20 points,
// the title 180 to 800, the due date 40 to 800.
std::pair<int, int> columnWidthLimits(const QString &columnKey);
// `width` brought within the column's limits.
int limitedColumnWidth(const QString &columnKey, int width);

} // namespace WABTaskForEventRules
