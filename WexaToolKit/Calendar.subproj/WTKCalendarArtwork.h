#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <QSize>

#include <array>

class QPainter;
class QToolButton;
class QWidget;

// The calendar widgets' own artwork, drawn with QPainter: the Leopard
// look's selection block, today's background and grid lines, the month's
// selection shape and the arrows of the calendar buttons.
namespace WTKCalendarArtwork {

QColor mailLikeBackground();
QColor mailInactiveBackground();

// The lines between the cells of the Leopard look: a light line and a
// blue-grey one beside it.
void drawLeopardGridLines(QPainter &painter, const QRectF &bounds, const QSize &cell, const QSize &spacing);

// The month's days as one shape, rounded at its outer corners: the first row
// from day 1 to the right edge, the full rows, and the last row from the left
// edge to the last day.
QPainterPath monthShape(const QRectF &bounds, qint64 location, qint64 length, int pitchX, int pitchY, int cellHeight);
// The month's days in the Leopard look: square blocks, one per row.
QPainterPath leopardMonthRows(const QRectF &bounds, qint64 location, qint64 length, int pitchX, int pitchY,
                              int cellHeight);

// The Leopard look's outline around the selected cells (a day, a week band
// or the month): their top and bottom edges, the sides that border no
// selected cell and the bounds' bottom under the last row in the outline
// colour (dark blue in an active window, light grey otherwise); the lines
// between two selected days, and with `softSides` the outer sides too, at
// half strength; a light line inside each selected day's left edge at
// `lightAlpha`. `selected` holds 42 flags.
void drawLeopardOutline(QPainter &painter, const QRectF &bounds, const QSize &cell, const QSize &spacing,
                        const std::array<bool, 42> &selected, bool active, bool softSides, qreal lightAlpha);

// The blue selection block of the Leopard look (paler in an inactive window).
void fillSelectionBlock(QPainter &painter, const QPainterPath &shape, bool active);
// Today's cell of the Leopard look: a dark blue gradient; brighter inside a
// selection, grey in an inactive window.
void fillLeopardToday(QPainter &painter, const QRectF &cell, bool active, bool selected);

enum class Arrow { Left, Right, DoubleLeft, DoubleRight };
// An arrow of the navigation buttons, centred in the rectangle.
void drawArrow(QPainter &painter, const QRectF &rect, Arrow arrow, const QColor &color);
// A borderless, auto-repeating button showing such an arrow (paler while
// disabled), not taking the keyboard.
QToolButton *arrowButton(QWidget *parent, Arrow arrow, const QColor &color, const QSize &size);

} // namespace WTKCalendarArtwork
