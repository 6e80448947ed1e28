#include "WMEKCloseSearchButton.h"

#include <QPainter>

WMEKCloseSearchButton::WMEKCloseSearchButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::NoFocus);
}

void WMEKCloseSearchButton::setSelectedLook(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

QColor WMEKCloseSearchButton::discColor(bool selected, bool down)
{
    if (selected)
        return down ? QColor(200, 212, 235) : QColor(255, 255, 255);
    return down ? QColor(105, 105, 105) : QColor(165, 165, 165);
}

QColor WMEKCloseSearchButton::crossColor(bool selected, bool down)
{
    if (selected)
        return down ? QColor(50, 75, 160) : QColor(85, 110, 200);
    return down ? QColor(225, 225, 225) : QColor(255, 255, 255);
}

void WMEKCloseSearchButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool down = isDown();
    const qreal side = qMin(width(), height()) - 4;
    const QRectF disc((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    p.setPen(Qt::NoPen);
    p.setBrush(discColor(m_selected, down));
    p.drawEllipse(disc);
    const qreal arm = side * 0.22;
    const QPointF c = disc.center();
    p.setPen(QPen(crossColor(m_selected, down), 1.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(-arm, -arm), c + QPointF(arm, arm));
    p.drawLine(c + QPointF(-arm, arm), c + QPointF(arm, -arm));
}
