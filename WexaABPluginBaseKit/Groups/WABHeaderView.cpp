#include "WABHeaderView.h"

#include "platform/ui/PaletteColors.h"

#include "WABGroupLayout.h"
#include "WABGroupView.h"
#include "WTKFilterSegmentedControl.h"

#include <QLinearGradient>
#include <QPainter>

bool WABHeaderView::event(QEvent *event)
{
    WTKFilterSegmentedControl::followDarkBar(this, event);
    return QWidget::event(event);
}

void WABHeaderView::paintEvent(QPaintEvent *)
{
    // Light greys, turned over in a dark palette.
    platform::PaletteCanvas canvas(this);
    QPainter painter(canvas.device());
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor(228, 228, 228));
    gradient.setColorAt(1, QColor(210, 210, 210));
    painter.fillRect(rect(), gradient);
    painter.fillRect(WABGroupLayout::bottomLine(size()), WABGroupView::lineGrey());
}
