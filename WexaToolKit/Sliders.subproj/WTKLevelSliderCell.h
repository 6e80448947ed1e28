#pragma once

#include "WTKRatingSliderCell.h"

#include <QImage>

// Draws the level as five squares: as many as the level in the level's
// colour (blue, green, yellow, orange, red), the rest empty, centred on the
// 65-point bar, inside the field frame when bordered.
class WTKLevelSliderCell : public WTKRatingSliderCell
{
public:
    WTKLevelSliderCell();
    ~WTKLevelSliderCell() override;

    void drawBar(QPainter &painter, const QRectF &frame, const WTKSliderDrawContext &context) const override;
};

// The square pictures of the level cell: 0 empty, 1 to 5 the levels' colours.
const QImage &wtkLevelSquareImage(int level);
// The top-left corner of square i (y-down) for the frame, its squares ih high.
QPointF wtkLevelSquareOrigin(int i, const QRectF &frame, qreal squareWidth, qreal squareHeight, bool flipped);
