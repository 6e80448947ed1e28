#include "WABHalvernPeerConnectionDelegate.h"

#include "WABHalvernModification.h"
#include "WABHalvernPeer.h"

int WABHalvernPeerConnectionDelegate::validateInvocation(const WDOPKMessage &invocation, const WDOPKPeerMetadataPtr &sender) const
{
    const int base = WDOPKPeerConnectionDelegate::validateInvocation(invocation, sender);
    if (base != NotClassified)
        return base;
    namespace H = WABHalvernMessageType;
    const int level = sender ? sender->authenticationLevel() : 0;
    const QString &type = invocation.type;
    if (type == H::asksForPeerRemoteIcsData || type == H::asksForRemoteEventsCount)
        return level == 2 ? Allowed : NeedsAuthentication;
    if (type == H::respondsRemoteIcsData || type == H::respondsRemoteEventsCount)
        return Allowed;
    if (type == H::didModify) {
        // Undecodable data is let through here and dropped by the peer.
        const auto modification =
            WABHalvernModification::fromArchivedData(invocation.fields.value(QStringLiteral("modification")).toByteArray());
        if (!modification)
            return Allowed;
        const WDOPKPeerMetadataPtr local = localPeerMetadata();
        if (local && modification->modificationDestinatorId() == local->uniqueId() && level < 2)
            return Rejected;
        return Allowed;
    }
    return NotClassified;
}
