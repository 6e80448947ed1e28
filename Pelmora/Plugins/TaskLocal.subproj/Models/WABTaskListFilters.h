#pragma once

#include "platform/foundation/Predicate.h"

#include <QString>

// The narrowing of the task list that is not a source: the status segment
// and the count line under the table (the search is WABListSearch's).
namespace WABTaskListFilters {

// The status segment's predicate: 0 none, 1 uncompleted, 2 not started,
// 3 in process, 4 completed, 5 cancelled; invalid for none and other values.
platform::Predicate statusPredicate(int segment);

// "1 task of 3", "2 tasks of 3 found", "3 tasks", "No task".
QString countLine(int selected, int arranged, bool searchActive);

} // namespace WABTaskListFilters
