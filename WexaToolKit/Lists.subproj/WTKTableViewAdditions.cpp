#include "WTKTableViewAdditions.h"

#include <QHeaderView>
#include <QTableView>

namespace WTKTableViewAdditions {

int tableColumnWithSortDescriptorKey(const QTableView *table, const QString &key)
{
    if (key.isEmpty() || !table || !table->model())
        return -1;
    const QHeaderView *header = table->horizontalHeader();
    const int count = table->model()->columnCount();
    for (int visual = 0; visual < count; ++visual) {
        const int column = header ? header->logicalIndex(visual) : visual;
        const QVariant sortKey = table->model()->headerData(column, Qt::Horizontal, SortDescriptorKeyRole);
        if (sortKey.isValid() && sortKey.toString() == key)
            return column;
    }
    return -1;
}

} // namespace WTKTableViewAdditions
