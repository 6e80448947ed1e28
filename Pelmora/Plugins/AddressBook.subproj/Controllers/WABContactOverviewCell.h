#pragma once

#include "WABKSLOutlineViewTreeDelegate.h"

#include <QRect>

// The Activities outline's cell of the contacts module: the kit's cell with
// the row's date drawn at its right and, on an item row, the arrow at the
// right end that opens the row's record.
class WABContactOverviewCell : public WABKImageTextCell
{
    Q_OBJECT
public:
    using WABKImageTextCell::WABKImageTextCell;

    // Where an item row's arrow lies in the row's cell rectangle.
    static QRect arrowRect(const QRect &cell);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // A click ended on the arrow of an item row (pressed and released on
    // it) is the arrow's: arrowClicked, and the list neither selects nor
    // opens the row by itself.
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

Q_SIGNALS:
    void arrowClicked(const QModelIndex &index);

private:
    QPersistentModelIndex m_pressed;
};
