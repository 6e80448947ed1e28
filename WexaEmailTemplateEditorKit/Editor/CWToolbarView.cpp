#include "CWToolbarView.h"

#include "CWEditorBackgrounds.h"

#include <QPainter>

CWToolbarView::CWToolbarView(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CWToolbarView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect r = rect();
    painter.fillRect(r, CWEditorBackgrounds::toolbarFill());
    painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), CWEditorBackgrounds::toolbarTopLine());
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), CWEditorBackgrounds::bottomLine());
}
