#pragma once

#include "WTKRatingSliderCell.h"

#include <QImage>

// The star slider's pictures, exported for the views that draw ratings the
// same way: a star, a star while tracked with the focus, an empty place and
// an empty place while tracked with the focus.
const QImage &starImage();
const QImage &starHImage();
const QImage &pointImage();
const QImage &pointHImage();

// Draws the rating as five stars side by side, the places past the value as
// points, centred in the frame; every picture at 0.4 opacity when disabled.
class WTKStarSliderCell : public WTKRatingSliderCell
{
public:
    WTKStarSliderCell();
    ~WTKStarSliderCell() override;

    void drawBar(QPainter &painter, const QRectF &frame, const WTKSliderDrawContext &context) const override;
};

// The top-left corner of star place i (y-down) for the frame.
QPointF wtkStarPlaceOrigin(int i, const QRectF &frame, const QSizeF &starSize, bool flipped);
