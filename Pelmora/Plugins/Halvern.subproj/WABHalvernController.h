#pragma once

#include "WABHalvernExchange.h"
#include "WABHalvernPeerDelegate.h"

#include "platform/dnssd/DnsSdBrowser.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>

class QMenu;
class QAction;
class WABHalvernPeer;
class WABHalvernPreferenceController;
class WFKNode;
namespace platform::dnssd {
class DnsSdClient;
class DnsSdPublisher;
}

// The event sharing plug-in's principal object: it owns the sharing peer,
// starts and stops sharing (publishing our events) and browsing (finding
// other copies that share theirs), keeps the plug-in's nodes of the events
// source list in step with the connected peers, answers the peer's reports
// and hands the exchange of events to its exchange engine.
//
// The events module finds it by the name "WABHalvernController"; the parts
// of the application it calls (the events source list, the password sheet)
// are reached through the class registry and do nothing when absent.
class WABHalvernController : public QObject, public WABHalvernPeerDelegate
{
    Q_OBJECT

public:
    static inline const QString serviceType = QStringLiteral("_nvhalvern3._tcp");

    // The process's one controller (made on first call).
    static WABHalvernController *sharedInstance();
    // A controller of its own (tests): its peer has that id.
    explicit WABHalvernController(const QString &peerUniqueId = QString(), QObject *parent = nullptr);
    ~WABHalvernController() override;

    WABHalvernPeer *sharingPeer() const { return m_peer.get(); }
    WABHalvernExchange &exchange() { return m_exchange; }
    WABHalvernPreferenceController *prefController();

    qint64 sharingStatus() const;
    void setSharingStatus(qint64 status);

    // The sharing password of this copy, as the keychain holds it (the pane
    // keeps this in step; the peer reads it when it builds its metadata).
    void setSharingPassword(const QString &password);
    QString sharingPassword() const { return m_sharingPassword; }

    void startSharingServer();
    void stopSharingServer();
    void startSharingBrowser();
    void stopSharingBrowser();
    // Restarts what ran at the last quit; saves the status at quit.
    void applicationIsStarting();
    void applicationIsTerminating();

    // The source-list nodes: the top node (none, one peer's node or the group
    // node of several sharing peers).
    std::shared_ptr<WFKNode> pluginEventNode() const { return m_pluginEventNode; }
    void updatePluginEventNode();
    // The plug-in's entry in the application's menu, filled when it opens.
    QAction *pluginMenuItem();
    void fillPluginMenu(QMenu *menu) const;

    // Discovery. The service name of a fresh publication.
    static QString newServiceName();
    void serviceFound(const platform::dnssd::DnsSdService &service);
    void serviceRemoved(const platform::dnssd::DnsSdService &service, bool moreComing = false);
    void serviceResolved(const platform::dnssd::DnsSdService &service);
    // Remembered passwords of other peers, by peer id (read from the keychain
    // before a connection).
    void setRememberedPassword(const QString &peerUniqueId, const QString &password);
    // The certificate a remembered password goes with (pinned when the
    // password was first accepted); kept in the user defaults.
    static void setPinnedCertificate(const QString &peerUniqueId, const QByteArray &fingerprint);
    static QByteArray pinnedCertificate(const QString &peerUniqueId);
    // The services found by the browser (resolved ones with their TXT record).
    const QHash<QString, platform::dnssd::DnsSdService> &sharingServices() const { return m_sharingServices; }

    // The password sheet's answer for a peer that refused a call.
    void passwordSheetDidEnd(const WABHalvernPeerMetadataPtr &peer, const QString &password, bool ok, bool remember);

