#include "WTKLevelSliderCell.h"

#include "WTKButtonCellBase.h"
#include "WTKViewArtwork.h"
#include "WTKViewDrawing.h"

#include <QPainter>

#include <cmath>

const QImage &wtkLevelSquareImage(int level)
{
    static const QList<QImage> squares = [] {
        QList<QImage> images;
        for (int i = 0; i <= 5; ++i)
            images.append(WTKViewArtwork::toolkitImage(QStringLiteral("priorityc%1").arg(i)));
        return images;
    }();
    return squares.at(level >= 0 && level <= 5 ? level : 0);
}

QPointF wtkLevelSquareOrigin(int i, const QRectF &frame, qreal squareWidth, qreal squareHeight, bool flipped)
{
    const qreal x = frame.x() + std::floor((frame.width() - 65) / 2) + i * (squareWidth + 2);
    const qreal h = frame.height();
    // Unflipped, the squares stand floor((h - ih) / 2) above the bottom;
    // flipped, their bottom is floor((h + ih) / 2) below the top.
    const qreal top = flipped ? frame.y() + std::floor((h + squareHeight) / 2) - squareHeight
                              : frame.y() + h - std::floor((h - squareHeight) / 2) - squareHeight;
    return QPointF(x, top);
}

WTKLevelSliderCell::WTKLevelSliderCell() = default;
WTKLevelSliderCell::~WTKLevelSliderCell() = default;

void WTKLevelSliderCell::drawBar(QPainter &painter, const QRectF &frame, const WTKSliderDrawContext &context) const
{
    if (isBordered())
        wtkDrawFieldFrame(painter, frame, WTKFieldLayout::Bar, context.enabled ? 1.0 : 0.4);
    const QImage &empty = wtkLevelSquareImage(0);
    const int v = intValue();
    for (int i = 0; i < 5; ++i) {
        const QImage &image = v >= 1 && v <= 5 && i < v ? wtkLevelSquareImage(v) : empty;
        wtkDrawImageAt(painter, image, wtkLevelSquareOrigin(i, frame, image.width(), empty.height(), context.flipped));
    }
}
