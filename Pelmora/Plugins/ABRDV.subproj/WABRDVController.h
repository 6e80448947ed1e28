#pragma once

#include "WABRDVExchange.h"
#include "WABRDVPeer.h"
#include "WABRDVPeerDelegate.h"

#include "WABSHController.h"

#include <QHash>

#include <memory>

class WABRDVPreferenceController;
class WCKAddressBook;
class WCKPerson;
class WFKNode;

// The contact sharing plug-in's principal object (see WABSHController): it
// publishes the address book (or chosen groups), shows each sharing peer's
// snapshot, keeps it current through change sets and sends edits to an
// owner that allows them.
//
// The contacts module, the menus and the drop targets find it by the name
// "WABRDVController".
class WABRDVController : public WABSHController, public WABRDVPeerDelegate
{
    Q_OBJECT

public:
    static inline const QString serviceType = QStringLiteral("_nvabsharing3._tcp.");
    static inline const QString serviceNamePrefix = QStringLiteral("ZU Vidivoz Aruzova");

    // The process's one controller (made on first call).
    static WABRDVController *sharedInstance();
    // A controller of its own (tests): its peer has that id.
    explicit WABRDVController(const QString &peerUniqueId = QString(), QObject *parent = nullptr);
    ~WABRDVController() override;

    WABRDVPeer *sharingPeer() const { return static_cast<WABRDVPeer *>(peer()); }
    WABRDVExchange &exchange() { return m_exchange; }

    // The status saved at the last quit, or the older keys when none was.
    static qint64 savedSharingStatus();
    // "%1's Shared Contacts" with the name of the user's own card.
    static QString defaultServerSharedName(const WCKAddressBook *store);
    // The card's organisation when it shows as a company, else its full name.
    static QString ownerName(const WCKPerson &card);

    // The plug-in's pane of the "Sharing" preferences (made on first use).
    WABRDVPreferenceController *prefController();

    // Our store: its saves are published to the browsing peers.
    void observeAddressBook(WCKAddressBook *store);

    // The node in the contacts source list, and the one the user selected.
    std::shared_ptr<WFKNode> pluginContactNode() const { return pluginNode(); }
    std::shared_ptr<WFKNode> selectedNode() const { return m_selectedNode; }
    // Selecting a peer's node asks it for its address book unless its
    // snapshot is there or its last answer was empty. Answers the selected
    // peer (none for the group node or a peer gone meanwhile: the empty state).
    WABRDVPeerMetadataPtr pluginNodeSelectionDidChange(const std::shared_ptr<WFKNode> &node);
    // The record of the peer whose snapshot holds the contact.
    WABRDVPeerMetadataPtr peerMetadataForContact(const WCKRemotePerson *person) const;
    // Asks the owner for the picture of the only selected contact when it has
    // one that did not travel; true when asked.
    bool contactSelectionDidChange(const QList<WCKRemotePersonPtr> &selection);

    // The document protocol of the contact card and windows.
    bool shouldEditDocument(const WCKRemotePerson *displayed) const;
    void willEditDocument(const WCKRemotePerson *displayed);
    // Sends the edited (or new) contact to its owner; a new one joins the
    // group given. False, and the user is told, when it cannot be sent.
    bool saveDocument(const WCKRemotePerson &edited, const WCKRemoteGroupPtr &joinedGroup = nullptr);
    void unsaveDocument(const WCKRemotePerson *displayed);
    const QHash<QString, QString> &editedContactIdToPeerMetadatasId() const { return m_editedContactIdToPeerId; }

    // WABSHPeerDelegate (the calendar calls are not part of this protocol).
    void peerWithPeerMetadatasAsksForPeerRemoteIcsData(const WABSHPeerMetadataPtr &, QByteArray *) override {}
    void peerWithPeerMetadatasDidSendRemoteIcsData(const WABSHPeerMetadataPtr &, const QByteArray &) override {}
    void peerWithPeerMetadatasDidModify(const WABSHPeerMetadataPtr &sender, const WABSHRecordModification &modification) override;
    // WABRDVPeerDelegate
    std::shared_ptr<WCKRemoteAddressBook> snapshotForPeer(const WABRDVPeerMetadataPtr &asking,
        WABRDVCategoryController::Dictionary *categories) override;
    void peerWithPeerMetadatasDidSendRemoteAddressBook(const WABRDVPeerMetadataPtr &owner,
        const std::shared_ptr<WCKRemoteAddressBook> &addressBook) override;
    QByteArray contactImageDataForPeer(const WABRDVPeerMetadataPtr &asking, const QString &contactUniqueId) override;
    void peerWithPeerMetadatasDidRespondContactImageData(const WABRDVPeerMetadataPtr &owner, const QByteArray &data,
        const QString &contactUniqueId) override;

Q_SIGNALS:
    // A peer's snapshot arrived (or its answer was empty).
    void remoteAddressBookLoaded(const WABRDVPeerMetadataPtr &peer);
    // A broadcast changed that peer's snapshot.
    void remoteAddressBookChanged(const WABRDVPeerMetadataPtr &peer);
    // A picture came for a contact of that peer.
    void contactImageArrived(const WABRDVPeerMetadataPtr &peer, const QString &contactUniqueId);
    // Ids a directed change set named outside our share (refused).
    void modificationRefused(const QStringList &uniqueIds);

protected:
    std::shared_ptr<WFKNode> nodeOfPeer(const WABSHPeerMetadataPtr &peer) const override;
    QObject *modelOfPeer(const WABSHPeerMetadataPtr &peer) const override;
    QVariant peerNodeImage() const override;
    QVariant groupNodeImage() const override;
    void peerConnected(const WABSHPeerMetadataPtr &) override {}
    void dropPeerState(const WABSHPeerMetadataPtr &peer) override;
    void dropPeerStore(const WABSHPeerMetadataPtr &) override {}
    void sharingDidStart() override;
    void sharingDidStop() override;
    void sharingDidFail() override;

private:
    WABRDVExchange m_exchange;
    std::unique_ptr<WABRDVPreferenceController> m_prefController;
    std::shared_ptr<WFKNode> m_selectedNode;
    QHash<QString, QString> m_editedContactIdToPeerId;
    QPointer<WCKAddressBook> m_observedStore;
    quint64 m_storeObserver = 0;
};
