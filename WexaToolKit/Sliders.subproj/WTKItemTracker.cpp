#include "WTKItemTracker.h"

#include <QMouseEvent>

WTKItemTracker::WTKItemTracker(QObject *parent)
    : QObject(parent)
{
}

WTKItemTracker::~WTKItemTracker()
{
    if (m_viewport)
        m_viewport->removeEventFilter(this);
}

void WTKItemTracker::start(QAbstractItemView *view, const QModelIndex &index, int value, ValueAt valueAt,
                           Commit commit)
{
    end();
    if (!view || !index.isValid())
        return;
    m_view = view;
    m_viewport = view->viewport();
    m_index = index;
    m_value = value;
    m_valueAt = std::move(valueAt);
    m_commit = std::move(commit);
    m_viewport->installEventFilter(this);
}

int WTKItemTracker::displayedValue(const QModelIndex &index, int shown) const
{
    return m_view && m_index.isValid() && index == QModelIndex(m_index) ? m_value : shown;
}

WTKItemTracker *WTKItemTracker::of(QAbstractItemView *view)
{
    if (!view)
        return nullptr;
    if (auto *tracker = view->findChild<WTKItemTracker *>(QString(), Qt::FindDirectChildrenOnly))
        return tracker;
    return new WTKItemTracker(view);
}

int WTKItemTracker::displayedValueIn(const QObject *view, const QModelIndex &index, int shown)
{
    const auto *tracker = view ? view->findChild<WTKItemTracker *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    return tracker ? tracker->displayedValue(index, shown) : shown;
}

bool WTKItemTracker::eventFilter(QObject *watched, QEvent *event)
{
    // The type is looked at first: the view is not asked for its viewport on
    // other events, some of which come while the view is being destroyed.
    const bool move = event->type() == QEvent::MouseMove;
    const bool release = event->type() == QEvent::MouseButtonRelease;
    if ((!move && !release) || !m_view || !m_viewport || watched != m_viewport)
        return QObject::eventFilter(watched, event);
    const QPointF point = static_cast<QMouseEvent *>(event)->position();
    const QModelIndex under = m_view->indexAt(point.toPoint());
    if (!m_index.isValid() || under.row() != m_index.row()) {
        // Out of the row: the tracking ends and nothing is written.
        end();
        return false;
    }
    const QRect cell = m_view->visualRect(m_index);
    m_value = m_valueAt ? m_valueAt(point, QRectF(cell)) : m_value;
    m_viewport->update(cell);
    if (release) {
        QAbstractItemView *view = m_view;
        const QModelIndex index = m_index;
        const int value = m_value;
        const Commit commit = m_commit;
        end();
        if (commit)
            commit(view, index, value);
    }
    return false;
}

void WTKItemTracker::end()
{
    if (m_view && m_viewport) {
        m_viewport->removeEventFilter(this);
        if (m_index.isValid())
            m_viewport->update(m_view->visualRect(m_index));
    }
    m_view = nullptr;
    m_viewport = nullptr;
    m_index = QPersistentModelIndex();
    m_valueAt = {};
    m_commit = {};
}
