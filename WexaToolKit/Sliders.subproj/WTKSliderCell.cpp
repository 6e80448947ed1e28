#include "WTKSliderCell.h"

#include "WTKFieldArtwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

WTKSliderBarRects wtkSliderBarRects(const QRectF &bar, const QRectF &knob)
{
    const QRectF track(bar.x(), bar.y() + bar.height() / 2 - 6, bar.width(), 12);
    const QRectF filled(bar.x(), track.y(), knob.x() + 6 + WTKSliderCell::knobWidth() - bar.x(), 12);
    return {track, filled};
}

WTKSliderCell::WTKSliderCell() = default;

qreal WTKSliderCell::knobWidth()
{
    static const qreal width = WTKFieldArtwork::toolkitImage(QStringLiteral("bitogno")).width();
    return width;
}

QRectF WTKSliderCell::knobRect(const QRectF &bar) const
{
    const double span = m_max - m_min;
    const double fraction = span > 0 ? std::clamp((m_value - m_min) / span, 0.0, 1.0) : 0.0;
    const qreal width = knobWidth();
    return QRectF(bar.x() + fraction * (bar.width() - width), bar.y(), width, bar.height());
}

void WTKSliderCell::drawBarInside(QPainter &painter, const QRectF &bar) const
{
    const WTKSliderBarRects rects = wtkSliderBarRects(bar, knobRect(bar));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    auto rounded = [](const QRectF &r) {
        QPainterPath path;
        path.addRoundedRect(r, 6, 6);
        return path;
    };
    QLinearGradient dark(0, rects.track.top(), 0, rects.track.bottom());
    dark.setColorAt(0, QColor::fromRgbF(0.3, 0.3, 0.3));
    dark.setColorAt(1, QColor::fromRgbF(0.8, 0.8, 0.8));
    painter.fillPath(rounded(rects.track), dark);
    QLinearGradient light(0, rects.filled.top(), 0, rects.filled.bottom());
    light.setColorAt(0, QColor::fromRgbF(0.95, 0.95, 0.95));
    light.setColorAt(1, QColor::fromRgbF(0.8, 0.8, 0.8));
    const QPainterPath filled = rounded(rects.filled);
    painter.fillPath(filled, light);
    // Outlined in light grey (two thirds white).
    painter.setPen(QPen(QColor(170, 170, 170), 1));
    painter.drawPath(filled);
    painter.restore();
}
