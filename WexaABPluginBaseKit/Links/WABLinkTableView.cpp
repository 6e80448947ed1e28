#include "WABLinkTableView.h"

#include <QResizeEvent>

WABLinkTableView::WABLinkTableView(QWidget *parent)
    : WTKTableView(parent)
    , m_overlay(this)
{
}

WABLinkTableView::~WABLinkTableView() = default;

void WABLinkTableView::resizeEvent(QResizeEvent *event)
{
    WTKTableView::resizeEvent(event);
    m_overlay.placeIndicator();
}

void WABLinkTableView::paintEvent(QPaintEvent *event)
{
    WTKTableView::paintEvent(event);
    m_overlay.paint();
}
