#include "WTKSmartListAllRowsView.h"

#include <QPainter>

WTKSmartListAllRowsView::WTKSmartListAllRowsView(QWidget *parent)
    : QWidget(parent)
    , m_contentView(new QWidget(this))
{
}

void WTKSmartListAllRowsView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_contentView->setGeometry(rect().adjusted(kHorizontalMargin, kVerticalMargin, -kHorizontalMargin, -kVerticalMargin));
    // Rows keep the content's width.
    for (QWidget *row : m_contentView->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        row->resize(m_contentView->width(), row->height());
}

void WTKSmartListAllRowsView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(190, 190, 190));
    painter.setBrush(QColor(0, 0, 0, 12));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
}
