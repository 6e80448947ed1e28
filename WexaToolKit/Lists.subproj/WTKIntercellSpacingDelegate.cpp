#include "WTKIntercellSpacingDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

WTKIntercellSpacingDelegate::WTKIntercellSpacingDelegate(const QSize &spacing, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_spacing(spacing)
{
}

QRect WTKIntercellSpacingDelegate::cellRect(const QRect &row, const QSize &spacing)
{
    const int left = spacing.width() / 2;
    const int top = spacing.height() / 2;
    return row.adjusted(left, top, -(spacing.width() - left), -(spacing.height() - top));
}

void WTKIntercellSpacingDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    // The row's background and selection first, across the spacing too;
    // then the cell inside it.
    QStyleOptionViewItem row = option;
    initStyleOption(&row, index);
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &row, painter, widget);
    QStyleOptionViewItem cell = option;
    cell.rect = cellRect(option.rect, m_spacing);
    QStyledItemDelegate::paint(painter, cell, index);
}

QSize WTKIntercellSpacingDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return QStyledItemDelegate::sizeHint(option, index) + m_spacing;
}
