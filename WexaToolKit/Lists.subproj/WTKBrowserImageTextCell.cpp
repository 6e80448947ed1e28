#include "WTKBrowserImageTextCell.h"

#include <QApplication>
#include <QPainter>

#include <cmath>

void WTKBrowserImageTextCell::setIconImage(const QImage &image)
{
    // Our own copy, shown at 16 x 16 whatever the caller does with theirs.
    m_iconImage = image.isNull() ? QImage()
                                 : image.scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).copy();
}

QRectF WTKBrowserImageTextCell::iconColumnRect(const QRectF &frame, const QSize &icon)
{
    return QRectF(frame.x(), frame.y(), 6 + icon.width(), frame.height());
}

QRectF WTKBrowserImageTextCell::iconRect(const QRectF &frame, const QSize &icon)
{
    const QRectF column = iconColumnRect(frame, icon);
    const qreal top = column.y() + std::ceil((column.height() + icon.height()) / 2.0) - icon.height();
    return QRectF(column.x() + 4, top, icon.width(), icon.height());
}

QSize WTKBrowserImageTextCell::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (!m_iconImage.isNull())
        size.rwidth() += m_iconImage.width() + 8;
    return size;
}

void WTKBrowserImageTextCell::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (m_iconImage.isNull()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QRectF frame(option.rect);
    const QRectF column = iconColumnRect(frame, m_iconImage.size());
    const bool selected = option.state & QStyle::State_Selected;
    painter->fillRect(column, selected ? option.palette.color(QPalette::Highlight)
                                       : QApplication::palette().color(QPalette::Base));
    painter->drawImage(iconRect(frame, m_iconImage.size()).topLeft(), m_iconImage);
    QStyleOptionViewItem text = option;
    text.rect = QRectF(column.right(), frame.y(), frame.width() - column.width(), frame.height()).toRect();
    QStyledItemDelegate::paint(painter, text, index);
}
