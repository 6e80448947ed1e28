#include "WABGroupOutlineView.h"

#include <QCoreApplication>

#include "WTKOutlineViewDelegate.h"

#include "platform/ui/ResponderChain.h"


WABGroupOutlineView::WABGroupOutlineView(QWidget *parent) : WABCategoryPanelListView(parent)
{
    setAccessibleName(QCoreApplication::translate("WABAccessibleNames", "Groups"));
    // The source lists' triangles in their plain look; the selected row's
    // takes the selected look.
    useTriangleCells(0);
}
WABGroupOutlineView::~WABGroupOutlineView() = default;

QObject *WABGroupOutlineView::groupTarget() const
{
    return m_commandTarget ? m_commandTarget.data() : dynamic_cast<QObject *>(dataSource());
}

void WABGroupOutlineView::markGroupWithLabelActivated(QObject *sender)
{
    if (QObject *target = groupTarget())
        platform::sendSelector(target, "markGroupWithLabelActivated:", sender);
}

void WABGroupOutlineView::openInSeparateWindow(QObject *sender)
{
    if (QObject *target = groupTarget())
        platform::sendSelector(target, "openInSeparateWindow:", sender);
}

void WABGroupOutlineView::print(QObject *sender)
{
    if (m_printTarget)
        platform::sendSelector(m_printTarget, "print:", sender);
    else
        WTKOutlineView::print(sender);
}

bool WABGroupOutlineView::validateMenuItem(QAction *item)
{
    const QByteArray selector = platform::ResponderChain::selectorOfAction(item);
    if (selector == "print:" && m_printTarget)
        return platform::respondsToSelector(m_printTarget, selector)
            && (!platform::answersValidateMenuItem(m_printTarget) || platform::askValidateMenuItem(m_printTarget, item));
    // Opening a group in its window is the groups' controller's to enable.
    QObject *target = groupTarget();
    if (target && selector == "openInSeparateWindow:")
        return platform::respondsToSelector(target, selector)
            && (!platform::answersValidateMenuItem(target) || platform::askValidateMenuItem(target, item));
    return WTKOutlineView::validateMenuItem(item);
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
