#include "WTKBufferedView.h"

#include "WTKViewDrawing.h"

#include <QPaintEvent>
#include <QPainter>

WTKBufferedPlacement wtkBufferedPlacement(const QRectF &r, qreal viewHeight, const QSizeF &imageSize, qreal dX,
                                          qreal dY, qreal topBorderX, qreal topBorderY)
{
    // Laid out upward: the rectangle keeps its bottom-left corner and loses
    // topBorderX at the right and topBorderY at the top; the source starts
    // dY above the image's bottom edge.
    const QRectF view(0, 0, 0, viewHeight);
    const QRectF upward = wtkFlipRect(r, view);
    const QRectF target(upward.x(), upward.y(), r.width() - topBorderX, r.height() - topBorderY);
    const QRectF sourceUpward(dX, dY, target.width(), target.height());
    return {wtkFlipRect(target, view), wtkFlipRect(sourceUpward, QRectF(QPointF(0, 0), imageSize))};
}

WTKBufferedView::WTKBufferedView(QWidget *parent)
    : QWidget(parent)
{
}

WTKBufferedView::~WTKBufferedView() = default;

void WTKBufferedView::setBufferedImage(const QImage &image)
{
    if (image.cacheKey() == m_bufferedImage.cacheKey())
        return;
    m_bufferedImage = image;
    m_dX = 0;
    m_dY = 0;
}

void WTKBufferedView::setTranslation(qreal byX, qreal byY)
{
    m_dX += byX;
    m_dY += byY;
}

void WTKBufferedView::setBorder(qreal byX, qreal byY)
{
    m_topBorderX = byX;
    m_topBorderY = byY;
}

void WTKBufferedView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRectF r(event->rect());
    if (!m_backImage.isNull()) {
        const QRectF backSource = wtkFlipRect(QRectF(0, 0, r.width(), r.height()),
                                              QRectF(QPointF(0, 0), QSizeF(m_backImage.size())));
        painter.drawImage(r, m_backImage, backSource);
    }
    if (!m_bufferedImage.isNull()) {
        const WTKBufferedPlacement place = wtkBufferedPlacement(r, height(), QSizeF(m_bufferedImage.size()), m_dX,
                                                                m_dY, m_topBorderX, m_topBorderY);
        if (place.target.width() > 0 && place.target.height() > 0)
            painter.drawImage(place.target, m_bufferedImage, place.source);
    }
}
