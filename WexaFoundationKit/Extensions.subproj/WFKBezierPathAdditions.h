#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPen>
#include <QRectF>

class QPainter;

// Outlines for borders, badges and bubbles: rectangles with chosen rounded
// corners and a speech bubble with a pointer, plus a vertical gradient fill.
//
// Geometry is taken in the coordinates of the given rectangle. Corners are
// named by their y: the "low-y" edge is the rectangle's top() in Qt's y-down
// widget coordinates (the same as a flipped view), so the "top" variant
// rounds the corners at top() and the "bottom" variant those at bottom().
//
// The corner radius is the requested one, but never more than half the
// width nor half the height. Corner arcs are quarter circles taken in the
// order low-y/high-x, high-y/high-x, high-y/low-x, low-y/low-x; a square
// corner is a plain vertex. Every outline is closed.
namespace WFKBezierPathAdditions {

QPainterPath bezierPathWithRoundCorneredRect(const QRectF &rect, qreal radius);
// Every corner rounded but the high-y/low-x one.
QPainterPath bezierPathWithRoundCorneredLessTopLeftCornessRect(const QRectF &rect, qreal radius);
QPainterPath bezierPathWithRightRoundCorneredRect(const QRectF &rect, qreal radius);
QPainterPath bezierPathWithLeftRoundCorneredRect(const QRectF &rect, qreal radius);
// The two low-y corners rounded (the top ones on screen).
QPainterPath bezierPathWithTopRoundCorneredRect(const QRectF &rect, qreal radius);
// The two high-y corners rounded (the bottom ones on screen).
QPainterPath bezierPathWithBottomRoundCorneredRect(const QRectF &rect, qreal radius);

// A speech bubble: a rounded body from y + 7 to the rectangle's high-y edge
// and a pointer 12 wide and 7 high whose tip lies on the low-y edge at
// x + floor(width / 2) + offset.
QPainterPath bezierPathWithTriangleAndRoundCorneredRect(const QRectF &rect, qreal radius, qreal offset);

// Fills the path with a vertical linear gradient: the start colour at the
// path's low-y side, the end colour at its high-y side.
void linearGradientWithStartColor(QPainter &painter, const QPainterPath &path,
                                  const QColor &startColor, const QColor &endColor);

// The pen outlines are stroked with: round joins and round caps.
QPen borderPen(const QBrush &brush, qreal width = 1.0);

} // namespace WFKBezierPathAdditions