    // WDOPKPeerDelegate / WABHalvernPeerDelegate
    void peerDidCreateItsPeerMetadatas(WDOPKPeer *peer, const WDOPKPeerMetadataPtr &metadata) override;
    void peerDidStart(WDOPKPeer *peer, const WDOPKPeerMetadataPtr &metadata) override;
    void peerDidFailToStart(WDOPKPeer *peer, const WDOPKPeerMetadataPtr &metadata) override;
    void peerDidStop(WDOPKPeer *peer, const WDOPKPeerMetadataPtr &metadata) override;
    void peerDidConnectToPeerWithPeerMetadatas(WDOPKPeer *peer, const WDOPKPeerMetadataPtr &metadata) override;
    void peerDidNotConnectToPeerWithMetadatas(WDOPKPeer *peer, const WDOPKPeerMetadataPtr &metadata, const WDOPKError &error) override;
    void peerDidDisconnectPeerWithPeerMetadatas(WDOPKPeer *peer, const WDOPKPeerMetadataPtr &metadata, const QString &reason) override;
    bool respondsToLostPeerConnection() const override { return true; }
    void peerDidLostPeerConnectionWithPeerMetadatas(WDOPKPeer *peer, const WDOPKPeerMetadataPtr &metadata) override;
    void peerDidReceivedPongFromPeerWithMetadatas(WDOPKPeer *peer, const WDOPKPeerMetadataPtr &metadata) override;
    void peerDidUpdateItsPeerMetadatas(WDOPKPeer *peer, const WDOPKPeerMetadataPtr &metadata) override;
    void authenticationDidFailWhenInvoking(WDOPKPeer *peer, const WDOPKMessage &invocation, const WDOPKPeerMetadataPtr &metadata) override;
    void peerWithPeerMetadatasAsksForPeerRemoteIcsData(const WABHalvernPeerMetadataPtr &asking, QByteArray *icsData) override;
    void peerWithPeerMetadatasDidSendRemoteIcsData(const WABHalvernPeerMetadataPtr &owner, const QByteArray &icsData) override;
    void peerWithPeerMetadatasDidModify(const WABHalvernPeerMetadataPtr &sender, const WABHalvernModification &modification) override;
    void peerWithPeerMetadatasFailedToModify(const WABHalvernPeerMetadataPtr &local, const QList<WABHalvernModification> &modifications) override;

    // Watches the saves of our own event store (broadcast after each).
    void observeLocalEventManager(WBRKEventManager *store);

    bool isPublishPending() const { return m_publishTimer.isActive(); }

Q_SIGNALS:
    // The service was set up for publishing (true), or failed or stopped.
    void sharingServiceActivated(bool activated);
    // The plug-in's top node changed.
    void eventNodeChanged();
    // A peer refused a call for lack of the sharing password: the user is
    // asked (the application shows the password sheet and answers through
    // passwordSheetDidEnd).
    void passwordRequested(const WABHalvernPeerMetadataPtr &peer, const QString &message);
    // Change sets sent to an owner that has not confirmed them.
    void modificationsFailed(const QStringList &modificationIds);
    // A received calendar was loaded into that peer's store.
    void remoteEventsLoaded(const WABHalvernPeerMetadataPtr &peer);

private:
    void connectToResolvedService(const QString &address, quint16 port, const QString &uniqueId, const QString &password);
    void publishService();
    void stopService();
    void dropPeerState(const WABHalvernPeerMetadataPtr &peer);
    void fillNodeData(const WABHalvernPeerMetadataPtr &peer) const;
    platform::dnssd::DnsSdClient *dnsSdClient();

    std::unique_ptr<WABHalvernPeer> m_peer;
    WABHalvernExchange m_exchange;
    std::unique_ptr<WABHalvernPreferenceController> m_prefController;
    std::shared_ptr<WFKNode> m_pluginEventNode;
    std::shared_ptr<WFKNode> m_multipleSharerPluginNode;
    QAction *m_pluginMenuItem = nullptr;
    std::unique_ptr<QMenu> m_pluginMenu;
    QString m_sharingPassword;
    QHash<QString, QString> m_rememberedPasswords;
    QHash<QString, platform::dnssd::DnsSdService> m_sharingServices;
    QTimer m_publishTimer;
    std::unique_ptr<platform::dnssd::DnsSdClient> m_dnsSdClient;
    std::unique_ptr<platform::dnssd::DnsSdPublisher> m_sharingService;
    std::unique_ptr<platform::dnssd::DnsSdBrowser> m_sharingBrowser;
    QPointer<QObject> m_observedContext;
};
