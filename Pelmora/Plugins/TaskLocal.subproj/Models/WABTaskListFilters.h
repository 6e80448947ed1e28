#pragma once

#include "platform/foundation/Predicate.h"

#include <QString>
#include <QStringList>

// The narrowing of the task list that is not a source: the search of the
// main window's field, the status segment and the count line under the
// table. Search words are arguments of the predicates, never syntax.
namespace WABTaskListFilters {

// Trimmed, then runs of three and then of two spaces made single (one pass each).
QString normalizedSearchText(const QString &text);
// A text quoted at both ends is one phrase (quotes removed); otherwise the
// text (quotes removed when it starts with one) split at single spaces.
QStringList searchWords(const QString &normalized);
// Each of summary, location, url and note must contain every word (syntax
// other than 0) or any word (syntax 0); one attribute matching suffices.
// Invalid (no search) for an empty text.
platform::Predicate searchPredicate(const QString &text, int syntax, bool caseSensitive);

// The status segment's predicate: 0 none, 1 uncompleted, 2 not started,
// 3 in process, 4 completed, 5 cancelled; invalid for none and other values.
platform::Predicate statusPredicate(int segment);

// "1 task of 3", "2 tasks of 3 found", "3 tasks", "No task".
QString countLine(int selected, int arranged, bool searchActive);

} // namespace WABTaskListFilters
