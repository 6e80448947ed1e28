#pragma once

#include "WABCalendarSmartRules.h"
#include "WABSmartListCriteria.h"

// The rule rows of a task smart filter and the predicate text they stand for:
// the shared calendar rules (WABCalendarSmartRules) over the task attributes,
// the "Task" criterion and the codes of WABCalendarSmartRules::Comparison.
namespace WABTaskSmartRules {

using namespace WABCalendarSmartRules;
using WABSmartListCriteria::storedRowsFromEditorRules;

const Kind &kind();

// The predicate text of one stored rule row; empty when the rule is left out.
QString ruleText(const QVariantMap &row);
// Joined with " AND " (all) or " OR " (any), each in parentheses when more than one.
QString predicateText(const QVariantList &rows, bool all);

} // namespace WABTaskSmartRules
