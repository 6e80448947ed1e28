#include "WABSHCalendarController.h"

#include "WABSHPeerModel.h"

#include "WABCalendarBrowser.h"
#include "WTKEnhancedCalendarView.h"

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
    // The browser's period modes are chosen in its filter pane.
    static const QSet<QByteArray> unserved{"export:", "exportAll:", "showEventsAsMenuItemActivated:",
        "allPeriodActivated:", "monthPeriodActivated:", "weekPeriodActivated:", "dayPeriodActivated:",
        "taskPeriodMenuItemActivated:", "eventPeriodMenuItemActivated:"};
    if (unserved.contains(platform::ResponderChain::selectorOfAction(item)))
        return false;
    WABCalendarBrowser *browser = madeBrowser();
    return !browser || !platform::answersValidateMenuItem(browser) || platform::askValidateMenuItem(browser, item);
}

void WABSHCalendarController::shouldApplyDatesPreferences(bool reload)
{
    if (WABCalendarBrowser *browser = madeBrowser())
        browser->shouldApplyDatesPreferences(reload);
}

QString WABSHCalendarController::searchTextFieldPlaceHolderString() const
{
    return madeBrowser() ? madeBrowser()->searchTextFieldPlaceHolderString() : QString();
}

bool WABSHCalendarController::isSearchable() const
{
    return madeBrowser() && madeBrowser()->isSearchable();
}

QString WABSHCalendarController::lastResearch() const
{
    return madeBrowser() ? madeBrowser()->lastResearch() : QString();
}

void WABSHCalendarController::searchActivated(QObject *sender)
{
    if (WABCalendarBrowser *browser = madeBrowser())
        platform::sendSelector(browser, "searchActivated:", sender);
}

void WABSHCalendarController::print(QObject *sender)
{
    if (WABCalendarBrowser *browser = madeBrowser())
        browser->print(sender);
}

void WABSHCalendarController::todayActivated(QObject *sender)
{
    if (WABCalendarBrowser *browser = madeBrowser())
        browser->todayActivated(sender);
}

void WABSHCalendarController::nextMonth(QObject *sender)
{
    if (WABCalendarBrowser *browser = madeBrowser())
        browser->nextMonth(sender);
}

void WABSHCalendarController::previousMonth(QObject *sender)
{
    if (WABCalendarBrowser *browser = madeBrowser())
        browser->previousMonth(sender);
}

void WABSHCalendarController::nextYear(QObject *sender)
{
    if (WABCalendarBrowser *browser = madeBrowser())
        browser->nextYear(sender);
}

void WABSHCalendarController::previousYear(QObject *sender)
{
    if (WABCalendarBrowser *browser = madeBrowser())
        browser->previousYear(sender);
}

void WABSHCalendarController::storeBrowserLayout()
{
    if (WABCalendarBrowser *browser = madeBrowser())
        browser->applicationIsTerminating();
}
