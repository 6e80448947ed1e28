#include "WABLabelDot.h"

#include "WTKViewArtwork.h"

#include <QPainter>

namespace WABLabelDot {

QImage onIcon(const QImage &icon, const QColor &color, const QRectF &dot, qreal opacity)
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawImage(QRect(0, 0, 16, 16), icon);
    painter.setPen(Qt::NoPen);
    QColor fill = color;
    fill.setAlphaF(float(fill.alphaF() * opacity));
    painter.setBrush(fill);
    painter.drawEllipse(dot);
    painter.drawImage(dot, WTKViewArtwork::toolkitImage(QStringLiteral("Mask.tiff")), QRectF(0, 0, 9, 9));
    return image;
}

} // namespace WABLabelDot
