#pragma once

#include "WABSHPeerMetadata.h"
#include "WABSHRecordModification.h"

#include "WDOPKPeerDelegate.h"

// What a record sharing peer adds to what a peer tells its delegate; every
// call runs on the thread that started the peer.
class WABSHPeerDelegate : public WDOPKPeerDelegate
{
public:
    // A peer asks for our shared records: fill icsData with them (left
    // empty, nothing is sent back). The asking record is empty when the
    // asker is not in the table.
    virtual void peerWithPeerMetadatasAsksForPeerRemoteIcsData(const WABSHPeerMetadataPtr &asking, QByteArray *icsData) = 0;
    virtual void peerWithPeerMetadatasDidSendRemoteIcsData(const WABSHPeerMetadataPtr &owner, const QByteArray &icsData) = 0;
    virtual void peerWithPeerMetadatasDidModify(const WABSHPeerMetadataPtr &sender, const WABSHRecordModification &modification) = 0;
    // Change sets sent to an owner more than a minute ago and not confirmed.
    virtual void peerWithPeerMetadatasFailedToModify(const WABSHPeerMetadataPtr &local,
        const QList<WABSHRecordModification> &modifications) = 0;
};
