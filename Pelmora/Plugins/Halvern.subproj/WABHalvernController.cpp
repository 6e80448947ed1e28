#include "WABHalvernController.h"

#include "WABHalvernArtwork.h"
#include "WABHalvernDefaults.h"
#include "WABHalvernModel.h"
#include "WABHalvernPeer.h"
#include "WABHalvernPreferenceController.h"

#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKRemoteEventManager.h"
#include "WFKNode.h"
#include "WFKStringAdditions.h"

#include "platform/dnssd/DnsSdClient.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/dnssd/DnsSdPublisher.h"
#include "platform/foundation/Log.h"
#include "platform/keychain/Keychain.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Alert.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QThread>

namespace {

platform::UserDefaults &defaults()
{
    return platform::UserDefaults::standardUserDefaults();
}

QString halvernString(const char *text)
{
    return QCoreApplication::translate("HalvernStrings", text);
}

constexpr int kPublishDelayMs = 5000;

} // namespace

WABHalvernController *WABHalvernController::sharedInstance()
{
    static WABHalvernController *instance = [] {
        auto *controller = new WABHalvernController;
        // The application's own events, when the events module is there: its
        // local model answers "eventManager".
        if (QObject *localModel = platform::ClassRegistry::sharedInstance(QStringLiteral("WABEventLocalModel")))
            controller->observeLocalEventManager(qobject_cast<WBRKEventManager *>(localModel->property("eventManager").value<QObject *>()));
        return controller;
    }();
    return instance;
}

WABHalvernController::WABHalvernController(const QString &peerUniqueId, QObject *parent)
    : QObject(parent)
    , m_peer(peerUniqueId.isEmpty() ? std::make_unique<WABHalvernPeer>() : std::make_unique<WABHalvernPeer>(peerUniqueId))
    , m_exchange(m_peer.get())
{
    m_peer->setPeerPortNumber(WABHalvernPeer::sharingPortNumber);
    m_peer->setDelegate(this);
    m_peer->setSharingStatus(defaults().integerForKey(WABHalvernDefaults::sharingStatusMask));
    m_publishTimer.setSingleShot(true);
    m_publishTimer.setInterval(kPublishDelayMs);
    connect(&m_publishTimer, &QTimer::timeout, this, [this] {
        if (m_sharingService)
            m_sharingService->publish(m_peer->sharingServerServiceName(), serviceType,
                quint16(m_peer->peerPortNumber()), halvernMetadata(m_peer->peerMetadata())->serviceTXTRecordData());
    });
    m_exchange.sources().shownPeerUniqueId = [this] {
        return m_pluginEventNode && m_pluginEventNode->nodeData().toMap().contains(QStringLiteral("UID"))
            ? m_pluginEventNode->nodeData().toMap().value(QStringLiteral("UID")).toString()
            : QString();
    };
    m_exchange.sources().sharedEventPeriod = [this] { return prefController()->sharedEventPeriod(); };
    m_exchange.sources().sharedEventCategoryIds = [this] { return prefController()->sharedEventCategoryIds(); };
}

WABHalvernController::~WABHalvernController()
{
    m_publishTimer.stop();
    m_sharingBrowser.reset();
    m_sharingService.reset();
    m_peer->stopPeer();
    m_peer->setDelegate(nullptr);
}

WABHalvernPreferenceController *WABHalvernController::prefController()
{
    if (!m_prefController)
        m_prefController = std::make_unique<WABHalvernPreferenceController>(this);
    return m_prefController.get();
}

qint64 WABHalvernController::sharingStatus() const
{
    return m_peer->sharingStatus();
}

void WABHalvernController::setSharingStatus(qint64 status)
{
    m_peer->setSharingStatus(status);
}

void WABHalvernController::setSharingPassword(const QString &password)
{
    m_sharingPassword = password;
}

