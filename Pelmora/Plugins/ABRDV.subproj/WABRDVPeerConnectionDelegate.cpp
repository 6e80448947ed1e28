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
    // A change set is let through from any level: an owner's broadcast must
    // reach the peers that browse it even when it cannot prove their own
    // password. The exchange drops, after decoding, one addressed to us by a
    // sender that did not prove ours.
    if (type == WABSHMessageTypes::didModify)
        return Allowed;
    return WABSHPeerConnectionDelegate::validateInvocation(invocation, sender);
}
