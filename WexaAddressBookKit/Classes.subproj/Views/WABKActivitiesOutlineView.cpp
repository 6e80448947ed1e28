#include "WABKActivitiesOutlineView.h"

#include <QKeyEvent>
#include <QMetaMethod>

WABKActivitiesOutlineView::WABKActivitiesOutlineView(QWidget *parent)
    : QTreeView(parent)
{
    setHeaderHidden(true);
    setRootIsDecorated(true);
}

void WABKActivitiesOutlineView::quicklook()
{
    if (!m_delegate)
        return;
    const QMetaObject *meta = m_delegate->metaObject();
    if (meta->indexOfMethod("spaceKeyPressedForOutlineView(QTreeView*)") < 0)
        return;
    QMetaObject::invokeMethod(m_delegate, "spaceKeyPressedForOutlineView", Qt::DirectConnection,
                              Q_ARG(QTreeView *, this));
}

void WABKActivitiesOutlineView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space && currentIndex().isValid()) {
        quicklook();
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}
