#pragma once

#include "WABSHPeer.h"
#include "WABSHDefaultKeys.h"
#include "WABSHPeerDelegate.h"

#include "WFKNode.h"

#include "platform/dnssd/DnsSdBrowser.h"
#include "platform/objectstore/ContextNotification.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <memory>

class QMenu;
class QAction;
class WABSHPasswordSheet;
class WABSHPreferenceController;
namespace platform {
class ManagedObjectContext;
}
namespace platform::dnssd {
class DnsSdClient;
class DnsSdPublisher;
}

// What tells one sharing plug-in's controller from another's: its names,
// its defaults, its keychain service and its texts.
struct WABSHControllerSettings
{
    QString controllerName;      // "WABHalvernController": the class name nodes call back
    QString serviceType;         // "_nvhalvern3._tcp"
    QString serviceNamePrefix;   // "NV Event Sharing"
    qint32 portNumber = 0;
    QString stringsContext;      // the translation context of the texts below
    // The user defaults and the keychain service.
    WABSHDefaultKeys keys;
    // Texts, translated.
    QString firstSharingMessage;
    QString firstSharingInformative;
    QString publishFailedMessage;
    QString passwordMessage; // "%1" service name, "%2" address, "%3" port
    QString groupName;
    QString groupTooltip;
    // Whether the group node's windows are titled by its name too.
    bool groupNodeHasWindowTitle = false;
    // The images of a peer's node and of the group node of several peers.
    QVariant peerNodeImage;
    QVariant groupNodeImage;
    // The tag of this plug-in's item in the menu of the main window's
    // Sharing button: it starts and stops sharing.
    int sharingMenuTag = 0;
    // The module showing the records: the main window's button that shows it
    // ("taskButtonActivated") and the name of its source list.
    QByteArray moduleButtonAction;
    QString sourceListName;
    // The source list's redraw of one node ("reloadContactPluginNode"); without
    // one the whole plug-in list is rebuilt.
    QByteArray reloadNodeAction;
    // What the log calls the pane when the application refuses it.
    QString preferencesControllerName = QStringLiteral("sharing preferences controller");
    // Whether the source list leaves a peer's node for the module's own
    // source when that node is the one selected and the peer is lost, or
    // the password it asked for was not given.
    bool leavesLostPeersNode = false;
    // Whether it also leaves the node of a peer that refused a call for
    // lack of the sharing password, as the password sheet opens.
    bool leavesRefusingPeersNode = false;

    // The texts of a plug-in whose records are named plural ("events") and
    // title ("Events").
    void nameRecords(const QString &plural, const QString &title);
};

// The principal object of a sharing plug-in: it owns the sharing peer,
// starts and stops sharing (publishing our records) and browsing (finding
// other copies that share theirs), keeps the plug-in's nodes of the source
// list in step with the connected peers, answers the peer's reports, asks
// for and remembers passwords. A plug-in adds its records: the model of a
// peer, the exchange of its data and the preferences pane.
//
// The parts of the application it calls (the source list, the password
// sheet) are reached through signals and the class registry and do nothing
// when absent.
class WABSHController : public QObject, public WABSHPeerDelegate
{
    Q_OBJECT

public:
    ~WABSHController() override;

    const WABSHControllerSettings &settings() const { return m_settings; }
    WABSHPeer *peer() const { return m_peer.get(); }

    // Also asked by name by the main window's sharing menu.
    Q_INVOKABLE qint64 sharingStatus() const;
    void setSharingStatus(qint64 status);

    // The sharing password of this copy, as the keychain holds it (the pane
    // keeps this in step; the peer reads it when it builds its metadata).
    void setSharingPassword(const QString &password);
    QString sharingPassword() const { return m_sharingPassword; }

    Q_INVOKABLE void startSharingServer();
    Q_INVOKABLE void stopSharingServer();
    Q_INVOKABLE void startSharingBrowser();
    Q_INVOKABLE void stopSharingBrowser();
    // The browser stopped searching by itself (the DNS-SD daemon went): it
    // is let go and the plug-in's nodes leave the source list.
    void sharingBrowserDidStopSearch();
    // The plug-in's tab of the application's "Sharing" preferences: the
    // preferences window asks this when it is set up, and the pane is given
    // to the "Sharing" pane (found by name; nothing happens without it).
    Q_INVOKABLE void setupPreferences();
    virtual WABSHPreferenceController *sharingPreferences() = 0;
    // Takes over its item of the Sharing button's menu; restarts what ran
    // at the last quit. Saves the status at quit.
    Q_INVOKABLE void applicationIsStarting();
    Q_INVOKABLE void applicationIsTerminating();

