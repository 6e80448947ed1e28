#include "WABMosswickArtwork.h"

#include "WABSHArtwork.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// A check box with its tick: the tasks' sign.
void drawCheckBox(QPainter &p, const QRectF &r, const QColor &tick)
{
    p.setPen(QPen(QColor(90, 90, 90), r.width() / 10.0));
    p.setBrush(Qt::white);
    p.drawRoundedRect(r, r.width() / 6, r.width() / 6);
    QPainterPath path;
    path.moveTo(r.left() + r.width() * 0.2, r.top() + r.height() * 0.55);
    path.lineTo(r.left() + r.width() * 0.42, r.top() + r.height() * 0.78);
    path.lineTo(r.left() + r.width() * 0.82, r.top() + r.height() * 0.22);
    p.setPen(QPen(tick, r.width() / 6.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

} // namespace

QImage WABMosswickArtwork::image(Image which, int size)
{
    return WABSHArtwork::paintedImage(size, [which, size](QPainter &p, const QRectF &all) {
        const QColor green(40, 150, 60);
        switch (which) {
        case OneSharedTask:
            drawCheckBox(p, all.adjusted(size * 0.08, size * 0.2, -size * 0.2, -size * 0.08), green);
            WABSHArtwork::drawScreen(p, QRectF(size * 0.55, 0, size * 0.45, size * 0.45));
            break;
        case All16Mosswick:
            WABSHArtwork::drawPeers(p, size);
            break;
        }
    });
}
