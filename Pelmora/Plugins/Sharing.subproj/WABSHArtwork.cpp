#include "WABSHArtwork.h"

#include <QPainter>
#include <QRadialGradient>

QImage WABSHArtwork::paintedImage(int size, const std::function<void(QPainter &p, const QRectF &all)> &paint)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p, QRectF(0.5, 0.5, size - 1.0, size - 1.0));
    return image;
}

void WABSHArtwork::drawPeer(QPainter &p, const QRectF &all, const std::function<void(QPainter &p, const QRectF &r)> &sign,
    const QRectF &at)
{
    drawScreen(p, all);
    sign(p, at);
}

void WABSHArtwork::drawPeers(QPainter &p, int size)
{
    drawScreen(p, QRectF(0, 0, size * 0.65, size * 0.65));
    drawScreen(p, QRectF(size * 0.35, size * 0.35, size * 0.65, size * 0.65));
}

void WABSHArtwork::drawScreen(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(QColor(60, 60, 60), r.width() / 14.0));
    p.setBrush(QColor(120, 170, 230));
    p.drawRoundedRect(QRectF(r.left(), r.top(), r.width(), r.height() * 0.7), 1.5, 1.5);
    p.setBrush(QColor(60, 60, 60));
    p.drawRect(QRectF(r.center().x() - r.width() / 6, r.top() + r.height() * 0.75, r.width() / 3, r.height() * 0.15));
}

QImage WABSHArtwork::statusImage(bool on, int size)
{
    return paintedImage(size, [on, size](QPainter &p, const QRectF &all) {
        const QColor base = on ? QColor(40, 190, 60) : QColor(150, 150, 150);
        QRadialGradient gradient(all.center() - QPointF(size / 6.0, size / 6.0), size / 1.6);
        gradient.setColorAt(0, base.lighter(160));
        gradient.setColorAt(1, base.darker(120));
        p.setPen(QPen(base.darker(160), 1));
        p.setBrush(gradient);
        p.drawEllipse(all.adjusted(1, 1, -1, -1));
    });
}
