#pragma once

#include "WTKOutlineViewTreeDelegate.h"

// The source-list variant of the tree delegate: map data shows its "NAME"
// entry in every column, and rows that have children are marked (in the first
// column) for the image-text cell's source-list group background.
class WTKSLOutlineViewTreeDelegate : public WTKOutlineViewTreeDelegate
{
    Q_OBJECT
public:
    using WTKOutlineViewTreeDelegate::WTKOutlineViewTreeDelegate;

    QVariant objectValueForTableColumn(int column, const WFKNodePtr &node) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};
