#include "WABFilePreview.h"

#include "WABLastChild.h"

#include <QPainter>
#include <QPaintEvent>

QRect WABFilePreview::contentRect(const QSize &size)
{
    return QRect(5, 7, qMax(0, size.width() - 12), qMax(0, size.height() - 14));
}

void WABFilePreview::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), QColor::fromRgbF(kGrey, kGrey, kGrey, 1.0));
}

void WABFilePreview::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeLastChildWidget(this, contentRect(size()));
}
