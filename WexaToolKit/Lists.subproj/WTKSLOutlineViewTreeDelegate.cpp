#include "WTKSLOutlineViewTreeDelegate.h"

#include "WTKListViewProperties.h"

QVariant WTKSLOutlineViewTreeDelegate::objectValueForTableColumn(int column, const WFKNodePtr &node) const
{
    if (node && node->nodeData().typeId() == QMetaType::QVariantMap)
        return node->nodeData().toMap().value(QStringLiteral("NAME"));
    return WTKOutlineViewTreeDelegate::objectValueForTableColumn(column, node);
}

QVariant WTKSLOutlineViewTreeDelegate::data(const QModelIndex &index, int role) const
{
    if (role == WTKDrawSLBackgroundRole) {
        if (index.column() != 0)
            return {};
        const WFKNodePtr node = nodeForIndex(index);
        return node && node->numberOfChildren() > 0;
    }
    return WTKOutlineViewTreeDelegate::data(index, role);
}
