#include "WABSHArtwork.h"

#include <QPainter>

void WABSHArtwork::drawScreen(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(QColor(60, 60, 60), r.width() / 14.0));
    p.setBrush(QColor(120, 170, 230));
    p.drawRoundedRect(QRectF(r.left(), r.top(), r.width(), r.height() * 0.7), 1.5, 1.5);
    p.setBrush(QColor(60, 60, 60));
    p.drawRect(QRectF(r.center().x() - r.width() / 6, r.top() + r.height() * 0.75, r.width() / 3, r.height() * 0.15));
}
