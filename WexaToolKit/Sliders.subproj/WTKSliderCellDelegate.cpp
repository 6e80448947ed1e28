#include "WTKSliderCellDelegate.h"

#include <QAbstractItemView>
#include <QPainter>

WTKSliderCellDelegate::WTKSliderCellDelegate(std::unique_ptr<WTKRatingSliderCell> cell, QObject *parent)
    : WTKTrackingItemDelegate(parent)
    , m_cell(std::move(cell))
{
}

WTKSliderCellDelegate::~WTKSliderCellDelegate() = default;

void WTKSliderCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    background.icon = QIcon();
    if (const QWidget *widget = option.widget)
        widget->style()->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    // One cell draws every row: give it the row's value and tracking state.
    const bool tracked = isTracking() && trackedIndex() == index;
    m_cell->setObjectValue(displayedValue(index));
    m_cell->setHighlighted(tracked);
    WTKSliderDrawContext context;
    context.enabled = option.state.testFlag(QStyle::State_Enabled);
    context.flipped = true;
    context.firstResponder = option.widget && option.widget->hasFocus();
    painter->save();
    m_cell->draw(*painter, QRectF(option.rect), context);
    painter->restore();
}

QSize WTKSliderCellDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return QSize(85, 20);
}

int WTKSliderCellDelegate::valueAt(const QPointF &point, const QRectF &cellRect) const
{
    return wtkSliderValueAtX(point.x(), cellRect);
}

void WTKSliderCellDelegate::commit(QAbstractItemView *view, const QModelIndex &index, int value)
{
    const std::optional<bool> valid = wtkAskIsValidObject(m_tableDelegate.get(), view, value);
    if (valid && !*valid)
        value = index.data(Qt::EditRole).toInt();
    WTKTrackingItemDelegate::commit(view, index, value);
}
