#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <QSize>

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
