#include "WCMKKindArtwork.h"

#include <QPainter>
#include <QPainterPath>

namespace WCMKKindArtwork {

namespace {

QPixmap blankPicture()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QColor arrowColor(int direction)
{
    return direction == 0 ? QColor(0x2f, 0x8f, 0x3a) : QColor(0xc0, 0x5a, 0x12);
}

// The arrow of a direction within box: down for what came in (0), up for
// what went out; a shaft three eighths of the box wide and a head as wide
// as the box.
QPainterPath arrowPath(int direction, const QRectF &box)
{
    const qreal shaft = box.width() * 3 / 8;
    const qreal left = box.left() + (box.width() - shaft) / 2;
    const qreal h = box.height();
    QPainterPath path;
    if (direction == 0) {
        path.addRect(QRectF(left, box.top(), shaft, h * 0.6));
        path.moveTo(box.left(), box.top() + h * 0.55);
        path.lineTo(box.right(), box.top() + h * 0.55);
        path.lineTo(box.center().x(), box.bottom());
    } else {
        path.addRect(QRectF(left, box.top() + h * 0.4, shaft, h * 0.6));
        path.moveTo(box.left(), box.top() + h * 0.45);
        path.lineTo(box.right(), box.top() + h * 0.45);
        path.lineTo(box.center().x(), box.top());
    }
    path.closeSubpath();
    return path.simplified();
}

} // namespace

QPixmap directionIcon(int direction)
{
    QPixmap pixmap = blankPicture();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The tray.
    p.setPen(QPen(QColor(0x55, 0x55, 0x55), 1.2));
    p.drawPolyline(QPolygonF({QPointF(2, 10), QPointF(2, 14), QPointF(14, 14), QPointF(14, 10)}));
    // The arrow: down into the tray for what came in, up out of it for what went out.
    p.setPen(Qt::NoPen);
    p.setBrush(arrowColor(direction));
    p.drawPath(arrowPath(direction, QRectF(4, 2, 8, 10)));
    return pixmap;
}

QPixmap directionIcon(const QString &kind, int direction)
{
    QPixmap pixmap = blankPicture();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(QRectF(0, 3, 13, 13), sourceIcon(kind), QRectF(0, 0, 16, 16));
    // The direction at the corner, over the kind's picture, with a light rim
    // that keeps it apart from the picture.
    const QPainterPath arrow = arrowPath(direction, QRectF(9, 0.5, 6.5, 9));
    p.strokePath(arrow, QPen(Qt::white, 1.5));
    p.fillPath(arrow, arrowColor(direction));
    return pixmap;
}

QPixmap mailboxIcon(int direction)
{
    QPixmap pixmap = blankPicture();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The box and its letter slot.
    p.setPen(QPen(QColor(0x4a, 0x55, 0x66), 1));
    p.setBrush(QColor(0xd8, 0xe0, 0xea));
    p.drawRoundedRect(QRectF(1.5, 4.5, 11, 9), 1.5, 1.5);
    p.setPen(QPen(QColor(0x4a, 0x55, 0x66), 1.2));
    p.drawLine(QPointF(4, 8), QPointF(10, 8));
    // The direction at the corner.
    p.setPen(Qt::NoPen);
    p.setBrush(arrowColor(direction));
    p.drawPath(arrowPath(direction, QRectF(10.5, 1, 5, 7)));
    return pixmap;
}

QPixmap sourceIcon(const QString &kind)
{
    QPixmap pixmap = blankPicture();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QColor color(0x4a, 0x6f, 0xa5);
    if (kind == QLatin1String("WCMKCoreEmail"))
        color = QColor(0x3b, 0x7d, 0xd8);
    else if (kind == QLatin1String("WCMKCoreCall"))
        color = QColor(0x2f, 0x8f, 0x3a);
    else if (kind == QLatin1String("WCMKCoreChat"))
        color = QColor(0x8a, 0x4f, 0xc2);
    else if (kind == QLatin1String("WCMKCoreFax"))
        color = QColor(0x6b, 0x6b, 0x6b);
    else if (kind == QLatin1String("WCMKCoreDocument"))
        color = QColor(0xb0, 0x7a, 0x1f);
    else if (kind == QLatin1String("WCMKCoreSms"))
        color = QColor(0x1f, 0x9e, 0x9a);
    else if (kind == QLatin1String("SmartFilter"))
        color = QColor(0x7a, 0x7a, 0xa8);
    else if (kind == QLatin1String("Device"))
        color = QColor(0x30, 0x30, 0x34);
    p.setPen(QPen(color.darker(130), 1));
    p.setBrush(color);
    if (kind == QLatin1String("SmartFilter")) {
        // A gear-like folder: a rounded square with a white cog dot.
        p.drawRoundedRect(QRectF(1.5, 3.5, 13, 10), 2, 2);
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(8, 8.5), 2.5, 2.5);
    } else if (kind == QLatin1String("Device")) {
        // A hand-held device: a dark body, a light screen and a home button.
        p.drawRoundedRect(QRectF(3.5, 0.5, 9, 15), 2, 2);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xb8, 0xd4, 0xf0));
        p.drawRect(QRectF(4.5, 2.5, 7, 9));
        p.setBrush(QColor(0xd0, 0xd0, 0xd0));
        p.drawEllipse(QPointF(8, 13.5), 1, 1);
    } else if (kind == QLatin1String("WCMKCoreEmail")) {
        p.drawRect(QRectF(1.5, 4.5, 13, 8));
        p.setPen(QPen(Qt::white, 1));
        p.drawPolyline(QPolygonF({QPointF(2, 5), QPointF(8, 9.5), QPointF(14, 5)}));
    } else if (kind == QLatin1String("WCMKCoreChat") || kind == QLatin1String("WCMKCoreSms")) {
        p.drawRoundedRect(QRectF(1.5, 2.5, 13, 9), 3, 3);
        p.drawPolygon(QPolygonF({QPointF(4, 11), QPointF(4, 14.5), QPointF(8, 11)}));
    } else if (kind == QLatin1String("WCMKCoreCall")) {
        p.drawRoundedRect(QRectF(4.5, 1.5, 7, 13), 2, 2);
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(6, 3.5, 4, 7));
    } else {
        // Documents, faxes, everything: a sheet with a folded corner.
        QPainterPath sheet;
        sheet.moveTo(3.5, 1.5);
        sheet.lineTo(10, 1.5);
        sheet.lineTo(12.5, 4);
        sheet.lineTo(12.5, 14.5);
        sheet.lineTo(3.5, 14.5);
        sheet.closeSubpath();
        p.drawPath(sheet);
        p.setPen(QPen(Qt::white, 1));
        for (int y = 6; y <= 12; y += 3)
            p.drawLine(QPointF(5, y), QPointF(11, y));
    }
    return pixmap;
}

} // namespace WCMKKindArtwork
