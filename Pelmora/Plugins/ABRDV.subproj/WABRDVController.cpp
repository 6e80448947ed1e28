#include "WABRDVController.h"

#include "WABContactSharingWindowController.h"
#include "WABContactKeynote.h"
#include "WABRDVArtwork.h"
#include "WABRDVBrowser.h"
#include "WABContactTableView.h"
#include "WABRDVBrowserRules.h"
#include "WABRDVCategoryController.h"
#include "WABRDVDefaults.h"
#include "WABRDVDocumentDelegate.h"
#include "WABRDVGroupController.h"
#include "WABRDVPreferenceController.h"
#include "WABSHDetailsViewController.h"
#include "WABKDetailsView.h"

#include "WCKAddressBook.h"
#include "WCKGlobals.h"
#include "WCKRemoteAddressBook.h"
#include "WCKRemotePerson.h"
#include "WFKNode.h"
#include "WABRDVStrings.h"
#include "WABRDVLog.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Alert.h"

#include <QCoreApplication>
#include <QAction>
#include <QLineEdit>
#include <QMenu>

using namespace platform;

namespace {

using platform::defaults;

WABSHControllerSettings rdvSettings()
{
    WABSHControllerSettings s;
    s.controllerName = QStringLiteral("WABRDVController");
    s.serviceType = WABRDVController::serviceType;
    s.serviceNamePrefix = WABRDVController::serviceNamePrefix;
    s.portNumber = WABRDVPeer::sharingPortNumber;
    s.stringsContext = QStringLiteral("RDVStrings");
    s.keys = WABRDVDefaults::sharing;
    s.nameRecords(QStringLiteral("contacts"), QStringLiteral("Contacts"));
    s.groupName = rdvString("Shared AddressBooks");
    s.groupTooltip = rdvString("List of shared address books");
    s.groupNodeHasWindowTitle = true;
    // A peer that asks for its password gives the selection back to our
    // own contacts while the sheet asks.
    s.leavesRefusingPeersNode = true;
    s.sharingMenuTag = 1000;
    s.moduleButtonAction = "contactButtonActivated";
    s.sourceListName = QStringLiteral("WABContactPluginController");
    s.reloadNodeAction = "reloadContactPluginNode";
    s.preferencesControllerName = QStringLiteral("contacts sharing preferences controller");
    s.peerNodeImage = WABRDVArtwork::image(WABRDVArtwork::All16RDV);
    s.groupNodeImage = WABRDVArtwork::image(WABRDVArtwork::All16RDV);
    return s;
}


// Every group of a fresh snapshot starts with an empty search.
void clearSearch(const QList<WCKRemoteGroupPtr> &groups)
{
    for (const WCKRemoteGroupPtr &group : groups) {
        group->setValueForProperty(QString(), QStringLiteral("Search"));
        clearSearch(group->subgroups());
    }
}

} // namespace

WABRDVController *WABRDVController::sharedInstance()
{
    static WABRDVController *instance = [] {
        auto *controller = new WABRDVController;
        controller->observeAddressBook(WCKAddressBook::sharedAddressBook());
        // A peer asking for our password opens the password sheet.
        controller->setShowsPasswordSheet(true);
        return controller;
    }();
    return instance;
}

WABRDVController::WABRDVController(const QString &peerUniqueId, QObject *parent)
    : WABSHController(rdvSettings(), std::make_unique<WABRDVPeer>(peerUniqueId), parent)
    , m_exchange(sharingPeer())
    , m_groupController(new WABRDVGroupController(this))
{
    // An unconfirmed change set is reported once, then forgotten.
    sharingPeer()->setDropsReportedModifications(true);
    setSharingStatus(savedSharingStatus());
    // The pane's live choice once it exists, else what it saved.
    m_exchange.sources().sharedGroupIds = [this] {
        if (m_prefController && m_prefController->preferencesHaveBeenLoaded())
            return m_prefController->sharedGroupIds();
        QStringList ids;
        for (const QVariant &id : defaults().objectForKey(WABRDVDefaults::sharedGroupIds).toList())
            ids.append(id.toString());
        return ids;
    };
    // Our categories of persons and groups travel with the snapshot.
    m_exchange.sources().sharedCategories = [] { return WABRDVCategoryController::programSharedCategories(); };
    // Our contacts' cards are the program's (by name).
    m_exchange.sources().closeContactWindow = [](const WCKPersonPtr &contact) {
        if (auto *windows = qobject_cast<WABContactWindowController *>(
                platform::ClassRegistry::sharedInstance(QStringLiteral("WABContactLocalWindowController"))))
            windows->forceClosingWindowForContact(contact);
    };
    // The contacts source list lists our nodes again whenever they change.
    connect(this, &WABSHController::pluginNodeChanged, this, [this] {
        platform::NotificationCenter::defaultCenter().postNotification(QStringLiteral("WABContactNodeChangedNotification"), this,
            QVariant::fromValue<QObject *>(this));
    });
    connect(this, &WABRDVController::remoteAddressBookLoaded, this, [this](const WABRDVPeerMetadataPtr &peer) {
        if (m_browser) {
            m_browser->forgetSearchesOfPeer(peer);
            m_browser->peerDidChange(peer);
        }
        platform::NotificationCenter::defaultCenter().postNotification(QStringLiteral("WABContactNodeChangedNotification"), this,
            QVariant::fromValue<QObject *>(this));
    });
    connect(this, &WABRDVController::remoteAddressBookChanged, this, [this](const WABRDVPeerMetadataPtr &peer) {
        if (m_browser)
            m_browser->peerDidChange(peer);
    });
    connect(this, &WABRDVController::contactImageArrived, this, [this](const WABRDVPeerMetadataPtr &peer, const QString &id) {
        if (m_browser)
            m_browser->contactImageDidArrive(peer, id);
    });
}

