#include "WEKPrinting.h"

#include "WEKPage.h"

#include <QPagedPaintDevice>
#include <QPainter>

namespace WEKPrinting {

bool printPages(QPagedPaintDevice &device, const QList<const WEKPage *> &pages)
{
    if (pages.isEmpty())
        return false;
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // The painter starts at the top left of the printable area in device
    // units; pages are in points.
    const qreal scale = device.logicalDpiX() / 72.0;
    bool first = true;
    for (const WEKPage *page : pages) {
        if (!page)
            continue;
        if (!first)
            device.newPage();
        first = false;
        painter.save();
        painter.scale(scale, scale);
        painter.setClipRect(QRectF(QPointF(0, 0), page->frame().size()));
        page->drawPage(painter);
        painter.restore();
    }
    return painter.end();
}

QImage renderPage(const WEKPage &page, qreal scale, const QColor &background)
{
    const QSizeF size = page.frame().size() * scale;
    QImage image(QSize(qCeil(size.width()), qCeil(size.height())), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.fill(background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    painter.setClipRect(QRectF(QPointF(0, 0), page.frame().size()));
    page.drawPage(painter);
    return image;
}

} // namespace WEKPrinting
