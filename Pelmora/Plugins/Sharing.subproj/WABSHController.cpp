#include "WABSHController.h"

#include "WABSHPasswordSheet.h"
#include "WABSHPreferenceController.h"

#include "WDOPKHostNames.h"
#include "WDOPKPeerIdentity.h"
#include "WFKNode.h"
#include "WFKStringAdditions.h"

#include "platform/dnssd/DnsSdClient.h"
#include "platform/dnssd/DnsSdPublisher.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/keychain/Keychain.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/ui/Alert.h"
#include "platform/ui/ResponderChain.h"

#include <QAction>
#include <QCoreApplication>
#include <QHostAddress>
#include <QMenu>
#include <QThread>
#include <QToolButton>

#include <utility>

namespace {

using platform::defaults;

constexpr int kPublishDelayMs = 5000;

} // namespace

void WABSHControllerSettings::nameRecords(const QString &plural, const QString &title)
{
    const auto named = [&plural](const char *text) { return QCoreApplication::translate("SharingStrings", text).arg(plural); };
    firstSharingMessage = named("You are going to share your %1 to other people on the network.");
    firstSharingInformative = named("By default, connected people are not allowed to modify your %1 remotely. This option can be "
                                    "changed in the Application \"Sharing\" Preferences.\n\nDo you want to allow connected people "
                                    "to edit your shared %1?\n");
    publishFailedMessage = named("Sharing your %1 failed!");
    passwordMessage = QCoreApplication::translate("SharingStrings", "The peer \"%1\" (%2:%3) requires a password to access shared %4:")
                          .arg(QStringLiteral("%1"), QStringLiteral("%2"), QStringLiteral("%3"), plural);
    groupName = QCoreApplication::translate("SharingStrings", "Shared %1").arg(title);
    groupTooltip = named("List computers sharing their %1");
}

WABSHController::WABSHController(WABSHControllerSettings settings, std::unique_ptr<WABSHPeer> peer, QObject *parent)
    : QObject(parent)
    , m_settings(std::move(settings))
    , m_peer(std::move(peer))
{
    // Until sharing has once started, a start asks whether peers may edit.
    defaults().registerDefaults({{m_settings.keys.firstSharing, true}});
    m_peer->setPeerPortNumber(m_settings.portNumber);
    // Peers find this one by its announcement, which names the port it
    // listens on: sharing still starts when another program holds the usual one.
    m_peer->setListensOnAFreePortWhenTaken(true);
    m_peer->setDelegate(this);
    m_peer->setSharingStatus(defaults().integerForKey(m_settings.keys.sharingStatusMask));
    m_publishTimer.setSingleShot(true);
    m_publishTimer.setInterval(kPublishDelayMs);
    connect(&m_publishTimer, &QTimer::timeout, this, [this] {
        if (m_sharingService) {
            // A peer that listens on one address announces that address, and
            // the port it listens on (its usual one may be taken).
            m_sharingService->setHostAddress(m_peer->bindAddress());
            m_sharingService->publish(m_peer->sharingServerServiceName(), m_settings.serviceType,
                quint16(m_peer->listeningPortNumber()), sharingMetadata(m_peer->peerMetadata())->serviceTXTRecordData());
        }
    });
    // A peer named by its address gets its host name once that is known.
    connect(WDOPKHostNames::sharedInstance(), &WDOPKHostNames::hostNameResolved, this, [this](const QString &address) {
        for (const WDOPKPeerMetadataPtr &record : m_peer->connectedPeersMetadatas()) {
            const WABSHPeerMetadataPtr peer = sharingMetadata(record);
            if (peer && peer->isSharing() && peer->ipAddress() == address && peer->remotePeerServiceName().isEmpty()) {
                updatePluginNode();
                return;
            }
        }
    });
    // The password sheet, for the program's controllers. One at a time: a
    // newer request replaces an open sheet, which then answers nothing.
    connect(this, &WABSHController::passwordRequested, this, [this](const WABSHPeerMetadataPtr &peer, const QString &message) {
        if (!m_showsPasswordSheet)
            return;
        delete m_passwordSheet;
        // A sheet of the main window, when the program has one.
        auto *sheet = new WABSHPasswordSheet(message, m_settings.stringsContext, platform::ResponderChain::mainWindow());
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        m_passwordSheet = sheet;
        connect(sheet, &QDialog::finished, this, [this, sheet, peer](int result) {
            passwordSheetDidEnd(peer, sheet->password(), result == QDialog::Accepted, sheet->remember());
        });
        sheet->open();
    });
    // The main window shows whether any sharing service runs.
    connect(this, &WABSHController::sharingServiceActivated, this, [this](bool activated) {
        platform::NotificationCenter::defaultCenter().postNotification(QStringLiteral("WABSharingServiceNotification"), this,
            QVariant::fromValue<QObject *>(this), {{QStringLiteral("SharingServiceActivated"), activated}});
    });
}

WABSHPasswordSheet *WABSHController::passwordSheet() const
{
    return m_passwordSheet;
}

WABSHController::~WABSHController()
{
    delete m_passwordSheet;
    m_publishTimer.stop();
    m_sharingBrowser.reset();
    m_sharingService.reset();
    // The plug-in's part is gone: the stop is not reported to it.
    m_peer->setDelegate(nullptr);
    m_peer->stopPeer();
}

