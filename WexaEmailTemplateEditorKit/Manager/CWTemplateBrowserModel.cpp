#include "CWTemplateBrowserModel.h"

Qt::ItemFlags CWTemplateBrowserModel::flags(const QModelIndex &index) const
{
    // Rows are dragged out, never dropped on.
    Qt::ItemFlags out = QStandardItemModel::flags(index) & ~Qt::ItemIsDropEnabled;
    return index.isValid() && dragData ? out | Qt::ItemIsDragEnabled : out & ~Qt::ItemIsDragEnabled;
}

QStringList CWTemplateBrowserModel::mimeTypes() const
{
    return dragType.isEmpty() ? QStringList() : QStringList{ dragType };
}

QMimeData *CWTemplateBrowserModel::mimeData(const QModelIndexList &indexes) const
{
    return dragData && !indexes.isEmpty() ? dragData(indexes) : nullptr;
}
