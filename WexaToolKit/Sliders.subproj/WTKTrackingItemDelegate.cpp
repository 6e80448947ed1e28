#include "WTKTrackingItemDelegate.h"

#include <QAbstractItemView>
#include <QMouseEvent>

WTKTrackingItemDelegate::WTKTrackingItemDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

WTKTrackingItemDelegate::~WTKTrackingItemDelegate()
{
    if (m_view)
        m_view->viewport()->removeEventFilter(this);
}

int WTKTrackingItemDelegate::displayedValue(const QModelIndex &index) const
{
    if (m_view && index == QModelIndex(m_index))
        return m_value;
    return index.data(Qt::EditRole).toInt();
}

bool WTKTrackingItemDelegate::shouldStartTracking(QAbstractItemView *, const QModelIndex &index) const
{
    return index.flags().testFlag(Qt::ItemIsEditable) && index.flags().testFlag(Qt::ItemIsEnabled);
}

void WTKTrackingItemDelegate::commit(QAbstractItemView *, const QModelIndex &index, int value)
{
    if (auto *model = const_cast<QAbstractItemModel *>(index.model()))
        model->setData(index, value, Qt::EditRole);
}

bool WTKTrackingItemDelegate::editorEvent(QEvent *event, QAbstractItemModel *, const QStyleOptionViewItem &option,
                                          const QModelIndex &index)
{
    if (event->type() != QEvent::MouseButtonPress || m_view)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    auto *view = qobject_cast<QAbstractItemView *>(const_cast<QWidget *>(option.widget));
    if (!view || view->indexAt(mouse->position().toPoint()) != index || !shouldStartTracking(view, index))
        return false;
    m_view = view;
    m_index = index;
    m_value = index.data(Qt::EditRole).toInt();
    view->viewport()->installEventFilter(this);
    return false;
}

bool WTKTrackingItemDelegate::eventFilter(QObject *watched, QEvent *event)
{
    // The type is looked at first: the view is not asked for its viewport on
    // other events, some of which come while the view is being destroyed.
    const bool move = event->type() == QEvent::MouseMove;
    const bool release = event->type() == QEvent::MouseButtonRelease;
    if (!move && !release)
        return QStyledItemDelegate::eventFilter(watched, event);
    if (!m_view || watched != m_view->viewport())
        return QStyledItemDelegate::eventFilter(watched, event);
    const QPointF point = static_cast<QMouseEvent *>(event)->position();
    const QModelIndex under = m_view->indexAt(point.toPoint());
    if (!m_index.isValid() || under.row() != m_index.row()) {
        // Out of the row: the tracking ends and nothing is written.
        endTracking();
        return false;
    }
    m_value = valueAt(point, QRectF(m_view->visualRect(m_index)));
    m_view->viewport()->update(m_view->visualRect(m_index));
    if (release) {
        QAbstractItemView *view = m_view;
        const QModelIndex index = m_index;
        const int value = m_value;
        endTracking();
        commit(view, index, value);
    }
    return false;
}

void WTKTrackingItemDelegate::endTracking()
{
    if (m_view) {
        m_view->viewport()->removeEventFilter(this);
        if (m_index.isValid())
            m_view->viewport()->update(m_view->visualRect(m_index));
    }
    m_view = nullptr;
    m_index = QPersistentModelIndex();
}
