#include "WABSubscriptionArtwork.h"

#include "WABListDisplay.h"

#include <QPainter>
#include <QPainterPath>

namespace WABSubscriptionArtwork {

void drawGlobe(QPainter &painter, const QRectF &box)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(40, 90, 160), box.width() / 14.0));
    painter.setBrush(QColor(150, 195, 240));
    painter.drawEllipse(box);
    painter.setBrush(Qt::NoBrush);
    // A meridian and the equator.
    painter.drawEllipse(box.adjusted(box.width() * 0.3, 0, -box.width() * 0.3, 0));
    painter.drawLine(QPointF(box.left(), box.center().y()), QPointF(box.right(), box.center().y()));
    painter.restore();
}

QImage image(Image which, int size)
{
    QImage picture(size, size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    drawGlobe(painter, QRectF(s * 0.06, s * 0.12, s * 0.76, s * 0.76));
    if (which == UrlProblem) {
        // A warning triangle in the lower right corner.
        QPainterPath sign;
        sign.moveTo(s * 0.72, s * 0.44);
        sign.lineTo(s * 0.98, s * 0.98);
        sign.lineTo(s * 0.46, s * 0.98);
        sign.closeSubpath();
        painter.setPen(QPen(QColor(150, 80, 0), s / 16.0));
        painter.setBrush(QColor(250, 190, 30));
        painter.drawPath(sign);
        painter.setPen(QPen(Qt::black, s / 12.0));
        painter.drawLine(QPointF(s * 0.72, s * 0.6), QPointF(s * 0.72, s * 0.82));
    }
    return picture;
}

QImage rowImage(Image which, const QColor &color, qreal opacity)
{
    const QImage base = image(which);
    if (!color.isValid())
        return base;
    QColor dot = color;
    dot.setAlphaF(float(opacity));
    return WABListDisplay::labelOnImage(base, dot, true);
}

} // namespace WABSubscriptionArtwork