void WABHalvernController::startSharingServer()
{
    setSharingStatus(sharingStatus() | WABHalvernSharingStatus::sharing);
    if (defaults().boolForKey(WABHalvernDefaults::firstSharing)) {
        platform::AlertRequest request;
        request.messageText = halvernString("You are going to share your events to other people on the network.");
        request.informativeText = halvernString("By default, connected people are not allowed to modify your events remotely. This option can be changed in the Application \"Sharing\" Preferences.\n\nDo you want to allow connected people to edit your shared events?\n");
        request.buttons = {halvernString("Don't Allow Edition"), halvernString("Cancel"), halvernString("Allow Edition")};
        const platform::AlertAnswer answer = platform::Alert::run(request);
        if (answer.button == 2) {
            defaults().setBool(true, WABHalvernDefaults::allowSharedEventsEditing);
        } else if (answer.button == 0) {
            defaults().setBool(false, WABHalvernDefaults::allowSharedEventsEditing);
        } else {
            setSharingStatus(sharingStatus() & ~WABHalvernSharingStatus::sharing);
            return;
        }
    }
    if (m_peer->isStarted()) {
        const WDOPKPeerMetadataPtr local = m_peer->peerMetadata();
        peerDidCreateItsPeerMetadatas(m_peer.get(), local);
        m_peer->peerDidUpdateItsPeerMetadatas(local);
        peerDidStart(m_peer.get(), local);
    } else {
        platform::log(QStringLiteral("WABHalvernController, startSharingServer going to start peer!"));
        m_peer->startPeer();
    }
}

void WABHalvernController::stopSharingServer()
{
    setSharingStatus(sharingStatus() & ~WABHalvernSharingStatus::sharing);
    stopService();
    if (sharingStatus() == 0) {
        m_peer->stopPeer();
    } else if (m_peer->isStarted()) {
        // Browsing goes on: the peers hear that we no longer share.
        const WDOPKPeerMetadataPtr local = m_peer->peerMetadata();
        peerDidCreateItsPeerMetadatas(m_peer.get(), local);
        m_peer->peerDidUpdateItsPeerMetadatas(local);
    }
}

void WABHalvernController::startSharingBrowser()
{
    Q_ASSERT_X(QThread::currentThread() == thread(), "WABHalvernController::startSharingBrowser",
        "called in wrong thread! (should be called in Main Thread!!!)");
    setSharingStatus(sharingStatus() | WABHalvernSharingStatus::browsing);
    // Our peer takes part in connections from now on.
    if (!m_peer->isStarted())
        m_peer->startPeer();
    else
        m_peer->peerDidUpdateItsPeerMetadatas(m_peer->peerMetadata());
    m_sharingBrowser.reset();
    platform::dnssd::DnsSdClient *client = dnsSdClient();
    if (!client || !client->isRunning()) {
        platform::log(QStringLiteral("WABHalvernController: startSharingBrowser: sharingBrowser creation failed !"));
        return;
    }
    m_sharingBrowser = std::make_unique<platform::dnssd::DnsSdBrowser>(*client);
    connect(m_sharingBrowser.get(), &platform::dnssd::DnsSdBrowser::serviceFound, this, &WABHalvernController::serviceFound);
    connect(m_sharingBrowser.get(), &platform::dnssd::DnsSdBrowser::serviceRemoved, this,
        [this](const platform::dnssd::DnsSdService &service) { serviceRemoved(service); });
    connect(m_sharingBrowser.get(), &platform::dnssd::DnsSdBrowser::resolved, this, &WABHalvernController::serviceResolved);
    connect(m_sharingBrowser.get(), &platform::dnssd::DnsSdBrowser::resolveFailed, this,
        [](const platform::dnssd::DnsSdService &service, const QString &error) {
            platform::log(QStringLiteral("WABHalvernController netService:didNotResolve: %1 : %2").arg(service.name, error));
        });
    if (!m_sharingBrowser->browse(serviceType))
        platform::log(QStringLiteral("WABHalvernController: startSharingBrowser: sharingBrowser creation failed !"));
}

void WABHalvernController::stopSharingBrowser()
{
    Q_ASSERT_X(QThread::currentThread() == thread(), "WABHalvernController::stopSharingBrowser",
        "called in wrong thread! (should be called in Main Thread!!!)");
    setSharingStatus(sharingStatus() & ~WABHalvernSharingStatus::browsing);
    m_sharingServices.clear();
    if (sharingStatus() == 0)
        m_peer->stopPeer();
    if (m_sharingBrowser) {
        m_sharingBrowser->stop();
        m_sharingBrowser.reset();
        m_pluginEventNode.reset();
        Q_EMIT eventNodeChanged();
    }
}