    // The top source-list node: none, one peer's node or the group node of
    // several sharing peers.
    std::shared_ptr<WFKNode> pluginNode() const { return m_pluginNode; }
    // The node the user selected among ours, and the id of the peer it
    // stands for (empty for the group node or none).
    std::shared_ptr<WFKNode> selectedNode() const { return m_selectedNode; }
    static QString nodeUniqueId(const std::shared_ptr<WFKNode> &node);
    void updatePluginNode();
    // The name the lists and questions give a peer: the name it publishes,
    // else the host name of its address (the address itself while that is
    // looked up, and when it has none). The peer's node is named again once
    // the lookup ends. Main thread only.
    static QString peerName(const WABSHPeerMetadataPtr &peer);
    // The plug-in's entry in the application's menu, filled when it opens:
    // one item per sharing peer (the peer's id as data), one disabled "None"
    // without any. Choosing a peer shows it (pluginMenuAction).
    Q_INVOKABLE QAction *pluginMenuItem();
    void fillPluginMenu(QMenu *menu) const;
    // Shows the module of our records with the item's peer node selected in
    // its source list; answers the node, none for a peer gone.
    Q_INVOKABLE std::shared_ptr<WFKNode> pluginMenuAction(QObject *sender);

    // Discovery. The service name of a fresh publication.
    QString newServiceName() const;
    void serviceFound(const platform::dnssd::DnsSdService &service);
    void serviceRemoved(const platform::dnssd::DnsSdService &service, bool moreComing = false);
    // A removal as the browser reports it: removals come in bursts (every
    // service of a network that went), and the top node is made again once,
    // on the next pass of the event loop after the burst.
    void serviceWithdrawn(const platform::dnssd::DnsSdService &service);
    void serviceResolved(const platform::dnssd::DnsSdService &service);
    // Remembered passwords of other peers, by peer id (read from the keychain
    // before a connection).
    void setRememberedPassword(const QString &peerUniqueId, const QString &password);
    // The certificate a remembered password goes with (pinned when the
    // password was first accepted); kept in the user defaults.
    void setPinnedCertificate(const QString &peerUniqueId, const QByteArray &fingerprint) const;
    QByteArray pinnedCertificate(const QString &peerUniqueId) const;
    // The services found by the browser (resolved ones with their TXT record).
    const QHash<QString, platform::dnssd::DnsSdService> &sharingServices() const { return m_sharingServices; }

    // The password sheet's answer for a peer that refused a call: the
    // password is proved when a connection opens, so the connection made
    // without it is closed and a new one made with it; the peer's node is
    // shown again once it is back. Cancelled (or given no password), the
    // module's own records are shown in place of the peer's.
    void passwordSheetDidEnd(const WABSHPeerMetadataPtr &peer, const QString &password, bool ok, bool remember);
    // Whether a password request opens the password sheet (the program's
    // controllers; tests answer through passwordSheetDidEnd). The sheet
    // open, if any.
    void setShowsPasswordSheet(bool shows) { m_showsPasswordSheet = shows; }
    WABSHPasswordSheet *passwordSheet() const;

    bool isPublishPending() const { return m_publishTimer.isActive(); }

    // WDOPKPeerDelegate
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
    void peerWithPeerMetadatasFailedToModify(const WABSHPeerMetadataPtr &local, const QList<WABSHRecordModification> &modifications) override;

Q_SIGNALS:
    // The service was set up for publishing (true), or failed or stopped.
    void sharingServiceActivated(bool activated);
    // The plug-in's top node changed.
    void pluginNodeChanged();
    // A peer refused a call for lack of the sharing password: the user is
    // asked (the application shows the password sheet and answers through
    // passwordSheetDidEnd).
    void passwordRequested(const WABSHPeerMetadataPtr &peer, const QString &message);
    // Change sets sent to an owner that has not confirmed them.
    void modificationsFailed(const QStringList &modificationIds);

protected:
    WABSHController(WABSHControllerSettings settings, std::unique_ptr<WABSHPeer> peer, QObject *parent);

