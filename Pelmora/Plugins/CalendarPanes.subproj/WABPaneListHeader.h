#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QHeaderView;
namespace platform {
struct SortDescriptor;
}

// The header of an events or tasks pane's list, whose columns are named by
// `identifiers` in the model's order.
namespace WABPaneListHeader {

// The sort arrow on the column `sortedBy` names, pointing as the first
// descriptor sorts; no arrow when it names no column (a picture column).
void showSortIndicator(QHeaderView *header, const QStringList &identifiers, const QString &sortedBy,
                       const QList<platform::SortDescriptor> &descriptors);
// The shown columns in order under `columnsKey`, their widths under `sizeKey`.
void storeShownColumns(QHeaderView *header, const QStringList &identifiers, const QString &columnsKey,
                       const QString &sizeKey);

} // namespace WABPaneListHeader
