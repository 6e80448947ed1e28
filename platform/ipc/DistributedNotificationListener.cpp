#include "platform/ipc/DistributedNotificationListener.h"

#include "platform/ipc/DistributedNotificationCenter.h"

#include <QDBusMessage>

namespace platform {

struct DistributedNotificationListener::Private
{
    QDBusConnection connection;
    QString ownName{}; // set when the connection is one of the listener's own
    bool listening = false;
};

DistributedNotificationListener::DistributedNotificationListener(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , d(new Private{bus})
{
    if (!bus.isConnected())
        return;
    if (bus.name() == QDBusConnection::sessionBus().name()) {
        d->ownName = QStringLiteral("pelmora-notifications-%1").arg(quintptr(this), 0, 16);
        d->connection = QDBusConnection::connectToBus(QDBusConnection::SessionBus, d->ownName);
    }
    d->listening = d->connection.isConnected()
        && d->connection.connect(QString(), QString::fromLatin1(DistributedNotificationCenter::objectPath),
                                 QString::fromLatin1(DistributedNotificationCenter::interfaceName),
                                 QString::fromLatin1(DistributedNotificationCenter::signalName), this,
                                 SLOT(received(QDBusMessage)));
    // The subscription goes to the bus without waiting for it to be taken,
    // and the bus reads each connection in turn: a notification posted just
    // after could be read first and reach no one. The bus answers a
    // connection's messages in order, so once it has answered a ping sent
    // after the subscription, every notification posted from now on comes in.
    if (d->listening)
        d->connection.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                          QStringLiteral("/org/freedesktop/DBus"),
                                                          QStringLiteral("org.freedesktop.DBus.Peer"),
                                                          QStringLiteral("Ping")));
}

DistributedNotificationListener::~DistributedNotificationListener()
{
    if (d->listening)
        d->connection.disconnect(QString(), QString::fromLatin1(DistributedNotificationCenter::objectPath),
                                 QString::fromLatin1(DistributedNotificationCenter::interfaceName),
                                 QString::fromLatin1(DistributedNotificationCenter::signalName), this,
                                 SLOT(received(QDBusMessage)));
    if (!d->ownName.isEmpty())
        QDBusConnection::disconnectFromBus(d->ownName);
}

bool DistributedNotificationListener::isListening() const
{
    return d->listening;
}

QDBusConnection DistributedNotificationListener::connection() const
{
    return d->connection;
}

void DistributedNotificationListener::received(const QDBusMessage &message)
{
    Q_EMIT notificationReceived(message);
}

} // namespace platform
