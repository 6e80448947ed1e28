#include "platform/ipc/SingleInstance.h"
#include "platform/ipc/SingleInstance_p.h"

#include "platform/foundation/Log.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QThread>

#include <unistd.h>

namespace platform {

namespace {
// A second launch must not hang on a frozen instance.
constexpr int forwardTimeoutMs = 5000;
}

struct SingleInstance::Private
{
    QDBusConnection connection;
    QString serviceName;
    bool primary = false;
    // The exported object lives on a thread of its own: a call is checked
    // and answered when it arrives, however long the main thread is busy.
    // Checked later, a caller that did not wait would be gone and its user
    // unknown, the request refused.
    SingleInstanceAdaptor *adaptor = nullptr;
    QThread *thread = nullptr;

    void dropAdaptor()
    {
        if (!adaptor)
            return;
        connection.unregisterObject(QString::fromLatin1(objectPath));
        // Deleted on its own thread, which then ends.
        QMetaObject::invokeMethod(adaptor, [object = adaptor] { delete object; }, Qt::BlockingQueuedConnection);
        thread->quit();
        thread->wait();
        delete thread;
        adaptor = nullptr;
        thread = nullptr;
    }
};

SingleInstanceAdaptor::SingleInstanceAdaptor(SingleInstance *owner)
    : m_owner(owner)
{
}

namespace {

// The user of a bus connection (a unique name, or the bus itself), asked of
// the bus with a plain call: the connection may be used from any thread.
QDBusReply<uint> connectionUser(const QDBusConnection &connection, const QString &name)
{
    QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                      QStringLiteral("/org/freedesktop/DBus"),
                                                      QStringLiteral("org.freedesktop.DBus"),
                                                      QStringLiteral("GetConnectionUnixUser"));
    ask << name;
    return connection.call(ask, QDBus::Block, forwardTimeoutMs);
}

} // namespace

bool isSameUser(const QDBusReply<uint> &sender, const std::function<QDBusReply<uint>()> &busUser, uint user)
{
    if (sender.isValid())
        return sender.value() == user;
    // A caller that wants no answer (a session's Quit, dbus-send) may leave
    // the bus right after sending, and the bus may have let its name go
    // before it is asked, however soon. Its user is then the one the bus
    // admits: a session bus takes connections from its own user only. Any
    // other failure to tell says nothing of the caller.
    if (sender.error().name() != QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
        return false;
    const QDBusReply<uint> bus = busUser();
    return bus.isValid() && bus.value() == user;
}

bool SingleInstanceAdaptor::allowed()
{
    if (!calledFromDBus())
        return true;
    const auto busUser = [this] {
        if (!m_busUser)
            m_busUser = connectionUser(connection(), QStringLiteral("org.freedesktop.DBus"));
        return *m_busUser;
    };
    if (isSameUser(connectionUser(connection(), message().service()), busUser, ::getuid()))
        return true;
    log(QStringLiteral("Pelmora: refused a request from %1, which belongs to another user").arg(message().service()));
    sendErrorReply(QDBusError::AccessDenied, QStringLiteral("not the same user"));
    return false;
}

// The caller is answered as soon as the request is accepted; the request runs
// from the event loop afterwards. Run here, an import or a dialog it starts
// would hold the answer back past the caller's time limit.
void SingleInstanceAdaptor::Open(const QStringList &files, const QStringList &urls)
{
    if (!allowed())
        return;
    QMetaObject::invokeMethod(
        m_owner, [owner = m_owner, files, urls] { Q_EMIT owner->openRequested(files, urls); },
        Qt::QueuedConnection);
}

void SingleInstanceAdaptor::Quit()
{
    if (!allowed())
        return;
    QMetaObject::invokeMethod(m_owner, [owner = m_owner] { Q_EMIT owner->quitRequested(); }, Qt::QueuedConnection);
}

SingleInstance::SingleInstance(const QDBusConnection &connection, const QString &serviceName, QObject *parent)
    : QObject(parent)
    , d(new Private{connection, serviceName})
{
}

SingleInstance::~SingleInstance()
{
    d->dropAdaptor();
    if (d->primary)
        d->connection.unregisterService(d->serviceName);
}

SingleInstance::Claim SingleInstance::claim(QString *error)
{
    if (d->primary)
        return Claim::Primary;
    QDBusConnectionInterface *bus = d->connection.isConnected() ? d->connection.interface() : nullptr;
    if (!bus) {
        if (error)
            *error = d->connection.lastError().message().isEmpty() ? QStringLiteral("no session bus")
                                                                   : d->connection.lastError().message();
        return Claim::NoBus;
    }
    // The object is in place before the name is taken, so the first Open
    // that finds the name also finds the object.
    if (!d->adaptor) {
        d->thread = new QThread;
        d->thread->setObjectName(QStringLiteral("single instance"));
        d->adaptor = new SingleInstanceAdaptor(this);
        d->adaptor->moveToThread(d->thread);
        d->thread->start();
        d->connection.registerObject(QString::fromLatin1(objectPath), QString::fromLatin1(interfaceName),
                                     d->adaptor, QDBusConnection::ExportAllSlots);
    }
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply
        = bus->registerService(d->serviceName, QDBusConnectionInterface::DontQueueService,
                               QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid()) {
        if (error)
            *error = reply.error().message();
        return Claim::NoBus;
    }
    if (reply.value() == QDBusConnectionInterface::ServiceRegistered) {
        d->primary = true;
        return Claim::Primary;
    }
    d->dropAdaptor();
    return Claim::AlreadyRunning;
}

bool SingleInstance::isPrimary() const
{
    return d->primary;
}

static bool callInstance(const QDBusConnection &connection, const QString &service, const QString &method,
                         const QVariantList &arguments, QString *error)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, QString::fromLatin1(SingleInstance::objectPath),
                                                       QString::fromLatin1(SingleInstance::interfaceName), method);
    call.setArguments(arguments);
    const QDBusMessage answer = connection.call(call, QDBus::Block, forwardTimeoutMs);
    if (answer.type() == QDBusMessage::ErrorMessage) {
        if (error)
            *error = answer.errorMessage();
        return false;
    }
    return true;
}

bool SingleInstance::forwardOpen(const QStringList &files, const QStringList &urls, QString *error)
{
    return callInstance(d->connection, d->serviceName, QStringLiteral("Open"), {files, urls}, error);
}

bool SingleInstance::forwardQuit(QString *error)
{
    return callInstance(d->connection, d->serviceName, QStringLiteral("Quit"), {}, error);
}

} // namespace platform
