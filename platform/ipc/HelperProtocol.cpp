#include "HelperProtocol.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>

#include <unistd.h>

namespace platform::helper {

bool isSameUser(const QDBusConnection &bus, const QString &sender)
{
    QDBusConnectionInterface *interface = bus.isConnected() ? bus.interface() : nullptr;
    if (!interface || sender.isEmpty())
        return false;
    const QDBusReply<uint> uid = interface->serviceUid(sender);
    return uid.isValid() && uid.value() == ::getuid();
}

bool ownsName(const QDBusConnection &bus, const QString &sender, const QString &name)
{
    QDBusConnectionInterface *interface = bus.isConnected() ? bus.interface() : nullptr;
    if (!interface || sender.isEmpty())
        return false;
    const QDBusReply<QString> owner = interface->serviceOwner(name);
    return owner.isValid() && owner.value() == sender && isSameUser(bus, sender);
}

bool hasOwner(const QDBusConnection &bus, const QString &name)
{
    QDBusConnectionInterface *interface = bus.isConnected() ? bus.interface() : nullptr;
    return interface && interface->isServiceRegistered(name).value();
}

} // namespace platform::helper
