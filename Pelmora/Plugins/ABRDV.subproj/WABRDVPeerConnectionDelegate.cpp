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
    if (type == WABSHMessageTypes::didModify)
        return level == 2 ? Allowed : Rejected;
    return WABSHPeerConnectionDelegate::validateInvocation(invocation, sender);
}