WABRDVController::~WABRDVController()
{
    m_prefController.reset();
    if (m_storeObserver)
        platform::NotificationCenter::defaultCenter().removeObserver(m_storeObserver);
}

qint64 WABRDVController::savedSharingStatus()
{
    if (defaults().objectForKey(WABRDVDefaults::sharing.sharingStatusMask).isValid())
        return defaults().integerForKey(WABRDVDefaults::sharing.sharingStatusMask);
    qint64 status = 0;
    if (defaults().boolForKey(WABRDVDefaults::shareOwnAB))
        status |= WABSHSharingStatus::sharing;
    if (defaults().boolForKey(WABRDVDefaults::scanSharedAB))
        status |= WABSHSharingStatus::browsing;
    return status;
}

QString WABRDVController::defaultServerSharedName(const WCKAddressBook *store)
{
    return rdvString("%1's Shared Contacts").arg(WABSHPreferenceController::ownerName(store));
}

WABRDVPreferenceController *WABRDVController::prefController()
{
    if (!m_prefController) {
        m_prefController = std::make_unique<WABRDVPreferenceController>(this);
        m_prefController->reloadGroups(m_observedStore.data());
    }
    return m_prefController.get();
}

WCKAddressBook *WABRDVController::observedAddressBook() const
{
    return m_observedStore.data();
}

WABSHPreferenceController *WABRDVController::sharingPreferences()
{
    return prefController();
}

void WABRDVController::showSelectedPeerAgain()
{
    if (m_browser)
        m_browser->showPeerNode(selectedNode());
    else
        pluginNodeSelectionDidChange(selectedNode());
}

void WABRDVController::observeAddressBook(WCKAddressBook *store)
{
    auto &center = platform::NotificationCenter::defaultCenter();
    if (m_storeObserver)
        center.removeObserver(m_storeObserver);
    m_storeObserver = 0;
    m_observedStore = store;
    m_exchange.sources().addressBook = [store = QPointer<WCKAddressBook>(store)] { return store.data(); };
    if (!store)
        return;
    if (!defaults().objectForKey(WABRDVDefaults::sharing.serverSharedName).isValid())
        defaults().setObject(defaultServerSharedName(store), WABRDVDefaults::sharing.serverSharedName);
    // Internal and external changes alike are published.
    m_storeObserver = center.addObserver(this, QString(), store, [this](const platform::Notification &notification) {
        if (notification.name != kWCKDatabaseChangedNotification && notification.name != kWCKDatabaseChangedExternallyNotification)
            return;
        if (m_exchange.localStoreDidChange(notification.userInfo) == WABRDVExchange::LocalChange::Restored)
            stopSharingServer();
    });
}

