#include "WABTaskPluginOutlineViewDelegate.h"

#include "WABContactPluginController.h"
#include "WABNodeListModel.h"

#include "WTKOutlineView.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/PasteboardTypes.h"

namespace {

QVariantMap dataOf(const WFKNode *node)
{
    return node ? node->nodeData().toMap() : QVariantMap();
}

} // namespace

WABTaskSourceRowLook WABTaskSourceRowLookFor(const QVariantMap &nodeData, bool showItems)
{
    WABTaskSourceRowLook look;
    look.text = nodeData.value(QStringLiteral("Name")).toString();
    const int number = nodeData.value(QStringLiteral("Number")).toString().toInt();
    if (number > 0 && showItems)
        look.count = QString::number(number);
    look.progress = nodeData.value(QStringLiteral("ProgressIndicator")).toBool();
    if (!look.progress && nodeData.value(QStringLiteral("Status")).toInt() == 1) {
        look.grey = true;
        look.offlineButton = true;
    }
    return look;
}

WABTaskPluginOutlineViewDelegate::WABTaskPluginOutlineViewDelegate(QObject *parent)
    : QAbstractItemModel(parent)
{
}

WABTaskPluginOutlineViewDelegate::~WABTaskPluginOutlineViewDelegate() = default;

void WABTaskPluginOutlineViewDelegate::setPluginsArray(const WFKNodeList &nodes)
{
    beginResetModel();
    m_plugins = nodes;
    endResetModel();
}

WFKNodePtr WABTaskPluginOutlineViewDelegate::nodeForIndex(const QModelIndex &index) const
{
    if (!index.isValid())
        return nullptr;
    const WFKNodePtr parent = nodeForIndex(index.parent());
    const WFKNodeList &siblings = parent ? parent->children() : m_plugins;
    return siblings.value(index.row());
}

QModelIndex WABTaskPluginOutlineViewDelegate::indexForNode(const WFKNode *node) const
{
    for (int row = 0; row < m_plugins.size(); ++row) {
        if (m_plugins.at(row).get() == node)
            return index(row, 0);
        const WFKNodeList &children = m_plugins.at(row)->children();
        for (int child = 0; child < children.size(); ++child)
            if (children.at(child).get() == node)
                return index(child, 0, index(row, 0));
    }
    return {};
}

void WABTaskPluginOutlineViewDelegate::reloadNode(const WFKNode *node)
{
    const QModelIndex found = indexForNode(node);
    if (found.isValid())
        Q_EMIT dataChanged(found, found);
}

QModelIndex WABTaskPluginOutlineViewDelegate::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0)
        return {};
    if (!parent.isValid())
        return row < m_plugins.size() ? createIndex(row, 0, quintptr(0)) : QModelIndex();
    if (parent.parent().isValid())
        return {};
    const WFKNodePtr node = nodeForIndex(parent);
    if (!node || row >= node->numberOfChildren())
        return {};
    // Children carry their parent's row + 1.
    return createIndex(row, 0, quintptr(parent.row() + 1));
}

QModelIndex WABTaskPluginOutlineViewDelegate::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == 0)
        return {};
    return createIndex(int(child.internalId() - 1), 0, quintptr(0));
}

int WABTaskPluginOutlineViewDelegate::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(m_plugins.size());
    if (parent.parent().isValid())
        return 0;
    const WFKNodePtr node = nodeForIndex(parent);
    return node ? int(node->numberOfChildren()) : 0;
}

int WABTaskPluginOutlineViewDelegate::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant WABTaskPluginOutlineViewDelegate::data(const QModelIndex &index, int role) const
{
    const QVariantMap nodeData = dataOf(nodeForIndex(index).get());
    switch (role) {
    case Qt::DisplayRole:
        return nodeData.value(QStringLiteral("Name"));
    case Qt::DecorationRole:
        return nodeData.value(QStringLiteral("Image"));
    case Qt::ToolTipRole:
        return nodeData.value(QStringLiteral("Tooltip"));
    case Qt::SizeHintRole:
        return QSize(100, 24);
    case Qt::UserRole:
        return nodeData;
    // What the sources' image-text cell reads of a row (WABContactSourceRowDelegate).
    case WABNodeListModel::ImageRole:
        return nodeData.value(QStringLiteral("Image"));
    case WABNodeListModel::NumberRole:
        return WABTaskSourceRowLookFor(
                   nodeData, platform::UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("ShowItems")))
            .count.toInt();
    case WABNodeListModel::ProgressRole:
        return WABTaskSourceRowLookFor(nodeData, false).progress;
    case WABNodeListModel::OfflineRole:
        return nodeData.value(QStringLiteral("Status")).toInt() == 1;
    default:
        return {};
    }
}

Qt::ItemFlags WABTaskPluginOutlineViewDelegate::flags(const QModelIndex &index) const
{
    const WFKNodePtr node = nodeForIndex(index);
    if (!node)
        return Qt::NoItemFlags;
    if (node->numberOfChildren() > 0)
        return Qt::ItemIsEnabled;
    if (!m_dropTypes.isEmpty())
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

std::optional<QMenu *> WABTaskPluginOutlineViewDelegate::outlineViewMenuForTableColumn(WTKOutlineView *outline, int,
                                                                                       int row)
{
    if (!outline || row < 0)
        return nullptr;
    return WABContactPluginOvDelegate::menuForNode(nodeForIndex(outline->itemAtRow(row)));
}

void WABTaskPluginOutlineViewDelegate::print(QObject *sender)
{
    WABContactPluginOvDelegate::printNode(m_selectedItem, sender);
}

bool WABTaskPluginOutlineViewDelegate::validateMenuItem(QAction *item)
{
    return WABContactPluginOvDelegate::validateMenuItemForNode(m_selectedItem, item);
}

QStringList WABTaskPluginOutlineViewDelegate::mimeTypes() const
{
    QStringList types;
    for (const QString &type : m_dropTypes) {
        const QString mime = platform::mimeTypeForPasteboardType(type);
        types << (mime.isEmpty() ? QStringLiteral("application/x-") + type : mime);
    }
    return types;
}

bool WABTaskPluginOutlineViewDelegate::canDropMimeData(const QMimeData *data, Qt::DropAction, int row, int,
                                                       const QModelIndex &parent) const
{
    if (m_dropTypes.isEmpty())
        return false;
    return WABContactPluginController::validateDrop(data, nodeForIndex(parent), row);
}

bool WABTaskPluginOutlineViewDelegate::dropMimeData(const QMimeData *data, Qt::DropAction action, int row,
                                                    int column, const QModelIndex &parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    return WABContactPluginController::acceptDrop(data, nodeForIndex(parent), row);
}
