#include "TopBorderView.h"

#include "WABLastChild.h"
#include "platform/ui/Painting.h"

#include <QPainter>
#include <QPaintEvent>

QRect TopBorderView::contentRect(const QSize &size)
{
    return QRect(0, 1, size.width(), qMax(0, size.height() - 1));
}

void TopBorderView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(QRect(event->rect().left(), 0, event->rect().width(), 1), platform::namedDarkGray());
}

void TopBorderView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeLastChildWidget(this, contentRect(size()));
}
