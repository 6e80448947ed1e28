#include "platform/ipc/DistributedNotificationCenter.h"

#include "platform/foundation/Log.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusReply>
#include <QHash>
#include <QPointer>

#include <unistd.h>

namespace platform {

namespace {
constexpr const char *signalName = "Notification";

struct Observer
{
    QPointer<QObject> context;
    QString name;
    DistributedNotificationCenter::Handler handler;
};
} // namespace

struct DistributedNotificationCenter::Private
{
    QDBusConnection connection;
    bool listening = false;
    QList<Observer> observers{};
    QHash<QString, bool> sameUser{}; // sender's unique name -> checked answer
    QList<QDBusMessage> inbox{};     // received, waiting for the one being delivered
    bool delivering = false;
};

DistributedNotificationCenter &DistributedNotificationCenter::defaultCenter()
{
    static DistributedNotificationCenter center;
    return center;
}

DistributedNotificationCenter::DistributedNotificationCenter(const QDBusConnection &connection, QObject *parent)
    : QObject(parent)
    , d(new Private{connection})
{
}

DistributedNotificationCenter::~DistributedNotificationCenter()
{
    if (d->listening)
        d->connection.disconnect(QString(), QString::fromLatin1(objectPath), QString::fromLatin1(interfaceName),
                                 QString::fromLatin1(signalName), this, SLOT(received(QDBusMessage)));
}

bool DistributedNotificationCenter::postNotification(const QString &name, const QVariantMap &userInfo)
{
    if (!d->connection.isConnected())
        return false;
    QDBusMessage message = QDBusMessage::createSignal(QString::fromLatin1(objectPath),
                                                      QString::fromLatin1(interfaceName), QString::fromLatin1(signalName));
    message << name << userInfo;
    return d->connection.send(message);
}

void DistributedNotificationCenter::addObserver(QObject *context, const QString &name, Handler handler)
{
    if (!context || !handler)
        return;
    if (!d->listening && d->connection.isConnected())
        d->listening = d->connection.connect(QString(), QString::fromLatin1(objectPath),
                                             QString::fromLatin1(interfaceName), QString::fromLatin1(signalName), this,
                                             SLOT(received(QDBusMessage)));
    d->observers.append({context, name, std::move(handler)});
}

void DistributedNotificationCenter::removeObserver(QObject *context)
{
    d->observers.removeIf([context](const Observer &o) { return o.context == context || !o.context; });
}

void DistributedNotificationCenter::received(const QDBusMessage &message)
{
    // Asking the bus for a new sender's user may let the next notification
    // in before this one has reached the observers (seen on a loaded
    // machine); it then waits its turn, so observers hear notifications in
    // the order they were sent.
    d->inbox.append(message);
    if (d->delivering)
        return;
    d->delivering = true;
    while (!d->inbox.isEmpty())
        deliver(d->inbox.takeFirst());
    d->delivering = false;
}

void DistributedNotificationCenter::deliver(const QDBusMessage &message)
{
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() != 2 || arguments.at(0).typeId() != QMetaType::QString)
        return;
    const QString sender = message.service();
    auto known = d->sameUser.constFind(sender);
    if (known == d->sameUser.constEnd()) {
        // Asked in the blocking mode, which runs no events meanwhile; a
        // notification that still comes in during the call waits in the
        // inbox (received()).
        QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                         QStringLiteral("/org/freedesktop/DBus"),
                                                         QStringLiteral("org.freedesktop.DBus"),
                                                         QStringLiteral("GetConnectionUnixUser"));
        ask << sender;
        const QDBusReply<uint> uid = d->connection.call(ask, QDBus::Block);
        known = d->sameUser.insert(sender, uid.isValid() && uid.value() == ::getuid());
    }
    if (!known.value()) {
        log(QStringLiteral("Dropped a notification from %1, which belongs to another user").arg(sender));
        return;
    }
    const QString name = arguments.at(0).toString();
    QVariantMap userInfo;
    const QVariant info = arguments.at(1);
    if (info.canConvert<QDBusArgument>())
        userInfo = qdbus_cast<QVariantMap>(info.value<QDBusArgument>());
    else
        userInfo = info.toMap();

    d->observers.removeIf([](const Observer &o) { return !o.context; });
    const QList<Observer> observers = d->observers;
    for (const Observer &observer : observers) {
        if (!observer.context || (!observer.name.isEmpty() && observer.name != name))
            continue;
        QMetaObject::invokeMethod(observer.context, [handler = observer.handler, name, userInfo] {
            handler(name, userInfo);
        });
    }
}

} // namespace platform
