#include "WABKPresenceGroundView.h"

#include <QPainter>

void WABKPresenceGroundView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient ground(0, 0, 0, height());
    ground.setColorAt(0, QColor(246, 247, 249));
    ground.setColorAt(1, QColor(222, 226, 232));
    p.fillRect(rect(), ground);
    p.setPen(QColor(190, 195, 202));
    p.drawLine(0, 0, width(), 0);
}
