#include "WTKLinearBackgroundView.h"

#include "WTKViewDrawing.h"

#include <QPaintEvent>
#include <QPainter>

WTKLinearBackgroundView::WTKLinearBackgroundView(QWidget *parent)
    : QWidget(parent)
    , m_firstColor(wtkGrey(232))
    , m_secondColor(wtkGrey(249))
{
}

WTKLinearBackgroundView::~WTKLinearBackgroundView() = default;

void WTKLinearBackgroundView::paintEvent(QPaintEvent *event)
{
    // The gradient spans the rectangle being redrawn.
    QPainter painter(this);
    wtkFillVerticalGradient(painter, QRectF(event->rect()), m_firstColor, m_secondColor);
}
