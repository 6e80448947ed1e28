#pragma once

#include <QList>
#include <QPointF>
#include <QRect>
#include <QSizeF>

// Where the next reminder window goes: the screen is cut into a grid of cells
// as large as the largest reminder window shown (at least 250 x 200) plus 10
// points; the windows shown are counted per cell by the bottom-left corner of
// their frame, and the next one is offset from its screen corner to the next
// free cell, filling one column before starting the next.
//
// Coordinates here have their origin at the bottom left of the screen, y up.
namespace WABReminderPlacement {

struct Grid
{
    double cellWidth = 0;
    double cellHeight = 0;
    int columns = 0;
    int rows = 0;
    // The height of a row: the cell height, or 20 more when that leaves less
    // than 20 points of slack per row (the grid then has one row less).
    double rowStep = 0;
};

// The grid for a screen of that size with reminder windows of those sizes.
Grid gridFor(const QSizeF &screen, const QList<QSizeF> &windowSizes);

// The cell holding a frame origin, or {-1, -1} off the screen. An origin
// above the top row (the room a lost row leaves) counts in the top row, one
// beyond the last column in the last column.
QPair<int, int> cellOf(const Grid &grid, const QSizeF &screen, const QPointF &origin);

// The offset from the corner (0 top left, 1 top right, 2 bottom left, 3 bottom
// right): its width from the corner's side edge, its height from its top or
// bottom edge. Zero for an empty screen and for any other position.
QSizeF deltaFor(int position, const Grid &grid, const QSizeF &screen, const QList<QPointF> &windowOrigins);

// A window frame in screen coordinates of Qt (y down) as the bottom-left
// origin, relative to the screen, used above.
QPointF bottomLeftOrigin(const QRect &frame, const QRect &screen);

// The offset for the next reminder window on that screen among the
// information windows of the program shown now (those fading out are gone
// already), each counted at its full size.
QSizeF deltaAmongShownWindows(int position, const QRect &screen);

} // namespace WABReminderPlacement
