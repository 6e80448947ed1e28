#include "WTKCheckButtonDelegate.h"

#include "WTKTableView.h"
#include "WTKTableViewDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Room between the box and the item's icon or text.
constexpr int kBoxMargin = 3;

int stateOf(const QVariant &checkState)
{
    switch (checkState.value<Qt::CheckState>()) {
    case Qt::Checked:
        return WTKOnState;
    case Qt::PartiallyChecked:
        return WTKMixedState;
    default:
        return WTKOffState;
    }
}

Qt::CheckState checkStateOf(int state)
{
    if (state == WTKOnState)
        return Qt::Checked;
    return state == WTKMixedState ? Qt::PartiallyChecked : Qt::Unchecked;
}

} // namespace

WTKCheckButtonDelegate::WTKCheckButtonDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

WTKCheckButtonDelegate::~WTKCheckButtonDelegate() = default;

bool WTKCheckButtonDelegate::startTracking(const QModelIndex &index, const QWidget *view) const
{
    if (!index.isValid())
        return false;
    const Qt::ItemFlags flags = index.flags();
    if (!(flags & Qt::ItemIsEnabled) || !(flags & Qt::ItemIsUserCheckable))
        return false;
    if (m_shouldEdit && !m_shouldEdit(index))
        return false;
    auto *table = qobject_cast<WTKTableView *>(const_cast<QWidget *>(view));
    if (table && table->delegate()) {
        if (const std::optional<bool> answer =
                table->delegate()->tableViewShouldEditTableColumn(table, index.column(), index.row()))
            return *answer;
    }
    return true;
}

const WTKCheckButtonCell &WTKCheckButtonDelegate::cellFor(const QModelIndex &index, bool pressed) const
{
    // Images set by hand stay while the rows carry no colour; but a cell
    // whose mode change left it without images builds them for the row,
    // coloured or not.
    const QVariant color = index.data(ColorRole);
    if (color.isValid() || m_cell.color().isValid() || !m_cell.imageArray())
        m_cell.setColor(color.value<QColor>());
    m_cell.setAllowsMixedState(true);
    m_cell.setState(stateOf(index.data(Qt::CheckStateRole)));
    m_cell.setEnabled(index.flags() & Qt::ItemIsEnabled);
    m_cell.setHighlighted(pressed);
    m_cell.setImagePosition(WTKImagePosition::ImageOnly);
    return m_cell;
}

WTKCheckButtonDelegate *WTKCheckButtonDelegate::installCategoryBoxes(QAbstractItemView *view, int column)
{
    auto *delegate = new WTKCheckButtonDelegate(view);
    delegate->cell().setColoredButtonMode(WTKCheckButtonCell::SmallColoredBoxMode);
    if (column < 0) {
        delegate->setDrawsItem(true);
        view->setItemDelegate(delegate);
    } else {
        view->setItemDelegateForColumn(column, delegate);
    }
    return delegate;
}

QRect WTKCheckButtonDelegate::boxRect(const QStyleOptionViewItem &option) const
{
    const QSize size = m_cell.imageSize().isValid() ? m_cell.imageSize() : QSize(15, 14);
    return QRect(QPoint(option.rect.left() + kBoxMargin, option.rect.top() + (option.rect.height() - size.height()) / 2),
                 size);
}

void WTKCheckButtonDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const bool pressed = m_pressedIndex.isValid() && m_pressedIndex == index;
    WTKCellDrawContext context = WTKCellDrawContext::forWidget(option.widget);
    if (!m_drawsItem) {
        painter->save();
        cellFor(index, pressed).draw(*painter, option.rect, context);
        painter->restore();
        return;
    }
    // The row's background under the box, then the item beside it without
    // the style's own check box.
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &item, painter, widget);
    const WTKCheckButtonCell &cell = cellFor(index, pressed);
    const QRect box = boxRect(option);
    painter->save();
    cell.draw(*painter, box, context);
    painter->restore();
    item.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    item.rect.setLeft(box.right() + 1 + kBoxMargin);
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
}

QSize WTKCheckButtonDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QSize box = cellFor(index, false).imageSize() + QSize(6, 4);
    if (!m_drawsItem)
        return box;
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    item.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    const QSize text = QStyledItemDelegate::sizeHint(item, QModelIndex());
    return QSize(box.width() + text.width(), std::max(box.height(), text.height()));
}

bool WTKCheckButtonDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                         const QModelIndex &index)
{
    if (m_drawsItem && event->type() == QEvent::KeyPress) {
        // Space toggles the current row's box, as a click on it would.
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() != Qt::Key_Space && key->key() != Qt::Key_Select) || !startTracking(index, option.widget))
            return false;
        cellFor(index, false);
        m_cell.setAllowsMixedState(false);
        return model->setData(index, checkStateOf(m_cell.nextState()), Qt::CheckStateRole);
    }
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    // A row drawn beside its text toggles on its box only; the text selects.
    const QRect target = m_drawsItem ? boxRect(option) : option.rect;
    if (mouse->button() != Qt::LeftButton || !startTracking(index, option.widget))
        return false;
    if (event->type() == QEvent::MouseButtonPress) {
        if (!target.contains(mouse->position().toPoint()))
            return false;
        m_pressedIndex = index;
        return true;
    }
    const bool wasPressed = m_pressedIndex == index;
    m_pressedIndex = QPersistentModelIndex();
    if (!wasPressed || !target.contains(mouse->position().toPoint()))
        return wasPressed;
    WTKCheckButtonCell &cell = m_cell;
    cellFor(index, false);
    cell.setAllowsMixedState(false); // a click never sets the mixed state
    return model->setData(index, checkStateOf(cell.nextState()), Qt::CheckStateRole);
}
