#include "WABContactOverviewModel.h"

#include "WABContactOverview.h"
#include "WABKSLOutlineViewTreeDelegate.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>

namespace {

QVariantMap dataOf(const WFKNodePtr &node)
{
    return node ? node->nodeData().toMap() : QVariantMap();
}

} // namespace

WABContactOverviewModel::WABContactOverviewModel(QObject *parent)
    : QAbstractItemModel(parent)
{
}

void WABContactOverviewModel::setGroups(const WFKNodeList &groups)
{
    beginResetModel();
    m_groups = groups;
    m_showAll.clear();
    for (const WFKNodePtr &group : groups)
        m_showAll.insert(group.get(), false);
    endResetModel();
}

bool WABContactOverviewModel::toggleLinkRow(const QModelIndex &index)
{
    if (!isLinkRow(index))
        return false;
    const QModelIndex group = index.parent();
    const WFKNodePtr node = nodeForIndex(group);
    // The number of rows changes: the group's rows are laid out again.
    beginResetModel();
    m_showAll[node.get()] = !m_showAll.value(node.get(), false);
    endResetModel();
    return true;
}

WFKNodePtr WABContactOverviewModel::nodeForIndex(const QModelIndex &index) const
{
    if (!index.isValid())
        return nullptr;
    if (!index.parent().isValid())
        return m_groups.value(index.row());
    const WFKNodePtr group = m_groups.value(index.parent().row());
    if (!group)
        return nullptr;
    const int children = int(group->numberOfChildren());
    return group->childAtIndex(WABContactOverview::childIndexForRow(index.row(), children, showsAll(group)));
}

bool WABContactOverviewModel::isLinkRow(const QModelIndex &index) const
{
    if (!index.isValid() || !index.parent().isValid())
        return false;
    const WFKNodePtr node = nodeForIndex(index);
    return node && node->nodeParent() && node->nodeParent()->lastChild() == node;
}

QModelIndex WABContactOverviewModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0 || row >= rowCount(parent))
        return {};
    // Top-level rows carry no id; a row of a group carries its group's row + 1.
    return createIndex(row, 0, parent.isValid() ? quintptr(parent.row() + 1) : quintptr(0));
}

QModelIndex WABContactOverviewModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == 0)
        return {};
    return createIndex(int(child.internalId() - 1), 0, quintptr(0));
}

int WABContactOverviewModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(m_groups.size());
    if (parent.parent().isValid())
        return 0;
    const WFKNodePtr group = m_groups.value(parent.row());
    return group ? WABContactOverview::visibleRowCount(int(group->numberOfChildren()), showsAll(group)) : 0;
}

int WABContactOverviewModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant WABContactOverviewModel::data(const QModelIndex &index, int role) const
{
    const WFKNodePtr node = nodeForIndex(index);
    if (!node)
        return {};
    const bool group = !index.parent().isValid();
    const bool link = isLinkRow(index);
    const QVariantMap values = dataOf(node);
    switch (role) {
    case Qt::DisplayRole:
        if (link) {
            const WFKNodePtr owner = node->nodeParent();
            return WABContactOverview::linkText(int(owner->numberOfChildren()), showsAll(owner));
        }
        return values.value(QStringLiteral("DESCRIPTION"));
    case Qt::DecorationRole:
        return group || link ? QVariant() : values.value(QStringLiteral("IMAGE"));
    case Qt::FontRole: {
        QFont font;
        font.setPixelSize(11);
        font.setBold(group);
        font.setUnderline(link);
        font.setStrikeOut(values.value(QStringLiteral("STRIKE")).toBool());
        return font;
    }
    case Qt::ForegroundRole:
        if (group)
            return QColor(Qt::white);
        if (link)
            return QColor(Qt::blue);
        return values.contains(QStringLiteral("COLOR")) ? values.value(QStringLiteral("COLOR")) : QColor(Qt::black);
    case Qt::SizeHintRole:
        return QSize(-1, wabkActivityRowHeight(*node));
    case WABKSLOutlineViewTreeDelegate::StyleRole:
        return group;
    case SecondPartRole:
        return group || link ? QVariant() : values.value(QStringLiteral("SECOND"));
    case ActionCellRole:
        return !group && !link;
    default:
        return {};
    }
}

Qt::ItemFlags WABContactOverviewModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Only rows without children (items and links) can be selected.
    return index.parent().isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::ItemIsEnabled;
}