    QString localizedString(const char *text) const;
    // The node of the peer pulses for a second in the module's source list,
    // after a change it sent was applied.
    void pulseNodeOfPeer(const WABSHPeerMetadataPtr &peer);
    // Any node of the module's source list, the same way.
    void pulseNode(const std::shared_ptr<WFKNode> &node);
    // The node of a peer whose records are being fetched shows a progress
    // mark in the module's source list until they arrive (or fail to).
    void setPeerNodeProgress(const WABSHPeerMetadataPtr &peer, bool busy);
    // Watches the context of our own store (one at a time): its saves are
    // broadcast, its deletions remembered before they are saved.
    using ContextHandler = std::function<void(const platform::ContextNotification &)>;
    void observeLocalContext(platform::ManagedObjectContext *context, ContextHandler didSave, ContextHandler objectsDidChange);

    // At quit, after the peer stopped: the browser keeps its list's layout.
    virtual void storeBrowserLayout() {}
    // What a plug-in adds about a connected peer.
    virtual std::shared_ptr<WFKNode> nodeOfPeer(const WABSHPeerMetadataPtr &peer) const = 0;
    virtual void setNodeOfPeer(const WABSHPeerMetadataPtr &peer, const std::shared_ptr<WFKNode> &node) = 0;
    virtual QObject *modelOfPeer(const WABSHPeerMetadataPtr &peer) const = 0;
    // The peer connected: its in-memory store exists from now on.
    virtual void peerConnected(const WABSHPeerMetadataPtr &peer) = 0;
    // The peer went away: its edits are forgotten and its store emptied.
    virtual void dropPeerState(const WABSHPeerMetadataPtr &peer) = 0;
    // The peer stopped answering: its store goes too (after dropPeerState).
    virtual void dropPeerStore(const WABSHPeerMetadataPtr &peer) = 0;
    // The peer withdrew its service (it stopped sharing) and stays
    // connected; its sharing bit is cleared already.
    virtual void peerServiceRemoved(const WABSHPeerMetadataPtr &peer) { Q_UNUSED(peer); }
    void setSelectedNode(std::shared_ptr<WFKNode> node) { m_selectedNode = std::move(node); }
    // The selected peer came back (connected again with a password): the
    // plug-in shows it again, asking it for its records.
    virtual void showSelectedPeerAgain() = 0;
    // The preferences pane hears how sharing goes.
    void sharingDidStart();
    void sharingDidStop();
    void sharingDidFail();

private:
    void takeOverSharingMenuItem();
    void connectToResolvedService(const QString &address, quint16 port, const QString &uniqueId, const QString &password);
    void publishService();
    // The peer serves (started, or its metadata refreshed when browsing
    // started it) and the service is published.
    void startSharingPeer();
    void stopService();
    // The module's own node is selected in place of the peer's, when it is
    // the one selected.
    void leaveNodeOfPeer(const WABSHPeerMetadataPtr &peer);
    void fillNodeData(const WABSHPeerMetadataPtr &peer) const;
    platform::dnssd::DnsSdClient *dnsSdClient();

    const WABSHControllerSettings m_settings;
    std::unique_ptr<WABSHPeer> m_peer;
    std::shared_ptr<WFKNode> m_pluginNode;
    std::shared_ptr<WFKNode> m_multipleSharerPluginNode;
    std::shared_ptr<WFKNode> m_selectedNode;
    // Peers closed to be connected again with a password: their nodes by id.
    QHash<QString, std::shared_ptr<WFKNode>> m_reconnecting;
    QAction *m_pluginMenuItem = nullptr;
    std::unique_ptr<QMenu> m_pluginMenu;
    QString m_sharingPassword;
    // The pane (or the start below) read or saved the password.
    bool m_sharingPasswordKnown = false;
    bool m_showsPasswordSheet = false;
    QPointer<WABSHPasswordSheet> m_passwordSheet;
    QHash<QString, QString> m_rememberedPasswords;
    QHash<QString, platform::dnssd::DnsSdService> m_sharingServices;
    QTimer m_publishTimer;
    std::unique_ptr<platform::dnssd::DnsSdClient> m_dnsSdClient;
    std::unique_ptr<platform::dnssd::DnsSdPublisher> m_sharingService;
    std::unique_ptr<platform::dnssd::DnsSdBrowser> m_sharingBrowser;
    QPointer<QObject> m_observedContext;
    bool m_resumingAfterPause = false;
    bool m_terminating = false;
    // Sharing and browsing started in this run (WABSHSharingStatus bits).
    qint64 m_startedThisRun = 0;
    // What the user started or stopped is stored at once, so that the next
    // start shares and browses as chosen even when this run ends in a
    // crash; the stops of the quit are not stored.
    void storeSharingStatus();
    // Sharing started while no DNS-SD daemon ran: served, not announced.
    bool m_servingUnannounced = false;
    bool m_removalsPending = false;
};
