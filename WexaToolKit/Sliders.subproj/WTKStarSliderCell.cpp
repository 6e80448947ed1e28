#include "WTKStarSliderCell.h"

#include "WTKButtonCellBase.h"
#include "WTKViewArtwork.h"
#include "WTKViewDrawing.h"

#include <QPainter>

#include <cmath>

const QImage &starImage()
{
    static const QImage image = WTKViewArtwork::toolkitImage(QStringLiteral("graystar.tiff"));
    return image;
}

const QImage &starHImage()
{
    static const QImage image = WTKViewArtwork::toolkitImage(QStringLiteral("whitestar.tiff"));
    return image;
}

const QImage &pointImage()
{
    static const QImage image = WTKViewArtwork::toolkitImage(QStringLiteral("otherNoStar.tiff"));
    return image;
}

const QImage &pointHImage()
{
    static const QImage image = WTKViewArtwork::toolkitImage(QStringLiteral("otherHNoStar.tiff"));
    return image;
}

QPointF wtkStarPlaceOrigin(int i, const QRectF &frame, const QSizeF &starSize, bool flipped)
{
    const qreal sw = starSize.width(), sh = starSize.height(), h = frame.height();
    const qreal x = frame.x() + std::floor((frame.width() - 5 * sw) / 2) + i * sw;
    const qreal top = flipped ? frame.y() + std::ceil((h + sh) / 2) - sh : frame.y() + h - std::ceil((h - sh) / 2) - sh;
    return QPointF(x, top);
}

WTKStarSliderCell::WTKStarSliderCell() = default;
WTKStarSliderCell::~WTKStarSliderCell() = default;

void WTKStarSliderCell::drawBar(QPainter &painter, const QRectF &frame, const WTKSliderDrawContext &context) const
{
    const qreal opacity = context.enabled ? 1.0 : 0.4;
    if (isBordered())
        wtkDrawFieldFrame(painter, frame, WTKFieldLayout::StarBar, opacity);
    const bool focused = isHighlighted() && context.firstResponder;
    const QImage &star = focused ? starHImage() : starImage();
    const QImage &point = focused ? pointHImage() : pointImage();
    const QSizeF size(starImage().size());
    const int v = intValue();
    for (int i = 0; i < 5; ++i)
        wtkDrawImageAt(painter, i < v ? star : point, wtkStarPlaceOrigin(i, frame, size, context.flipped), opacity);
}
