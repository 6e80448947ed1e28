#include "WCMKDialogView.h"

#include "WCMKDetailsLayout.h"

#include "platform/foundation/DebugFlag.h"

#include <QPainter>

WCMKDialogView::WCMKDialogView(QWidget *parent)
    : QWidget(parent)
{
}

void WCMKDialogView::setWidth(qreal width)
{
    m_width = width;
    fitLabel();
    update();
}

void WCMKDialogView::fitLabel()
{
    if (m_label)
        m_label->resize(WCMKDetailsLayout::messageLabelFrame(width(), int(m_width)).size());
}

void WCMKDialogView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitLabel();
}

void WCMKDialogView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(236, 236, 236));
    // The line along the top edge, the platform's light grey.
    painter.fillRect(QRect(0, 0, width(), 1), QColor::fromRgbF(2.0 / 3, 2.0 / 3, 2.0 / 3));
    // With the process's debug flag on, the label's frame shows in red.
    if (m_label && platform::isDebugEnabled()) {
        painter.setPen(Qt::red);
        painter.drawRect(m_label->geometry().adjusted(0, 0, -1, -1));
    }
}
