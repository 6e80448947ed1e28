#include "WEKPrintGridCanvasLabel.h"

#include "WEKText.h"
#include "WFKImageAdditions.h"

#include <QPainter>
#include <QPen>

WEKPrintGridCanvasLabel::WEKPrintGridCanvasLabel(const QString &string, const QRectF &frame, const QFont &font,
                                                 const QColor &color, qint64 alignment, const QImage &drawnImage,
                                                 bool drawBorders)
    : m_frame(frame), m_displayString(string), m_displayFont(font), m_displayColor(color),
      m_textAlignement(alignment), m_drawBorders(drawBorders), m_drawnImage(drawnImage)
{
}

QSizeF WEKPrintGridCanvasLabel::imageSize() const
{
    if (m_drawnImage.isNull())
        return QSizeF(0, 0);
    const qreal maxW = m_frame.width() * 0.25, maxH = m_frame.height() - 10.0;
    const qreal iw = m_drawnImage.width(), ih = m_drawnImage.height();
    // Too large a picture is drawn at the size resizeImageWithSize() gives
    // it, fitted inside (maxW, maxH) with its proportions kept.
    if (iw > maxW || ih > maxH)
        return WFKImageAdditions::sizeFittedInside(m_drawnImage.size(), QSizeF(maxW, maxH));
    return QSizeF(iw, ih);
}

QRectF WEKPrintGridCanvasLabel::textRect() const
{
    const qreal x = m_frame.x(), y = m_frame.y(), w = m_frame.width(), h = m_frame.height();
    const qreal iw2 = imageSize().width();
    return QRectF(x + 3 + iw2, y + 3, w - (iw2 + 6), h - 6);
}

void WEKPrintGridCanvasLabel::draw(QPainter &painter) const
{
    painter.save();
    if (m_drawBorders) {
        QPen pen(QColor::fromRgbF(2 / 3.0, 2 / 3.0, 2 / 3.0));
        pen.setWidthF(1.0);
        pen.setDashPattern({5.0, 4.0});
        pen.setDashOffset(0);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(m_frame.adjusted(1, 1, -1, -1));
    }
    if (!m_drawnImage.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(m_frame.topLeft(), imageSize()), m_drawnImage);
    }
    WEKText::drawInRect(painter, textRect(), m_displayString, m_displayFont, m_displayColor,
                        int(m_textAlignement));
    painter.restore();
}