WABRDVPeerMetadataPtr WABRDVController::pluginNodeSelectionDidChange(const std::shared_ptr<WFKNode> &node)
{
    setSelectedNode(node);
    const QString uid = nodeUniqueId(node);
    if (uid.isEmpty())
        return nullptr;
    // A peer gone between the node list and the selection: the empty state.
    const WABRDVPeerMetadataPtr peer = rdvMetadata(sharingPeer()->peerMetadatasForUniqueId(uid));
    if (!peer)
        return nullptr;
    if (peer->remoteAddressBook() || peer->isEmptyShare())
        return peer;
    // A peer the pings lost is connected again, and pinged again from now on.
    if (peer->status() == WDOPKPeerMetadata::Lost)
        sharingPeer()->connectToPeerAtAddress(peer->ipAddress(), quint16(peer->portNumber()), peer->password());
    peer->setStatus(WDOPKPeerMetadata::Fresh);
    setPeerNodeProgress(peer, true);
    rdvLog(QStringLiteral("pluginNodeSelectionDidChange: asking for the address book of peer %1").arg(peer->uniqueId()));
    sharingPeer()->askPeerWithPeerMetadataForRemoteAddressBook(peer);
    return peer;
}

WABRDVPeerMetadataPtr WABRDVController::peerMetadataForContact(const WCKRemotePerson *person) const
{
    const std::shared_ptr<WCKRemoteAddressBook> snapshot = person ? person->attachedRemoteAB() : nullptr;
    if (!snapshot)
        return nullptr;
    for (const WDOPKPeerMetadataPtr &record : sharingPeer()->connectedPeersMetadatas()) {
        const WABRDVPeerMetadataPtr peer = rdvMetadata(record);
        if (peer && peer->remoteAddressBook() == snapshot)
            return peer;
    }
    return nullptr;
}

bool WABRDVController::contactSelectionDidChange(const QList<WCKRemotePersonPtr> &selection)
{
    if (selection.size() != 1)
        return false;
    const WCKRemotePersonPtr &person = selection.first();
    const QByteArray image = person->imageData();
    // A null picture is none; an empty one did not travel.
    if (image.isNull() || !image.isEmpty())
        return false;
    const WABRDVPeerMetadataPtr owner = peerMetadataForContact(person.get());
    if (!owner)
        return false;
    sharingPeer()->askPeerWithPeerMetadataForContactImage(owner, person->uniqueId());
    return true;
}

bool WABRDVController::shouldEditDocument(const WCKRemotePerson *displayed) const
{
    const WABRDVPeerMetadataPtr owner = peerMetadataForContact(displayed);
    return owner && owner->remoteAddressBookIsEditable();
}

void WABRDVController::willEditDocument(const WCKRemotePerson *displayed)
{
    const WABRDVPeerMetadataPtr owner = peerMetadataForContact(displayed);
    if (!owner) {
        rdvLog(QStringLiteral("willEditDocument: : will edit a contact that can't be attached to any peerMetadata! the edition will still occur, but will not be saved!"));
        return;
    }
    m_editedContactIdToPeerId.insert(displayed->uniqueId(), owner->uniqueId());
}

bool WABRDVController::saveDocument(const WCKRemotePerson &edited, const WCKRemoteGroupPtr &joinedGroup)
{
    const QString ownerId = m_editedContactIdToPeerId.take(edited.uniqueId());
    const WABRDVPeerMetadataPtr owner = rdvMetadata(sharingPeer()->peerMetadatasForUniqueId(ownerId));
    const WABRDVModification modification = m_exchange.modificationForEditedContact(edited, joinedGroup);
    if (owner && owner->isSharing() && sharingPeer()->modifyPeerWithPeerMetadatas(owner, modification))
        return true;
    rdvLog(QStringLiteral("saveDocument: the edited contact(%1) can not be sent to any peer because its attached peer is unknown!")
            .arg(edited.uniqueId()));
    platform::AlertRequest request;
    request.messageText = rdvString("The contact could not be sent to its owner.");
    request.informativeText = rdvString("The owner no longer shares its contacts; your changes were not saved.");
    platform::Alert::show(request, nullptr);
    return false;
}

void WABRDVController::unsaveDocument(const WCKRemotePerson *displayed)
{
    if (displayed)
        m_editedContactIdToPeerId.remove(displayed->uniqueId());
}

void WABRDVController::setNodeOfPeer(const WABSHPeerMetadataPtr &peer, const std::shared_ptr<WFKNode> &node)
{
    rdvMetadata(peer)->setPluginNode(node);
}

std::shared_ptr<WFKNode> WABRDVController::nodeOfPeer(const WABSHPeerMetadataPtr &peer) const
{
    return rdvMetadata(peer)->pluginNode();
}

QObject *WABRDVController::modelOfPeer(const WABSHPeerMetadataPtr &peer) const
{
    return rdvMetadata(peer)->remoteAddressBook().get();
}

