#include "WABLabelDot.h"

#include "WABListDisplay.h"

namespace WABLabelDot {

QImage onIcon(const QImage &icon, const QColor &color, const QRectF &dot, qreal opacity)
{
    return WABListDisplay::dotOnImage(icon, color, dot, opacity);
}

} // namespace WABLabelDot
