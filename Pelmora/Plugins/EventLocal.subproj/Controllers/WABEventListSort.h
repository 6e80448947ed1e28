#pragma once

#include "WABListSortRules.h"

class WABArrayController;

// The order of the events list: a click on a column's header sorts by the
// column's value (the attendees by their number, the primary category in
// the user's order of event categories; the drawn picture columns do not
// sort), a first launch by title ignoring case then unique id, and the
// order kept in "3.8.7_EventTableViewDescriptors" without the number of
// attendees and the duration, which are worked out from other values.
namespace WABEventListSort {

inline const QString descriptorsKey = QStringLiteral("3.8.7_EventTableViewDescriptors");

const WABListSortRules &rules();
void installKeyOrders(WABArrayController *controller);

} // namespace WABEventListSort
