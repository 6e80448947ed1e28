#include "platform/ipc/DistributedNotificationCenter.h"

#include "platform/foundation/Log.h"
#include "platform/ipc/DistributedNotificationListener.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusReply>
#include <QHash>
#include <QPointer>

#include <unistd.h>

namespace platform {

namespace {
struct Observer
{
    QPointer<QObject> context;
    QString name;
    DistributedNotificationCenter::Handler handler;
};
} // namespace

struct DistributedNotificationCenter::Private
{
    QDBusConnection connection; // posts
    // Receives; its connection is asked about the senders.
    std::unique_ptr<DistributedNotificationListener> listener{};
    QList<Observer> observers{};
    QHash<QString, bool> sameUser{}; // sender's unique name -> checked answer
    QList<QDBusMessage> inbox{};     // received while an observer ran an event loop
    bool delivering = false;
};

DistributedNotificationCenter &DistributedNotificationCenter::defaultCenter()
{
    static DistributedNotificationCenter center;
    return center;
}

DistributedNotificationCenter::DistributedNotificationCenter(QObject *parent)
    : DistributedNotificationCenter(QDBusConnection::sessionBus(), parent)
{
}

DistributedNotificationCenter::DistributedNotificationCenter(const QDBusConnection &connection, QObject *parent)
    : QObject(parent)
    , d(new Private{connection})
{
}

DistributedNotificationCenter::~DistributedNotificationCenter() = default;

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
    if (!d->listener && d->connection.isConnected()) {
        d->listener = std::make_unique<DistributedNotificationListener>(d->connection);
        if (d->listener->isListening())
            connect(d->listener.get(), &DistributedNotificationListener::notificationReceived, this,
                    &DistributedNotificationCenter::received);
        else
            d->listener.reset(); // tried again with the next observer
    }
    d->observers.append({context, name, std::move(handler)});
}

void DistributedNotificationCenter::removeObserver(QObject *context)
{
    d->observers.removeIf([context](const Observer &o) { return o.context == context || !o.context; });
}

void DistributedNotificationCenter::received(const QDBusMessage &message)
{
    // An observer that runs an event loop (a dialog) lets the next
    // notification in before this one has reached the other observers; it
    // then waits its turn, so observers hear notifications in the order they
    // were sent.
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
        // Asked in the blocking mode, which runs no events meanwhile: the
        // sender's next notification stays queued behind this one.
        QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                         QStringLiteral("/org/freedesktop/DBus"),
                                                         QStringLiteral("org.freedesktop.DBus"),
                                                         QStringLiteral("GetConnectionUnixUser"));
        ask << sender;
        const QDBusReply<uint> uid = d->listener->connection().call(ask, QDBus::Block);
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