QString WABSHController::localizedString(const char *text) const
{
    return QCoreApplication::translate(m_settings.stringsContext.toLatin1().constData(), text);
}

void WABSHController::observeLocalContext(platform::ManagedObjectContext *context, ContextHandler didSave,
    ContextHandler objectsDidChange)
{
    if (m_observedContext)
        disconnect(m_observedContext, nullptr, this, nullptr);
    m_observedContext = context;
    if (!context)
        return;
    connect(context, &platform::ManagedObjectContext::didSave, this, std::move(didSave));
    connect(context, &platform::ManagedObjectContext::objectsDidChange, this, std::move(objectsDidChange));
}

qint64 WABSHController::sharingStatus() const
{
    return m_peer->sharingStatus();
}

void WABSHController::setSharingStatus(qint64 status)
{
    m_peer->setSharingStatus(status);
}

void WABSHController::storeSharingStatus()
{
    if (!m_terminating)
        defaults().setInteger(sharingStatus(), m_settings.keys.sharingStatusMask);
}

void WABSHController::setSharingPassword(const QString &password)
{
    m_sharingPassword = password;
    m_sharingPasswordKnown = true;
}

void WABSHController::startSharingServer()
{
    m_startedThisRun |= WABSHSharingStatus::sharing;
    setSharingStatus(sharingStatus() | WABSHSharingStatus::sharing);
    if (defaults().boolForKey(m_settings.keys.firstSharing)) {
        platform::AlertRequest request;
        request.messageText = m_settings.firstSharingMessage;
        request.informativeText = m_settings.firstSharingInformative;
        request.buttons = {localizedString("Don't Allow Edition"), localizedString("Cancel"), localizedString("Allow Edition")};
        const platform::AlertAnswer answer = platform::Alert::run(request);
        if (answer.button == 2) {
            defaults().setBool(true, m_settings.keys.allowEditing);
        } else if (answer.button == 0) {
            defaults().setBool(false, m_settings.keys.allowEditing);
        } else {
            setSharingStatus(sharingStatus() & ~WABSHSharingStatus::sharing);
            return;
        }
    }
    storeSharingStatus();
    // A required password nobody has read yet (sharing started again at
    // launch, the pane not shown) is read first: the share never opens
    // without it.
    if (defaults().boolForKey(m_settings.keys.requirePassword) && !m_sharingPasswordKnown) {
        platform::Keychain::readPassword(m_settings.keys.keychainService,
            defaults().stringForKey(QStringLiteral("WDOPKPeerUniqueId")), this, [this](const platform::Keychain::Result &result) {
                if (!result.ok && !result.notFound) {
                    // Not readable now (a locked keyring): no share without
                    // it; the next start tries again.
                    platform::log((m_settings.controllerName + QStringLiteral(", startSharingServer: the sharing password can not be read: %1"))
                                      .arg(result.error));
                    setSharingStatus(sharingStatus() & ~WABSHSharingStatus::sharing);
                    sharingDidFail();
                    return;
                }
                if (!m_sharingPasswordKnown)
                    setSharingPassword(result.ok ? result.password : QString());
                if (sharingStatus() & WABSHSharingStatus::sharing)
                    startSharingPeer();
            });
        return;
    }
    startSharingPeer();
}

void WABSHController::startSharingPeer()
{
    if (m_peer->isStarted()) {
        const WDOPKPeerMetadataPtr local = m_peer->peerMetadata();
        peerDidCreateItsPeerMetadatas(m_peer.get(), local);
        m_peer->peerDidUpdateItsPeerMetadatas(local);
        peerDidStart(m_peer.get(), local);
    } else {
        platform::log((m_settings.controllerName + QStringLiteral(", startSharingServer going to start peer!")));
        m_peer->startPeer();
    }
}

