#include "WEKPrintCanvasImageLine.h"

#include <QPainter>

WEKPrintCanvasImageLine::WEKPrintCanvasImageLine(const QImage &image)
    : m_displayedImage(image)
{
}

WEKPrintCanvasImageLinePtr WEKPrintCanvasImageLine::imageLineWithImage(const QImage &image)
{
    return std::make_shared<WEKPrintCanvasImageLine>(image);
}

QSizeF WEKPrintCanvasImageLine::drawnSize() const
{
    // In points: an image made at two pixels a point is half its pixels.
    const QSizeF size = m_displayedImage.deviceIndependentSize();
    const qreal iw = size.width(), ih = size.height();
    if (iw > m_width && iw > 0)
        return QSizeF(m_width, ih * m_width / iw);
    return QSizeF(iw, ih);
}

void WEKPrintCanvasImageLine::processCalculations()
{
    m_height = drawnSize().height();
}

void WEKPrintCanvasImageLine::drawCanvasAtPoint(QPainter &painter, const QPointF &point) const
{
    if (m_displayedImage.isNull())
        return;
    painter.save();
    painter.drawImage(QRectF(QPointF(point.x(), point.y() + m_verticalOffset), drawnSize()), m_displayedImage);
    painter.restore();
}

QString WEKPrintCanvasImageLine::verboseDescription() const
{
    return QStringLiteral("IMAGE");
}
