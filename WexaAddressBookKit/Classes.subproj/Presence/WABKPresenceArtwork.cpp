#include "WABKPresenceArtwork.h"

#include <QPainter>
#include <QPainterPath>

QColor wabkChatStatusColor(const QString &imageName)
{
    if (imageName == QLatin1String("chat_available"))
        return QColor(60, 180, 70);
    if (imageName == QLatin1String("chat_away"))
        return QColor(230, 150, 30);
    if (imageName == QLatin1String("chat_idle"))
        return QColor(235, 215, 90);
    if (imageName == QLatin1String("chat_disconnected"))
        return QColor(165, 165, 165);
    return {};
}

QImage wabkChatStatusImage(const QString &imageName)
{
    const QColor color = wabkChatStatusColor(imageName);
    if (!color.isValid())
        return {};
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient ball(QPointF(6, 5), 9);
    ball.setColorAt(0, color.lighter(150));
    ball.setColorAt(1, color);
    p.setBrush(ball);
    p.setPen(QPen(color.darker(140), 0.8));
    p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    return image;
}

QImage wabkChatServiceImage(WABKChatKind kind)
{
    QImage image(28, 21, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(70, 90, 120);
    p.setPen(QPen(ink, 1.4));
    p.setBrush(Qt::NoBrush);
    switch (kind) {
    case WABKChatKind::Text: {
        // A speech bubble.
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(6, 4, 16, 10), 4, 4);
        bubble.moveTo(10, 14);
        bubble.lineTo(9, 18);
        bubble.lineTo(14, 14);
        p.drawPath(bubble);
        break;
    }
    case WABKChatKind::Audio:
        // A telephone receiver.
        p.drawArc(QRectF(7, 3, 14, 14), 200 * 16, 140 * 16);
        p.setBrush(ink);
        p.drawEllipse(QRectF(6, 11, 5, 4));
        p.drawEllipse(QRectF(17, 11, 5, 4));
        break;
    case WABKChatKind::Video: {
        // A camera.
        p.drawRoundedRect(QRectF(5, 6, 12, 9), 2, 2);
        QPainterPath lens;
        lens.moveTo(17, 9);
        lens.lineTo(23, 6);
        lens.lineTo(23, 15);
        lens.lineTo(17, 12);
        p.drawPath(lens);
        break;
    }
    }
    return image;
}
