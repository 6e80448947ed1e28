#include "WDOPKError.h"

#include "platform/foundation/LocalizedString.h"

namespace {

WDOPKError make(const QString &text)
{
    return WDOPKError{QStringLiteral("com.wexatech.WDOPK"), 0, text};
}

QString localized(const char *key)
{
    return platform::localizedString(QString::fromUtf8(key), QStringLiteral("WexaDistributedObjectPeerKit"));
}

} // namespace

WDOPKError WDOPKError::ownServerError(const QString &address, int port)
{
    return make(localized("Peer can not connect to %@ on remote port:%d because our own server did not start correctly!")
                    .arg(address)
                    .arg(port));
}

WDOPKError WDOPKError::unreachableError(const QString &address, int port)
{
    return make(localized("Peer can not connect to %@ on remote port:%d because it is unreachable!").arg(address).arg(port));
}

WDOPKError WDOPKError::exceptionError(const QString &address, int port, const QString &reason, const QString &name)
{
    return make(localized("Peer can not connect to %@ on remote port:%d because %@ (%@)").arg(address).arg(port).arg(reason, name));
}

WDOPKError WDOPKError::refusedError(const QString &address, int port)
{
    return make(localized("Peer (%@:%d)did not connect back successfully!").arg(address).arg(port));
}
