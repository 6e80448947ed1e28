#include "WABAttachmentRowDelegate.h"

#include "WTKIntercellSpacingDelegate.h"

void WABAttachmentRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
    QStyleOptionViewItem cell = option;
    cell.rect = WTKIntercellSpacingDelegate::cellRect(option.rect, intercellSpacing);
    WTKImageTextCellDelegate::paint(painter, cell, index);
}

QSize WABAttachmentRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return {WTKImageTextCellDelegate::sizeHint(option, index).width(), rowHeight + intercellSpacing.height()};
}
