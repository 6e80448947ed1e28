#include "WTKTrackingItemDelegate.h"

#include <QAbstractItemView>
#include <QMouseEvent>

WTKTrackingItemDelegate::WTKTrackingItemDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
    , m_tracker(new WTKItemTracker(this))
{
}

WTKTrackingItemDelegate::~WTKTrackingItemDelegate() = default;

int WTKTrackingItemDelegate::displayedValue(const QModelIndex &index) const
{
    return m_tracker->displayedValue(index, index.data(Qt::EditRole).toInt());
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
    if (event->type() != QEvent::MouseButtonPress || m_tracker->isTracking())
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    auto *view = qobject_cast<QAbstractItemView *>(const_cast<QWidget *>(option.widget));
    if (!view || view->indexAt(mouse->position().toPoint()) != index || !shouldStartTracking(view, index))
        return false;
    m_tracker->start(
        view, index, index.data(Qt::EditRole).toInt(),
        [this](const QPointF &point, const QRectF &cell) { return valueAt(point, cell); },
        [this](QAbstractItemView *v, const QModelIndex &i, int value) { commit(v, i, value); });
    return false;
}
