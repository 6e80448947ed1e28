#pragma once

#include "WABSHPeerConnectionDelegate.h"

// The gate of the event sharing calls (see WABSHPeerConnectionDelegate).
class WABHalvernPeerConnectionDelegate : public WABSHPeerConnectionDelegate
{
public:
    WABHalvernPeerConnectionDelegate(const WDOPKPeerMetadataPtr &localPeerMetadata, WDOPKConnection *connection);
};
