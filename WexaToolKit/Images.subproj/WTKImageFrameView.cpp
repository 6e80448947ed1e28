#include "WTKImageFrameView.h"

#include <QPainter>

WTKImageFrameView::WTKImageFrameView(QWidget *parent)
    : QWidget(parent)
{
}

WTKImageFrameView::~WTKImageFrameView() = default;

void WTKImageFrameView::setImage(const QImage &image)
{
    m_image = image;
    update();
}

void WTKImageFrameView::setImageScaling(int scaling)
{
    m_imageScaling = scaling;
    update();
}

void WTKImageFrameView::setImageAlignment(Qt::Alignment alignment)
{
    m_imageAlignment = alignment;
    update();
}

void WTKImageFrameView::setImageFrameStyle(int style)
{
    m_frameStyle = style;
    update();
}

QRectF WTKImageFrameView::imageRect(const QSizeF &imageSize, const QRectF &bounds, int scaling,
                                    Qt::Alignment alignment)
{
    if (imageSize.isEmpty() || bounds.isEmpty())
        return {};
    QSizeF size = imageSize;
    switch (scaling) {
    case ScaleAxesIndependently:
        return bounds;
    case ScaleNone:
        break;
    case ScaleProportionallyUpOrDown:
        size = imageSize.scaled(bounds.size(), Qt::KeepAspectRatio);
        break;
    default:
        if (size.width() > bounds.width() || size.height() > bounds.height())
            size = imageSize.scaled(bounds.size(), Qt::KeepAspectRatio);
        break;
    }
    qreal x = bounds.x() + (bounds.width() - size.width()) / 2;
    if (alignment & Qt::AlignLeft)
        x = bounds.x();
    else if (alignment & Qt::AlignRight)
        x = bounds.right() - size.width();
    qreal y = bounds.y() + (bounds.height() - size.height()) / 2;
    if (alignment & Qt::AlignTop)
        y = bounds.y();
    else if (alignment & Qt::AlignBottom)
        y = bounds.bottom() - size.height();
    return QRectF(x, y, size.width(), size.height());
}

void WTKImageFrameView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QRectF bounds = rect();
    if (m_frameStyle != FrameNone) {
        painter.setPen(QColor(150, 150, 150));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5));
        bounds.adjust(3, 3, -3, -3);
    }
    if (!m_image.isNull()) {
        if (drawsDisabledLook())
            painter.setOpacity(0.5);
        painter.drawImage(imageRect(m_image.deviceIndependentSize(), bounds, m_imageScaling, m_imageAlignment), m_image);
        painter.setOpacity(1);
    }
    drawOverlay(painter);
}
