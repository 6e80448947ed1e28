#include "CWManagerImages.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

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

void drawEnvelope(QPainter &p, const QRectF &r, const QColor &band)
{
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(Qt::white);
    p.drawRect(r);
    p.fillRect(QRectF(r.left() + 0.5, r.top() + 0.5, r.width() - 1, 3), band);
    QPainterPath flap;
    flap.moveTo(r.topLeft());
    flap.lineTo(r.center().x(), r.top() + r.height() * 0.55);
    flap.lineTo(r.topRight());
    p.setBrush(Qt::NoBrush);
    p.drawPath(flap);
}

// Draws the picture of that name on a 16-point canvas; false for an unknown name.
bool drawPicture(QPainter &p, const QString &name)
{
    const QRectF envelope(1.5, 3.5, 13, 9);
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
    } else if (name == QLatin1String("MailHtml16")) {
        drawEnvelope(p, envelope, QColor(230, 120, 40));
    } else if (name == QLatin1String("MailRich16")) {
        drawEnvelope(p, envelope, QColor(60, 120, 210));
    } else if (name == QLatin1String("MailPlain16")) {
        drawEnvelope(p, envelope, QColor(150, 150, 150));
    } else if (name == QLatin1String("AllTemplates16")) {
        drawEnvelope(p, QRectF(4.5, 1.5, 10, 7), QColor(150, 150, 150));
        drawEnvelope(p, QRectF(1.5, 6.5, 10, 7), QColor(60, 120, 210));
    } else if (name == QLatin1String("Folder16")) {
        p.setPen(QPen(QColor(70, 110, 160), 1));
        p.setBrush(QColor(120, 170, 225));
        QPainterPath folder;
        folder.moveTo(1.5, 4.5);
        folder.lineTo(6, 4.5);
        folder.lineTo(7.5, 3);
        folder.lineTo(14.5, 3);
        folder.lineTo(14.5, 13.5);
        folder.lineTo(1.5, 13.5);
        folder.closeSubpath();
        p.drawPath(folder);
    } else if (name == QLatin1String("NewActionBlank")) {
        // A gear-less action mark: three dots.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(70, 70, 70));
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QPointF(3.5 + i * 4.5, 8), 1.5, 1.5);
    } else {
        return false;
    }
    return true;
}

} // namespace

QPixmap cwManagerPixmap(const QString &name, qreal ratio)
{
    // The 24-point forms are the 16-point drawings scaled up.
    const bool large = name == QLatin1String("MailRich24") || name == QLatin1String("MailHtml24");
    const qreal side = large ? 24 : 16;
    QPixmap out(QSize(side, side) * ratio);
    out.setDevicePixelRatio(ratio);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(side / 16, side / 16);
    if (!drawPicture(p, large ? name.chopped(2) : name)) {
        p.end();
        return {};
    }
    p.end();
    return out;
}

QIcon cwManagerImage(const QString &name)
{
    static QHash<QString, QIcon> cache;
    auto it = cache.find(name);
    if (it == cache.end()) {
        QIcon made;
        const QPixmap one = cwManagerPixmap(name, 1.0);
        if (!one.isNull()) {
            made.addPixmap(one);
            made.addPixmap(cwManagerPixmap(name, 2.0));
        }
        it = cache.insert(name, made);
    }
    return *it;
}
