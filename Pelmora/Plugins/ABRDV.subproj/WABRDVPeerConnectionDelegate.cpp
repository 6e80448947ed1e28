#include "WABRDVPeerConnectionDelegate.h"

#include "WABRDVPeer.h"

int WABRDVPeerConnectionDelegate::validateInvocation(const WDOPKMessage &invocation, const WDOPKPeerMetadataPtr &sender) const
{
    using T = WABRDVMessageTypes;
    const int level = sender ? sender->authenticationLevel() : 0;
    const QString &type = invocation.type;
    if (type == T::asksForPeerRemoteAddressBook || type == T::asksForRemoteAddressBookMembersCount)
        return level == 2 ? Allowed : NeedsAuthentication;
    if (type == T::respondsRemoteAddressBook || type == T::respondsRemoteAddressBookWithCategories
        || type == T::respondsRemoteAddressBookCount || type == T::respondsContactImageData)
        return Allowed;
    // Change sets follow the sharing gate: a broadcast is let through from
    // any level (an owner's must reach the peers that browse it even when it
    // cannot prove their own password), one addressed to us only from a
    // sender that proved ours; the others are dropped without a word.
    return WABSHPeerConnectionDelegate::validateInvocation(invocation, sender);
}
