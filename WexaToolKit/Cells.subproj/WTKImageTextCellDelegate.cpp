#include "WTKImageTextCellDelegate.h"

#include "WTKImageTextExpansionTip_p.h"
#include "WTKListViewProperties.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>
#include <QMouseEvent>
#include <QPainter>

WTKImageTextCellDelegate::WTKImageTextCellDelegate(QObject *parent)
    : WTKImageTextCellDelegate(std::make_unique<WTKImageTextCell>(), parent)
{
}

WTKImageTextCellDelegate::WTKImageTextCellDelegate(std::unique_ptr<WTKImageTextCell> cell, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_cell(std::move(cell))
{
    Q_ASSERT(m_cell);
}

WTKImageTextCellDelegate::~WTKImageTextCellDelegate() = default;

void WTKImageTextCellDelegate::prepare(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    m_cell->setStringValue(index.data(Qt::DisplayRole).toString());
    const QVariant decoration = index.data(Qt::DecorationRole);
    if (decoration.canConvert<QImage>())
        m_cell->setImage(decoration.value<QImage>());
    else if (decoration.canConvert<QIcon>())
        m_cell->setImage(decoration.value<QIcon>().pixmap(16, 16).toImage());
    else
        m_cell->setImage(QImage());
    m_cell->setHighlighted(option.state.testFlag(QStyle::State_Selected));
    // A source list's model answers whether the row gets the group pattern
    // (its first column only); where it gives no answer the cell keeps the
    // pattern as it was set.
    const QVariant slBackground = index.data(WTKDrawSLBackgroundRole);
    if (slBackground.isValid())
        m_cell->setDrawSLBackground(slBackground.toBool());
    if (m_willDisplayCell)
        m_willDisplayCell(*m_cell, index);
}

void WTKImageTextCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
    if (!painter)
        return;
    prepare(option, index);
    painter->save();
    m_cell->draw(*painter, QRectF(option.rect), WTKImageTextDrawContext::forWidget(option.widget));
    painter->restore();
}

QSize WTKImageTextCellDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    prepare(option, index);
    return m_cell->cellSize().toSize().expandedTo(QSize(0, option.rect.height()));
}

bool WTKImageTextCellDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                           const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonRelease && m_pressTaken) {
        // The click on the accessory is over: its button acts when the
        // mouse came up on it.
        m_pressTaken = false;
        m_cell->mouseUp(static_cast<QMouseEvent *>(event)->position(), const_cast<QWidget *>(option.widget));
        m_cell->setIsTracked(false);
        if (auto *view = qobject_cast<const QAbstractItemView *>(option.widget))
            view->viewport()->update(option.rect);
        return true;
    }
    if (event->type() != QEvent::MouseButtonPress)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    prepare(option, index);
    m_lastTrackedIndex = index;
    QWidget *view = const_cast<QWidget *>(option.widget);
    m_pressTaken = m_cell->trackMouse(mouse->position(), QRectF(option.rect), view);
    return m_pressTaken;
}

void WTKImageTextCellDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                                    const QModelIndex &index) const
{
    if (!editor)
        return;
    prepare(option, index);
    editor->setGeometry(m_cell->editingFrame(QRectF(option.rect)).toRect());
}

bool WTKImageTextCellDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
                                         const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (!event || !view || event->type() != QEvent::ToolTip || index.data(Qt::ToolTipRole).isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    prepare(option, index);
    WTKImageTextExpansionTip *tip = WTKImageTextExpansionTip::instance();
    if (!m_cell->titleIsTruncated(QRectF(option.rect), WTKImageTextDrawContext::forWidget(view))) {
        tip->dismiss();
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
    QToolTip::hideText();
    tip->showFor(*m_cell, view, option.rect);
    return true;
}
