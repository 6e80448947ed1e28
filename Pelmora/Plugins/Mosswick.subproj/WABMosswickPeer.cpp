#include "WABMosswickPeer.h"

WABMosswickPeer::WABMosswickPeer(const QString &uniqueId, QObject *parent)
    : WABSHPeer(WABMosswickModification::recordKind(), uniqueId, parent)
{
}

WDOPKPeerMetadataPtr WABMosswickPeer::makeMetadata() const
{
    return std::make_shared<WABMosswickPeerMetadata>();
}
