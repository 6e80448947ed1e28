#include "WABMetalBorderFilterView.h"

#include <QPaintEvent>
#include <QPainter>

WABMetalBorderFilterView::WABMetalBorderFilterView(QWidget *parent) : QWidget(parent) {}

bool WABMetalBorderFilterView::windowLooksActive() const { return isVisible() && isActiveWindow(); }

void WABMetalBorderFilterView::paintEvent(QPaintEvent *event)
{
    if (!windowLooksActive())
        return;
    QPainter painter(this);
    const int grey = qRound(0.647 * 255);
    painter.fillRect(event->rect(), QColor(grey, grey, grey));
    if (!m_drawBackground)
        return;
    painter.fillRect(QRect(0, 0, width(), 1), QColor(Qt::darkGray));
    painter.fillRect(QRect(0, 1, width(), 1), QColor(224, 224, 224));
}
