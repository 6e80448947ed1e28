#pragma once

#include <QColor>
#include <QPointF>

class QPainter;
class QPainterPath;
class QRectF;
class QString;
class QGraphicsDropShadowEffect;
class QObject;

// A text or panel shadow: offset, blur radius and colour.
//
// Offsets are in widget coordinates, y growing downward: a shadow "below"
// the text has a positive y.
struct WTKShadow {
    QPointF offset;
    qreal blurRadius = 0;
    QColor color;
};

// The toolkit's ready-made shadows. Each call answers a new value, so a
// caller may change what it got without touching anybody else's.
namespace WTKShadowAdditions {

WTKShadow defaultTextShadow();
WTKShadow defaultWhiteTextShadow();
WTKShadow defaultEPTextShadow();
WTKShadow defaultHUDTextShadow();
WTKShadow bigTextShadow();
WTKShadow stepShadow();
WTKShadow lightStepShadow();
WTKShadow reflectStepShadow();
WTKShadow hudShadow();
WTKShadow metalTextShadow();
WTKShadow embossTextShadow();

// Paints the shape's shadow: the path filled in the shadow colour at the
// offset, softened by the blur radius (a few translucent rings). Callers
// paint the shape itself afterwards.
void drawShadowOfPath(QPainter &painter, const QPainterPath &path, const WTKShadow &shadow);

// Paints the shadow of a text drawn in the rectangle with the flags: the
// text in the shadow colour at the offset. Callers draw the text itself
// afterwards, in the painter's font.
void drawTextShadow(QPainter &painter, const QRectF &rect, int flags, const QString &text, const WTKShadow &shadow);

// A widget effect with the shadow's offset, blur and colour, owned by parent.
QGraphicsDropShadowEffect *dropShadowEffect(const WTKShadow &shadow, QObject *parent);

} // namespace WTKShadowAdditions
