#pragma once

#include "DnsSdClient.h"

#include <avahi-client/client.h>

namespace platform::dnssd {

struct DnsSdClientAccess
{
    static AvahiClient *avahiClient(const DnsSdClient &client);
};

QString avahiErrorText(int error);

} // namespace platform::dnssd
