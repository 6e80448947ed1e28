#include "WABRDVArtwork.h"

#include "WABSHArtwork.h"

#include <QPainter>

namespace {

// A head and shoulders: the contacts' sign.
void drawPerson(QPainter &p, const QRectF &r, const QColor &color)
{
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    const qreal head = r.width() * 0.42;
    p.drawEllipse(QRectF(r.center().x() - head / 2, r.top(), head, head));
    p.drawChord(QRectF(r.left() + r.width() * 0.1, r.top() + r.height() * 0.5, r.width() * 0.8, r.height()), 0, 180 * 16);
}

} // namespace

QImage WABRDVArtwork::image(Image which, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF all(0.5, 0.5, size - 1.0, size - 1.0);
    switch (which) {
    case All16RDV:
        WABSHArtwork::drawScreen(p, all);
        drawPerson(p, QRectF(size * 0.3, size * 0.12, size * 0.4, size * 0.4), QColor(40, 100, 170));
        break;
    }
    return image;
}
