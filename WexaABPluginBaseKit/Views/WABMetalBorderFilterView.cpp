#include "WABMetalBorderFilterView.h"

#include "WTKFilterSegmentedControl.h"
#include "WTKViewDrawing.h"
#include "WTKWindowAdditions.h"

#include "platform/ui/PaletteColors.h"

#include <QPaintEvent>
#include <QPainter>

WABMetalBorderFilterView::WABMetalBorderFilterView(QWidget *parent) : QWidget(parent) {}

bool WABMetalBorderFilterView::event(QEvent *event)
{
    WTKFilterSegmentedControl::followDarkBar(this, event);
    return QWidget::event(event);
}

bool WABMetalBorderFilterView::windowLooksActive() const { return isVisible() && WTKWindowAdditions::windowHasActiveAppearance(this); }

void WABMetalBorderFilterView::paintEvent(QPaintEvent *event)
{
    if (!windowLooksActive())
        return;
    // Drawn for a light palette; a dark one gets the bar turned over, as
    // the button bars under the lists.
    platform::PaletteCanvas canvas(this);
    QPainter painter(canvas.device());
    const int grey = qRound(0.647 * 255);
    painter.fillRect(event->rect(), QColor(grey, grey, grey));
    if (!m_drawBackground)
        return;
    painter.fillRect(QRect(0, 0, width(), 1), wtkDarkGrayColor());
    painter.fillRect(QRect(0, 1, width(), 1), QColor(224, 224, 224));
}
