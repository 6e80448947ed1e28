#include "WABGroupOutlineView.h"

#include <QCoreApplication>

#include "WTKOutlineViewDelegate.h"

#include "platform/ui/ResponderChain.h"


WABGroupOutlineView::WABGroupOutlineView(QWidget *parent) : WABCategoryPanelListView(parent)
{
    setAccessibleName(QCoreApplication::translate("WABAccessibleNames", "Groups"));
}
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

// The tree model answers for the outline when no data source does: the
// group tree keeps drops and expansion in its model, so no controller takes
// the data source's place.
WABCategoryPanelResponderDelegate *WABGroupOutlineView::panelDataSource() const
{
    if (auto *source = dynamic_cast<WABCategoryPanelResponderDelegate *>(dataSource()))
        return source;
    return dynamic_cast<WABCategoryPanelResponderDelegate *>(model());
}