void WABHalvernController::applicationIsStarting()
{
    const qint64 saved = defaults().integerForKey(WABHalvernDefaults::sharingStatusMask);
    if (saved & WABHalvernSharingStatus::sharing)
        QTimer::singleShot(2000, this, &WABHalvernController::startSharingServer);
    if (saved & WABHalvernSharingStatus::browsing)
        QTimer::singleShot(1000, this, &WABHalvernController::startSharingBrowser);
}

void WABHalvernController::applicationIsTerminating()
{
    defaults().setInteger(sharingStatus(), WABHalvernDefaults::sharingStatusMask);
    stopSharingServer();
    stopSharingBrowser();
    m_peer->stopPeer();
}

platform::dnssd::DnsSdClient *WABHalvernController::dnsSdClient()
{
    if (!m_dnsSdClient)
        m_dnsSdClient = std::make_unique<platform::dnssd::DnsSdClient>();
    return m_dnsSdClient.get();
}

QString WABHalvernController::newServiceName()
{
    return QStringLiteral("%1_%2").arg(QStringLiteral("NV Event Sharing"), WFKStringAdditions::uniqueString());
}

void WABHalvernController::stopService()
{
    // A publication still waiting never reaches the network.
    m_publishTimer.stop();
    if (m_sharingService) {
        m_sharingService->unpublish();
        m_sharingService.reset();
        prefController()->sharingDidStop();
        Q_EMIT sharingServiceActivated(false);
    }
}

void WABHalvernController::publishService()
{
    if (m_sharingService)
        return; // published already; a new service comes only after a stop
    platform::dnssd::DnsSdClient *client = dnsSdClient();
    if (!client->isRunning()) {
        // Peers that know our address still connect; nothing is announced.
        platform::log(QStringLiteral("WABHalvernController: no DNS-SD daemon (%1), the shared events are not announced").arg(client->error()));
        prefController()->sharingDidStart();
        return;
    }
    m_sharingService = std::make_unique<platform::dnssd::DnsSdPublisher>(*client);
    m_peer->setSharingServerServiceName(newServiceName());
    connect(m_sharingService.get(), &platform::dnssd::DnsSdPublisher::published, this, [this] {
        platform::log(QStringLiteral("WABHalvernController netServiceDidPublish: %1").arg(m_peer->sharingServerServiceName()));
        if (!(sharingStatus() & WABHalvernSharingStatus::sharing))
            m_sharingService->unpublish();
    });
    connect(m_sharingService.get(), &platform::dnssd::DnsSdPublisher::failed, this, [this](const QString &error) {
        platform::log(QStringLiteral("WABHalvernController netService:didNotPublish: %1").arg(error));
        platform::AlertRequest request;
        request.messageText = halvernString("Sharing your events failed!");
        request.informativeText = halvernString("You should try again in few minutes.");
        platform::Alert::show(request, nullptr);
        stopSharingServer();
        prefController()->sharingDidFail();
        Q_EMIT sharingServiceActivated(false);
    });
    m_publishTimer.start();
    prefController()->sharingDidStart();
    Q_EMIT sharingServiceActivated(true);
}

// --- peer reports ------------------------------------------------------------

void WABHalvernController::peerDidCreateItsPeerMetadatas(WDOPKPeer *peer, const WDOPKPeerMetadataPtr &metadata)
{
    const WABHalvernPeerMetadataPtr local = halvernMetadata(metadata);
    if (peer != m_peer.get() || !local)
        return;
    local->setRemotePeerServiceName(defaults().stringForKey(WABHalvernDefaults::serverSharedName));
    local->setSharingStatus(m_peer->sharingStatus());
    local->setRemoteEventManagerIsEditable(defaults().boolForKey(WABHalvernDefaults::allowSharedEventsEditing));
    local->setPassword(defaults().boolForKey(WABHalvernDefaults::requireSharingPassword) ? m_sharingPassword : QString());
}

