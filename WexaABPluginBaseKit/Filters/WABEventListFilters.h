#pragma once

#include "platform/foundation/Predicate.h"

#include <QString>

// The narrowing of the event list that is not a source: the status segment
// and the count line under the list (the search is WABListSearch's).
namespace WABEventListFilters {

// The status segment: 0 all, 1 cancelled, 2 tentative, 3 confirmed.
// Invalid for all and other values.
platform::Predicate statusPredicate(int segment);
// The status a new event takes under the segment (10037 none for 0).
int statusForSegment(int segment);

// "1 event of 3", "2 events of 3 found", "3 events", "No event".
QString countLine(int selected, int arranged, bool searchActive);

} // namespace WABEventListFilters
