#include "WABHalvernPeerConnectionDelegate.h"

#include "WABHalvernModification.h"

WABHalvernPeerConnectionDelegate::WABHalvernPeerConnectionDelegate(const WDOPKPeerMetadataPtr &localPeerMetadata,
    WDOPKConnection *connection)
    : WABSHPeerConnectionDelegate(localPeerMetadata, connection, WABHalvernModification::recordKind())
{
}
