#pragma once

#include <QList>
#include <QRect>
#include <QRectF>

#include <functional>

class QKeyEvent;

// Geometry and decisions shared by the toolkit's table and outline views,
// as plain functions.

// The rectangles to fill for alternating row colours: for each colour, the
// parts inside the clip rectangle of every row (real rows, then virtual rows
// of one step each below the last real row, down to the clip's bottom) whose
// index modulo the number of colours is that colour's index.
struct WTKStripeGeometry
{
    int rowCount = 0;
    std::function<QRectF(int row)> rowRect; // the rectangle of a real row
    // The real rows that may meet a band of the list, when the list can tell
    // without asking every row; unset, every row is looked at.
    std::function<QList<int>(const QRectF &band)> rowsMeeting;
    qreal step = 0;                         // row height + intercell spacing
    qreal top = 0;                          // where row 0 starts (no rows: virtual row 0)
    qreal width = 0;                        // the width of the list's bounds
};
QList<QList<QRectF>> WTKStripeRects(const WTKStripeGeometry &geometry, const QRectF &clip, int colorCount);

// The rounded rectangle of a row colour given by the delegate, and its radius.
enum class WTKListKind { Table, Outline };
QRectF WTKRowColorRect(const QRectF &row, WTKListKind kind);
qreal WTKRowColorRadius(const QRectF &colorRect, WTKListKind kind);

// The rectangle and corner radius of a pulsing row; nothing to draw in
// modes other than 0 and 1.
struct WTKPulseShape
{
    QRectF rect;
    qreal radius = 0;
};
WTKPulseShape WTKPulseRect(const QRectF &row, int pulseMode, WTKListKind kind);
// The pulse intensity after so many seconds: cos²(π t), 1 to 0 and back each second.
double WTKPulseIntensity(double clock);

// The square at the right end of a cell that a progress tick redraws: the
// side the image-text cell gives its progress square for the cell's height.
QRect WTKProgressSquareRect(const QRect &cell);

// The keys the lists route to their data source or delegate.
enum class WTKListKey { Return, Space, Delete, Other };
WTKListKey WTKListKeyForEvent(const QKeyEvent *event);

// Column widths scaled so that together they fill the width (the last one
// takes the rounding); hidden columns are those of width 0 and stay 0.
QList<int> WTKSizeColumnsToFit(const QList<int> &widths, int width);
