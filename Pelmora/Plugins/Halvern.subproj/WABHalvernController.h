#pragma once

#include "WABHalvernExchange.h"
#include "WABHalvernPeer.h"

#include "WABSHController.h"

#include <memory>

class WABHalvernPreferenceController;
class WFKNode;

// The event sharing plug-in's principal object (see WABSHController): it
// adds the events of each peer, the exchange of events and the preferences
// pane.
//
// The events module finds it by the name "WABHalvernController".
class WABHalvernController : public WABSHController
{
    Q_OBJECT

public:
    static inline const QString serviceType = QStringLiteral("_nvhalvern3._tcp");

    // The process's one controller (made on first call).
    static WABHalvernController *sharedInstance();
    // A controller of its own (tests): its peer has that id.
    explicit WABHalvernController(const QString &peerUniqueId = QString(), QObject *parent = nullptr);
    ~WABHalvernController() override;

    WABHalvernPeer *sharingPeer() const { return static_cast<WABHalvernPeer *>(peer()); }
    WABHalvernExchange &exchange() { return m_exchange; }
    WABHalvernPreferenceController *prefController();

    std::shared_ptr<WFKNode> pluginEventNode() const { return pluginNode(); }
    void updatePluginEventNode() { updatePluginNode(); }

    // WABSHPeerDelegate
    void peerWithPeerMetadatasAsksForPeerRemoteIcsData(const WABSHPeerMetadataPtr &asking, QByteArray *icsData) override;
    void peerWithPeerMetadatasDidSendRemoteIcsData(const WABSHPeerMetadataPtr &owner, const QByteArray &icsData) override;
    void peerWithPeerMetadatasDidModify(const WABSHPeerMetadataPtr &sender, const WABSHRecordModification &modification) override;

    // Watches the saves of our own event store (broadcast after each).
    void observeLocalEventManager(WBRKEventManager *store);

Q_SIGNALS:
    // The plug-in's top node changed.
    void eventNodeChanged();
    // A received calendar was loaded into that peer's store.
    void remoteEventsLoaded(const WABHalvernPeerMetadataPtr &peer);

protected:
    std::shared_ptr<WFKNode> nodeOfPeer(const WABSHPeerMetadataPtr &peer) const override;
    QObject *modelOfPeer(const WABSHPeerMetadataPtr &peer) const override;
    QVariant peerNodeImage() const override;
    QVariant groupNodeImage() const override;
    void peerConnected(const WABSHPeerMetadataPtr &peer) override;
    void dropPeerState(const WABSHPeerMetadataPtr &peer) override;
    void dropPeerStore(const WABSHPeerMetadataPtr &peer) override;
    void sharingDidStart() override;
    void sharingDidStop() override;
    void sharingDidFail() override;

private:
    WABHalvernExchange m_exchange;
    std::unique_ptr<WABHalvernPreferenceController> m_prefController;
};
