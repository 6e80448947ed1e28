#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QFontMetricsF;
class QPainter;
class QPainterPath;

namespace platform {

// Small drawing helpers shared by the skinned controls and lists.

// An opaque (or given alpha) grey of the level 0..1.
QColor grayColor(qreal level, qreal alpha = 1.0);
// The platform's named greys, which labels, placeholders and feedback ask
// for by name: gray is half white (#808080), light gray two thirds
// (#aaaaaa), dark gray one third (#555555). Qt's own Qt::gray,
// Qt::lightGray and Qt::darkGray are other colours.
QColor namedGray();
QColor namedLightGray();
QColor namedDarkGray();
// A colour of 0..255 components, e.g. rgb255(139, 155, 176).
QColor rgb255(int r, int g, int b);

// Fills the rectangle or path with a vertical gradient: the start colour at
// its top edge, the end colour at its bottom edge.
void fillVerticalGradient(QPainter &painter, const QRectF &rect, const QColor &start, const QColor &end);
void fillVerticalGradient(QPainter &painter, const QPainterPath &path, const QColor &start, const QColor &end);

// Frames the rectangle with a one-point line just inside its edges.
void frameRect(QPainter &painter, const QRectF &rect, const QColor &color);

// Where a text too long for its room loses characters for the ellipsis.
enum class Truncation { Head, Middle, Tail };
// The text as drawn in so many points: whole when it fits, else with "…".
QString truncatedText(const QString &text, const QFontMetricsF &metrics, qreal width, Truncation where);

// Draws a one-line text twice: first in the shadow colour moved down by
// shadowOffset points (negative: up), then in the text colour, the way
// embossed titles of headers and bars look. Alignment flags are those of
// QPainter::drawText; a text too wide is truncated at its tail.
void drawEmbossedText(QPainter &painter, const QRectF &rect, const QString &text, const QFont &font,
                      int alignment, const QColor &textColor, const QColor &shadowColor,
                      qreal shadowOffset = 1.0);

// A small filled triangle (disclosure or sort arrow) in the rectangle,
// pointing right, down or up.
enum class ArrowDirection { Right, Down, Up, Left };
void drawTriangle(QPainter &painter, const QRectF &rect, ArrowDirection direction, const QColor &color);

} // namespace platform
