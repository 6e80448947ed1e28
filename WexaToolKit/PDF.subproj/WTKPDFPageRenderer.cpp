#include "WTKPDFPageRenderer.h"

#include "platform/pdf/PdfDocument.h"
#include "platform/ui/Painting.h"

#include <QFontMetricsF>
#include <QPainter>

namespace WTKPDFPageRenderer {

namespace {
constexpr qreal kPixelRatio = 2.0;

QFont labelFont()
{
    QFont font;
    font.setPointSizeF(10);
    return font;
}
} // namespace

bool loadDocument(platform::PdfDocument &document, const QByteArray &data)
{
    return !data.isEmpty() && document.load(data);
}

QRectF labelRect(const QSizeF &pageSize, const QSizeF &labelSize)
{
    return QRectF((pageSize.width() - labelSize.width()) / 2, pageSize.height() - 10 - labelSize.height(),
                  labelSize.width(), labelSize.height());
}

QImage renderPage(const platform::PdfDocument &document, int pageIndex, const QString &label)
{
    if (pageIndex < 0 || pageIndex >= document.pageCount())
        return {};
    const QSizeF points = document.pagePointSize(pageIndex);
    const QSize pixels = (points * kPixelRatio).toSize();
    if (pixels.isEmpty())
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.drawImage(0, 0, document.render(pageIndex, pixels));
    }
    image.setDevicePixelRatio(kPixelRatio);
    if (!label.isEmpty()) {
        QPainter painter(&image);
        const QFont font = labelFont();
        const QFontMetricsF metrics(font);
        const QSizeF size(metrics.horizontalAdvance(label), metrics.height());
        painter.setFont(font);
        painter.setPen(platform::namedDarkGray());
        painter.drawText(labelRect(points, size), Qt::AlignCenter, label);
    }
    return image;
}

} // namespace WTKPDFPageRenderer
