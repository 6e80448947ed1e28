#include "WTKShadowAdditions.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace WTKShadowAdditions {

namespace {

// The offsets of the table are given with y growing upward; here they are
// turned into widget coordinates.
WTKShadow shadow(qreal dx, qreal dyUp, qreal blur, qreal white, qreal alpha)
{
    QColor color = QColor::fromRgbF(white, white, white, alpha);
    return WTKShadow{QPointF(dx, -dyUp), blur, color};
}

} // namespace

WTKShadow defaultTextShadow() { return shadow(0, -1, 1, 0.2, 1); }
WTKShadow defaultWhiteTextShadow() { return shadow(0, -1, 1, 1, 1); }
WTKShadow defaultEPTextShadow() { return shadow(0, -1, 1, 0.3, 1); }
WTKShadow defaultHUDTextShadow() { return shadow(0, 1, 1, 0.05, 1); }
WTKShadow bigTextShadow() { return shadow(-1, -3, 4, 0, 1); }
WTKShadow stepShadow() { return shadow(1, -4, 3, 0.2, 0.8); }
WTKShadow lightStepShadow() { return shadow(1, -3, 1, 0.3, 1); }
WTKShadow reflectStepShadow() { return shadow(2, 0, 2, 0.2, 1); }
WTKShadow hudShadow() { return shadow(0, -4, 4, 0.2, 1); }
WTKShadow metalTextShadow() { return shadow(0, -1, 1, 1, 1); }
WTKShadow embossTextShadow() { return shadow(0, -1, 0, 0.9, 1); }

void drawShadowOfPath(QPainter &painter, const QPainterPath &path, const WTKShadow &shadow)
{
    if (!shadow.color.isValid() || path.isEmpty())
        return;
    painter.save();
    painter.translate(shadow.offset);
    painter.setPen(Qt::NoPen);
    const int rings = static_cast<int>(std::ceil(shadow.blurRadius));
    if (rings <= 0) {
        painter.fillPath(path, shadow.color);
    } else {
        // Wider rings first, each one fainter: a cheap blur that stays
        // inside the blur radius.
        QColor ring = shadow.color;
        ring.setAlphaF(shadow.color.alphaF() / (rings + 1));
        for (int r = rings; r >= 0; --r) {
            QPainterPathStroker stroker;
            stroker.setWidth(2.0 * r);
            stroker.setJoinStyle(Qt::RoundJoin);
            painter.fillPath(r == 0 ? path : stroker.createStroke(path).united(path), ring);
        }
    }
    painter.restore();
}

void drawTextShadow(QPainter &painter, const QRectF &rect, int flags, const QString &text, const WTKShadow &shadow)
{
    if (!shadow.color.isValid() || text.isEmpty())
        return;
    painter.save();
    painter.setPen(shadow.color);
    painter.drawText(rect.translated(shadow.offset), flags, text);
    painter.restore();
}

QGraphicsDropShadowEffect *dropShadowEffect(const WTKShadow &shadow, QObject *parent)
{
    auto *effect = new QGraphicsDropShadowEffect(parent);
    effect->setOffset(shadow.offset);
    effect->setBlurRadius(shadow.blurRadius);
    effect->setColor(shadow.color);
    return effect;
}

} // namespace WTKShadowAdditions
