#include "WABKActivitiesOutlineView.h"

#include <QKeyEvent>
#include <QPainter>

WABKActivitiesOutlineView::WABKActivitiesOutlineView(QWidget *parent)
    : QTreeView(parent)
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
    if (event->key() == Qt::Key_Space && currentIndex().isValid()) {
        quicklook();
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void WABKActivitiesOutlineView::setEmptyMessage(const QString &message)
{
    m_emptyMessage = message;
    viewport()->update();
}

void WABKActivitiesOutlineView::paintEvent(QPaintEvent *event)
{
    QTreeView::paintEvent(event);
    if (m_emptyMessage.isEmpty() || (model() && model()->rowCount() > 0))
        return;
    QPainter painter(viewport());
    QFont font = painter.font();
    font.setPixelSize(13);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(150, 150, 150));
    painter.drawText(viewport()->rect(), Qt::AlignCenter, m_emptyMessage);
}
