#pragma once

#include "WTKItemTracker.h"

#include <QAbstractItemView>
#include <QStyledItemDelegate>


// The base of the delegates whose cells the user sets by clicking or
// dragging across them (ratings, levels): a press starts the tracking in
// the pressed row, moves follow it, the release ends it. While a row is
// tracked it shows the live value; the model is written only when tracking
// ends in the row where it started. Leaving the row abandons the tracking:
// the row shows the model's value again.
//
// The press is not consumed, so the view still selects the row.
class WTKTrackingItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit WTKTrackingItemDelegate(QObject *parent = nullptr);
    ~WTKTrackingItemDelegate() override;

    bool isTracking() const { return m_tracker->isTracking(); }
    QModelIndex trackedIndex() const { return m_tracker->trackedIndex(); }
    int trackedValue() const { return m_tracker->trackedValue(); }

    // The value the index shows: the live value of the tracked row, else the
    // model's (Qt::EditRole) as an integer.
    int displayedValue(const QModelIndex &index) const;

protected:
    // The value a mouse at point gives in the cell's rectangle.
    virtual int valueAt(const QPointF &point, const QRectF &cellRect) const = 0;
    // Whether tracking may start for the index (the row may be edited).
    virtual bool shouldStartTracking(QAbstractItemView *view, const QModelIndex &index) const;
    // Called when tracking ends in its row with the last value; writes the
    // value to the model.
    virtual void commit(QAbstractItemView *view, const QModelIndex &index, int value);

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    // The press's tracking; a child of the delegate.
    WTKItemTracker *m_tracker;
};
