#pragma once

#include "WABSHPeerConnectionDelegate.h"

// The gate of the contact sharing calls: asking for the address book needs
// the sharing password (level 2), its answers are taken from any level, the
// picture request is left to the kit (level 2 only) and change sets are
// taken from any level (the exchange applies one sent to us only when its
// sender proved the password). Nothing is decoded here.
class WABRDVPeerConnectionDelegate : public WABSHPeerConnectionDelegate
{
public:
    using WABSHPeerConnectionDelegate::WABSHPeerConnectionDelegate;

    int validateInvocation(const WDOPKMessage &invocation, const WDOPKPeerMetadataPtr &sender) const override;
};
