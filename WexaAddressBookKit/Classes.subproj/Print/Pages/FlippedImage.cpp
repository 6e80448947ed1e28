#include "FlippedImage.h"

#include <QPainter>

FlippedImage::FlippedImage(const QImage &image, const QSizeF &box) : m_image(image)
{
    m_size = image.isNull() ? QSizeF() : fittedSize(image.size(), box);
    if (m_size.isEmpty())
        m_image = QImage();
}

QSizeF FlippedImage::fittedSize(const QSizeF &image, const QSizeF &box)
{
    if (image.isEmpty() || box.isEmpty())
        return {};
    return image.scaled(box, Qt::KeepAspectRatio);
}

void FlippedImage::draw(QPainter &painter, const QPointF &topLeft) const
{
    if (isNull())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(topLeft, m_size), m_image);
    painter.restore();
}
