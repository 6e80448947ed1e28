#include "WABSHPeerConnectionDelegate.h"

#include "WABSHPeer.h"
#include "WABSHRecordModification.h"

WABSHPeerConnectionDelegate::WABSHPeerConnectionDelegate(const WDOPKPeerMetadataPtr &localPeerMetadata,
    WDOPKConnection *connection, const WABSHRecordKind &kind)
    : WDOPKPeerConnectionDelegate(localPeerMetadata, connection)
    , m_kind(kind)
{
}

int WABSHPeerConnectionDelegate::validateInvocation(const WDOPKMessage &invocation, const WDOPKPeerMetadataPtr &sender) const
{
    const int base = WDOPKPeerConnectionDelegate::validateInvocation(invocation, sender);
    if (base != NotClassified)
        return base;
    const WABSHMessageTypes types(m_kind);
    const int level = sender ? sender->authenticationLevel() : 0;
    const QString &type = invocation.type;
    if (type == WABSHMessageTypes::asksForPeerRemoteIcsData || type == types.asksForRemoteCount)
        return level == 2 ? Allowed : NeedsAuthentication;
    if (type == WABSHMessageTypes::respondsRemoteIcsData || type == types.respondsRemoteCount)
        return Allowed;
    if (type == WABSHMessageTypes::didModify) {
        // Undecodable data is let through here and dropped by the peer.
        const auto modification =
            WABSHRecordModification::fromArchivedData(m_kind, invocation.fields.value(QStringLiteral("modification")).toByteArray());
        if (!modification)
            return Allowed;
        const WDOPKPeerMetadataPtr local = localPeerMetadata();
        if (local && modification->modificationDestinatorId() == local->uniqueId() && level < 2)
            return Rejected;
        return Allowed;
    }
    return NotClassified;
}
