#include "WABGroupOutlineView.h"

#include "WTKOutlineViewDelegate.h"

#include "platform/ui/ResponderChain.h"

#include <QFocusEvent>

WABGroupOutlineView::WABGroupOutlineView(QWidget *parent) : WTKOutlineView(parent) {}
WABGroupOutlineView::~WABGroupOutlineView() = default;

void WABGroupOutlineView::markGroupWithLabelActivated(QObject *sender)
{
    if (auto *target = dynamic_cast<QObject *>(dataSource()))
        platform::sendSelector(target, "markGroupWithLabelActivated:", sender);
}

void WABGroupOutlineView::openInSeparateWindow(QObject *sender)
{
    if (auto *target = dynamic_cast<QObject *>(dataSource()))
        platform::sendSelector(target, "openInSeparateWindow:", sender);
}

void WABGroupOutlineView::focusInEvent(QFocusEvent *event)
{
    listDidGainFocus(this);
    WTKOutlineView::focusInEvent(event);
}

void WABGroupOutlineView::focusOutEvent(QFocusEvent *event)
{
    listDidLoseFocus(event->reason());
    WTKOutlineView::focusOutEvent(event);
}

QObject *WABGroupOutlineView::panelResponder() const
{
    return const_cast<WABGroupOutlineView *>(this);
}

WABCategoryPanelResponderDelegate *WABGroupOutlineView::panelDelegate() const
{
    return dynamic_cast<WABCategoryPanelResponderDelegate *>(delegate());
}

// The tree model answers for the outline when no data source does: the
// group tree keeps drops and expansion in its model, so no controller takes
// the data source's place.
WABCategoryPanelResponderDelegate *WABGroupOutlineView::panelDataSource() const
{
    if (auto *source = dynamic_cast<WABCategoryPanelResponderDelegate *>(dataSource()))
        return source;
    return dynamic_cast<WABCategoryPanelResponderDelegate *>(model());
}
