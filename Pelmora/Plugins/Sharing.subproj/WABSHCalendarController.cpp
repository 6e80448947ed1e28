#include "WABSHCalendarController.h"

#include "WABSHPeerModel.h"

#include "WABCalendarBrowser.h"

#include "platform/ui/ResponderChain.h"

#include <QAction>
#include <QSet>

WABSHCalendarController::~WABSHCalendarController() = default;

void WABSHCalendarController::setColorForTableView(const QColor &color)
{
    m_appearance.setColorForTableView(madeBrowser(), color);
}

void WABSHCalendarController::setRowSizeForTableView(const QString &sizeCode)
{
    m_appearance.setRowSizeForTableView(madeBrowser(), sizeCode);
}

void WABSHCalendarController::setColorForDetailView(const QColor &color)
{
    m_appearance.setColorForDetailView(madeBrowser(), color);
}

void WABSHCalendarController::updateDetailsViewWidth()
{
    m_appearance.updateDetailsViewWidth(madeBrowser());
}

std::shared_ptr<WFKNode> WABSHCalendarController::nodeOfPeer(const WABSHPeerMetadataPtr &peer) const
{
    return peerModelOf(peer)->pluginNode();
}

void WABSHCalendarController::setNodeOfPeer(const WABSHPeerMetadataPtr &peer, const std::shared_ptr<WFKNode> &node)
{
    peerModelOf(peer)->setPluginNode(node);
}

QObject *WABSHCalendarController::modelOfPeer(const WABSHPeerMetadataPtr &peer) const
{
    return peerModelOf(peer);
}

bool WABSHCalendarController::validateModuleMenuItem(QAction *item) const
{
    static const QSet<QByteArray> unserved{"export:", "exportAll:", "print:", "showEventsAsMenuItemActivated:",
        "todayActivated:", "previousMonth:", "nextMonth:", "previousYear:", "nextYear:", "allPeriodActivated:",
        "monthPeriodActivated:", "weekPeriodActivated:", "dayPeriodActivated:"};
    return !unserved.contains(platform::ResponderChain::selectorOfAction(item));
}
