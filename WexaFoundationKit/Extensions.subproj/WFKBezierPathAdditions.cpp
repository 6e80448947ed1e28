#include "WFKBezierPathAdditions.h"

#include <QLinearGradient>
#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace WFKBezierPathAdditions {

namespace {

// Which corners of an outline are rounded, in drawing order.
struct RoundedCorners {
    bool lowYHighX;
    bool highYHighX;
    bool highYLowX;
    bool lowYLowX;
};

qreal clampedRadius(const QRectF &rect, qreal radius)
{
    return std::max<qreal>(0.0, std::min({radius, rect.width() / 2, rect.height() / 2}));
}

// Adds one corner: a quarter arc centred the radius away from both edges,
// swept counter-clockwise in y-up terms from startDegrees (so the points are
// centre + r·(cos θ, sin θ), matching the y-down coordinates of the rect),
// or the corner point itself when it is square.
void addCorner(QPainterPath &path, bool rounded, qreal radius, QPointF corner, QPointF centre,
               qreal startDegrees)
{
    if (!rounded || radius <= 0) {
        if (path.elementCount() == 0)
            path.moveTo(corner);
        else
            path.lineTo(corner);
        return;
    }
    const qreal a = qDegreesToRadians(startDegrees);
    const QPointF start = centre + QPointF(radius * std::cos(a), radius * std::sin(a));
    if (path.elementCount() == 0)
        path.moveTo(start);
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    // Qt measures angles with y pointing up the screen; negating them gives
    // the same points in the rectangle's own coordinates.
    path.arcTo(box, -startDegrees, -90.0);
}

void addCorners(QPainterPath &path, const QRectF &body, qreal r, RoundedCorners corners)
{
    const qreal x0 = body.left(), x1 = body.right(), y0 = body.top(), y1 = body.bottom();
    addCorner(path, corners.lowYHighX, r, {x1, y0}, {x1 - r, y0 + r}, 270);
    addCorner(path, corners.highYHighX, r, {x1, y1}, {x1 - r, y1 - r}, 0);
    addCorner(path, corners.highYLowX, r, {x0, y1}, {x0 + r, y1 - r}, 90);
    addCorner(path, corners.lowYLowX, r, {x0, y0}, {x0 + r, y0 + r}, 180);
}

QPainterPath outline(const QRectF &rect, qreal radius, RoundedCorners corners)
{
    QPainterPath path;
    addCorners(path, rect, clampedRadius(rect, radius), corners);
    path.closeSubpath();
    return path;
}

} // namespace

QPainterPath bezierPathWithRoundCorneredRect(const QRectF &rect, qreal radius)
{
    return outline(rect, radius, {true, true, true, true});
}

QPainterPath bezierPathWithRoundCorneredLessTopLeftCornessRect(const QRectF &rect, qreal radius)
{
    return outline(rect, radius, {true, true, false, true});
}

QPainterPath bezierPathWithRightRoundCorneredRect(const QRectF &rect, qreal radius)
{
    return outline(rect, radius, {true, true, false, false});
}

QPainterPath bezierPathWithLeftRoundCorneredRect(const QRectF &rect, qreal radius)
{
    return outline(rect, radius, {false, false, true, true});
}

QPainterPath bezierPathWithTopRoundCorneredRect(const QRectF &rect, qreal radius)
{
    return outline(rect, radius, {true, false, false, true});
}

QPainterPath bezierPathWithBottomRoundCorneredRect(const QRectF &rect, qreal radius)
{
    return outline(rect, radius, {false, true, true, false});
}

QPainterPath bezierPathWithTriangleAndRoundCorneredRect(const QRectF &rect, qreal radius, qreal offset)
{
    constexpr qreal pointerHeight = 7;
    constexpr qreal halfPointerBase = 6;
    const QRectF body(rect.x(), rect.y() + pointerHeight, rect.width(), rect.height() - pointerHeight);
    QPainterPath path;
    // The radius is limited by the whole rectangle, not by the body alone.
    addCorners(path, body, clampedRadius(rect, radius), {true, true, true, true});
    const qreal tipX = rect.x() + std::floor(rect.width() / 2) + offset;
    path.lineTo(tipX - halfPointerBase, body.top());
    path.lineTo(tipX, rect.top());
    path.lineTo(tipX + halfPointerBase, body.top());
    path.closeSubpath();
    return path;
}

void linearGradientWithStartColor(QPainter &painter, const QPainterPath &path,
                                  const QColor &startColor, const QColor &endColor)
{
    const QRectF bounds = path.boundingRect();
    QLinearGradient gradient(bounds.left(), bounds.top(), bounds.left(), bounds.bottom());
    gradient.setColorAt(0, startColor);
    gradient.setColorAt(1, endColor);
    painter.fillPath(path, gradient);
}

QPen borderPen(const QBrush &brush, qreal width)
{
    return QPen(brush, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

} // namespace WFKBezierPathAdditions
