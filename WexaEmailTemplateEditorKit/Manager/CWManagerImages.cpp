#include "CWManagerImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

void drawPage(QPainter &p)
{
    QPainterPath page;
    page.moveTo(3.5, 1.5);
    page.lineTo(10.5, 1.5);
    page.lineTo(13.5, 4.5);
    page.lineTo(13.5, 14.5);
    page.lineTo(3.5, 14.5);
    page.closeSubpath();
    p.setPen(QPen(QColor(95, 105, 120), 1));
    p.setBrush(Qt::white);
    p.drawPath(page);
}

} // namespace

QIcon cwManagerImage(const QString &name)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    if (name == QLatin1String("MailRich")) {
        drawPage(p);
        p.setPen(QPen(QColor(60, 110, 200), 1));
        for (int y : { 5, 8, 11 })
            p.drawLine(QPointF(5.5, y + 0.5), QPointF(11.5, y + 0.5));
    } else if (name == QLatin1String("MailHtml")) {
        drawPage(p);
        p.setPen(QPen(QColor(210, 90, 30), 1.2));
        p.drawPolyline(QPolygonF({ QPointF(7, 6), QPointF(5, 8.5), QPointF(7, 11) }));
        p.drawPolyline(QPolygonF({ QPointF(10, 6), QPointF(12, 8.5), QPointF(10, 11) }));
    } else if (name == QLatin1String("MailTask")) {
        p.setPen(QPen(QColor(95, 105, 120), 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(2.5, 2.5, 11, 11), 2, 2);
        p.setPen(QPen(QColor(40, 150, 60), 1.8));
        p.drawPolyline(QPolygonF({ QPointF(4.5, 8), QPointF(7, 11), QPointF(12, 4.5) }));
    } else if (name == QLatin1String("MailEvent")) {
        p.setPen(QPen(QColor(95, 105, 120), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2.5, 3.5, 11, 10));
        p.fillRect(QRectF(3, 4, 10, 3), QColor(215, 60, 50));
        p.setPen(QPen(QColor(95, 105, 120), 1));
        for (int x : { 5, 8, 11 })
            p.drawPoint(QPointF(x, 10));
    } else if (name == QLatin1String("TableMode")) {
        p.setPen(QPen(QColor(70, 70, 70), 1));
        for (int y : { 4, 8, 12 })
            p.drawLine(QPointF(3, y + 0.5), QPointF(13, y + 0.5));
    } else if (name == QLatin1String("GridMode")) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(70, 70, 70));
        for (int x : { 3, 9 })
            for (int y : { 3, 9 })
                p.drawRect(QRectF(x, y, 4, 4));
    } else {
        return {};
    }
    p.end();
    return QIcon(pm);
}
