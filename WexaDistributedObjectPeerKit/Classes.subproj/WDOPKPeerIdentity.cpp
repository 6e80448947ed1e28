#include "WDOPKPeerIdentity.h"

#include <WFKStringAdditions.h>

#include "platform/foundation/DebugFlag.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"

namespace WDOPKPeerIdentity {

namespace {

QString storedRandomString(platform::UserDefaults &defaults, const QString &key)
{
    QString value = defaults.stringForKey(key);
    if (value.isEmpty()) {
        defaults.setObject(WFKStringAdditions::uniqueString(), key);
        defaults.synchronize();
        value = defaults.stringForKey(key);
    }
    return value;
}

} // namespace

QString localPeerUniqueId(platform::UserDefaults &defaults)
{
    return QStringLiteral("%1 - %2").arg(storedRandomString(defaults, uniqueIdDefaultsKey),
        storedRandomString(defaults, machineIdDefaultsKey));
}

QString localPeerUniqueId()
{
    return localPeerUniqueId(platform::UserDefaults::standardUserDefaults());
}

bool debugEnabled()
{
    return platform::isDebugEnabled();
}

void debugLog(const QString &text)
{
    if (debugEnabled())
        platform::log(text);
}

} // namespace WDOPKPeerIdentity