void WABRDVController::dropPeerState(const WABSHPeerMetadataPtr &peer)
{
    const WABRDVPeerMetadataPtr rdv = rdvMetadata(peer);
    const std::shared_ptr<WCKRemoteAddressBook> snapshot = rdv->remoteAddressBook();
    if (snapshot) {
        // Edits of its contacts can no longer reach it: the pane's quick
        // edit and the cards being edited end unsaved.
        WABSHDetailsViewController *details = m_browser ? m_browser->detailsViewController() : nullptr;
        if (details && details->isQuickEditing() && details->owner()) {
            const auto shown = std::dynamic_pointer_cast<WCKRemotePerson>(details->owner());
            if (shown && shown->attachedRemoteAB() == snapshot)
                details->abortEditing();
        }
        for (auto it = m_editedContactIdToPeerId.cbegin(); it != m_editedContactIdToPeerId.cend(); ++it)
            if (it.value() == rdv->uniqueId())
                if (const auto person = std::dynamic_pointer_cast<WCKPerson>(snapshot->recordForUniqueId(it.key())))
                    windowController()->forceClosingWindowForContact(person);
    }
    m_editedContactIdToPeerId.removeIf([&](auto it) { return it.value() == rdv->uniqueId(); });
    dropSnapshot(rdv);
}

// No change set reaches a peer that does not share: its snapshot would go
// stale, so it goes, and is asked for again once the peer shares anew.
void WABRDVController::peerServiceRemoved(const WABSHPeerMetadataPtr &peer)
{
    dropSnapshot(rdvMetadata(peer));
}

void WABRDVController::dropSnapshot(const WABRDVPeerMetadataPtr &peer)
{
    const std::shared_ptr<WCKRemoteAddressBook> snapshot = peer->remoteAddressBook();
    // Its groups leave the kept open ones.
    if (snapshot && m_browser)
        m_browser->removeGroupsFromExpandedGroups(snapshot->rootGroupNodes());
    if (snapshot)
        snapshot->attachRecordsToRemoteAddressBook(nullptr);
    peer->setRemoteAddressBook(nullptr, nullptr);
    peer->setEmptyShare(false);
    // Shown, its groups and contacts leave the browser with it.
    if (m_browser) {
        m_browser->forgetSearchesOfPeer(peer);
        m_browser->peerDidChange(peer);
    }
}

void WABRDVController::peerWithPeerMetadatasDidModifyContacts(const WABRDVPeerMetadataPtr &peer, const WABRDVModification &modification)
{
    bool toOwnStore = false;
    const QStringList refused = m_exchange.applyModification(peer, modification, &toOwnStore);
    if (!refused.isEmpty())
        Q_EMIT modificationRefused(refused);
    // Our contacts changed from outside, as by another program: the
    // contacts module's own source pulses.
    if (toOwnStore)
        if (QObject *list = platform::ClassRegistry::sharedInstance(QStringLiteral("WABAddressBookController"))) {
            WFKNodePtr node;
            if (QMetaObject::invokeMethod(list, "pluginNode", Qt::DirectConnection, Q_RETURN_ARG(WFKNodePtr, node)))
                pulseNode(node);
        }
    const std::shared_ptr<WCKRemoteAddressBook> snapshot = peer ? peer->remoteAddressBook() : nullptr;
    if (!snapshot || !modification.modificationDestinatorId().isEmpty())
        return;
    // A card showing a contact the owner sent again shows the new record.
    for (const WCKRemotePersonPtr &person : modification.insertedPersons())
        if (WABContactKeynote *card = windowController()->windowControllerForContact(person))
            if (const auto record = std::dynamic_pointer_cast<WCKPerson>(snapshot->recordForUniqueId(person->uniqueId())))
                card->setDisplayedContact(record);
    Q_EMIT remoteAddressBookChanged(peer);
    pulseNodeOfPeer(peer);
}

std::shared_ptr<WCKRemoteAddressBook> WABRDVController::snapshotForPeer(const WABRDVPeerMetadataPtr &,
    WABRDVCategoryController::Dictionary *categories)
{
    std::shared_ptr<WCKRemoteAddressBook> snapshot = m_exchange.sharedSnapshot();
    if (snapshot && m_exchange.sources().sharedCategories)
        *categories = m_exchange.sources().sharedCategories();
    return snapshot;
}

void WABRDVController::peerWithPeerMetadatasDidSendRemoteAddressBook(const WABRDVPeerMetadataPtr &owner,
    const std::shared_ptr<WCKRemoteAddressBook> &addressBook)
{
    rdvLog(QStringLiteral("peerWithPeerMetadatas:didSendRemoteAddressBook: %1").arg(owner->uniqueId()));
    // No address book: an empty share, not asked again until its metadata changes.
    owner->setEmptyShare(!addressBook);
    if (addressBook)
        clearSearch(addressBook->rootGroupNodes());
    setPeerNodeProgress(owner, false);
    Q_EMIT remoteAddressBookLoaded(owner);
}

