#pragma once

// Waits until the bus daemon has taken every message this process sent on
// its session bus connection: a call answered by the daemon comes back only
// after the messages sent before it on that connection were received. For a
// process that must not end before its notices left.

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QString>

namespace testsupport {

inline bool sessionBusTookWhatWasSent()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface()->serviceOwner(QStringLiteral("org.freedesktop.DBus")).isValid();
}

} // namespace testsupport
