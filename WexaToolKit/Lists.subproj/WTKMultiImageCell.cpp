#include "WTKMultiImageCell.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

void WTKMultiImageCell::setNumberOfImages(qint64 count, const QImage &image)
{
    m_nbOfImages = count;
    m_cellImage = image;
}

const QImage &WTKMultiImageCell::whiteStarImage()
{
    static const QImage star = [] {
        QImage image(12, 12, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        for (int i = 0; i < 10; ++i) {
            const double radius = i % 2 ? 2.4 : 5.8;
            const double angle = -M_PI / 2 + i * M_PI / 5;
            const QPointF point(6 + radius * std::cos(angle), 6.3 + radius * std::sin(angle));
            i ? path.lineTo(point) : path.moveTo(point);
        }
        path.closeSubpath();
        painter.fillPath(path, Qt::white);
        return image;
    }();
    return star;
}

QList<QRectF> WTKMultiImageCell::imageRects(const QRectF &frame, qint64 count, const QSize &image)
{
    QList<QRectF> rects;
    const qreal top = frame.y() + std::ceil((frame.height() + image.height()) / 2.0) - 2 - image.height();
    qreal x = frame.x();
    for (qint64 i = 0; i < count; ++i) {
        rects.append(QRectF(x, top, image.width(), image.height()));
        x += image.width() + 2;
    }
    return rects;
}

void WTKMultiImageCell::drawWithFrame(QPainter &painter, const QRectF &frame, bool highlighted)
{
    if (m_nbOfImages < 1 || m_cellImage.isNull())
        return;
    if (highlighted)
        m_cellImage = whiteStarImage(); // stays until an image is set again
    for (const QRectF &rect : imageRects(frame, m_nbOfImages, m_cellImage.size()))
        painter.drawImage(rect.topLeft(), m_cellImage);
}

void WTKMultiImageCell::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &) const
{
    const_cast<WTKMultiImageCell *>(this)->drawWithFrame(*painter, QRectF(option.rect),
                                                         option.state & QStyle::State_Selected);
}
