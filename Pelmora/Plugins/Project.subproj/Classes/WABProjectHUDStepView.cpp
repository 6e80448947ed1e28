#include "WABProjectHUDStepView.h"

#include "WABProjectProcessArtwork.h"

#include "WFKBezierPathAdditions.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>

WABProjectHUDStepView::WABProjectHUDStepView(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void WABProjectHUDStepView::setOffset(qreal offset)
{
    m_offset = offset;
    update();
}

QPainterPath WABProjectHUDStepView::calloutPath(const QRectF &b, qreal offset, qreal radius)
{
    // The shared speech bubble hangs its pointer from the rectangle's top
    // edge; this panel points down at its segment, so the bubble is turned
    // over about the rectangle's middle line.
    const QTransform upsideDown(1, 0, 0, -1, 0, b.top() + b.bottom());
    return upsideDown.map(WFKBezierPathAdditions::bezierPathWithTriangleAndRoundCorneredRect(b, radius, offset));
}

void WABProjectHUDStepView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    painter.fillPath(calloutPath(bounds, m_offset), QColor::fromRgbF(0.12549, 0.12549, 0.12549, 0.85));
    const QImage bar = WABProjectProcessArtwork::image(QStringLiteral("babarre"));
    painter.save();
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, width(), 19 + 6), 6, 6);
    painter.setClipPath(clip);
    painter.drawImage(QRectF(0, 0, std::min<qreal>(bar.width(), width()), 19), bar,
                      QRectF(0, 0, std::min<qreal>(bar.width(), width()), 19));
    painter.restore();
}
