#pragma once

#include "platform/foundation/Predicate.h"

#include <QString>

// The narrowing of the event list that is not a source: the search of the
// main window's field, the status segment and the count line under the
// list.
namespace WABEventListFilters {

// Trimmed, every run of spaces made one.
QString normalizedSearchText(const QString &text);
// Summary, location, url or note holding every word (syntax other than 0)
// or any word (syntax 0); a text quoted at both ends is one phrase.
// Invalid (no search) for an empty text.
platform::Predicate searchPredicate(const QString &text, int syntax, bool caseSensitive);

// The status segment: 0 all, 1 cancelled, 2 tentative, 3 confirmed.
// Invalid for all and other values.
platform::Predicate statusPredicate(int segment);
// The status a new event takes under the segment (10037 none for 0).
int statusForSegment(int segment);

// "1 event of 3", "2 events of 3 found", "3 events", "No event".
QString countLine(int selected, int arranged, bool searchActive);

} // namespace WABEventListFilters
