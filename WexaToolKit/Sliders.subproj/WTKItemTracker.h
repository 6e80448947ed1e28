#pragma once

#include <QAbstractItemView>
#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>

#include <functional>

// Follows a press in one cell of an item view to its release, as a slider
// cell tracks the mouse in a table: each move in the pressed row gives the
// value under the mouse (shown by the cell, written nowhere); the release in
// that row ends the tracking with the value under it (commit). Leaving the
// row abandons the tracking: the row shows the model's value again.
class WTKItemTracker : public QObject
{
    Q_OBJECT
public:
    using ValueAt = std::function<int(const QPointF &point, const QRectF &cellRect)>;
    using Commit = std::function<void(QAbstractItemView *view, const QModelIndex &index, int value)>;

    explicit WTKItemTracker(QObject *parent = nullptr);
    ~WTKItemTracker() override;

    // Starts following a press in index, which shows value now.
    void start(QAbstractItemView *view, const QModelIndex &index, int value, ValueAt valueAt, Commit commit);
    bool isTracking() const { return m_view != nullptr; }
    QModelIndex trackedIndex() const { return m_index; }
    int trackedValue() const { return m_value; }
    // The live value when index is the tracked cell, else shown.
    int displayedValue(const QModelIndex &index, int shown) const;

    // The tracker kept for a view by whoever tracks its cells (a child of
    // the view), made on first use.
    static WTKItemTracker *of(QAbstractItemView *view);
    // What a cell of the view shows: the live value of its tracked cell,
    // else shown.
    static int displayedValueIn(const QObject *view, const QModelIndex &index, int shown);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void end();

    QPointer<QAbstractItemView> m_view;
    // Followed apart: a tracker that is the view's child outlives its
    // viewport while the view is destroyed.
    QPointer<QWidget> m_viewport;
    QPersistentModelIndex m_index;
    int m_value = 0;
    ValueAt m_valueAt;
    Commit m_commit;
};
