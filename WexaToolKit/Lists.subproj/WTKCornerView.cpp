#include "WTKCornerView.h"

#include "WTKTableHeaderCell.h"

#include <QPaintEvent>
#include <QPainter>

WTKCornerView::WTKCornerView(QWidget *parent)
    : WTKHeaderCellView(parent)
{
}

WTKCornerView::~WTKCornerView() = default;

void WTKCornerView::paintEvent(QPaintEvent *event)
{
    WTKHeaderCellView::paintEvent(event);
    QPainter painter(this);
    const QRect dirty = event->rect();
    painter.fillRect(QRect(dirty.x(), dirty.y(), dirty.width(), 1), WTKPlatformDarkGrayColor());
}
