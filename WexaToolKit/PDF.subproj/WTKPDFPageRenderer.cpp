#include "WTKPDFPageRenderer.h"

#include <QBuffer>
#include <QEventLoop>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfDocument>
#include <QTimer>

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

bool loadDocument(QPdfDocument &document, QBuffer &buffer, const QByteArray &data)
{
    if (data.isEmpty())
        return false;
    buffer.close();
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    document.load(&buffer);
    if (document.status() == QPdfDocument::Status::Loading) {
        QEventLoop loop;
        QObject::connect(&document, &QPdfDocument::statusChanged, &loop, [&](QPdfDocument::Status status) {
            if (status != QPdfDocument::Status::Loading)
                loop.quit();
        });
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return document.status() == QPdfDocument::Status::Ready;
}

QRectF labelRect(const QSizeF &pageSize, const QSizeF &labelSize)
{
    return QRectF((pageSize.width() - labelSize.width()) / 2, pageSize.height() - 10 - labelSize.height(),
                  labelSize.width(), labelSize.height());
}

QImage renderPage(QPdfDocument &document, int pageIndex, const QString &label)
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
        painter.setPen(Qt::darkGray);
        painter.drawText(labelRect(points, size), Qt::AlignCenter, label);
    }
    return image;
}

} // namespace WTKPDFPageRenderer
