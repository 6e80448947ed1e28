#pragma once

#include <QPageLayout>
#include <QRectF>
#include <QString>

#include <functional>

class QPainter;

// The thin frame the page envelope draws around a page: one point outside
// the page on every side.
QRectF WCLKEnvelopeOutline(const QRectF &pageRect);
// Strokes that frame in light grey, 0.8 point wide.
void WCLKDrawEnvelopeOutline(QPainter &painter, const QRectF &pageRect);

// Writes `pageCount` sheets of the layout's paper to a PDF file, in points;
// drawPage(index, painter) draws page `index` with the painter's origin at
// the page's top-left corner, inside the margins. With `outline`, each page
// gets its envelope frame. Answers false when the file cannot be written.
bool WCLKWritePdf(const QString &path, const QPageLayout &layout, int pageCount,
                  const std::function<void(int, QPainter &)> &drawPage, bool outline = false);