QByteArray WABRDVController::contactImageDataForPeer(const WABRDVPeerMetadataPtr &, const QString &contactUniqueId)
{
    return m_exchange.imageDataForContact(contactUniqueId);
}

void WABRDVController::peerWithPeerMetadatasDidRespondContactImageData(const WABRDVPeerMetadataPtr &owner, const QByteArray &data,
    const QString &contactUniqueId)
{
    const std::shared_ptr<WCKRemoteAddressBook> snapshot = owner->remoteAddressBook();
    auto person = snapshot ? std::dynamic_pointer_cast<WCKRemotePerson>(snapshot->recordForUniqueId(contactUniqueId)) : nullptr;
    if (!person)
        return;
    // None stays none: the contact is not asked again.
    person->setRawImageData(data.isEmpty() ? QByteArray() : data);
    Q_EMIT contactImageArrived(owner, contactUniqueId);
}

WABRDVBrowser *WABRDVController::browser()
{
    if (!m_browser)
        m_browser = new WABRDVBrowser(this);
    return m_browser;
}

// The appearance goes to the browser, whose views read the row settings
// themselves when they are built.
void WABRDVController::setColorForTableView(const QColor &color)
{
    browser()->setColorForTableView(color);
}

void WABRDVController::setRowSizeForTableView(const QString &sizeCode)
{
    browser()->setRowSizeForTableView(sizeCode);
}

void WABRDVController::setColorForDetailView(const QColor &color)
{
    browser()->setColorForDetailView(color);
}

void WABRDVController::updateDetailsViewWidth()
{
    browser()->updateDetailsViewWidth();
}

QWidget *WABRDVController::shownList() const
{
    return m_browser ? m_browser->tableView() : nullptr;
}

QString WABRDVController::statusContactString() const
{
    WFKNodePtr node;
    if (QObject *sources = platform::ClassRegistry::sharedInstance(settings().sourceListName))
        QMetaObject::invokeMethod(sources, "selectedNode", Qt::DirectConnection, Q_RETURN_ARG(WFKNodePtr, node));
    return node ? node->nodeData().toMap().value(QStringLiteral("Name")).toString() : QString();
}

QObject *WABRDVController::trackingDetailsView() const
{
    WABSHDetailsViewController *details = m_browser ? m_browser->detailsViewController() : nullptr;
    WABKDetailsView *view = details ? details->contactDetailsView() : nullptr;
    return view ? view->contactDetailsView() : nullptr;
}

void WABRDVController::reloadContactTableView()
{
    if (m_browser && m_browser->tableView())
        m_browser->tableView()->viewport()->update();
}

WABKContactDocumentProtocol *WABRDVController::documentDelegate()
{
    if (!m_documentDelegate)
        m_documentDelegate = std::make_unique<WABRDVDocumentDelegate>(this);
    return m_documentDelegate.get();
}

WABContactSharingWindowController *WABRDVController::windowController()
{
    if (!m_windowController)
        m_windowController = new WABContactSharingWindowController(this);
    return m_windowController;
}

QWidget *WABRDVController::displayView()
{
    return browser()->displayView();
}

QWidget *WABRDVController::groupView()
{
    return browser()->groupView();
}

QObject *WABRDVController::groupController() const
{
    return m_groupController;
}

QString WABRDVController::searchTextFieldPlaceHolderString() const
{
    return rdvString("Search Shared Contacts");
}

std::optional<QString> WABRDVController::lastResearch() const
{
    return m_browser ? m_browser->searchOfShownEntry() : QString();
}

void WABRDVController::multiPluginNeedsUpdate(const WFKNodePtr &node)
{
    browser()->showPeerNode(node);
}

void WABRDVController::applicationIsTerminating()
{
    if (m_browser)
        m_browser->saveColumns();
    WABSHController::applicationIsTerminating();
}

void WABRDVController::searchActivated(QObject *sender)
{
    if (auto *field = qobject_cast<QLineEdit *>(sender))
        browser()->search(field->text());
}


QImage WABRDVController::imageNamed(const QString &name) const
{
    if (name == QLatin1String("All16RDV"))
        return WABRDVArtwork::image(WABRDVArtwork::All16RDV);
    if (name == QLatin1String("Group16RDV"))
        return WABRDVArtwork::image(WABRDVArtwork::Group16RDV);
    return {};
}