void WABSHController::stopSharingServer()
{
    setSharingStatus(sharingStatus() & ~WABSHSharingStatus::sharing);
    storeSharingStatus();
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

void WABSHController::startSharingBrowser()
{
    Q_ASSERT_X(QThread::currentThread() == thread(), "WABSHController::startSharingBrowser",
        "called in wrong thread! (should be called in Main Thread!!!)");
    m_startedThisRun |= WABSHSharingStatus::browsing;
    setSharingStatus(sharingStatus() | WABSHSharingStatus::browsing);
    storeSharingStatus();
    // Browsing alone starts no server: the first connection to a found copy
    // starts our peer. A peer already running for sharing tells its peers
    // that it browses too.
    if (m_peer->isStarted())
        m_peer->peerDidUpdateItsPeerMetadatas(m_peer->peerMetadata());
    m_sharingBrowser.reset();
    platform::dnssd::DnsSdClient *client = dnsSdClient();
    if (!client || !client->isRunning()) {
        platform::log((m_settings.controllerName + QStringLiteral(": startSharingBrowser: sharingBrowser creation failed !")));
        return;
    }
    m_sharingBrowser = std::make_unique<platform::dnssd::DnsSdBrowser>(*client);
    connect(m_sharingBrowser.get(), &platform::dnssd::DnsSdBrowser::serviceFound, this, &WABSHController::serviceFound);
    connect(m_sharingBrowser.get(), &platform::dnssd::DnsSdBrowser::serviceRemoved, this,
        &WABSHController::serviceWithdrawn);
    connect(m_sharingBrowser.get(), &platform::dnssd::DnsSdBrowser::resolved, this, &WABSHController::serviceResolved);
    connect(m_sharingBrowser.get(), &platform::dnssd::DnsSdBrowser::resolveFailed, this,
        [this](const platform::dnssd::DnsSdService &service, const QString &error) {
            platform::log((m_settings.controllerName + QStringLiteral(" netService:didNotResolve: %1 : %2")).arg(service.name, error));
        });
    // A browser that fails has stopped searching. It goes after its report
    // is handled, unless a new browser took its place meanwhile.
    connect(m_sharingBrowser.get(), &platform::dnssd::DnsSdBrowser::failed, this,
        [this, browser = m_sharingBrowser.get()](const QString &error) {
            platform::log((m_settings.controllerName + QStringLiteral(": netServiceBrowserDidStopSearch: %1")).arg(error));
            QMetaObject::invokeMethod(this, [this, browser] {
                if (m_sharingBrowser.get() == browser)
                    sharingBrowserDidStopSearch();
            }, Qt::QueuedConnection);
        });
    if (!m_sharingBrowser->browse(m_settings.serviceType))
        platform::log((m_settings.controllerName + QStringLiteral(": startSharingBrowser: sharingBrowser creation failed !")));
}

void WABSHController::stopSharingBrowser()
{
    Q_ASSERT_X(QThread::currentThread() == thread(), "WABSHController::stopSharingBrowser",
        "called in wrong thread! (should be called in Main Thread!!!)");
    setSharingStatus(sharingStatus() & ~WABSHSharingStatus::browsing);
    storeSharingStatus();
    m_sharingServices.clear();
    if (sharingStatus() == 0)
        m_peer->stopPeer();
    if (m_sharingBrowser) {
        m_sharingBrowser->stop();
        m_sharingBrowser.reset();
        m_pluginNode.reset();
        Q_EMIT pluginNodeChanged();
    }
}

void WABSHController::sharingBrowserDidStopSearch()
{
    m_sharingBrowser.reset();
    m_pluginNode.reset();
    Q_EMIT pluginNodeChanged();
}

void WABSHController::setupPreferences()
{
    QObject *sharingPane = platform::ClassRegistry::sharedInstance(QStringLiteral("WABSharingPreferenceController"));
    if (!sharingPane)
        return;
    bool added = false;
    QMetaObject::invokeMethod(sharingPane, "addSharingPreferenceClient", Qt::DirectConnection, Q_RETURN_ARG(bool, added),
        Q_ARG(QObject *, sharingPreferences()));
    if (!added)
        platform::log((m_settings.controllerName + QStringLiteral(",setupPreferences can not register the %1 to WABSharingPreferenceController!"))
                          .arg(m_settings.preferencesControllerName));
}

void WABSHController::sharingDidStart()
{
    sharingPreferences()->sharingDidStart();
}

void WABSHController::sharingDidStop()
{
    sharingPreferences()->sharingDidStop();
}

void WABSHController::sharingDidFail()
{
    sharingPreferences()->sharingDidFail();
}

void WABSHController::applicationIsStarting()
{
    takeOverSharingMenuItem();
    // What the last run left started starts again, unless the user started
    // it in this run already (the module may start after the preferences
    // were used, and the status is stored when chosen).
    m_terminating = false;
    // Without a stored status (a first run of this release) the status the
    // plug-in took at creation stands, which may come from older keys.
    const qint64 saved = defaults().objectForKey(m_settings.keys.sharingStatusMask).isValid()
                             ? defaults().integerForKey(m_settings.keys.sharingStatusMask)
                             : sharingStatus();
    if (saved & WABSHSharingStatus::sharing)
        QTimer::singleShot(2000, this, [this] {
            if (!(m_startedThisRun & WABSHSharingStatus::sharing))
                startSharingServer();
        });
    if (saved & WABSHSharingStatus::browsing)
        QTimer::singleShot(1000, this, [this] {
            if (!(m_startedThisRun & WABSHSharingStatus::browsing))
                startSharingBrowser();
        });
}

void WABSHController::takeOverSharingMenuItem()
{
    QObject *application = platform::ClassRegistry::sharedInstance(QStringLiteral("WABController"));
    QObject *button = nullptr;
    if (!application
        || !QMetaObject::invokeMethod(application, "sharingStatusButton", Qt::DirectConnection, Q_RETURN_ARG(QObject *, button)))
        return;
    auto *toolButton = qobject_cast<QToolButton *>(button);
    QMenu *menu = toolButton ? toolButton->menu() : nullptr;
    if (!menu)
        return;
    for (QAction *item : menu->actions()) {
        if (item->data().toInt() != m_settings.sharingMenuTag || item->property("sharingController").value<QObject *>() == this)
            continue;
        item->setProperty("sharingController", QVariant::fromValue<QObject *>(this));
        item->setEnabled(true);
        // The same as the pane's start and stop button.
        connect(item, &QAction::triggered, this, [this] { sharingPreferences()->shareButtonActivated(); });
    }
}

void WABSHController::applicationIsTerminating()
{
    // Sharing and browsing start again at the next start as they are now.
    defaults().setInteger(sharingStatus(), m_settings.keys.sharingStatusMask);
    m_terminating = true;
    stopSharingServer();
    stopSharingBrowser();
    m_peer->stopPeer();
    m_startedThisRun = 0;
    storeBrowserLayout();
}

platform::dnssd::DnsSdClient *WABSHController::dnsSdClient()
{
    if (!m_dnsSdClient)
        m_dnsSdClient = std::make_unique<platform::dnssd::DnsSdClient>();
    return m_dnsSdClient.get();
}

QString WABSHController::newServiceName() const
{
    return QStringLiteral("%1_%2").arg(m_settings.serviceNamePrefix, WFKStringAdditions::uniqueString());
}

void WABSHController::stopService()
{
    // A publication still waiting never reaches the network.
    m_publishTimer.stop();
    if (m_sharingService) {
        platform::log((m_settings.controllerName + QStringLiteral(" : netServiceDidStop(%1)")).arg(m_peer->sharingServerServiceName()));
        m_sharingService->unpublish();
        m_sharingService.reset();
        m_servingUnannounced = false;
        sharingDidStop();
        Q_EMIT sharingServiceActivated(false);
    } else if (m_servingUnannounced) {
        // Sharing ran without a DNS-SD daemon: the pane unlocks all the same.
        m_servingUnannounced = false;
        sharingDidStop();
    }
}

void WABSHController::publishService()
{
    if (m_sharingService)
        return; // published already; a new service comes only after a stop
    platform::dnssd::DnsSdClient *client = dnsSdClient();
    if (!client->isRunning()) {
        // Peers that know our address still connect; nothing is announced.
        platform::log((m_settings.controllerName + QStringLiteral(": no DNS-SD daemon (%1), the shared records are not announced")).arg(client->error()));
        m_servingUnannounced = true;
        sharingDidStart();
        return;
    }
    m_sharingService = std::make_unique<platform::dnssd::DnsSdPublisher>(*client);
    m_peer->setSharingServerServiceName(newServiceName());
    connect(m_sharingService.get(), &platform::dnssd::DnsSdPublisher::published, this, [this] {
        platform::log((m_settings.controllerName + QStringLiteral(" netServiceDidPublish: %1")).arg(m_peer->sharingServerServiceName()));
        if (!(sharingStatus() & WABSHSharingStatus::sharing))
            m_sharingService->unpublish();
    });
    connect(m_sharingService.get(), &platform::dnssd::DnsSdPublisher::failed, this, [this](const QString &error) {
        platform::log((m_settings.controllerName + QStringLiteral(" netService:didNotPublish: %1")).arg(error));
        platform::AlertRequest request;
        request.messageText = m_settings.publishFailedMessage;
        request.informativeText = localizedString("You should try again in few minutes.");
        platform::Alert::show(request, nullptr);
        stopSharingServer();
        sharingDidFail();
        Q_EMIT sharingServiceActivated(false);
    });
    m_publishTimer.start();
    sharingDidStart();
    Q_EMIT sharingServiceActivated(true);
}

// --- peer reports ------------------------------------------------------------

void WABSHController::peerDidCreateItsPeerMetadatas(WDOPKPeer *peer, const WDOPKPeerMetadataPtr &metadata)
{
    const WABSHPeerMetadataPtr local = sharingMetadata(metadata);
    platform::log(m_settings.controllerName
        + QStringLiteral(": peer:didCreateItsPeerMetadatas:, it is a good place to modify peerMetadatas before sending it to the remote peer..."));
    if (peer != m_peer.get() || !local)
        return;
    // The TXT record ends at its first empty value: an empty name would hide
    // our id, and nobody would connect. The pane's default name stands in.
    QString name = defaults().stringForKey(m_settings.keys.serverSharedName);
    if (name.trimmed().isEmpty())
        name = sharingPreferences()->defaultServiceName();
    local->setRemotePeerServiceName(name);
    local->setSharingStatus(m_peer->sharingStatus());
    local->setRemoteManagerIsEditable(defaults().boolForKey(m_settings.keys.allowEditing));
    local->setPassword(defaults().boolForKey(m_settings.keys.requirePassword) ? m_sharingPassword : QString());
    // The description names the peer and its address, never its password.
    WDOPKPeerIdentity::debugLog(QStringLiteral("peerMetadatas modified to: %1").arg(local->description()));
}

void WABSHController::peerDidStart(WDOPKPeer *, const WDOPKPeerMetadataPtr &)
{
    platform::log(m_settings.controllerName + QStringLiteral(": peerDidStart:peerMetadatas:"));
    // The first-sharing question is disarmed once sharing has started, not
    // by a start for browsing alone.
    if (sharingStatus() & WABSHSharingStatus::sharing) {
        publishService();
        defaults().setBool(false, m_settings.keys.firstSharing);
    }
    // Back from a sleep or a session switch: the peers are looked for again.
    if (std::exchange(m_resumingAfterPause, false) && (sharingStatus() & WABSHSharingStatus::browsing))
        startSharingBrowser();
}

void WABSHController::peerDidFailToStart(WDOPKPeer *, const WDOPKPeerMetadataPtr &)
{
    platform::log(m_settings.controllerName + QStringLiteral(": peerDidFailToStart:peerMetadatas:"));
    sharingDidFail();
}

void WABSHController::peerDidStop(WDOPKPeer *, const WDOPKPeerMetadataPtr &)
{
    platform::log(m_settings.controllerName + QStringLiteral(": peerDidStop:peerMetadatas:"));
    stopService();
    // Paused for a sleep or a session switch, the peer starts again by
    // itself: sharing and browsing go on then.
    if (m_peer->isPausing()) {
        m_resumingAfterPause = true;
        return;
    }
    // Not the user's choice: the next start shares again as chosen.
    m_peer->setSharingStatus(sharingStatus() & ~WABSHSharingStatus::sharing);
}

void WABSHController::peerDidConnectToPeerWithPeerMetadatas(WDOPKPeer *, const WDOPKPeerMetadataPtr &metadata)
{
    platform::log((m_settings.controllerName + QStringLiteral(": peer:didConnectToPeerWithPeerMetadatas: metadatas:%1"))
                      .arg(metadata ? metadata->description() : QString()));
    const WABSHPeerMetadataPtr peer = sharingMetadata(metadata);
    if (!peer)
        return;
    // The in-memory store exists from the connection on.
    peerConnected(peer);
    // Connected again with a password, the peer keeps its node: the source
    // list keeps it selected.
    const bool reconnected = m_reconnecting.contains(peer->uniqueId());
    if (reconnected)
        setNodeOfPeer(peer, m_reconnecting.take(peer->uniqueId()));
    if (peer->isSharing() && (sharingStatus() & WABSHSharingStatus::browsing))
        updatePluginNode();
    if (reconnected && nodeUniqueId(m_selectedNode) == peer->uniqueId())
        showSelectedPeerAgain();
}

void WABSHController::peerDidNotConnectToPeerWithMetadatas(WDOPKPeer *, const WDOPKPeerMetadataPtr &, const WDOPKError &error)
{
    platform::log((m_settings.controllerName + QStringLiteral(": peer:didNotConnectToPeerWithMetadatas:reason: error:%1")).arg(error.localizedDescription));
    // A peer that could not be connected again leaves the list.
    if (!m_reconnecting.isEmpty()) {
        m_reconnecting.clear();
        if (sharingStatus() & WABSHSharingStatus::browsing)
            updatePluginNode();
    }
}

void WABSHController::peerDidDisconnectPeerWithPeerMetadatas(WDOPKPeer *, const WDOPKPeerMetadataPtr &metadata, const QString &reason)
{
    const WABSHPeerMetadataPtr peer = sharingMetadata(metadata);
    platform::log((m_settings.controllerName + QStringLiteral(": peer:didDisconnectPeerWithPeerMetadatas:reason: reason:%1")).arg(reason));
    if (!peer)
        return;
    dropPeerState(peer);
    // A peer connected again at once keeps its node meanwhile.
    if (peer->isSharing() && (sharingStatus() & WABSHSharingStatus::browsing) && !m_reconnecting.contains(peer->uniqueId()))
        updatePluginNode();
}

void WABSHController::peerDidLostPeerConnectionWithPeerMetadatas(WDOPKPeer *, const WDOPKPeerMetadataPtr &metadata)
{
    const WABSHPeerMetadataPtr peer = sharingMetadata(metadata);
    platform::log((m_settings.controllerName + QStringLiteral(": peer:didLostPeerConnectionWithPeerMetadatas:")));
    if (!peer)
        return;
    dropPeerState(peer);
    dropPeerStore(peer);
    setPeerNodeProgress(peer, false);
    if (!peer->isSharing() || !(sharingStatus() & WABSHSharingStatus::browsing)) {
        // Nothing of it is listed: the connection goes.
        m_peer->disconnectFromPeer(peer, QString());
        return;
    }
    // Its node stays, showing that it is lost; selecting it connects again.
    updatePluginNode();
    if (m_settings.leavesLostPeersNode)
        leaveNodeOfPeer(peer);
}

void WABSHController::leaveNodeOfPeer(const WABSHPeerMetadataPtr &peer)
{
    QObject *sources = platform::ClassRegistry::sharedInstance(m_settings.sourceListName);
    WFKNodePtr shown;
    if (sources && QMetaObject::invokeMethod(sources, "selectedNode", Qt::DirectConnection, Q_RETURN_ARG(WFKNodePtr, shown))
        && shown && shown == nodeOfPeer(peer))
        QMetaObject::invokeMethod(sources, "selectLocalPluginNode", Qt::DirectConnection);
}

void WABSHController::peerDidReceivedPongFromPeerWithMetadatas(WDOPKPeer *, const WDOPKPeerMetadataPtr &metadata)
{
    const WABSHPeerMetadataPtr peer = sharingMetadata(metadata);
    if (!peer || !peer->isSharing())
        return;
    const std::shared_ptr<WFKNode> node = nodeOfPeer(peer);
    if (QVariantMap *data = node->mutableDataMap())
        data->insert(QStringLiteral("Status"), peer->status());
    // Only that row is redrawn: a pong comes every ping period, and a rebuilt
    // list would lose what the user opened in it.
    QObject *sources = m_settings.reloadNodeAction.isEmpty() ? nullptr
                                                             : platform::ClassRegistry::sharedInstance(m_settings.sourceListName);
    if (!sources
        || !QMetaObject::invokeMethod(sources, m_settings.reloadNodeAction.constData(), Qt::DirectConnection, Q_ARG(WFKNodePtr, node)))
        Q_EMIT pluginNodeChanged();
}

void WABSHController::peerDidUpdateItsPeerMetadatas(WDOPKPeer *, const WDOPKPeerMetadataPtr &metadata)
{
    platform::log((m_settings.controllerName + QStringLiteral(": peer:didUpdateItsPeerMetadatas: peerMetadatas:%1")).arg(metadata ? metadata->description() : QString()));
    // The refreshed record carries the peer's sharing bit and name: a peer
    // that starts or stops sharing while connected, or is renamed, is listed
    // as it now is.
    if (sharingStatus() & WABSHSharingStatus::browsing)
        updatePluginNode();
}

void WABSHController::authenticationDidFailWhenInvoking(WDOPKPeer *, const WDOPKMessage &invocation, const WDOPKPeerMetadataPtr &metadata)
{
    const WABSHPeerMetadataPtr peer = sharingMetadata(metadata);
    platform::log((m_settings.controllerName + QStringLiteral(", authenticationDidFailWhenInvoking: invocation(%1) peerMetadatas:%2"))
                      .arg(invocation.type, metadata ? metadata->uniqueId() : QString()));
    if (!peer)
        return;
    // The peer's node stops spinning. A plug-in that leaves refusing peers
    // shows its own records meanwhile; selecting the node again once the
    // password is given shows the peer's.
    setPeerNodeProgress(peer, false);
    if (m_settings.leavesRefusingPeersNode)
        leaveNodeOfPeer(peer);
    const QString message = m_settings.passwordMessage
                                .arg(peerName(peer), peer->ipAddress())
                                .arg(peer->portNumber());
    Q_EMIT passwordRequested(peer, message);
}

void WABSHController::passwordSheetDidEnd(const WABSHPeerMetadataPtr &peer, const QString &password, bool ok, bool remember)
{
    if (!peer)
        return;
    if (!ok || password.isEmpty()) {
        // Nothing to show the peer's records with: the module's own records
        // take the place of its empty list.
        if (m_settings.leavesLostPeersNode)
            leaveNodeOfPeer(peer);
        return;
    }
    if (remember) {
        setRememberedPassword(peer->uniqueId(), password);
        // Trusted on first use: the password goes only to this certificate.
        if (pinnedCertificate(peer->uniqueId()).isEmpty())
            setPinnedCertificate(peer->uniqueId(), peer->certificateFingerprint());
        platform::Keychain::writePassword(m_settings.keys.keychainService, peer->uniqueId(), password, this,
            [name = m_settings.controllerName](const platform::Keychain::Result &result) {
                if (!result.ok)
                    platform::log((name + QStringLiteral(": the password could not be remembered: %1")).arg(result.error));
            });
    }
    peer->setPassword(password);
    const QString address = peer->ipAddress();
    const qint32 port = peer->portNumber();
    m_reconnecting.insert(peer->uniqueId(), nodeOfPeer(peer));
    m_peer->disconnectFromPeer(peer, QStringLiteral("connecting again with a password"));
    connectToResolvedService(address, quint16(port), peer->uniqueId(), password);
}

void WABSHController::peerWithPeerMetadatasFailedToModify(const WABSHPeerMetadataPtr &local, const QList<WABSHRecordModification> &modifications)
{
    QStringList ids;
    for (const WABSHRecordModification &m : modifications)
        ids.append(m.uniqueId());
    platform::log((m_settings.controllerName + QStringLiteral(": peerWithPeerMetadatas:failedToModify: peerMetadatas:%1 modifications:%2"))
                      .arg(local ? local->uniqueId() : QString(), ids.join(QLatin1Char(','))));
    Q_EMIT modificationsFailed(ids);
}

// --- nodes and menu ------------------------------------------------------------

QString WABSHController::nodeUniqueId(const std::shared_ptr<WFKNode> &node)
{
    return node ? node->nodeData().toMap().value(QStringLiteral("UID")).toString() : QString();
}

QString WABSHController::peerName(const WABSHPeerMetadataPtr &peer)
{
    if (!peer)
        return QString();
    const QString published = peer->remotePeerServiceName();
    return published.isEmpty() ? WDOPKHostNames::sharedInstance()->hostNameForAddressData(peer->ipAddress()) : published;
}

void WABSHController::fillNodeData(const WABSHPeerMetadataPtr &peer) const
{
    const std::shared_ptr<WFKNode> node = nodeOfPeer(peer);
    QVariantMap data = node->nodeData().toMap();
    const QString name = peerName(peer);
    data.insert(QStringLiteral("Name"), name);
    data.insert(QStringLiteral("WindowTitle"), name);
    data.insert(QStringLiteral("Image"), m_settings.peerNodeImage);
    data.insert(QStringLiteral("Tooltip"), name);
    data.insert(QStringLiteral("UID"), peer->uniqueId());
    data.insert(QStringLiteral("Controller"), m_settings.controllerName);
    data.insert(QStringLiteral("Status"), peer->status());
    data.insert(QStringLiteral("Model"), QVariant::fromValue<QObject *>(modelOfPeer(peer)));
    node->setNodeData(data);
}

void WABSHController::updatePluginNode()
{
    QList<WABSHPeerMetadataPtr> connected;
    QList<WABSHPeerMetadataPtr> sharing;
    for (const WDOPKPeerMetadataPtr &record : m_peer->connectedPeersMetadatas()) {
        const WABSHPeerMetadataPtr peer = sharingMetadata(record);
        if (!peer)
            continue;
        connected.append(peer);
        if (peer->isSharing())
            sharing.append(peer);
    }
    if (sharing.isEmpty()) {
        m_pluginNode.reset();
    } else if (sharing.size() == 1) {
        fillNodeData(sharing.first());
        m_pluginNode = nodeOfPeer(sharing.first());
    } else {
        if (!m_multipleSharerPluginNode) {
            m_multipleSharerPluginNode = WFKNode::treeNodeWithData(QVariantMap{{QStringLiteral("Name"), m_settings.groupName},
                {QStringLiteral("Image"), m_settings.groupNodeImage},
                {QStringLiteral("Tooltip"), m_settings.groupTooltip},
                {QStringLiteral("Controller"), m_settings.controllerName}, {QStringLiteral("Search"), QString()}});
            if (m_settings.groupNodeHasWindowTitle)
                if (QVariantMap *data = m_multipleSharerPluginNode->mutableDataMap())
                    data->insert(QStringLiteral("WindowTitle"), m_settings.groupName);
        }
        for (const WFKNodePtr &child : m_multipleSharerPluginNode->children())
            child->setNodeParent(nullptr);
        m_multipleSharerPluginNode->children().clear();
        if (QVariantMap *data = m_multipleSharerPluginNode->mutableDataMap())
            data->insert(QStringLiteral("Number"), int(sharing.size()));
        // Every connected peer's node is filled; the sharing ones become
        // children, in the order the peer lists its connections.
        for (const WABSHPeerMetadataPtr &peer : std::as_const(connected)) {
            fillNodeData(peer);
            if (sharing.contains(peer))
                m_multipleSharerPluginNode->appendChild(nodeOfPeer(peer));
        }
        m_pluginNode = m_multipleSharerPluginNode;
    }
    Q_EMIT pluginNodeChanged();
}

QAction *WABSHController::pluginMenuItem()
{
    if (!m_pluginMenuItem) {
        m_pluginMenu = std::make_unique<QMenu>();
        m_pluginMenuItem = m_pluginMenu->menuAction();
        m_pluginMenuItem->setText(m_settings.groupName);
        connect(m_pluginMenu.get(), &QMenu::aboutToShow, this, [this] { fillPluginMenu(m_pluginMenu.get()); });
        connect(m_pluginMenu.get(), &QMenu::triggered, this, [this](QAction *item) { pluginMenuAction(item); });
    }
    return m_pluginMenuItem;
}

std::shared_ptr<WFKNode> WABSHController::pluginMenuAction(QObject *sender)
{
    auto *item = qobject_cast<QAction *>(sender);
    const WABSHPeerMetadataPtr peer = item ? sharingMetadata(m_peer->peerMetadatasForUniqueId(item->data().toString())) : nullptr;
    const std::shared_ptr<WFKNode> node = peer ? nodeOfPeer(peer) : nullptr;
    if (!node)
        return nullptr;
    // The main window and the module's source list are the program's: by name.
    if (QObject *application = platform::ClassRegistry::sharedInstance(QStringLiteral("WABController")))
        QMetaObject::invokeMethod(application, m_settings.moduleButtonAction.constData(), Qt::DirectConnection,
                                  Q_ARG(QObject *, nullptr));
    if (QObject *sources = platform::ClassRegistry::sharedInstance(m_settings.sourceListName))
        if (!QMetaObject::invokeMethod(sources, "selectPluginNode", Qt::DirectConnection, Q_ARG(WFKNodePtr, node)))
            platform::log(m_settings.controllerName + QStringLiteral(": pluginMenuAction: the source list did not take the node"));
    return node;
}

void WABSHController::pulseNodeOfPeer(const WABSHPeerMetadataPtr &peer)
{
    pulseNode(peer ? nodeOfPeer(peer) : nullptr);
}

void WABSHController::pulseNode(const std::shared_ptr<WFKNode> &node)
{
    QObject *sources = node ? platform::ClassRegistry::sharedInstance(m_settings.sourceListName) : nullptr;
    if (!sources)
        return;
    QMetaObject::invokeMethod(sources, "startPulseAnimationForNode", Qt::DirectConnection, Q_ARG(WFKNodePtr, node));
    QTimer::singleShot(1000, sources, [sources, node] {
        QMetaObject::invokeMethod(sources, "stopPulseAnimationForNode", Qt::DirectConnection, Q_ARG(WFKNodePtr, node));
    });
}

void WABSHController::setPeerNodeProgress(const WABSHPeerMetadataPtr &peer, bool busy)
{
    const std::shared_ptr<WFKNode> node = peer ? nodeOfPeer(peer) : nullptr;
    if (!node)
        return;
    if (QVariantMap *data = node->mutableDataMap())
        data->insert(QStringLiteral("ProgressIndicator"), busy);
    // The source list redraws the row with or without its progress mark.
    if (QObject *sources = platform::ClassRegistry::sharedInstance(m_settings.sourceListName))
        QMetaObject::invokeMethod(sources, busy ? "startProgressAnimationForNode" : "stopProgressAnimationForNode",
                                  Qt::DirectConnection, Q_ARG(WFKNodePtr, node));
}

void WABSHController::fillPluginMenu(QMenu *menu) const
{
    menu->clear();
    if (!m_pluginNode) {
        menu->addAction(localizedString("None"))->setEnabled(false);
        return;
    }
    const WFKNodeList nodes = m_pluginNode->children().isEmpty() ? WFKNodeList{m_pluginNode} : m_pluginNode->children();
    for (const WFKNodePtr &node : nodes) {
        QAction *action = menu->addAction(node->nodeData().toMap().value(QStringLiteral("Name")).toString());
        action->setData(node->nodeData().toMap().value(QStringLiteral("UID")));
    }
}

// --- discovery -------------------------------------------------------------------

void WABSHController::setRememberedPassword(const QString &peerUniqueId, const QString &password)
{
    m_rememberedPasswords.insert(peerUniqueId, password);
}

void WABSHController::serviceFound(const platform::dnssd::DnsSdService &service)
{
    if (service.isOwnService || service.name == m_peer->sharingServerServiceName())
        return;
    platform::log((m_settings.controllerName + QStringLiteral(" - netServiceBrowser didFindService(%1)")).arg(service.name));
    m_sharingServices.insert(service.name, service);
    platform::log((m_settings.controllerName + QStringLiteral(" trying to resolve service : %1")).arg(service.name));
    if (m_sharingBrowser)
        m_sharingBrowser->resolve(service, 20000);
}

void WABSHController::serviceResolved(const platform::dnssd::DnsSdService &service)
{
    platform::log((m_settings.controllerName + QStringLiteral(" :netServiceDidResolveAddress for service : %1 ")).arg(service.name));
    if (service.isOwnService || service.name == m_peer->sharingServerServiceName())
        return;
    bool isV4 = false;
    const quint32 v4 = service.address.toIPv4Address(&isV4);
    if (!isV4) {
        platform::log((m_settings.controllerName + QStringLiteral(" netServiceDidResolveAddress: received an ipv6 address that we don't manage for the moment...")));
        return;
    }
    const QString uniqueId = QString::fromUtf8(service.txt.value(QStringLiteral("uniqueId")));
    if (!uniqueId.isEmpty() && uniqueId == m_peer->uniqueId())
        return;
    const QString address = QHostAddress(v4).toString();
    // A service that asks no password is connected without one; the id is
    // needed only to find a remembered password.
    if (service.txt.value(QStringLiteral("password")) == "0") {
        m_sharingServices[service.name] = service;
        m_peer->connectToPeerAtAddress(address, service.port);
        return;
    }
    // TXT data comes from the network: a service without an id is set aside.
    if (uniqueId.isEmpty()) {
        platform::log((m_settings.controllerName + QStringLiteral(": netServiceDidResolveAddress: service(%1) does not have a valid TXTRecordData because we can not get the uniqueId of the service!"))
                          .arg(service.name));
        m_sharingServices.remove(service.name);
        return;
    }
    m_sharingServices[service.name] = service;
    if (m_rememberedPasswords.contains(uniqueId)) {
        connectToResolvedService(address, service.port, uniqueId, m_rememberedPasswords.value(uniqueId));
        return;
    }
    const quint16 port = service.port;
    platform::Keychain::readPassword(m_settings.keys.keychainService, uniqueId, this,
        [this, address, port, uniqueId](const platform::Keychain::Result &result) {
            connectToResolvedService(address, port, uniqueId, result.ok ? result.password : QString());
        });
}

void WABSHController::connectToResolvedService(const QString &address, quint16 port, const QString &uniqueId, const QString &password)
{
    // A remembered password is proved only to the certificate it was accepted with.
    m_peer->connectToPeerAtAddress(address, port, password, password.isEmpty() ? QByteArray() : pinnedCertificate(uniqueId));
}

void WABSHController::setPinnedCertificate(const QString &peerUniqueId, const QByteArray &fingerprint) const
{
    QVariantMap pins = defaults().dictionaryForKey(m_settings.keys.pinnedCertificates);
    if (fingerprint.isEmpty())
        pins.remove(peerUniqueId);
    else
        pins.insert(peerUniqueId, QString::fromLatin1(fingerprint.toHex()));
    defaults().setObject(pins, m_settings.keys.pinnedCertificates);
}

QByteArray WABSHController::pinnedCertificate(const QString &peerUniqueId) const
{
    return QByteArray::fromHex(defaults().dictionaryForKey(m_settings.keys.pinnedCertificates).value(peerUniqueId).toString().toLatin1());
}

void WABSHController::serviceWithdrawn(const platform::dnssd::DnsSdService &service)
{
    serviceRemoved(service, true);
    if (m_removalsPending)
        return;
    m_removalsPending = true;
    QTimer::singleShot(0, this, [this] {
        m_removalsPending = false;
        updatePluginNode();
    });
}

void WABSHController::serviceRemoved(const platform::dnssd::DnsSdService &service, bool moreComing)
{
    if (!service.isOwnService && service.name != m_peer->sharingServerServiceName()) {
        platform::log((m_settings.controllerName + QStringLiteral(" - netServiceBrowser didRemoveService(%1)")).arg(service.name));
        const platform::dnssd::DnsSdService known = m_sharingServices.take(service.name);
        const QString uniqueId = QString::fromUtf8(known.txt.value(QStringLiteral("uniqueId")));
        // TXT data comes from the network: a record without an id names no
        // peer, and nothing of ours changes.
        if (!known.txt.isEmpty() && uniqueId.isEmpty())
            platform::log((m_settings.controllerName + QStringLiteral(": netServiceBrowser:didRemoveService: service(%1) does not have a valid TXTRecordData because we can not get the uniqueId of the service!"))
                              .arg(service.name));
        if (const WABSHPeerMetadataPtr peer = sharingMetadata(m_peer->peerMetadatasForUniqueId(uniqueId))) {
            peer->setSharingStatus(peer->sharingStatus() & ~WABSHSharingStatus::sharing);
            peerServiceRemoved(peer);
        }
    }
    if (!moreComing)
        updatePluginNode();
}
