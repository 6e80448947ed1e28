#pragma once

#include <QPainterPath>
#include <QRectF>

// Outlines that several pictures of the program draw.
namespace WTKArtworkShapes {

// A paper clip standing in r, to be stroked: an outer loop from the bottom
// up over the top and down, an inner one back up, two rounded U shapes
// sharing the right side.
inline QPainterPath paperClip(const QRectF &r)
{
    const qreal w = r.width();
    QPainterPath clip;
    clip.moveTo(r.left() + w * 0.78, r.top() + r.height() * 0.3);
    clip.lineTo(r.left() + w * 0.78, r.bottom() - w * 0.4);
    clip.arcTo(QRectF(r.left() + w * 0.18, r.bottom() - w * 0.7, w * 0.6, w * 0.7), 0, -180);
    clip.lineTo(r.left() + w * 0.18, r.top() + w * 0.5);
    clip.arcTo(QRectF(r.left() + w * 0.18, r.top(), w * 0.82, w), 180, -180);
    clip.lineTo(r.right(), r.bottom() - w * 0.2);
    return clip;
}

} // namespace WTKArtworkShapes
