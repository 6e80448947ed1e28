#include "WTKStarSlider.h"

#include "WFKBezierPathAdditions.h"
#include "WTKViewDrawing.h"

#include <QEvent>
#include <QPainter>

WTKStarSlider::WTKStarSlider(QWidget *parent)
    : WTKSkinnedSlider(std::make_unique<WTKStarSliderCell>(), parent)
{
    setFocusPolicy(Qt::NoFocus);
}

WTKStarSlider::~WTKStarSlider() = default;

void WTKStarSlider::setReallyEnabled(bool enabled)
{
    m_reallyEnabled = enabled;
    // Tab reaches it; a click gives the focus once its tracking is over.
    setFocusPolicy(enabled ? Qt::TabFocus : Qt::NoFocus);
    QWidget::setEnabled(enabled);
}

void WTKStarSlider::setEnabled(bool enabled)
{
    if (enabled == m_reallyEnabled)
        QWidget::setEnabled(enabled);
}

void WTKStarSlider::changeEvent(QEvent *event)
{
    // QWidget::setEnabled is no virtual: a request that reached the widget
    // another way than through setEnabled above is undone here. A slider
    // disabled with its parent (not by a request of its own) is left so.
    if (event->type() == QEvent::EnabledChange && testAttribute(Qt::WA_ForceDisabled) == m_reallyEnabled)
        QWidget::setEnabled(m_reallyEnabled);
    WTKSkinnedSlider::changeEvent(event);
}

void WTKStarSlider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!isBordered() && hasFocus()) {
        // A light rounded plate behind the stars shows the focus.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF plate = wtkFlipRect(QRectF(0, 2, width(), 16), QRectF(rect()));
        painter.fillPath(WFKBezierPathAdditions::bezierPathWithRoundCorneredRect(plate, 8), wtkGrey(204));
        painter.restore();
    }
    paintCell(painter);
    paintFocusRing(painter);
}
