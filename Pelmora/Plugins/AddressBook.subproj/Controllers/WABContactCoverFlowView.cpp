#include "WABContactCoverFlowView.h"

#include <QFocusEvent>

WABContactCoverFlowView::WABContactCoverFlowView(QWidget *parent)
    : platform::ImageFlowView(parent)
{
}

void WABContactCoverFlowView::focusInEvent(QFocusEvent *event)
{
    listDidGainFocus(this);
    platform::ImageFlowView::focusInEvent(event);
}

void WABContactCoverFlowView::focusOutEvent(QFocusEvent *event)
{
    listDidLoseFocus(event->reason());
    platform::ImageFlowView::focusOutEvent(event);
}

WABCategoryPanelResponderDelegate *WABContactCoverFlowView::panelDelegate() const
{
    return dynamic_cast<WABCategoryPanelResponderDelegate *>(m_delegate.data());
}
