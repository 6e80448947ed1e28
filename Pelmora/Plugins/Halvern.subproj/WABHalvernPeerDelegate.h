#pragma once

#include "WABHalvernModification.h"
#include "WABHalvernPeerMetadata.h"

#include "WDOPKPeerDelegate.h"

// What the event sharing peer adds to what a peer tells its delegate; every
// call runs on the thread that started the peer.
class WABHalvernPeerDelegate : public WDOPKPeerDelegate
{
public:
    // A peer asks for our shared calendar: fill icsData with it (left empty,
    // nothing is sent back). The asking record is empty when the asker is
    // not in the table.
    virtual void peerWithPeerMetadatasAsksForPeerRemoteIcsData(const WABHalvernPeerMetadataPtr &asking, QByteArray *icsData) = 0;
    virtual void peerWithPeerMetadatasDidSendRemoteIcsData(const WABHalvernPeerMetadataPtr &owner, const QByteArray &icsData) = 0;
    virtual void peerWithPeerMetadatasDidModify(const WABHalvernPeerMetadataPtr &sender, const WABHalvernModification &modification) = 0;
    // Change sets sent to an owner more than a minute ago and not confirmed.
    virtual void peerWithPeerMetadatasFailedToModify(const WABHalvernPeerMetadataPtr &local,
        const QList<WABHalvernModification> &modifications) = 0;
};
