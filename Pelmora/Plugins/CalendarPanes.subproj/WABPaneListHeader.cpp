#include "WABPaneListHeader.h"

#include "WABTableColumns.h"

#include "platform/foundation/SortDescriptor.h"
#include "platform/foundation/UserDefaults.h"

#include <QHeaderView>

namespace WABPaneListHeader {

void showSortIndicator(QHeaderView *header, const QStringList &identifiers, const QString &sortedBy,
                       const QList<platform::SortDescriptor> &descriptors)
{
    const int column = int(identifiers.indexOf(sortedBy));
    header->setSortIndicatorShown(column >= 0);
    if (column >= 0)
        header->setSortIndicator(column, descriptors.first().ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void storeShownColumns(QHeaderView *header, const QStringList &identifiers, const QString &columnsKey,
                       const QString &sizeKey)
{
    const auto [shown, widths] = WABTableColumns::storedShownLayout(header, identifiers);
    platform::defaults().setObject(shown, columnsKey);
    platform::defaults().setObject(widths, sizeKey);
}

} // namespace WABPaneListHeader
