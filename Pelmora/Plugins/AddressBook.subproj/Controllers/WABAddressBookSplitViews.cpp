// The contact list's button bar and the split view of the list over its
// related panes: showing and hiding the panes, the divider's limits and the
// map drawn again after the panes were resized.

#include "WABAddressBookController.h"

#include "WABContactButtonBar.h"
#include "WABContactListLayout.h"
#include "WABContactRelatedTabs.h"
#include "WABDelayedCalls.h"

#include "MapController.h"

#include "WABMetalButton.h"
#include "WABMetalOnOffButton.h"
#include "WTKPopUpButton.h"
#include "WTKPopUpButtonMetalExtensions.h"
#include "WTKSplitView.h"

#include "platform/foundation/UserDefaults.h"
#include "Pelmora/Controllers/WABStringTables.h"

#include <QEvent>
#include <QHBoxLayout>

namespace {

// How long a window must keep its size before its resize counts as over.
constexpr int windowResizeSettleMs = 250;

} // namespace

WABMetalButton *WABAddressBookController::addContactButton() const { return m_addContactButton; }
WABMetalButton *WABAddressBookController::removeContactButton() const { return m_removeContactButton; }
WTKPopUpButton *WABAddressBookController::actionsContactButton() const { return m_actionsContactButton; }
WABMetalOnOffButton *WABAddressBookController::showTabsButton() const { return m_showTabsButton; }
WTKSplitView *WABAddressBookController::horizSplitView() const { return m_horizSplitView; }

void WABAddressBookController::addContactButtonEnabled()
{
    if (m_addContactButton)
        m_addContactButton->setEnabled(true);
}

void WABAddressBookController::addContactButtonDisabled()
{
    if (m_addContactButton)
        m_addContactButton->setEnabled(false);
}

QWidget *WABAddressBookController::buildButtonBar(QWidget *parent)
{
    auto *bar = new WABContactButtonBar(parent);
    bar->setObjectName(QStringLiteral("WABContactButtonBar"));
    m_buttonBar = bar;
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(4, 2, 4, 2);
    m_addContactButton = WABMetalButton::addMetalButton().release();
    m_addContactButton->setParent(bar);
    m_addContactButton->setObjectName(QStringLiteral("WABAddContactButton"));
    m_addContactButton->setToolTip(abString("Add Contact"));
    m_addContactButton->setEnabled(false);
    connect(m_addContactButton, &QAbstractButton::clicked, this, [this] { addContact(nullptr); });
    layout->addWidget(m_addContactButton);
    // The remove button exists only when the preference asks for it when the
    // views are built; what would enable it later then finds nothing.
    if (platform::UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("3.8_RemoveButtonEnabled"))) {
        m_removeContactButton = WABMetalButton::removeMetalButton().release();
        m_removeContactButton->setParent(bar);
        m_removeContactButton->setObjectName(QStringLiteral("WABRemoveContactButton"));
        m_removeContactButton->setToolTip(abString("Remove Contact"));
        m_removeContactButton->setEnabled(false);
        connect(m_removeContactButton, &QAbstractButton::clicked, this, [this] { delete_(nullptr); });
        layout->addWidget(m_removeContactButton);
    }
    // The actions pop-up opens the list's context menu; its commands go to
    // the list, so the list takes the focus first.
    m_actionsContactButton = WTKPopUpButtonMetalExtensions::actionsMetalButton().release();
    m_actionsContactButton->setParent(bar);
    m_actionsContactButton->setObjectName(QStringLiteral("WABActionsContactButton"));
    m_actionsContactButton->setToolTip(abString("Actions on Contact(s)"));
    if (std::optional<QMenu *> menu = tableViewMenuForTableColumn(m_tableView, -1, -1); menu && *menu)
        m_actionsContactButton->setMenu(*menu);
    connect(m_actionsContactButton, &QAbstractButton::pressed, this, [this] {
        if (m_tableView && !isCoverFlowShown())
            m_tableView->setFocus();
    });
    layout->addWidget(m_actionsContactButton);
    m_showTabsButton = WABMetalOnOffButton::showTabsMetalButton().release();
    m_showTabsButton->setParent(bar);
    m_showTabsButton->setObjectName(QStringLiteral("WABShowTabsButton"));
    m_showTabsButton->setToolTip(abString("Show/Hide Tasks, Events, Communications, Attachments, Maps Tabs"));
    m_showTabsButton->setState(true);
    connect(m_showTabsButton, &QAbstractButton::clicked, this, [this] { showHideTabsActivated(m_showTabsButton); });
    layout->addWidget(m_showTabsButton);
    return bar;
}

