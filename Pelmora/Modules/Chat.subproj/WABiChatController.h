#pragma once

#include "WABInstantMessagingProtocol.h"

// The presence provider of the contacts module. Linux desktops offer no
// presence service for it to ask, so it answers as if no service existed:
// no contact is connected or has an account, the account is empty and the
// status image is the disconnected one.
class WABiChatController : public WABInstantMessagingProtocol
{
public:
    bool isConnected(const WCKPerson &) const override { return false; }
    bool hasChatAccount(const WCKPerson &) const override { return false; }
    QVariantMap connectedBuddyAccount(const WCKPerson &) const override;
    QImage statusImageForPerson(const WCKPerson &person) const override;
    QImage imageForStatus(int status) const override;
};
