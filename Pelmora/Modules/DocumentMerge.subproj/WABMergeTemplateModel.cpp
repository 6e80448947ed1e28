#include "WABMergeTemplateModel.h"

#include "WABImportSupport.h"

#include "platform/foundation/PropertyList.h"

#include <QCoreApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeData>

namespace {

// Row numbers of one drag: no more than the list can hold.
constexpr qsizetype kMaximumDraggedRows = 100000;

// Names the list a drag of rows came from: row numbers mean something only
// to the list that wrote them.
const QString kMergeDragSourceType = QStringLiteral("application/x-wab-document-merge-source");

} // namespace

WABMergeTemplateModel::WABMergeTemplateModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

QString WABMergeTemplateModel::mimeType()
{
    return QStringLiteral("WABDocumentMergeType");
}

void WABMergeTemplateModel::setEntries(const QList<WABMergeTemplateList::Entry> &entries)
{
    beginResetModel();
    m_entries = entries;
    endResetModel();
}

void WABMergeTemplateModel::addTemplate(const QString &name, const QString &file)
{
    beginInsertRows({}, int(m_entries.size()), int(m_entries.size()));
    m_entries.append({WABMergeTemplateList::nameOrUnnamed(name), file});
    endInsertRows();
}

void WABMergeTemplateModel::editTemplate(int row, const QString &name, const QString &file)
{
    if (row < 0 || row >= m_entries.size())
        return;
    m_entries[row] = {WABMergeTemplateList::nameOrUnnamed(name), file};
    emit dataChanged(index(row), index(row));
}

void WABMergeTemplateModel::removeTemplates(QList<int> rows)
{
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int row : rows) {
        if (row < 0 || row >= m_entries.size())
            continue;
        beginRemoveRows({}, row, row);
        m_entries.removeAt(row);
        endRemoveRows();
    }
}

int WABMergeTemplateModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant WABMergeTemplateModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const WABMergeTemplateList::Entry &entry = m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return entry.name;
    case SubtitleRole:
        return QFileInfo::exists(entry.file) ? QFileInfo(entry.file).fileName()
                                             : WABImportSupport::localized("Missed File", "NV4Strings");
    case FileRole:
        return entry.file;
    case Qt::ToolTipRole:
        return entry.file;
    case Qt::DecorationRole: {
        // The desktop's icon of the path; a file that has gone still shows
        // the plain document icon, as every row has its picture.
        static QFileIconProvider icons;
        const QFileInfo file(entry.file);
        const QIcon icon = file.exists() ? icons.icon(file) : QIcon();
        return icon.isNull() ? icons.icon(QAbstractFileIconProvider::File) : icon;
    }
    default:
        return {};
    }
}

Qt::ItemFlags WABMergeTemplateModel::flags(const QModelIndex &index) const
{
    const Qt::ItemFlags base = QAbstractListModel::flags(index);
    return index.isValid() ? base | Qt::ItemIsDragEnabled : base | Qt::ItemIsDropEnabled;
}

Qt::DropActions WABMergeTemplateModel::supportedDropActions() const
{
    return Qt::MoveAction;
}

QStringList WABMergeTemplateModel::mimeTypes() const
{
    return {mimeType()};
}

QMimeData *WABMergeTemplateModel::mimeData(const QModelIndexList &indexes) const
{
    QVariantList rows;
    for (const QModelIndex &index : indexes)
        if (index.isValid())
            rows.append(index.row());
    auto *data = new QMimeData;
    data->setData(mimeType(), platform::PropertyList::write(rows, platform::PlistFormat::Xml));
    data->setData(kMergeDragSourceType, dragSourceToken());
    return data;
}

bool WABMergeTemplateModel::canDropMimeData(const QMimeData *data, Qt::DropAction action, int, int,
                                            const QModelIndex &) const
{
    return data && action == Qt::MoveAction && data->hasFormat(mimeType())
        && data->data(kMergeDragSourceType) == dragSourceToken();
}

QByteArray WABMergeTemplateModel::dragSourceToken() const
{
    return QByteArray::number(QCoreApplication::applicationPid()) + ':'
         + QByteArray::number(quintptr(this), 16);
}

bool WABMergeTemplateModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                                         const QModelIndex &parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    // A drop on a row goes before it; below the last row, to the end.
    if (row < 0)
        row = parent.isValid() ? parent.row() : int(m_entries.size());
    const QVariantList list = platform::PropertyList::read(data->data(mimeType())).toList();
    if (list.isEmpty() || list.size() > kMaximumDraggedRows)
        return false;
    QList<int> rows;
    for (const QVariant &value : list)
        rows.append(value.toInt());
    beginResetModel();
    const WABMergeTemplateList::Block block = WABMergeTemplateList::moveRows(m_entries, rows, row);
    endResetModel();
    emit rowsDropped(block.first, block.count);
    // The rows were moved here: the view must not remove the originals.
    return true;
}
