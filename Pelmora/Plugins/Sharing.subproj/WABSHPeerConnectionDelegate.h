#pragma once

#include "WABSHRecordKind.h"

#include "WDOPKPeerConnectionDelegate.h"

// The gate of the record sharing calls: reading or changing our records
// needs the sharing password (level 2); answers and published change sets
// are taken from any level. A change set addressed to us from below level 2
// is rejected.
class WABSHPeerConnectionDelegate : public WDOPKPeerConnectionDelegate
{
public:
    WABSHPeerConnectionDelegate(const WDOPKPeerMetadataPtr &localPeerMetadata, WDOPKConnection *connection,
        const WABSHRecordKind &kind);

    int validateInvocation(const WDOPKMessage &invocation, const WDOPKPeerMetadataPtr &sender) const override;

private:
    WABSHRecordKind m_kind;
};
