#include "WTKCornerView.h"

#include "WTKTableHeaderCell.h"

#include <QPaintEvent>
#include <QPainter>

WTKCornerView::WTKCornerView(QWidget *parent)
    : QWidget(parent)
    , m_cell(std::make_unique<WTKTableHeaderCell>(QString()))
{
}

WTKCornerView::~WTKCornerView() = default;

WTKTableHeaderCell &WTKCornerView::cell()
{
    return *m_cell;
}

void WTKCornerView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    WTKTableHeaderCell::DrawContext context;
    context.view = this;
    m_cell->drawWithFrame(painter, QRectF(rect()), context);
    const QRect dirty = event->rect();
    painter.fillRect(QRect(dirty.x(), dirty.y(), dirty.width(), 1), WTKPlatformDarkGrayColor());
}
