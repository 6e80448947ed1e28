#include "WABHalvernPeer.h"

#include "WABHalvernPeerConnectionDelegate.h"

WABHalvernPeer::WABHalvernPeer(const QString &uniqueId, QObject *parent)
    : WABSHPeer(WABHalvernModification::recordKind(), uniqueId, parent)
{
}

WDOPKPeerMetadataPtr WABHalvernPeer::makeMetadata() const
{
    return std::make_shared<WABHalvernPeerMetadata>();
}

std::unique_ptr<WDOPKPeerConnectionDelegate> WABHalvernPeer::makeConnectionDelegate(const WDOPKPeerMetadataPtr &local,
    WDOPKConnection *connection) const
{
    return std::make_unique<WABHalvernPeerConnectionDelegate>(local, connection);
}
