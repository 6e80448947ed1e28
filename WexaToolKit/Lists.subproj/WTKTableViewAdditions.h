#pragma once

#include <QString>
#include <Qt>

class QTableView;

namespace WTKTableViewAdditions {

// The header-data role under which a column carries the key it sorts by.
inline constexpr int SortDescriptorKeyRole = Qt::UserRole + 0x5d0;

// The first column, in the order the user sees the columns, whose sort key
// equals the key; -1 for an empty key, a table without a model, or no match.
int tableColumnWithSortDescriptorKey(const QTableView *table, const QString &key);

} // namespace WTKTableViewAdditions
