#include "WTKIChatTextCellDelegate.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>

#include <algorithm>

WTKIChatTextCellDelegate::WTKIChatTextCellDelegate(int subtitleRole, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_subtitleRole(subtitleRole)
{
}

void WTKIChatTextCellDelegate::prepare(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    m_cell.setStringValue(index.data(Qt::DisplayRole).toString());
    m_cell.setSubtitle(index.data(m_subtitleRole).toString());
    const QVariant decoration = index.data(Qt::DecorationRole);
    if (decoration.canConvert<QImage>())
        m_cell.setImage(decoration.value<QImage>());
    else if (decoration.canConvert<QIcon>())
        m_cell.setImage(decoration.value<QIcon>().pixmap(24, 24).toImage());
    else
        m_cell.setImage(QImage());
    m_cell.setHighlighted(option.state.testFlag(QStyle::State_Selected));
}

void WTKIChatTextCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
    if (!painter)
        return;
    prepare(option, index);
    // The row's band (selection, stripes) as the view draws it, without its
    // own text and icon: the cell draws those.
    QStyleOptionViewItem band = option;
    initStyleOption(&band, index);
    band.text.clear();
    band.icon = QIcon();
    band.features &= ~QStyleOptionViewItem::HasDecoration;
    QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &band, painter, option.widget);
    // Highlighted texts turn white on a dark selection band. (The cell's
    // own rule, white only while the list has the key window's focus, is
    // made for a band that turns light grey without the focus; the band
    // here keeps the palette's highlight of the window's state.)
    const QPalette::ColorGroup group = option.state.testFlag(QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
    const bool darkBand = option.palette.color(group, QPalette::Highlight).lightness() < 160;
    painter->save();
    m_cell.draw(*painter, QRectF(option.rect), darkBand, &option.palette);
    painter->restore();
}

QSize WTKIChatTextCellDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    prepare(option, index);
    const int height = std::max(18 + QFontMetrics(WTKIChatTextCell::statusFont()).height(), 24 + 2);
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), height + 2);
}
