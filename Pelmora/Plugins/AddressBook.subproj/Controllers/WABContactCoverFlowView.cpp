#include "WABContactCoverFlowView.h"

#include "platform/ui/ResponderChain.h"

#include <QFocusEvent>
#include <QSet>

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

QObject *WABContactCoverFlowView::forwardingTargetForSelector(const QByteArray &selector) const
{
    static const QSet<QByteArray> commands{
        "export:",       "exportAll:",        "print:",          "edit:",           "quickEdit:",
        "delete:",       "showAsEnterprise:", "showAsPerson:",   "changeRating:",   "myCard:",
        "sendMailTo:",   "mergeDocument:",    "dial:",           "fax:",            "showActivities:",
        "markContactWithLabelActivated:",     "openInSeparateWindow:"};
    return commands.contains(selector) ? m_delegate.data() : nullptr;
}

bool WABContactCoverFlowView::validateMenuItem(QAction *item) const
{
    QObject *controller = m_delegate.data();
    const QByteArray selector = platform::ResponderChain::selectorOfAction(item);
    if (!controller || !platform::respondsToSelector(controller, selector))
        return false;
    return !platform::answersValidateMenuItem(controller) || platform::askValidateMenuItem(controller, item);
}
