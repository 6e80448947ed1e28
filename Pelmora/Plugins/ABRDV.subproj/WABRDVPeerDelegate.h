#pragma once

#include "WABRDVCategoryController.h"
#include "WABRDVModification.h"
#include "WABRDVPeerMetadata.h"

#include <QHash>

#include <memory>

class WCKRemoteAddressBook;

// What a contact sharing peer adds to what a sharing peer tells its
// delegate (a WABSHPeerDelegate that is also this); every call runs on the
// thread that started the peer.
class WABRDVPeerDelegate
{
public:
    virtual ~WABRDVPeerDelegate() = default;

    // A peer asks for our shared contacts: the snapshot of the share (none
    // when nothing is shared) and the categories that go with it.
    virtual std::shared_ptr<WCKRemoteAddressBook> snapshotForPeer(const WABRDVPeerMetadataPtr &asking,
        WABRDVCategoryController::Dictionary *categories) = 0;
    // The owner's answer, decoded and stored in its record (no address book:
    // an empty share).
    virtual void peerWithPeerMetadatasDidSendRemoteAddressBook(const WABRDVPeerMetadataPtr &owner,
        const std::shared_ptr<WCKRemoteAddressBook> &addressBook) = 0;
    // The picture of one of our shared contacts; empty for none (or for a
    // contact that is not shared).
    // A change set a peer sent, with its persons and groups decoded.
    virtual void peerWithPeerMetadatasDidModifyContacts(const WABRDVPeerMetadataPtr &sender,
        const WABRDVModification &modification) = 0;
    virtual QByteArray contactImageDataForPeer(const WABRDVPeerMetadataPtr &asking, const QString &contactUniqueId) = 0;
    virtual void peerWithPeerMetadatasDidRespondContactImageData(const WABRDVPeerMetadataPtr &owner, const QByteArray &data,
        const QString &contactUniqueId) = 0;
};
