#pragma once

#include "PHSunslateDayList.h"

#include <QColor>
#include <QDate>
#include <QImage>
#include <QRect>

class QPainter;

// How the Sunslate draws itself dark: a black top band with the displayed
// date, a grey gradient body, white rows with thin double separators,
// category chips, priority bars and check boxes. Qt coordinates (y down).
namespace PHSunslateDrawing {

inline constexpr int windowWidth = 287;
inline constexpr int topBandHeight = 76;
inline constexpr int checkColumnWidth = 24;
// The list's rows stand one point apart; the board's body shows between them.
inline constexpr int rowSpacing = 1;

// The background: the top band (with the date when drawDate) over the body
// gradient; the preferences form is the gradient alone.
void drawBackground(QPainter &painter, const QRect &bounds, bool drawDate, const QDate &date, bool preferences = false);

// A 15 x 11 category chip of that colour, grey when invalid.
QImage categoryChip(const QColor &color);

// The weather image of a name of PHWeather::iconForCode ("sun.png" ...), drawn
// at that size; null for an empty or unknown name.
QImage weatherImage(const QString &name, const QSize &size);

// The rows stacked from the top of the list, rowSpacing apart.
QList<QRect> rowRects(const QList<PHSunslateDayList::Row> &rows, int width);
// The check box of a row (the list's second column).
QRect checkRect(const QRect &rowRect);
// The x of the first priority bar after a title of that drawn width.
int firstBarX(const QRect &textRect, int titleWidth, int room);

// A row's title, subtitle and bar colours: white when not selected; black
// (dark grey subtitle) selected in the focused list of the active window,
// grey (light grey) selected elsewhere.
struct RowColors
{
    QColor title;
    QColor subtitle;
    QColor bars;
};
RowColors rowColors(bool selected, bool focused);
void drawRow(QPainter &painter, const QRect &rect, const PHSunslateDayList::Row &row, bool selected, bool focused = true);
void drawCheck(QPainter &painter, const QRect &rect, bool on, bool enabled);

} // namespace PHSunslateDrawing
