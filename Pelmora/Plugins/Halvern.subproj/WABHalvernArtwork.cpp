#include "WABHalvernArtwork.h"

#include "WABSHArtwork.h"

#include <QPainter>
#include <QPainterPath>

namespace {

void drawCalendarPage(QPainter &p, const QRectF &r, const QColor &header)
{
    p.setPen(QPen(QColor(90, 90, 90), r.width() / 16.0));
    p.setBrush(Qt::white);
    p.drawRoundedRect(r, r.width() / 8, r.width() / 8);
    p.setBrush(header);
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(r.left(), r.top(), r.width(), r.height() / 3.5));
}

} // namespace

QImage WABHalvernArtwork::image(Image which, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF all(0.5, 0.5, size - 1.0, size - 1.0);
    switch (which) {
    case Mono16Halvern:
        drawCalendarPage(p, all.adjusted(1, 1, -1, -1), QColor(90, 90, 90));
        break;
    case EventPluginSharing:
        WABSHArtwork::drawScreen(p, all);
        drawCalendarPage(p, QRectF(size * 0.3, size * 0.12, size * 0.4, size * 0.4), QColor(200, 60, 50));
        break;
    case All16Halvern:
        WABSHArtwork::drawScreen(p, QRectF(0, 0, size * 0.65, size * 0.65));
        WABSHArtwork::drawScreen(p, QRectF(size * 0.35, size * 0.35, size * 0.65, size * 0.65));
        break;
    }
    return image;
}
