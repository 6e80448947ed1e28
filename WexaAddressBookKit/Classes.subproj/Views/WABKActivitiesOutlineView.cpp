#include "WABKActivitiesOutlineView.h"

#include <QKeyEvent>

WABKActivitiesOutlineView::WABKActivitiesOutlineView(QWidget *parent)
    : WTKSLOutlineView(parent)
{
    setHeaderHidden(true);
    setRootIsDecorated(true);
}

void WABKActivitiesOutlineView::quicklook()
{
    if (m_delegate)
        m_delegate->spaceKeyPressedForOutlineView(this);
}

void WABKActivitiesOutlineView::keyPressEvent(QKeyEvent *event)
{
    // The space bar previews a selected row, as the outlines' keys go to
    // their delegates only with a selection.
    if (event->key() == Qt::Key_Space && !allSelectedItems().isEmpty()) {
        quicklook();
        event->accept();
        return;
    }
    WTKSLOutlineView::keyPressEvent(event);
}

void WABKActivitiesOutlineView::paintEvent(QPaintEvent *event)
{
    // The message shows exactly while there is no row; a change asks for
    // one more paint, after which it holds.
    const bool empty = !model() || model()->rowCount(rootIndex()) == 0;
    if (drawEmptyMessage() != empty)
        setDrawEmptyMessage(empty);
    WTKSLOutlineView::paintEvent(event);
}
