#pragma once

#include <QImage>
#include <QString>

class QByteArray;

namespace platform {
class PdfDocument;
}

// Renders one page of a PDF document for the page previews: the page on
// white at its size in points (twice the pixels, for sharp zooming), with
// an optional label stamped under it in dark grey, 10-point system font,
// centred 10 points above the page's lower edge.
namespace WTKPDFPageRenderer {

// Loads the data and waits for the document; false when it is no readable
// PDF (or the PDF layer cannot read any).
bool loadDocument(platform::PdfDocument &document, const QByteArray &data);

// The rendered image carries a device pixel ratio of 2: its size in points
// is the page's. A page the document does not have gives a null image.
QImage renderPage(const platform::PdfDocument &document, int pageIndex, const QString &label);

// The label's rectangle on a page of the size (y down).
QRectF labelRect(const QSizeF &pageSize, const QSizeF &labelSize);

} // namespace WTKPDFPageRenderer
