#include "WTKCheckButtonDelegate.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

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

bool WTKCheckButtonDelegate::startTracking(const QModelIndex &index) const
{
    if (!index.isValid())
        return false;
    const Qt::ItemFlags flags = index.flags();
    if (!(flags & Qt::ItemIsEnabled) || !(flags & Qt::ItemIsUserCheckable))
        return false;
    return !m_shouldEdit || m_shouldEdit(index);
}

const WTKCheckButtonCell &WTKCheckButtonDelegate::cellFor(const QModelIndex &index, bool pressed) const
{
    const QVariant color = index.data(ColorRole);
    if (color.isValid() || m_cell.color().isValid())
        m_cell.setColor(color.value<QColor>());
    m_cell.setAllowsMixedState(true);
    m_cell.setState(stateOf(index.data(Qt::CheckStateRole)));
    m_cell.setEnabled(index.flags() & Qt::ItemIsEnabled);
    m_cell.setHighlighted(pressed);
    m_cell.setImagePosition(WTKImagePosition::ImageOnly);
    return m_cell;
}

void WTKCheckButtonDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const bool pressed = m_pressedIndex.isValid() && m_pressedIndex == index;
    WTKCellDrawContext context = WTKCellDrawContext::forWidget(option.widget);
    painter->save();
    cellFor(index, pressed).draw(*painter, option.rect, context);
    painter->restore();
}

QSize WTKCheckButtonDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    return cellFor(index, false).imageSize() + QSize(6, 4);
}

bool WTKCheckButtonDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                         const QModelIndex &index)
{
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton || !startTracking(index))
        return false;
    if (event->type() == QEvent::MouseButtonPress) {
        m_pressedIndex = index;
        return true;
    }
    const bool wasPressed = m_pressedIndex == index;
    m_pressedIndex = QPersistentModelIndex();
    if (!wasPressed || !option.rect.contains(mouse->position().toPoint()))
        return wasPressed;
    WTKCheckButtonCell &cell = m_cell;
    cellFor(index, false);
    cell.setAllowsMixedState(false); // a click never sets the mixed state
    return model->setData(index, checkStateOf(cell.nextState()), Qt::CheckStateRole);
}