void WABHalvernController::peerDidStart(WDOPKPeer *, const WDOPKPeerMetadataPtr &)
{
    if (sharingStatus() & WABHalvernSharingStatus::sharing)
        publishService();
    defaults().setBool(false, WABHalvernDefaults::firstSharing);
}

void WABHalvernController::peerDidFailToStart(WDOPKPeer *, const WDOPKPeerMetadataPtr &)
{
    prefController()->sharingDidFail();
}

void WABHalvernController::peerDidStop(WDOPKPeer *, const WDOPKPeerMetadataPtr &)
{
    stopService();
    m_peer->setSharingStatus(sharingStatus() & ~WABHalvernSharingStatus::sharing);
}

void WABHalvernController::peerDidConnectToPeerWithPeerMetadatas(WDOPKPeer *, const WDOPKPeerMetadataPtr &metadata)
{
    const WABHalvernPeerMetadataPtr peer = halvernMetadata(metadata);
    if (!peer)
        return;
    // The in-memory store exists from the connection on.
    peer->eventModel()->eventManager();
    if (peer->isSharing() && (sharingStatus() & WABHalvernSharingStatus::browsing))
        updatePluginEventNode();
}

void WABHalvernController::peerDidNotConnectToPeerWithMetadatas(WDOPKPeer *, const WDOPKPeerMetadataPtr &, const WDOPKError &error)
{
    platform::log(QStringLiteral("WABHalvernController: peer:didNotConnectToPeerWithMetadatas:reason: error:%1").arg(error.localizedDescription));
}

void WABHalvernController::dropPeerState(const WABHalvernPeerMetadataPtr &peer)
{
    m_exchange.forgetEditsOfPeer(peer->uniqueId());
    if (peer->eventModel()->hasEventManager())
        peer->eventModel()->eventManager()->reset();
}

void WABHalvernController::peerDidDisconnectPeerWithPeerMetadatas(WDOPKPeer *, const WDOPKPeerMetadataPtr &metadata, const QString &reason)
{
    const WABHalvernPeerMetadataPtr peer = halvernMetadata(metadata);
    platform::log(QStringLiteral("WABHalvernController: peer:didDisconnectPeerWithPeerMetadatas:reason: %1 (%2)")
                      .arg(metadata ? metadata->uniqueId() : QString(), reason));
    if (!peer)
        return;
    dropPeerState(peer);
    if (peer->isSharing() && (sharingStatus() & WABHalvernSharingStatus::browsing))
        updatePluginEventNode();
}

void WABHalvernController::peerDidLostPeerConnectionWithPeerMetadatas(WDOPKPeer *, const WDOPKPeerMetadataPtr &metadata)
{
    const WABHalvernPeerMetadataPtr peer = halvernMetadata(metadata);
    if (!peer)
        return;
    dropPeerState(peer);
    peer->eventModel()->setEventManager(nullptr);
    if (QVariantMap *data = peer->pluginEventNode()->mutableDataMap())
        data->insert(QStringLiteral("ProgressIndicator"), false);
    if (peer->isSharing() && (sharingStatus() & WABHalvernSharingStatus::browsing))
        updatePluginEventNode();
}

void WABHalvernController::peerDidReceivedPongFromPeerWithMetadatas(WDOPKPeer *, const WDOPKPeerMetadataPtr &metadata)
{
    const WABHalvernPeerMetadataPtr peer = halvernMetadata(metadata);
    if (peer && peer->isSharing()) {
        if (QVariantMap *data = peer->pluginEventNode()->mutableDataMap())
            data->insert(QStringLiteral("Status"), peer->status());
        Q_EMIT eventNodeChanged();
    }
}

void WABHalvernController::peerDidUpdateItsPeerMetadatas(WDOPKPeer *, const WDOPKPeerMetadataPtr &metadata)
{
    platform::log(QStringLiteral("WABHalvernController: peer:didUpdateItsPeerMetadatas: peerMetadatas:%1").arg(metadata ? metadata->uniqueId() : QString()));
    if (sharingStatus() & WABHalvernSharingStatus::browsing)
        updatePluginEventNode();
}