void WABAddressBookController::installSplitViewLimits()
{
    WTKSplitView *split = m_horizSplitView;
    connect(split, &QSplitter::splitterMoved, this, [this](int position) {
        if (!m_horizSplitView || m_horizSplitView->count() < 2)
            return;
        const QList<int> sizes = m_horizSplitView->sizes();
        const int total = sizes.value(0) + sizes.value(1);
        const int limited = WABContactListLayout::constrainedListHeight(position, total);
        if (limited != position)
            m_horizSplitView->setSizes({limited, total - limited});
        if (limited < total)
            m_horizSplitView->showSplitter();
    });
    connect(split, &WTKSplitView::collapseSplitView, this, &WABAddressBookController::collapseSplitView);
    connect(split, &WTKSplitView::collapseByDraggingSplitView, this,
            &WABAddressBookController::collapseByDraggingSplitView);
    connect(split, &WTKSplitView::didStopResizingSplitView, this, &WABAddressBookController::didStopResizingSplitView);
}

void WABAddressBookController::showHideTabsActivated(QObject *sender)
{
    if (m_pendingShowHideTabs)
        m_calls->cancel(m_pendingShowHideTabs);
    const bool animate = sender != nullptr;
    m_pendingShowHideTabs = m_calls->after(100, this, [this, animate] {
        m_pendingShowHideTabs = 0;
        if (!m_horizSplitView || m_horizSplitView->count() < 2)
            return;
        // Panes closed since the start show their tab as they open.
        if (m_relatedTabs)
            m_relatedTabs->startTabViews();
        m_horizSplitView->moveSplitterWithAnimation(animate);
        collapseSplitView(m_horizSplitView);
    });
}

void WABAddressBookController::setTabsDisplayed(bool displayed)
{
    m_tabsAreDisplayed = displayed;
    // The bar draws its background over open panes only.
    if (m_buttonBar)
        m_buttonBar->setDrawBackground(displayed);
    if (m_showTabsButton)
        m_showTabsButton->setState(displayed);
}

void WABAddressBookController::collapseSplitView(WTKSplitView *splitView)
{
    if (!splitView || splitView != m_horizSplitView || splitView->count() < 2)
        return;
    // The panes are back when they have a height again.
    if (splitView->sizes().value(1) > 0) {
        if (m_relatedTabs)
            m_relatedTabs->startTabViews();
        setTabsDisplayed(true);
        splitView->showSplitter();
        delayedTableViewSelectionDidChange();
    } else {
        setTabsDisplayed(false);
        splitView->hideSplitter();
        splitView->lockSplitter();
    }
    splitView->update();
}

void WABAddressBookController::collapseByDraggingSplitView(WTKSplitView *splitView)
{
    if (!splitView || splitView != m_horizSplitView || splitView->count() < 2 || splitView->sizes().value(1) > 0)
        return;
    // Dragged closed: the panes stay closed, as after their button, until
    // the button opens them again at the height they had.
    setTabsDisplayed(false);
    splitView->hideSplitter();
    splitView->update();
}

void WABAddressBookController::didStopResizingSplitView(WTKSplitView *splitView)
{
    if (!splitView || splitView != m_horizSplitView)
        return;
    // The height a drag left the panes is the one they reopen at.
    if (splitView->count() == 2 && splitView->sizes().value(1) > 0)
        splitView->setSplitterLength(splitView->sizes().value(1));
    if (m_tabsAreDisplayed && m_contactMapController && m_relatedTabs && m_relatedTabs->shownTab() == m_mapTabIndex)
        m_contactMapController->mappify();
}

bool WABAddressBookController::eventFilter(QObject *watched, QEvent *event)
{
    // The window's resize is over when the module's view keeps its size for
    // a moment; the panes (and so the map) then have their new size.
    if (watched == m_contactView && event->type() == QEvent::Resize && m_horizSplitView
        && m_horizSplitView->isVisible()) {
        if (m_pendingWindowResize)
            m_calls->cancel(m_pendingWindowResize);
        m_pendingWindowResize = m_calls->after(windowResizeSettleMs, this, [this] {
            m_pendingWindowResize = 0;
            didStopResizingSplitView(m_horizSplitView);
        });
    }
    return QObject::eventFilter(watched, event);
}
