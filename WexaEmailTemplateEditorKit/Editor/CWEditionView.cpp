#include "CWEditionView.h"

#include "CWEditorBackgrounds.h"

#include <QLinearGradient>
#include <QPainter>

CWEditionView::CWEditionView(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CWEditionView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect r = rect();
    QLinearGradient ground(r.topLeft(), r.bottomLeft());
    ground.setColorAt(0, CWEditorBackgrounds::editionGradientTop());
    ground.setColorAt(1, CWEditorBackgrounds::editionGradientBottom());
    painter.fillRect(r, ground);
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), CWEditorBackgrounds::bottomLine());
}
