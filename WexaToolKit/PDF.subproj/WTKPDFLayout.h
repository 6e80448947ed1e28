#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

// Where a PDF view puts its sheet. The numbers follow the drawing of the
// page preview: y grows upward from the view's bottom edge, the sheet's
// position is its lower-left corner, and sizes and positions are whole
// points (truncated towards zero) so that pans move in whole steps.
namespace WTKPDFLayout {

struct SheetLayout {
    QSizeF fitted;      // the page fitted into the view less a 14-point margin
    QSizeF sheet;       // the sheet on screen at the zoom
    QPointF origin;     // the sheet's lower-left corner in the view
};

// The page fitted into the view less 14 points, by height when the page is
// relatively taller than the view, else by width.
QSizeF fittedSize(const QSizeF &pageSize, const QSizeF &viewSize);

// The sheet at the zoom: 1 shows the fitted page, 2 the page at its natural
// size, each further unit adds the difference between the two again. The
// sheet starts centred.
SheetLayout layoutForScale(const QSizeF &pageSize, const QSizeF &viewSize, double scale);

// How far one drag step of the mouse moves the sheet: three times the step
// divided by the zoom, truncated towards zero.
double panStep(double mouseStep, double scale);

// The sheet kept inside the view: a larger sheet cannot be moved past its
// edges, a smaller one is centred on that axis.
QPointF clampedOrigin(const QPointF &origin, const QSizeF &sheet, const QSizeF &viewSize);

// The sheet's rectangle in the widget's y-down coordinates.
QRectF sheetRectInView(const QPointF &origin, const QSizeF &sheet, const QSizeF &viewSize);

} // namespace WTKPDFLayout
