#include "WABAdjustableView.h"

#include "WABContainerLayout.h"
#include "WTKViewDrawing.h"

#include <QPaintEvent>
#include <QPainter>

WABAdjustableView::WABAdjustableView(QWidget *parent) : QWidget(parent) {}
WABAdjustableView::~WABAdjustableView() = default;

void WABAdjustableView::setPanes(QWidget *left, QWidget *right)
{
    m_left = left;
    m_right = right;
    for (QWidget *pane : {left, right})
        if (pane)
            pane->setParent(this);
    if (m_left)
        m_left->setVisible(m_leftWidth != 0);
    if (m_right)
        m_right->setVisible(m_rightWidth != 0);
}

void WABAdjustableView::setLeftWidth(double width)
{
    m_leftWidth = float(width);
    if (m_left)
        m_left->setVisible(m_leftWidth != 0);
}

void WABAdjustableView::setRightWidth(double width)
{
    m_rightWidth = float(width);
    if (m_right)
        m_right->setVisible(m_rightWidth != 0);
}

QColor WABAdjustableView::separatorColor() { return wtkDarkGrayColor(); }

void WABAdjustableView::paintEvent(QPaintEvent *)
{
    if (width() < 10)
        return;
    const WABContainerLayout::AdjustedPanes panes =
        WABContainerLayout::adjustablePanes(size(), m_leftWidth, m_rightWidth);
    if (panes.left && m_left)
        m_left->setGeometry(*panes.left);
    if (panes.right && m_right)
        m_right->setGeometry(*panes.right);
    QPainter painter(this);
    painter.fillRect(WABContainerLayout::adjustableDarkArea(size()), separatorColor());
}
