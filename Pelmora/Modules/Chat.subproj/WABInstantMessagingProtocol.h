#pragma once

#include "WCKPerson.h"

#include <QImage>
#include <QVariantMap>

// A presence provider: whether a contact is online in an instant-messaging
// service, its account there and the image of its status.
class WABInstantMessagingProtocol
{
public:
    virtual ~WABInstantMessagingProtocol() = default;
    virtual bool isConnected(const WCKPerson &person) const = 0;
    virtual bool hasChatAccount(const WCKPerson &person) const = 0;
    // {"name", "service"}, both empty when the contact is available nowhere.
    virtual QVariantMap connectedBuddyAccount(const WCKPerson &person) const = 0;
    virtual QImage statusImageForPerson(const WCKPerson &person) const = 0;
    // 1 offline, 2 idle, 3 away, 4 available, 5 no status.
    virtual QImage imageForStatus(int status) const = 0;
};
