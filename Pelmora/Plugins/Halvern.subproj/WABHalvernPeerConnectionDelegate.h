#pragma once

#include "WDOPKPeerConnectionDelegate.h"

// The gate of the event sharing calls: reading or changing our calendar
// needs the sharing password (level 2); answers and published change sets
// are taken from any level. A change set addressed to us from below level 2
// is rejected.
class WABHalvernPeerConnectionDelegate : public WDOPKPeerConnectionDelegate
{
public:
    using WDOPKPeerConnectionDelegate::WDOPKPeerConnectionDelegate;

    int validateInvocation(const WDOPKMessage &invocation, const WDOPKPeerMetadataPtr &sender) const override;
};
