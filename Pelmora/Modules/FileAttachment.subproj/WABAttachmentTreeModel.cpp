#include "WABAttachmentTreeModel.h"

#include "WABAttachmentFiles.h"
#include "WABAttachmentManager.h"

#include <QMimeData>

namespace {
// Group rows carry 0 as internal id; attachment rows their group's index + 1.
constexpr quintptr groupRowId = 0;
} // namespace

WABAttachmentTreeModel::WABAttachmentTreeModel(WABAttachmentManager *manager)
    : m_manager(manager)
{
}

void WABAttachmentTreeModel::reload()
{
    beginResetModel();
    endResetModel();
}

QStringList WABAttachmentTreeModel::shownAttachments(int group) const
{
    const QString name = m_manager->categories().value(group);
    return WABAttachmentFiles::filterUsingType(m_manager->attachedFilesForCategory(name), m_manager->filteredTypes());
}

QModelIndex WABAttachmentTreeModel::groupIndex(int group) const
{
    return index(group, 0);
}

QModelIndex WABAttachmentTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (!hasIndex(row, column, parent))
        return {};
    if (!parent.isValid())
        return createIndex(row, column, groupRowId);
    return createIndex(row, column, quintptr(parent.row()) + 1);
}

QModelIndex WABAttachmentTreeModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == groupRowId)
        return {};
    return createIndex(int(child.internalId() - 1), 0, groupRowId);
}

int WABAttachmentTreeModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(m_manager->categories().size());
    if (parent.internalId() != groupRowId || parent.column() != 0)
        return 0;
    return int(shownAttachments(parent.row()).size());
}

int WABAttachmentTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant WABAttachmentTreeModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const bool isGroup = index.internalId() == groupRowId;
    const QString group = m_manager->categories().value(isGroup ? index.row() : int(index.internalId() - 1));
    switch (role) {
    case IsGroupRole:
        return isGroup;
    case GroupNameRole:
        return group;
    case AttachmentRole:
        return isGroup ? QVariant() : QVariant(shownAttachments(int(index.internalId() - 1)).value(index.row()));
    case Qt::DisplayRole:
        return isGroup ? group
                       : WABAttachmentFiles::displayNameForFile(shownAttachments(int(index.internalId() - 1)).value(index.row()));
    case Qt::ToolTipRole:
        return isGroup ? QVariant() : QVariant(shownAttachments(int(index.internalId() - 1)).value(index.row()));
    default:
        return {};
    }
}

Qt::ItemFlags WABAttachmentTreeModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled;
}

QStringList WABAttachmentTreeModel::mimeTypes() const
{
    return {QStringLiteral("text/uri-list")};
}

Qt::DropActions WABAttachmentTreeModel::supportedDropActions() const
{
    return Qt::CopyAction;
}

bool WABAttachmentTreeModel::canDropMimeData(const QMimeData *data, Qt::DropAction, int, int, const QModelIndex &) const
{
    return m_manager->validateDrop(data);
}

bool WABAttachmentTreeModel::dropMimeData(const QMimeData *data, Qt::DropAction, int, int, const QModelIndex &)
{
    // Wherever it is dropped, it goes to the end of the first group.
    return m_manager->validateDrop(data) && m_manager->acceptDrop(data);
}
