#pragma once

#include "WABArrayController.h"

#include "platform/foundation/SortDescriptor.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The order of the task table: what a click on a column's header sorts by,
// the order of a first launch, and the order kept in the user's defaults
// ("3.8.7_TaskTableViewDescriptors", a keyed archive of key, direction and
// comparison entries).
namespace WABTaskListSort {

// The descriptor a click on the column (TASK_*) sorts by; none for the
// picture columns, which show no value to sort on.
std::optional<platform::SortDescriptor> descriptorForColumn(const QString &identifier);
// The column whose descriptor sorts first (for the header's arrow); empty
// when no column sorts by it.
QString columnSortedBy(const QList<platform::SortDescriptor> &descriptors);
// Title ignoring case, then unique id.
QList<platform::SortDescriptor> defaultDescriptors();
// The sort after a click on the column's header; the same sort for a
// column that does not sort.
QList<platform::SortDescriptor> afterClick(const QList<platform::SortDescriptor> &current,
                                           const QString &identifier);

// The keys worked out from other values (attendee count, days before due,
// duration) are not kept; neither are keys no column sorts by.
QByteArray archived(const QList<platform::SortDescriptor> &descriptors);
// The kept order read back: nothing kept or an unreadable archive gives the
// default order; a kept empty list sorts by nothing.
QList<platform::SortDescriptor> unarchived(const QByteArray &data);

// The task keys that do not sort by their values: "due" by minute
// (due dates in the same minute of a day count as equal, so that the next
// descriptor decides) and "primaryCategoryId" in the user's order of task
// categories, then by unique id.
void installKeyOrders(WABArrayController *controller);

} // namespace WABTaskListSort
