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
    return WABSHArtwork::paintedImage(size, [which, size](QPainter &p, const QRectF &all) {
        switch (which) {
        case Mono16Halvern:
            drawCalendarPage(p, all.adjusted(1, 1, -1, -1), QColor(90, 90, 90));
            break;
        case EventPluginSharing:
            WABSHArtwork::drawPeer(p, all, [](QPainter &on, const QRectF &r) { drawCalendarPage(on, r, QColor(200, 60, 50)); },
                QRectF(size * 0.3, size * 0.12, size * 0.4, size * 0.4));
            break;
        case All16Halvern:
            WABSHArtwork::drawPeers(p, size);
            break;
        }
    });
}
