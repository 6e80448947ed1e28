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

// The Events tab of contacts: its columns sort by their values (the
// attendees by their number), a first launch by title, and the order is
// kept at quit in its own key.
inline const QString contactDescriptorsKey = QStringLiteral("3.6.4_EventForContactTableViewDescriptors");
const WABListSortRules &contactRules();
void installKeyOrders(WABArrayController *controller);

} // namespace WABEventListSort
