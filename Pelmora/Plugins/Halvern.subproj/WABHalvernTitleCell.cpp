#include "WABHalvernTitleCell.h"

#include "WABListCellPainter.h"

#include <QApplication>
#include <QPainter>

WABHalvernTitleCell::WABHalvernTitleCell(std::function<bool(const QModelIndex &cell)> carriesButton, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_carriesButton(std::move(carriesButton))
{
}

void WABHalvernTitleCell::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRect button = WABListCellPainter::actionButtonRect(option.rect);
    if (button.isEmpty() || !m_carriesButton || !m_carriesButton(index)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    // The title ends before the button.
    const int room = qMax(0, button.left() - 3 - option.rect.left() - 4);
    cell.text = cell.fontMetrics.elidedText(cell.text, Qt::ElideRight, room);
    cell.textElideMode = Qt::ElideNone;
    const QWidget *view = option.widget;
    QStyle *style = view ? view->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, view);
    WABListCellPainter::drawActionButton(painter, option.rect, option.rect, option.state & QStyle::State_Selected);
}
