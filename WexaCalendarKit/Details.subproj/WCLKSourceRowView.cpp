#include "WCLKSourceRowView.h"

#include "WTKARTextField.h"

WCLKSourceRowView::WCLKSourceRowView(const QRect &frame, qreal leftWidth, QWidget *parent)
    : WTKLabelAndMarkerRowView(frame, leftWidth, QString(), false, parent)
{
}

bool WCLKSourceRowView::mustBeHidden() const
{
    return WTKLabelAndMarkerRowView::mustBeHidden() || valueField()->isEmpty();
}
