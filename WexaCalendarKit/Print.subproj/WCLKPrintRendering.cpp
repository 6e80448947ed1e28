#include "WCLKPrintRendering.h"

#include "WCLKPrintPageSettings.h"

#include <QPainter>
#include <QPdfWriter>

QRectF WCLKEnvelopeOutline(const QRectF &pageRect)
{
    return pageRect.adjusted(-1, -1, 1, 1);
}

void WCLKDrawEnvelopeOutline(QPainter &painter, const QRectF &pageRect)
{
    painter.save();
    painter.setPen(QPen(QColor(Qt::lightGray), 0.8));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(WCLKEnvelopeOutline(pageRect));
    painter.restore();
}

bool WCLKWritePdf(const QString &path, const QPageLayout &layout, int pageCount,
                  const std::function<void(int, QPainter &)> &drawPage, bool outline)
{
    QPdfWriter writer(path);
    writer.setResolution(72); // one point to a device unit
    QPageLayout full = layout;
    full.setMargins({});
    // The margins are drawn by us; the writer's own would shift the origin.
    if (!writer.setPageLayout(full))
        return false;
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    const QRectF page = WCLKPageRect(layout);
    for (int index = 0; index < pageCount; ++index) {
        if (index > 0)
            writer.newPage();
        if (outline)
            WCLKDrawEnvelopeOutline(painter, page);
        painter.save();
        painter.translate(page.topLeft());
        painter.setClipRect(QRectF(QPointF(), page.size()));
        drawPage(index, painter);
        painter.restore();
    }
    return painter.end();
}
