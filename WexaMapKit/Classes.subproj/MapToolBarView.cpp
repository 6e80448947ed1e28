#include "MapToolBarView.h"

#include "WTKViewDrawing.h"

#include <QPainter>

MapToolBarView::MapToolBarView(QWidget *parent) : QWidget(parent) {}

void MapToolBarView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), backgroundColor());
    painter.fillRect(QRect(0, height() - 1, width(), 1), wtkLightGrayColor());
}
