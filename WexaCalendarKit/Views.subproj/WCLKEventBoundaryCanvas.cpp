#include "WCLKEventBoundaryCanvas.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

WCLKEventBoundaryCanvas::WCLKEventBoundaryCanvas(QWidget *parent) : QWidget(parent)
{
    // Qt keeps the cursor area in step with the widget's visible part.
    setCursor(Qt::SizeVerCursor);
}

WCLKEventBoundaryCanvas::~WCLKEventBoundaryCanvas()
{
    m_delegate = nullptr;
}

void WCLKEventBoundaryCanvas::draw(QPainter &painter, const QRectF &bounds)
{
    const qreal x = bounds.x() + std::trunc((bounds.width() - 4) * 0.5);
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.fillRect(QRectF(x, 1, 4, 1), QColor::fromRgbF(0.5, 0.5, 0.5));
    painter.fillRect(QRectF(x, 2, 4, 1), QColor::fromRgbF(2.0 / 3, 2.0 / 3, 2.0 / 3));
    painter.restore();
}

void WCLKEventBoundaryCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    draw(painter, rect());
}

void WCLKEventBoundaryCanvas::mousePressEvent(QMouseEvent *event)
{
    if (!m_delegate || m_delegate->isChangingEvent())
        return;
    m_delegate->setChangingEvent(true);
    m_delegate->setBoundaryCanvas(this);
    // The press is the gesture's first step.
    m_delegate->boundaryDragged(event);
}

void WCLKEventBoundaryCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (m_delegate && m_delegate->isChangingEvent())
        m_delegate->boundaryDragged(event);
}

void WCLKEventBoundaryCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_delegate || !m_delegate->isChangingEvent())
        return;
    m_delegate->boundaryReleased(event);
    m_delegate->setChangingEvent(false);
}
