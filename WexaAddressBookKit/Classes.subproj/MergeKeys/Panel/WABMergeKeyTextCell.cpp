#include "WABMergeKeyTextCell.h"
#include "platform/ui/Painting.h"

#include <QPainter>
#include <QWidget>

#include <cmath>

WABMergeKeyTextCell::WABMergeKeyTextCell(QObject *parent) : QStyledItemDelegate(parent) {}

void WABMergeKeyTextCell::setImage(const QImage &image)
{
    m_image = image.isNull() ? image : image.scaled(24, 24, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

WABMergeKeyTextCell::TextColours WABMergeKeyTextCell::textColours(bool highlighted, bool listHasKeyFocus,
                                                                  const QColor &subTitleColour)
{
    if (highlighted) {
        const QColor colour = listHasKeyFocus ? QColor(Qt::white) : QColor(Qt::black);
        return {colour, colour};
    }
    return {QColor(Qt::black), subTitleColour.isValid() ? subTitleColour : platform::namedGray()};
}

QSize WABMergeKeyTextCell::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return {QStyledItemDelegate::sizeHint(option, index).width(), kRowHeight};
}

void WABMergeKeyTextCell::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QRect frame = option.rect;
    auto drawSideImage = [&](const QImage &image, bool left) {
        if (image.isNull())
            return;
        const int slice = image.width() + 6;
        const int x = left ? frame.left() + 3 : frame.right() - slice + 1 + 3;
        const int y = frame.top() + static_cast<int>(std::ceil((frame.height() - image.height()) / 2.0));
        painter->drawImage(QPoint(x, y), image);
        if (left)
            frame.setLeft(frame.left() + slice);
        else
            frame.setRight(frame.right() - slice);
    };
    const bool selected = option.state & QStyle::State_Selected;
    if (selected)
        painter->fillRect(option.rect, option.palette.brush(option.state & QStyle::State_Active ? QPalette::Active
                                                                                                  : QPalette::Inactive,
                                                            QPalette::Highlight));
    drawSideImage(m_image, true);
    drawSideImage(m_statusImage, false);
    if (frame.height() != kRowHeight) {
        QStyleOptionViewItem plain = option;
        plain.rect = frame;
        QStyledItemDelegate::paint(painter, plain, index);
        return;
    }
    // The list has the key focus when it is the focus widget of the active window.
    const QWidget *list = option.widget;
    const bool keyFocus = list ? list->hasFocus() && list->isActiveWindow()
                               : (option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_Active);
    const auto [title, subtitle] = textColours(selected, keyFocus, m_subTitleColor);
    painter->save();
    QFont font = option.font;
    painter->setFont(font);
    painter->setPen(title);
    const int width = frame.width() - 6;
    const QString titleText = painter->fontMetrics().elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, width);
    painter->drawText(QRect(frame.left() + 3, frame.top(), width, 16), Qt::AlignLeft | Qt::AlignVCenter, titleText);
    const QString sub = index.data(SubtitleRole).toString();
    if (!sub.isEmpty()) {
        QFont small = font;
        small.setPointSizeF(std::max(6.0, font.pointSizeF() - 1));
        painter->setFont(small);
        painter->setPen(subtitle);
        const QString subText = painter->fontMetrics().elidedText(sub, Qt::ElideMiddle, width);
        painter->drawText(QRect(frame.left() + 3, frame.top() + 16, width, 16), Qt::AlignLeft | Qt::AlignVCenter, subText);
    }
    painter->restore();
}