void WABHalvernController::authenticationDidFailWhenInvoking(WDOPKPeer *, const WDOPKMessage &invocation, const WDOPKPeerMetadataPtr &metadata)
{
    const WABHalvernPeerMetadataPtr peer = halvernMetadata(metadata);
    platform::log(QStringLiteral("WABHalvernController, authenticationDidFailWhenInvoking: invocation(%1) peerMetadatas:%2")
                      .arg(invocation.type, metadata ? metadata->uniqueId() : QString()));
    if (!peer)
        return;
    if (QVariantMap *data = peer->pluginEventNode()->mutableDataMap())
        data->insert(QStringLiteral("ProgressIndicator"), false);
    const QString message = halvernString("The peer \"%1\" (%2:%3) requires a password to access shared events:")
                                .arg(peer->remotePeerServiceName(), peer->ipAddress())
                                .arg(peer->portNumber());
    Q_EMIT passwordRequested(peer, message);
}

void WABHalvernController::passwordSheetDidEnd(const WABHalvernPeerMetadataPtr &peer, const QString &password, bool ok, bool remember)
{
    if (!peer || !ok || password.isEmpty())
        return;
    if (remember) {
        setRememberedPassword(peer->uniqueId(), password);
        // Trusted on first use: the password goes only to this certificate.
        if (pinnedCertificate(peer->uniqueId()).isEmpty())
            setPinnedCertificate(peer->uniqueId(), peer->certificateFingerprint());
        platform::Keychain::writePassword(WABHalvernDefaults::keychainService, peer->uniqueId(), password, this,
            [](const platform::Keychain::Result &result) {
                if (!result.ok)
                    platform::log(QStringLiteral("WABHalvernController: the password could not be remembered: %1").arg(result.error));
            });
    }
    peer->setPassword(password);
}

void WABHalvernController::peerWithPeerMetadatasAsksForPeerRemoteIcsData(const WABHalvernPeerMetadataPtr &, QByteArray *icsData)
{
    *icsData = m_exchange.sharedCalendarData();
}

void WABHalvernController::peerWithPeerMetadatasDidSendRemoteIcsData(const WABHalvernPeerMetadataPtr &owner, const QByteArray &icsData)
{
    if (m_exchange.loadReceivedCalendar(owner, icsData)) {
        if (QVariantMap *data = owner->pluginEventNode()->mutableDataMap())
            data->insert(QStringLiteral("ProgressIndicator"), false);
        Q_EMIT remoteEventsLoaded(owner);
    }
}

void WABHalvernController::peerWithPeerMetadatasDidModify(const WABHalvernPeerMetadataPtr &sender, const WABHalvernModification &modification)
{
    m_exchange.applyModification(sender, modification);
}

void WABHalvernController::peerWithPeerMetadatasFailedToModify(const WABHalvernPeerMetadataPtr &local, const QList<WABHalvernModification> &modifications)
{
    QStringList ids;
    for (const WABHalvernModification &m : modifications)
        ids.append(m.uniqueId());
    platform::log(QStringLiteral("WABHalvernController: peerWithPeerMetadatas:failedToModify: peerMetadatas:%1 modifications:%2")
                      .arg(local ? local->uniqueId() : QString(), ids.join(QLatin1Char(','))));
    Q_EMIT modificationsFailed(ids);
}

void WABHalvernController::observeLocalEventManager(WBRKEventManager *store)
{
    if (m_observedContext)
        disconnect(m_observedContext, nullptr, this, nullptr);
    m_exchange.sources().localEventManager = [store = QPointer<WBRKEventManager>(store)] { return store.data(); };
    if (!store)
        return;
    m_observedContext = store->managedObjectContext();
    connect(store->managedObjectContext(), &platform::ManagedObjectContext::didSave, this,
        [this](const platform::ContextNotification &notification) { m_exchange.localStoreDidSave(notification); });
    connect(store->managedObjectContext(), &platform::ManagedObjectContext::objectsDidChange, this,
        [this](const platform::ContextNotification &notification) { m_exchange.localStoreObjectsDidChange(notification); });
}

// --- nodes and menu ------------------------------------------------------------

