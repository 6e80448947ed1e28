#include "HUDCornerView.h"

#include "WTKTableHeaderCell.h"

#include <QMouseEvent>
#include <QPainter>

HUDCornerView::HUDCornerView(QWidget *parent)
    : QWidget(parent)
    , m_cell(std::make_unique<WTKTableHeaderCell>(QString()))
{
    m_cell->setHUDMode(true);
}

HUDCornerView::~HUDCornerView() = default;

void HUDCornerView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    WTKTableHeaderCell::DrawContext context;
    context.view = this;
    m_cell->drawWithFrame(painter, QRectF(rect()), context);
}

void HUDCornerView::mousePressEvent(QMouseEvent *event)
{
    // The corner takes no clicks; nor does whatever lies under it.
    event->accept();
}
