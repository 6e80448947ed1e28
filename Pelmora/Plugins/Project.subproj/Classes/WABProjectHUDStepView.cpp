#include "WABProjectHUDStepView.h"

#include "WABProjectProcessArtwork.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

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
    QPainterPath path;
    path.addRoundedRect(QRectF(b.x(), b.y(), b.width(), b.height() - 7), radius, radius);
    const qreal cx = b.x() + std::floor(b.width() / 2) + offset;
    QPainterPath pointer;
    pointer.moveTo(cx - 6, b.bottom() - 7);
    pointer.lineTo(cx, b.bottom());
    pointer.lineTo(cx + 6, b.bottom() - 7);
    pointer.closeSubpath();
    return path.united(pointer);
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
