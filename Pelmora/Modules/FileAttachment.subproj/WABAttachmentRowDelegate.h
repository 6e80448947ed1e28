#pragma once

#include "WTKImageTextCellDelegate.h"

// Draws the rows of the attachment outline with the toolkit's image-text
// cell: each row is `rowHeight` high plus the intercell spacing, whatever
// the font, and the cell sits inside the row less half the spacing on each
// side, so consecutive rows keep a point of the background between them.
class WABAttachmentRowDelegate : public WTKImageTextCellDelegate
{
    Q_OBJECT

public:
    static constexpr int rowHeight = 17;
    static constexpr QSize intercellSpacing{0, 1};

    using WTKImageTextCellDelegate::WTKImageTextCellDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
