#include "WABContactOverviewCell.h"

#include "WABContactOverviewModel.h"

#include "WTKImageTextCell.h"
#include "WTKListArtwork.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

QImage arrowImage(bool selected)
{
    return WTKListArtwork::image(selected ? QStringLiteral("arrowselected.tiff") : QStringLiteral("arrow.tiff"));
}

// The cell split as the toolkit's image-text cell places a right action
// button: the arrow at the right end, the rest for the row's texts.
WTKImageTextCellLayout::AccessoryFrames framesOf(const QRect &cell)
{
    WTKImageTextCellLayout::AccessoryInput input;
    input.showRight = true;
    input.rightWidth = arrowImage(false).width();
    return WTKImageTextCellLayout::accessoryFrames(QRectF(cell), input);
}

bool isArrowEvent(QEvent *event, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    const auto *mouse = static_cast<QMouseEvent *>(event);
    return mouse->button() == Qt::LeftButton && index.data(WABContactOverviewModel::ActionCellRole).toBool()
        && WABContactOverviewCell::arrowRect(option.rect).contains(mouse->position().toPoint());
}

} // namespace

QRect WABContactOverviewCell::arrowRect(const QRect &cell)
{
    return framesOf(cell).rightButton.toAlignedRect() & cell;
}

void WABContactOverviewCell::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    const bool selected = option.state & QStyle::State_Selected;
    const QBrush background = selected ? option.palette.highlight() : option.palette.base();
    QStyleOptionViewItem content = option;
    const bool arrow = index.data(WABContactOverviewModel::ActionCellRole).toBool();
    if (arrow) {
        // The texts stop before the arrow; its corner has the row's
        // background and the separator under it.
        content.rect = framesOf(option.rect).content.toAlignedRect();
        const QRect corner(content.rect.right() + 1, option.rect.y(), option.rect.right() - content.rect.right(),
                           option.rect.height());
        painter->fillRect(corner.adjusted(0, 0, 0, -1), background);
        painter->fillRect(QRect(corner.x(), option.rect.bottom(), corner.width(), 1), lightGrey());
        const QImage image = arrowImage(selected);
        const QRect frame = arrowRect(option.rect);
        painter->drawImage(QPoint(frame.x() + (frame.width() - image.width()) / 2,
                                  frame.y() + (frame.height() - image.height()) / 2),
                           image);
    }
    const QString second = index.data(WABContactOverviewModel::SecondPartRole).toString();
    if (second.isEmpty()) {
        WABKImageTextCell::paint(painter, content, index);
        return;
    }
    // The date takes the right end; the summary is clipped before it.
    QFont font = index.data(Qt::FontRole).value<QFont>();
    font.setStrikeOut(false);
    const int width = QFontMetrics(font).horizontalAdvance(second) + 8;
    QStyleOptionViewItem left = content;
    left.rect.setRight(content.rect.right() - width);
    painter->save();
    painter->fillRect(QRect(left.rect.right() + 1, content.rect.y(), width, content.rect.height() - 1), background);
    WABKImageTextCell::paint(painter, left, index);
    painter->setFont(font);
    painter->setPen(selected ? option.palette.highlightedText().color() : QColor(110, 110, 110));
    painter->drawText(QRect(left.rect.right() + 1, content.rect.y(), width - 4, content.rect.height()),
                      Qt::AlignRight | Qt::AlignVCenter, second);
    painter->restore();
}

bool WABContactOverviewCell::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                         const QModelIndex &index)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (isArrowEvent(event, option, index)) {
            m_pressed = index;
            return true;
        }
        m_pressed = QPersistentModelIndex();
        break;
    case QEvent::MouseButtonRelease:
        if (m_pressed.isValid()) {
            const bool onArrow = m_pressed == index && isArrowEvent(event, option, index);
            m_pressed = QPersistentModelIndex();
            if (onArrow)
                Q_EMIT arrowClicked(index);
            return true;
        }
        break;
    default:
        break;
    }
    return WABKImageTextCell::editorEvent(event, model, option, index);
}
