#include "WABInfoPurpleView.h"

#include "WTKViewDrawing.h"

#include <QPainter>

void WABInfoPurpleView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(250, 225, 255));
    painter.fillRect(QRect(0, 0, width(), 1), wtkGrayColor());
}
