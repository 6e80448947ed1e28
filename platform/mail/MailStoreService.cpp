#include "platform/mail/MailStoreService.h"

#include "platform/foundation/Log.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include <unistd.h>

namespace platform {

MailStoreService::MailStoreService(std::function<MailStore()> storeProvider, QObject *parent)
    : QObject(parent), m_storeProvider(storeProvider ? std::move(storeProvider) : &MailStore::fromConfiguration)
{
}

MailStoreService::~MailStoreService() = default;

bool MailStoreService::registerOn(QDBusConnection bus, QString *error)
{
    if (!bus.isConnected()) {
        if (error)
            *error = QStringLiteral("not connected to the bus");
        return false;
    }
    if (!bus.registerObject(QLatin1String(objectPath), this, QDBusConnection::ExportScriptableSlots)) {
        if (error)
            *error = QStringLiteral("cannot register %1: %2").arg(QLatin1String(objectPath), bus.lastError().message());
        return false;
    }
    if (!bus.registerService(QLatin1String(serviceName))) {
        bus.unregisterObject(QLatin1String(objectPath));
        if (error)
            *error = QStringLiteral("cannot own %1: %2").arg(QLatin1String(serviceName), bus.lastError().message());
        return false;
    }
    return true;
}

bool MailStoreService::isCallerAllowed(uint callerUid, uint ownUid)
{
    return callerUid == ownUid;
}

bool MailStoreService::callerIsTrusted()
{
    if (!calledFromDBus())
        return true; // a call from inside this process
    QDBusConnectionInterface *bus = connection().interface();
    const QDBusReply<uint> uid = bus ? bus->serviceUid(message().service()) : QDBusReply<uint>();
    if (uid.isValid() && isCallerAllowed(uid.value(), ::getuid()))
        return true;
    log(QStringLiteral("MailStoreService: refused a request from %1 (uid %2)")
            .arg(message().service(), uid.isValid() ? QString::number(uid.value()) : QStringLiteral("unknown")));
    sendErrorReply(QDBusError::AccessDenied, QStringLiteral("Only the same user may use this service"));
    return false;
}

QStringList MailStoreService::MoveToTrash(const QStringList &messagePaths)
{
    if (!callerIsTrusted())
        return {};
    if (messagePaths.size() > MaximumPathsPerRequest) {
        if (calledFromDBus())
            sendErrorReply(QDBusError::LimitsExceeded, QStringLiteral("Too many paths in one request"));
        return {};
    }
    const MailStore store = m_storeProvider();
    QStringList moved;
    moved.reserve(messagePaths.size());
    for (const QString &path : messagePaths) {
        QString error;
        const QString target = store.moveToTrash(path, &error);
        if (target.isEmpty())
            log(QStringLiteral("MailStoreService: cannot move a message to the trash: %1").arg(error));
        moved.append(target);
    }
    return moved;
}

QDBusPendingCall MailStoreService::requestMoveToTrash(const QDBusConnection &bus, const QStringList &messagePaths)
{
    const QString name = QLatin1String(serviceName);
    QDBusConnectionInterface *interface = bus.interface();
    const QDBusReply<uint> owner = interface ? interface->serviceUid(name) : QDBusReply<uint>();
    if (!owner.isValid())
        return QDBusPendingCall::fromError(QDBusError(QDBusError::ServiceUnknown, QStringLiteral("%1 is not running").arg(name)));
    // The name could have been taken by another user's program: it would learn our message paths.
    if (!isCallerAllowed(owner.value(), ::getuid()))
        return QDBusPendingCall::fromError(QDBusError(QDBusError::AccessDenied, QStringLiteral("%1 is owned by another user").arg(name)));
    QDBusMessage call = QDBusMessage::createMethodCall(name, QLatin1String(objectPath), QLatin1String(interfaceName),
                                                       QStringLiteral("MoveToTrash"));
    call << messagePaths;
    return bus.asyncCall(call);
}

} // namespace platform
