#include "WABTypeSelect.h"

#include "WABListDisplay.h"
#include "WTKListViewProperties.h"
#include "WTKTableViewAdditions.h"

#include "platform/ui/ArrangedObjectsModel.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QTableView>

namespace {

// The styled delegate's own preparation of a cell is where its shown text
// is made (displayText over the cell's value, or a subclass's own text).
struct StyleOptionAccess : QStyledItemDelegate
{
    static QString text(const QStyledItemDelegate &delegate, const QModelIndex &index)
    {
        QStyleOptionViewItem option;
        (delegate.*(&StyleOptionAccess::initStyleOption))(&option, index);
        return option.text;
    }
};

} // namespace

namespace WABTypeSelect {

QStringList shownTexts(const QAbstractItemView &view, int column)
{
    QStringList texts;
    const QAbstractItemModel *model = view.model();
    if (!model || column < 0)
        return texts;
    const int rows = model->rowCount(view.rootIndex());
    texts.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = model->index(row, column, view.rootIndex());
        const auto *styled = qobject_cast<const QStyledItemDelegate *>(view.itemDelegateForIndex(index));
        texts << (styled ? StyleOptionAccess::text(*styled, index) : index.data(Qt::DisplayRole).toString());
    }
    return texts;
}

int rowForTypedText(const QTableView &table, const QList<platform::SortDescriptor> &sorts, const QString &typed,
                    const std::function<bool(const QString &column)> &allowsColumn)
{
    if (sorts.isEmpty() || !table.model() || !table.selectionModel())
        return -1;
    const platform::SortDescriptor &first = sorts.first();
    int column = WTKTableViewAdditions::tableColumnWithSortDescriptorKey(&table, first.key);
    // A list of arranged objects sorts a column by the key path it shows.
    if (const auto *rows = qobject_cast<const platform::ArrangedObjectsModel *>(table.model()); column < 0 && rows)
        column = int(rows->columnKeyPaths().indexOf(first.key));
    if (column < 0)
        return -1;
    QString identifier = table.model()->headerData(column, Qt::Horizontal, WTKColumnIdentifierRole).toString();
    if (identifier.isEmpty())
        identifier = first.key;
    if (allowsColumn && !allowsColumn(identifier))
        return -1;
    const QModelIndexList selected = table.selectionModel()->selectedIndexes();
    const int selectedRow = selected.isEmpty() ? -1 : selected.first().row();
    return WABListDisplay::nextTypeSelectMatch(shownTexts(table, column), selectedRow, typed, first.ascending);
}

} // namespace WABTypeSelect