void WABHalvernController::fillNodeData(const WABHalvernPeerMetadataPtr &peer) const
{
    const std::shared_ptr<WFKNode> node = peer->pluginEventNode();
    QVariantMap data = node->nodeData().toMap();
    const QString name = peer->remotePeerServiceName();
    data.insert(QStringLiteral("Name"), name);
    data.insert(QStringLiteral("WindowTitle"), name);
    data.insert(QStringLiteral("Image"), WABHalvernArtwork::image(WABHalvernArtwork::EventPluginSharing));
    data.insert(QStringLiteral("Tooltip"), name);
    data.insert(QStringLiteral("UID"), peer->uniqueId());
    data.insert(QStringLiteral("Controller"), QStringLiteral("WABHalvernController"));
    data.insert(QStringLiteral("Status"), peer->status());
    data.insert(QStringLiteral("Model"), QVariant::fromValue<QObject *>(peer->eventModel().get()));
    node->setNodeData(data);
}

void WABHalvernController::updatePluginEventNode()
{
    QList<WABHalvernPeerMetadataPtr> sharing;
    for (const WDOPKPeerMetadataPtr &record : m_peer->connectedPeersMetadatas()) {
        const WABHalvernPeerMetadataPtr peer = halvernMetadata(record);
        if (peer && peer->isSharing())
            sharing.append(peer);
    }
    if (sharing.isEmpty()) {
        m_pluginEventNode.reset();
    } else if (sharing.size() == 1) {
        fillNodeData(sharing.first());
        m_pluginEventNode = sharing.first()->pluginEventNode();
    } else {
        if (!m_multipleSharerPluginNode) {
            m_multipleSharerPluginNode = WFKNode::treeNodeWithData(QVariantMap{{QStringLiteral("Name"), halvernString("Shared Events")},
                {QStringLiteral("Image"), WABHalvernArtwork::image(WABHalvernArtwork::All16Halvern)},
                {QStringLiteral("Tooltip"), halvernString("List computers sharing their events")},
                {QStringLiteral("Controller"), QStringLiteral("WABHalvernController")}, {QStringLiteral("Search"), QString()}});
        }
        for (const WFKNodePtr &child : m_multipleSharerPluginNode->children())
            child->setNodeParent(nullptr);
        m_multipleSharerPluginNode->children().clear();
        if (QVariantMap *data = m_multipleSharerPluginNode->mutableDataMap())
            data->insert(QStringLiteral("Number"), QString::number(sharing.size()));
        for (const WABHalvernPeerMetadataPtr &peer : std::as_const(sharing)) {
            fillNodeData(peer);
            m_multipleSharerPluginNode->appendChild(peer->pluginEventNode());
        }
        m_pluginEventNode = m_multipleSharerPluginNode;
    }
    Q_EMIT eventNodeChanged();
}

QAction *WABHalvernController::pluginMenuItem()
{
    if (!m_pluginMenuItem) {
        m_pluginMenu = std::make_unique<QMenu>();
        m_pluginMenuItem = m_pluginMenu->menuAction();
        m_pluginMenuItem->setText(halvernString("Shared Events"));
        connect(m_pluginMenu.get(), &QMenu::aboutToShow, this, [this] { fillPluginMenu(m_pluginMenu.get()); });
    }
    return m_pluginMenuItem;
}

void WABHalvernController::fillPluginMenu(QMenu *menu) const
{
    menu->clear();
    if (!m_pluginEventNode) {
        menu->addAction(halvernString("None"))->setEnabled(false);
        return;
    }
    const WFKNodeList nodes = m_pluginEventNode->children().isEmpty() ? WFKNodeList{m_pluginEventNode} : m_pluginEventNode->children();
    for (const WFKNodePtr &node : nodes) {
        QAction *action = menu->addAction(node->nodeData().toMap().value(QStringLiteral("Name")).toString());
        action->setData(node->nodeData().toMap().value(QStringLiteral("UID")));
    }
}

// --- discovery -------------------------------------------------------------------

void WABHalvernController::setRememberedPassword(const QString &peerUniqueId, const QString &password)
{
    m_rememberedPasswords.insert(peerUniqueId, password);
}

