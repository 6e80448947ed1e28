#pragma once

#include "WTKImageTextCell.h"

#include <QPointer>
#include <QWidget>

class QAbstractItemView;

// The expansion tool tip of an image-text cell whose title lost its tail:
// a small window laid over the row that shows the whole title, sized and
// drawn by the cell. It lets the mouse through to the list under it and
// goes away when the mouse leaves the row, a button or key is pressed or
// the list scrolls.
class WTKImageTextExpansionTip : public QWidget
{
    Q_OBJECT
public:
    // The one tip of the process (made on first use).
    static WTKImageTextExpansionTip *instance();

    // Shows the cell's title over the row's rectangle (in the view's
    // viewport coordinates).
    void showFor(const WTKImageTextCell &cell, QAbstractItemView *view, const QRect &row);
    void dismiss();
    // The view the tip is shown over; none while hidden.
    QAbstractItemView *shownOver() const { return isVisible() ? m_view.data() : nullptr; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    WTKImageTextExpansionTip();

    WTKImageTextCell m_cell;
    QPointer<QAbstractItemView> m_view;
    QRect m_row;
};
