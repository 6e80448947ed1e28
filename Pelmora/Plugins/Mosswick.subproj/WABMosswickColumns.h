#pragma once

#include "WABTableColumns.h"

#include "platform/foundation/SortDescriptor.h"

// The seventeen columns of the shared tasks table (identifiers TASK_*) and
// their saved layout.
namespace WABMosswickColumns {

using Column = WABTableColumns::Column;
using Shown = WABTableColumns::Shown;

// The columns, in the order they are made.
const QList<Column> &all();
const Column *column(const QString &identifier);
// The identifiers of all(), in order.
QStringList identifiers();
// Shown when nothing is stored.
QStringList defaultIdentifiers();
// The stored order and widths, or the defaults.
QList<Shown> arrange(const QVariant &storedIdentifiers, const QVariant &storedWidths);
// What "Reset To Default" keeps of the shown columns.
QStringList resetToDefaults(const QStringList &shown);

// The table's sort as it is stored (a list of key, ascending and
// comparison entries) and read back. Keys the store cannot sort on
// ("showAttendees.@count", "beforedueValue", "duration") are not kept; an
// unreadable value reads as no sort.
QVariant storedSortDescriptors(const QList<platform::SortDescriptor> &descriptors);
QList<platform::SortDescriptor> sortDescriptors(const QVariant &stored);
// The table's sort when none is stored: by title, then by unique id.
QList<platform::SortDescriptor> defaultSortDescriptors();

// The width of the details pane for the step stored under
// "3.6_TaskDetailSizeIndex": 280, 330 or 380 for the steps 0, 1 and 2;
// 280 for none or any other value.
int detailsWidth(const QVariant &stepIndex);

} // namespace WABMosswickColumns
