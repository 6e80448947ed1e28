#include "WABTabviewArtwork.h"

#include <QPainter>
#include <QPainterPath>

namespace WABTabviewArtwork {

QStringList names()
{
    return {QStringLiteral("Tabview_tasks"),  QStringLiteral("Tabview_events"), QStringLiteral("Tabview_comcenter"),
            QStringLiteral("Tabview_attach"), QStringLiteral("Tabview_map"),    QStringLiteral("Tabview_links"),
            QStringLiteral("Tabview_invit")};
}

QImage image(const QString &name)
{
    if (!names().contains(name))
        return {};
    QImage image(14, 14, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink(70, 70, 70);
    painter.setPen(QPen(ink, 1.4));
    painter.setBrush(Qt::NoBrush);
    if (name == QLatin1String("Tabview_tasks")) {
        painter.drawRoundedRect(QRectF(1.5, 1.5, 11, 11), 2, 2);
        painter.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(QPolygonF({QPointF(4, 7), QPointF(6.2, 9.5), QPointF(10.5, 4)}));
    } else if (name == QLatin1String("Tabview_events")) {
        painter.drawRoundedRect(QRectF(1.5, 2.5, 11, 10), 1.5, 1.5);
        painter.setBrush(ink);
        painter.drawRect(QRectF(1.5, 2.5, 11, 2.5));
        painter.setPen(Qt::NoPen);
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 3; ++column)
                painter.drawRect(QRectF(3.5 + column * 2.8, 6.5 + row * 2.6, 1.6, 1.6));
    } else if (name == QLatin1String("Tabview_comcenter")) {
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(1.5, 2, 11, 7.5), 3, 3);
        QPainterPath tail;
        tail.moveTo(4, 9);
        tail.lineTo(3, 12.5);
        tail.lineTo(7.5, 9.2);
        painter.drawPath(bubble.united(tail));
    } else if (name == QLatin1String("Tabview_attach")) {
        QPainterPath clip;
        clip.moveTo(9, 4);
        clip.lineTo(9, 10);
        clip.arcTo(QRectF(5, 8, 4, 4), 0, -180);
        clip.lineTo(5, 2.5);
        clip.arcTo(QRectF(5, 1, 5.5, 3), 180, -180);
        clip.lineTo(10.5, 10.5);
        painter.drawPath(clip);
    } else if (name == QLatin1String("Tabview_map")) {
        QPainterPath pin;
        pin.moveTo(7, 13);
        pin.cubicTo(4.5, 9.5, 2.5, 7.5, 2.5, 5.5);
        pin.arcTo(QRectF(2.5, 1, 9, 9), 180, -180);
        pin.cubicTo(11.5, 7.5, 9.5, 9.5, 7, 13);
        painter.drawPath(pin);
        painter.setBrush(ink);
        painter.drawEllipse(QPointF(7, 5.5), 1.4, 1.4);
    } else if (name == QLatin1String("Tabview_links")) {
        painter.drawRoundedRect(QRectF(1.5, 4.5, 7, 5), 2.5, 2.5);
        painter.drawRoundedRect(QRectF(5.5, 4.5, 7, 5), 2.5, 2.5);
    } else {
        painter.drawRect(QRectF(1.5, 3.5, 11, 7));
        painter.drawPolyline(QPolygonF({QPointF(1.5, 3.5), QPointF(7, 8), QPointF(12.5, 3.5)}));
    }
    return image;
}

} // namespace WABTabviewArtwork
