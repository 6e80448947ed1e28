#pragma once

#include "WDOPKError.h"
#include "WDOPKMessageSchema.h"
#include "WDOPKPeerMetadata.h"

class WDOPKPeer;

// What a peer tells its delegate. Every method is optional (the defaults do
// nothing, or answer YES). They run on the thread that started the peer,
// asynchronously, except the three marked synchronous.
class WDOPKPeerDelegate
{
public:
    virtual ~WDOPKPeerDelegate() = default;

    // Synchronous, on the server thread, before anything is served: the
    // delegate fills the local metadata (subclass fields, the password).
    virtual void peerDidCreateItsPeerMetadatas(WDOPKPeer *, const WDOPKPeerMetadataPtr &) {}
    virtual void peerDidStart(WDOPKPeer *, const WDOPKPeerMetadataPtr &) {}
    virtual void peerDidFailToStart(WDOPKPeer *, const WDOPKPeerMetadataPtr &) {}
    // The local metadata is gone by then: the argument is empty.
    virtual void peerDidStop(WDOPKPeer *, const WDOPKPeerMetadataPtr &) {}
    // Synchronous, on the caller's thread: NO refuses an outgoing connection.
    virtual bool peerShouldConnectToPeerWithMetadatas(WDOPKPeer *, const WDOPKPeerMetadataPtr &) { return true; }
    // Synchronous, on the server thread: asked for an incoming connection whose
    // sender is below level 2; NO refuses it.
    virtual bool peerShouldAcceptConnectionFromPeerWithPeerMetadatas(WDOPKPeer *, const WDOPKPeerMetadataPtr &) { return true; }
    virtual void peerDidConnectToPeerWithPeerMetadatas(WDOPKPeer *, const WDOPKPeerMetadataPtr &) {}
    virtual void peerDidNotConnectToPeerWithMetadatas(WDOPKPeer *, const WDOPKPeerMetadataPtr &, const WDOPKError &) {}
    virtual void peerDidDisconnectPeerWithPeerMetadatas(WDOPKPeer *, const WDOPKPeerMetadataPtr &, const QString & /*reason*/) {}
    // A delegate that keeps lost peers answers true here; otherwise a lost
    // record leaves the table at the tick that finds it lost.
    virtual bool respondsToLostPeerConnection() const { return false; }
    virtual void peerDidLostPeerConnectionWithPeerMetadatas(WDOPKPeer *, const WDOPKPeerMetadataPtr &) {}
    virtual void peerDidReceivedPongFromPeerWithMetadatas(WDOPKPeer *, const WDOPKPeerMetadataPtr &) {}
    virtual void peerDidUpdateItsPeerMetadatas(WDOPKPeer *, const WDOPKPeerMetadataPtr &) {}
    // A remote peer refused one of our calls for lack of authentication. The
    // invocation is our own call as we sent it (or only its type when it is
    // no longer kept); WDOPKPeer::replayInvocation sends it again.
    virtual void authenticationDidFailWhenInvoking(WDOPKPeer *, const WDOPKMessage & /*invocation*/, const WDOPKPeerMetadataPtr &) {}
};
