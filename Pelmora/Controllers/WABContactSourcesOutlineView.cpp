#include "WABContactSourcesOutlineView.h"

#include "WTKTriangleButtonCell.h"

WABContactSourcesOutlineView::WABContactSourcesOutlineView(QWidget *parent)
    : WTKSLOutlineView(parent)
{
    outlineCell()->setTheme(0);
    trackingOutlineCell()->setTheme(0);
}

QRectF WABContactSourcesOutlineView::disclosureTriangleRectAt(const QModelIndex &index) const
{
    const QRect item = visualRect(index);
    return disclosureTriangleRect(QRect(0, item.y(), item.left(), item.height()));
}

void WABContactSourcesOutlineView::keyPressEvent(QKeyEvent *event)
{
    // Past the source list's own handling, which hands the arrows to a data
    // source that has nothing to do with them here.
    WTKOutlineView::keyPressEvent(event);
}
