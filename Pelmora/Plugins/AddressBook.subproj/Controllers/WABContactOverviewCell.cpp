#include "WABContactOverviewCell.h"

#include "WABContactOverviewModel.h"

#include <QPainter>

void WABContactOverviewCell::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    const QString second = index.data(WABContactOverviewModel::SecondPartRole).toString();
    if (second.isEmpty()) {
        WABKImageTextCell::paint(painter, option, index);
        return;
    }
    // The date takes the right end; the summary is clipped before it.
    QFont font = index.data(Qt::FontRole).value<QFont>();
    font.setStrikeOut(false);
    const int width = QFontMetrics(font).horizontalAdvance(second) + 8;
    QStyleOptionViewItem left = option;
    left.rect.setRight(option.rect.right() - width);
    painter->save();
    painter->fillRect(QRect(left.rect.right() + 1, option.rect.y(), width, option.rect.height() - 1),
                      option.state & QStyle::State_Selected ? option.palette.highlight() : option.palette.base());
    WABKImageTextCell::paint(painter, left, index);
    painter->setFont(font);
    painter->setPen(option.state & QStyle::State_Selected ? option.palette.highlightedText().color() : QColor(110, 110, 110));
    painter->drawText(QRect(left.rect.right() + 1, option.rect.y(), width - 4, option.rect.height()),
                      Qt::AlignRight | Qt::AlignVCenter, second);
    painter->restore();
}