void WABHalvernController::serviceFound(const platform::dnssd::DnsSdService &service)
{
    if (service.isOwnService || service.name == m_peer->sharingServerServiceName())
        return;
    platform::log(QStringLiteral("WABHalvernController - netServiceBrowser didFindService(%1)").arg(service.name));
    m_sharingServices.insert(service.name, service);
    if (m_sharingBrowser)
        m_sharingBrowser->resolve(service, 20000);
}

void WABHalvernController::serviceResolved(const platform::dnssd::DnsSdService &service)
{
    if (service.isOwnService || service.name == m_peer->sharingServerServiceName())
        return;
    bool isV4 = false;
    const quint32 v4 = service.address.toIPv4Address(&isV4);
    if (!isV4) {
        platform::log(QStringLiteral("WABHalvernController netServiceDidResolveAddress: received an ipv6 address that we don't manage for the moment..."));
        return;
    }
    const QString uniqueId = QString::fromUtf8(service.txt.value(QStringLiteral("uniqueId")));
    // TXT data comes from the network: a service without an id is set aside.
    if (uniqueId.isEmpty()) {
        platform::log(QStringLiteral("WABHalvernController: netServiceDidResolveAddress: service(%1) does not have a valid TXTRecordData because we can not get the uniqueId of the service!")
                          .arg(service.name));
        m_sharingServices.remove(service.name);
        return;
    }
    if (uniqueId == m_peer->uniqueId())
        return;
    m_sharingServices[service.name] = service;
    const QString address = QHostAddress(v4).toString();
    if (service.txt.value(QStringLiteral("password")) == "0") {
        m_peer->connectToPeerAtAddress(address, service.port);
        return;
    }
    if (m_rememberedPasswords.contains(uniqueId)) {
        connectToResolvedService(address, service.port, uniqueId, m_rememberedPasswords.value(uniqueId));
        return;
    }
    const quint16 port = service.port;
    platform::Keychain::readPassword(WABHalvernDefaults::keychainService, uniqueId, this,
        [this, address, port, uniqueId](const platform::Keychain::Result &result) {
            connectToResolvedService(address, port, uniqueId, result.ok ? result.password : QString());
        });
}

void WABHalvernController::connectToResolvedService(const QString &address, quint16 port, const QString &uniqueId, const QString &password)
{
    // A remembered password is proved only to the certificate it was accepted with.
    m_peer->connectToPeerAtAddress(address, port, password, password.isEmpty() ? QByteArray() : pinnedCertificate(uniqueId));
}

void WABHalvernController::setPinnedCertificate(const QString &peerUniqueId, const QByteArray &fingerprint)
{
    QVariantMap pins = defaults().dictionaryForKey(WABHalvernDefaults::pinnedCertificates);
    if (fingerprint.isEmpty())
        pins.remove(peerUniqueId);
    else
        pins.insert(peerUniqueId, QString::fromLatin1(fingerprint.toHex()));
    defaults().setObject(pins, WABHalvernDefaults::pinnedCertificates);
}

QByteArray WABHalvernController::pinnedCertificate(const QString &peerUniqueId)
{
    return QByteArray::fromHex(defaults().dictionaryForKey(WABHalvernDefaults::pinnedCertificates).value(peerUniqueId).toString().toLatin1());
}

void WABHalvernController::serviceRemoved(const platform::dnssd::DnsSdService &service, bool moreComing)
{
    if (!service.isOwnService && service.name != m_peer->sharingServerServiceName()) {
        platform::log(QStringLiteral("WABHalvernController - netServiceBrowser didRemoveService(%1)").arg(service.name));
        const platform::dnssd::DnsSdService known = m_sharingServices.take(service.name);
        const QString uniqueId = QString::fromUtf8(known.txt.value(QStringLiteral("uniqueId")));
        if (const WABHalvernPeerMetadataPtr peer = halvernMetadata(m_peer->peerMetadatasForUniqueId(uniqueId)))
            peer->setSharingStatus(peer->sharingStatus() & ~WABHalvernSharingStatus::sharing);
    }
    if (!moreComing)
        updatePluginEventNode();
}
