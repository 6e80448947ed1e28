// The list's own panes under the contact list: the contact's file
// attachments and the map of its postal addresses.

#include "WABAddressBookController.h"

#include "WABContactAttachmentController.h"
#include "WABKContactKeyNoteController.h"

#include "MapController.h"
#include "WTKPopUpButtonMetalExtensions.h"

#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/UserDefaults.h"

#include "WABContactRelatedTabs.h"
#include "WABStringTables.h"

// The list's own panes beside the other modules' tabs under the list.
void WABAddressBookController::addOwnTabs()
{
    m_attachmentTabIndex = m_relatedTabs->addTab(
        abString("Attachments"), abString("Attach."), QStringLiteral("Tabview_attach"),
        WABContactAttachmentController::tabIdentifier,
        [this]() -> QWidget * {
            if (!m_attachmentController)
                m_attachmentController = new WABContactAttachmentController(this);
            QWidget *view = m_attachmentController->filesAttachmentView();
            view->setObjectName(WABContactAttachmentController::tabIdentifier);
            return view;
        },
        [this](const QStringList &) {
            // Shown, the pane takes the first selected contact (several: the
            // first until the selection changes); a new selection of several
            // empties it.
            const QList<WCKPersonPtr> selected = selectedObjects();
            const bool first = !selected.isEmpty() && (selected.size() == 1 || m_relatedTabs->isShowingTab());
            if (m_attachmentController)
                m_attachmentController->setOwnerValue(first ? QVariant::fromValue(selected.first()) : QVariant());
        });
    m_mapTabIndex = m_relatedTabs->addTab(
        abString("Maps"), abString("Maps"), QStringLiteral("Tabview_map"), QStringLiteral("Map"),
        [this]() -> QWidget * {
            if (!m_contactMapController) {
                m_contactMapController = new MapController(this);
                m_contactMapController->loadContactNMInterface();
                // The map's actions take the actions pull-down of the bars.
                auto *actions = WTKPopUpButtonMetalExtensions::actionsMetalButton().release();
                actions->setObjectName(QStringLiteral("WABContactMapActions"));
                m_contactMapController->replaceMapActionButton(actions);
            }
            return m_contactMapController->mapView();
        },
        [this](const QStringList &) { displayMap(); });
}

MapController *WABAddressBookController::contactMapController() const
{
    return m_contactMapController;
}

void WABAddressBookController::mapsButtonActivated()
{
    if (!displayView())
        return;
    startTabViews();
    if (m_relatedTabs)
        m_relatedTabs->showTab(m_mapTabIndex);
}

void WABAddressBookController::displayMap()
{
    if (!m_contactMapController)
        return;
    const QList<WCKPersonPtr> selected = selectedObjects();
    // One contact: its addresses; none: an empty map; several: the map
    // keeps what it shows.
    if (selected.size() == 1)
        WABKContactKeyNoteController::showAddressesOnMap(m_contactMapController, *selected.first());
    else if (selected.isEmpty())
        m_contactMapController->clear();
    else
        m_contactMapController->disableMap();
}

void WABAddressBookController::filesButtonActivated()
{
    if (!displayView())
        return;
    startTabViews();
    if (!m_relatedTabs)
        return;
    m_relatedTabs->showTab(m_attachmentTabIndex);
}

void WABAddressBookController::updateAttachmentTab(const QList<WCKPersonPtr> &selected)
{
    if (!m_attachmentController)
        return;
    // One contact reaches the pane through the panes' update, and only
    // while they are open; none or several empty it at once, open or
    // closed, so a pane opened later never shows a contact no longer chosen.
    if (selected.size() == 1)
        return;
    m_attachmentController->setOwnerValue(QVariant());
}
