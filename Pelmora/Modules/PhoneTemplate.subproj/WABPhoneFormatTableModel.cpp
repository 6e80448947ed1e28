#include "WABPhoneFormatTableModel.h"

#include "WABPhoneFormatModel.h"

#include <QMimeData>

#include <algorithm>

QString WABPhoneFormatTableModel::mimeType()
{
    return QStringLiteral("application/x-pelmora-") + QLatin1String(dragType);
}

WABPhoneFormatTableModel::WABPhoneFormatTableModel(const QStringList &headers, Hooks hooks, QObject *parent)
    : QStandardItemModel(0, 2, parent)
    , m_hooks(std::move(hooks))
{
    setHorizontalHeaderLabels(headers);
}

void WABPhoneFormatTableModel::setRecords(const QVariantList &records, bool formatsEditable)
{
    removeRows(0, rowCount());
    for (const QVariant &value : records) {
        const QVariantMap record = value.toMap();
        QList<QStandardItem *> row{new QStandardItem(record.value(WABPhoneFormatModel::formatKey).toString()),
                                   new QStandardItem(record.value(WABPhoneFormatModel::sampleKey).toString())};
        row.first()->setEditable(formatsEditable);
        row.last()->setEditable(false);
        appendRow(row);
    }
}

Qt::ItemFlags WABPhoneFormatTableModel::flags(const QModelIndex &index) const
{
    // Rows are dragged; nothing is dropped on a row, only between rows (or
    // past the last one).
    if (!index.isValid())
        return m_hooks.acceptsDrop ? Qt::ItemIsDropEnabled : Qt::NoItemFlags;
    return (QStandardItemModel::flags(index) & ~Qt::ItemIsDropEnabled) | Qt::ItemIsDragEnabled;
}

QStringList WABPhoneFormatTableModel::mimeTypes() const { return {mimeType()}; }

QMimeData *WABPhoneFormatTableModel::mimeData(const QModelIndexList &indexes) const
{
    QList<int> rows;
    for (const QModelIndex &index : indexes)
        if (index.isValid() && !rows.contains(index.row()))
            rows << index.row();
    if (rows.isEmpty())
        return nullptr;
    if (m_hooks.dragged)
        m_hooks.dragged(rows);
    auto *data = new QMimeData;
    data->setData(mimeType(), QByteArrayLiteral("AllToSelect"));
    return data;
}

Qt::DropActions WABPhoneFormatTableModel::supportedDragActions() const { return Qt::CopyAction | Qt::MoveAction; }

Qt::DropActions WABPhoneFormatTableModel::supportedDropActions() const
{
    return m_hooks.acceptsDrop ? Qt::CopyAction | Qt::MoveAction : Qt::IgnoreAction;
}

bool WABPhoneFormatTableModel::canDropMimeData(const QMimeData *data, Qt::DropAction, int, int,
                                               const QModelIndex &parent) const
{
    return data && data->hasFormat(mimeType()) && !parent.isValid() && m_hooks.acceptsDrop && m_hooks.acceptsDrop();
}

bool WABPhoneFormatTableModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                                            const QModelIndex &parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    // Past the last row when dropped below the rows.
    m_hooks.dropped(row >= 0 ? std::min(row, rowCount()) : rowCount());
    // The pane lists its rows again; the view removes nothing.
    return true;
}
