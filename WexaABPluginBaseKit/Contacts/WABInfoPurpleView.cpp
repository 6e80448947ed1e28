#include "WABInfoPurpleView.h"

#include "platform/ui/Painting.h"

#include <QPainter>

void WABInfoPurpleView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(250, 225, 255));
    // The platform's grey: half way between black and white.
    painter.fillRect(QRect(0, 0, width(), 1), platform::grayColor(0.5));
}
