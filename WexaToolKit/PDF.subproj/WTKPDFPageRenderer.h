#pragma once

#include <QImage>
#include <QString>

class QBuffer;
class QByteArray;
class QPdfDocument;

// Renders one page of a PDF document for the page previews: the page on
// white at its size in points (twice the pixels, for sharp zooming), with
// an optional label stamped under it in dark grey, 10-point system font,
// centred 10 points above the page's lower edge.
namespace WTKPDFPageRenderer {

// Loads the data (kept in the buffer, which must outlive the document) and
// waits for the document; false when it is no readable PDF.
bool loadDocument(QPdfDocument &document, QBuffer &buffer, const QByteArray &data);

// The rendered image carries a device pixel ratio of 2: its size in points
// is the page's. A page the document does not have gives a null image.
QImage renderPage(QPdfDocument &document, int pageIndex, const QString &label);

// The label's rectangle on a page of the size (y down).
QRectF labelRect(const QSizeF &pageSize, const QSizeF &labelSize);

} // namespace WTKPDFPageRenderer
