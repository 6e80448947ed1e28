#pragma once

#include "WABKSLOutlineViewTreeDelegate.h"

// The Activities outline's cell of the contacts module: the kit's cell with
// the row's date drawn at its right.
class WABContactOverviewCell : public WABKImageTextCell
{
    Q_OBJECT
public:
    using WABKImageTextCell::WABKImageTextCell;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
