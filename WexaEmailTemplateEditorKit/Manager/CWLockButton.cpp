#include "CWLockButton.h"

#include <QMouseEvent>

void CWLockButton::mousePressEvent(QMouseEvent *event)
{
    if (m_lock) {
        event->accept();
        return;
    }
    QToolButton::mousePressEvent(event);
}

void CWLockButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_lock) {
        event->accept();
        return;
    }
    QToolButton::mouseReleaseEvent(event);
}
