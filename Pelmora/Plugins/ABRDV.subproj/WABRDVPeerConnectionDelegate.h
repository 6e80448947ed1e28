#pragma once

#include "WABSHPeerConnectionDelegate.h"

// The gate of the contact sharing calls: asking for the address book needs
// the sharing password (level 2), its answers are taken from any level, the
// picture request is left to the kit (level 2 only) and change sets follow
// the sharing gate: broadcasts from any level, one addressed to us only from
// a sender that proved the password.
class WABRDVPeerConnectionDelegate : public WABSHPeerConnectionDelegate
{
public:
    using WABSHPeerConnectionDelegate::WABSHPeerConnectionDelegate;

    int validateInvocation(const WDOPKMessage &invocation, const WDOPKPeerMetadataPtr &sender) const override;
};
