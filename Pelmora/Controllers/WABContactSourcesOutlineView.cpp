#include "WABContactSourcesOutlineView.h"

WABContactSourcesOutlineView::WABContactSourcesOutlineView(QWidget *parent)
    : WTKSLOutlineView(parent)
{
    useTriangleCells(0);
}

void WABContactSourcesOutlineView::keyPressEvent(QKeyEvent *event)
{
    // Past the source list's own handling, which hands the arrows to a data
    // source that has nothing to do with them here.
    WTKOutlineView::keyPressEvent(event);
}
