#include "WABNodeListModel.h"

#include "platform/foundation/UserDefaults.h"


#include <QColor>

namespace {

QVariantMap dataOf(const WFKNode &node) { return node.nodeData().toMap(); }

} // namespace

int WABNodeCount(const WFKNode &node)
{
    return dataOf(node).value(QStringLiteral("Number")).toString().toInt();
}

WABNodeListModel::WABNodeListModel(SelectableRule selectable, QObject *parent)
    : QAbstractItemModel(parent)
    , m_selectable(std::move(selectable))
{
}

WABNodeListModel::~WABNodeListModel() = default;

void WABNodeListModel::setNodes(const WFKNodeList &nodes)
{
    beginResetModel();
    m_nodes = nodes;
    endResetModel();
}

void WABNodeListModel::setHighlighted(const QSet<QString> &uids)
{
    m_highlighted = uids;
    if (!m_nodes.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, 0));
}

void WABNodeListModel::setShowsProgress(const WFKNodePtr &node, bool shown)
{
    if (QVariantMap *data = node ? node->mutableDataMap() : nullptr)
        data->insert(QStringLiteral("ProgressIndicator"), shown);
}

bool WABNodeListModel::showItemsIsOn()
{
    const platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    return !defaults.objectForKey(QStringLiteral("ShowItems")).isValid() || defaults.boolForKey(QStringLiteral("ShowItems"));
}

WFKNodePtr WABNodeListModel::nodeForIndex(const QModelIndex &index) const
{
    if (!index.isValid())
        return {};
    const auto *node = static_cast<const WFKNode *>(index.internalPointer());
    const WFKNodePtr parent = node->nodeParent();
    const WFKNodeList &siblings = parent ? parent->children() : m_nodes;
    return index.row() < siblings.size() ? siblings.at(index.row()) : WFKNodePtr();
}

QModelIndex WABNodeListModel::indexForNode(const WFKNodePtr &node) const
{
    if (!node)
        return {};
    const WFKNodePtr parent = node->nodeParent();
    const WFKNodeList &siblings = parent ? parent->children() : m_nodes;
    for (qsizetype row = 0; row < siblings.size(); ++row)
        if (siblings[row] == node)
            return createIndex(int(row), 0, node.get());
    return {};
}

void WABNodeListModel::nodeChanged(const WFKNodePtr &node)
{
    const QModelIndex index = indexForNode(node);
    if (index.isValid())
        Q_EMIT dataChanged(index, index);
}

QModelIndex WABNodeListModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0)
        return {};
    if (!parent.isValid())
        return row < m_nodes.size() ? createIndex(row, 0, m_nodes[row].get()) : QModelIndex();
    const auto *node = static_cast<const WFKNode *>(parent.internalPointer());
    return row < node->numberOfChildren() ? createIndex(row, 0, node->children()[row].get()) : QModelIndex();
}

QModelIndex WABNodeListModel::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return {};
    const auto *node = static_cast<const WFKNode *>(child.internalPointer());
    return indexForNode(node->nodeParent());
}

int WABNodeListModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(m_nodes.size());
    return int(static_cast<const WFKNode *>(parent.internalPointer())->numberOfChildren());
}

int WABNodeListModel::columnCount(const QModelIndex &) const { return 1; }

QVariant WABNodeListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const auto *node = static_cast<const WFKNode *>(index.internalPointer());
    const QVariantMap data = dataOf(*node);
    const bool header = !data.value(QStringLiteral("isSelectable")).toBool()
                        && !data.value(QStringLiteral("isEditable")).toBool() && node->numberOfChildren() == 0
                        && !data.contains(QStringLiteral("Controller"));
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        const QString name = data.value(QStringLiteral("Name")).toString();
        return header ? name.toUpper() : name;
    }
    case Qt::ToolTipRole:
        return data.value(QStringLiteral("Tooltip"));
    case NodeRole:
        return QVariant::fromValue(reinterpret_cast<quintptr>(node));
    case NumberRole:
        if (m_counts == Counts::Never || (m_counts == Counts::AsShowItemsSays && !showItemsIsOn()))
            return 0;
        return std::max(0, WABNodeCount(*node));
    case ImageRole:
        return data.value(QStringLiteral("Image"));
    case HeaderRole:
        return header;
    case SearchMarkRole:
        return !data.value(QStringLiteral("Search")).toString().isEmpty();
    case HighlightRole:
        return m_highlighted.contains(data.value(QStringLiteral("UID")).toString());
    case ProgressRole:
        return data.value(QStringLiteral("ProgressIndicator")).toBool();
    case OfflineRole:
        return data.value(QStringLiteral("Status")).toInt() == 1;
    case CategoryColorRole:
        if (m_colorOf && data.contains(QStringLiteral("CategoryObject")))
            return m_colorOf(data.value(QStringLiteral("UID")).toString());
        return {};
    case FirstRowRole:
        return !index.parent().isValid() && index.row() == 0;
    default:
        return {};
    }
}

Qt::ItemFlags WABNodeListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const auto *node = static_cast<const WFKNode *>(index.internalPointer());
    Qt::ItemFlags flags = Qt::ItemIsEnabled;
    if (m_selectable && m_selectable(*node))
        flags |= Qt::ItemIsSelectable;
    return flags;
}
