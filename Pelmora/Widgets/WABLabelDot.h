#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>

// A category's coloured dot on a record icon: a new 16 by 16 picture with the
// icon drawn over all of it, the dot filled in `dot` (y down) with the colour
// at `opacity`, and the toolkit's gloss "Mask.tiff" over the dot.
namespace WABLabelDot {
QImage onIcon(const QImage &icon, const QColor &color, const QRectF &dot, qreal opacity = 1.0);
} // namespace WABLabelDot
