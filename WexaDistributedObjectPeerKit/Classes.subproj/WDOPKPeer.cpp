#include "WDOPKPeer.h"

#include "WDOPKPeerDelegate.h"
#include "WDOPKPeerIdentity.h"
#include "WDOPKPeer_p.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ipc/SessionMonitor.h"
#include "platform/ipc/SleepMonitor.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDBusConnection>
#include <QHash>
#include <QMutex>
#include <QPointer>
#include <QSslSocket>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <memory>

namespace {

namespace T = WDOPKMessageType;

const QString kMetadataField = QStringLiteral("metadata");
const QString kUniqueIdField = QStringLiteral("uniqueId");
constexpr int kStopWaitMs = 10000;
// Addresses remembered for their failed proofs, at most.
constexpr int kBackoffAddresses = 1024;
// After an accept failed (no descriptor left), the next try.
constexpr int kAcceptRetryMs = 200;

bool isRefusedTarget(const QString &address)
{
    return address == QLatin1String("127.0.0.1") || address == QLatin1String("0.0.0.0");
}

QString addressText(const QHostAddress &address)
{
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4).toString() : address.toString();
}

} // namespace

struct WDOPKPeer::Private
{
    WDOPKPeer *q = nullptr;
    QString uniqueId;
    WDOPKPeerDelegate *delegate = nullptr;
    qint32 port = WDOPKPeer::defaultPortNumber;
    bool listensOnAFreePortWhenTaken = false;
    // The port the server listens on while started; 0 otherwise.
    std::atomic<qint32> listeningPort{0};
    QHostAddress bindAddress = QHostAddress(QHostAddress::AnyIPv4);
    QString identityPath;
    int pingInterval = WDOPKPeer::defaultPingIntervalMs;
    int replyTimeout = WDOPKPeer::defaultReplyTimeoutMs;
    qsizetype maximumMessageSize = 1 << 20;
    WDOPKPeer::ConnectionLimits limits;
    std::atomic<int> incomingCount{0};

    // Guards the start state; the server thread wakes the starter through it.
    mutable QMutex startedMutex;
    QWaitCondition startedCondition;
    bool isStarted = false;
    bool startDidFail = false;
    bool startFinished = false;
    bool shouldContinueServerThread = false;
    bool shouldBeRestartedAutomatically = false;
    // A stop for a sleep or a session switch is under way (main thread).
    bool pausing = false;
    QPointer<platform::SessionMonitor> sessionMonitor; // child of the peer
    QPointer<platform::SleepMonitor> sleepMonitor; // child of the peer
    QThread *serverThread = nullptr;
    WDOPKPeerServer *server = nullptr;
    // The server thread, readable without the lock.
    std::atomic<QThread *> runningServerThread{nullptr};

    QThread *callbacksThread = nullptr;
    std::unique_ptr<QObject> callbacksContext;

    mutable QMutex tableMutex;
    QHash<QString, WDOPKPeerMetadataPtr> table;

    mutable QMutex metadataMutex;
    WDOPKPeerMetadataPtr peerMetadata;

    WDOPKPeerMetadataPtr record(const QString &id) const
    {
        QMutexLocker lock(&tableMutex);
        return table.value(id);
    }

    WDOPKPeerMetadataPtr local() const
    {
        QMutexLocker lock(&metadataMutex);
        return peerMetadata;
    }

    // Performs a delegate method on the callbacks thread.
    template<typename F>
    void tell(F &&call) const
    {
        q->performOnDelegateThread([q = q, call = std::forward<F>(call)] {
            if (WDOPKPeerDelegate *delegate = q->delegate())
                call(delegate);
        });
    }

    void didNotConnect(const WDOPKPeerMetadataPtr &metadata, const WDOPKError &error) const
    {
        tell([q = q, metadata, error](WDOPKPeerDelegate *delegate) { delegate->peerDidNotConnectToPeerWithMetadatas(q, metadata, error); });
    }

    void didConnect(const WDOPKPeerMetadataPtr &record) const
    {
        tell([q = q, record](WDOPKPeerDelegate *delegate) { delegate->peerDidConnectToPeerWithPeerMetadatas(q, record); });
    }

    // Server thread: the direct connection to a target the owner named.
    void directConnect(const WDOPKPeerMetadataPtr &target);
    void continueDirectConnection(const WDOPKPeerMetadataPtr &target, WDOPKConnection *connection);
    void backConnection(const QVariantMap &archived, WDOPKConnection *connection);
    void backConnectDidSucceed(const QVariantMap &archived, bool succeeded, WDOPKConnection *connection);
    void receivedPing(const QString &senderId);
    void receivedPong(const QString &senderId, WDOPKConnection *connection);
    void receivedDisconnect(const QVariantMap &archived, const QString &reason, WDOPKConnection *connection);
    void receivedNotAuthenticated(const WDOPKMessage &call, WDOPKConnection *connection);
    void receivedMetadataUpdate(const QVariantMap &archived, WDOPKConnection *connection);
    void sendDisconnectNotice(const WDOPKPeerMetadataPtr &record, const QString &reason);
    void sendDisconnectNotice(const QString &recordId, WDOPKConnection *connection, const QString &reason);
};

// ---------------------------------------------------------------- server side

WDOPKPeerServer::WDOPKPeerServer(WDOPKPeer *peer)
    : m_peer(peer)
{
    pingTimer.setParent(this);
    connect(&pingTimer, &QTimer::timeout, this, [this] { m_peer->pingTick(); });
}

WDOPKPeerServer::~WDOPKPeerServer()
{
    m_delegates.clear();
}

bool WDOPKPeerServer::start()
{
    WDOPKPeer::Private *d = m_peer->d.get();
    const WDOPKPeerMetadataPtr local = m_peer->makeMetadata();
    local->setPortNumber(d->port);
    local->setIpAddress(addressText(d->bindAddress));
    local->setUniqueId(d->uniqueId);
    local->setPeer(m_peer);
    if (WDOPKPeerDelegate *delegate = m_peer->delegate())
        delegate->peerDidCreateItsPeerMetadatas(m_peer, local);
    {
        QMutexLocker lock(&d->metadataMutex);
        d->peerMetadata = local;
    }
    m_schema = m_peer->peerProtocol();
    m_schema.setMetadataRules(local->archiveRules());

    QString error;
    const QString path = d->identityPath.isEmpty() ? WDOPKTlsIdentity::defaultPath(d->uniqueId) : d->identityPath;
    std::optional<WDOPKTlsIdentity> identity = WDOPKTlsIdentity::loadOrCreate(path, &error);
    if (!identity) {
        platform::log(QStringLiteral("WDOPKPeer: startPeer, the TLS identity is missing: %1").arg(error));
        return false;
    }
    m_identity = *identity;

    setListenBacklogSize(128);
    // Out of descriptors: make room and try again a little later rather than
    // stop accepting for good or spin on the listening socket.
    connect(this, &QTcpServer::acceptError, this, [this](QAbstractSocket::SocketError error) {
        platform::log(QStringLiteral("WDOPKPeer: accepting a connection failed (%1)").arg(int(error)));
        pauseAccepting();
        evictOne();
        QTimer::singleShot(kAcceptRetryMs, this, [this] {
            if (isListening())
                resumeAccepting();
        });
    });
    // Peers that find each other by announcement and by the port the
    // metadata carries may do with any free port when another program holds
    // the usual one.
    bool listening = listen(d->bindAddress, quint16(d->port));
    if (!listening && serverError() == QAbstractSocket::AddressInUseError && d->listensOnAFreePortWhenTaken) {
        platform::log(QStringLiteral("WDOPKPeer: startPeer, port %1 is taken (%2), listening on another one")
                          .arg(d->port)
                          .arg(errorString()));
        listening = listen(d->bindAddress, 0);
    }
    if (!listening) {
        // The address could not be taken (bind) or not listened on.
        const bool bindFailed = serverError() == QAbstractSocket::AddressInUseError
            || serverError() == QAbstractSocket::SocketAddressNotAvailableError
            || serverError() == QAbstractSocket::SocketAccessError;
        platform::log(bindFailed ? QStringLiteral("WDOPKPeer: startPeer, bind() failed!")
                                 : QStringLiteral("WDOPKPeer: startPeer, listen() failed!"));
        platform::log(QStringLiteral("WDOPKPeer: startPeer, %1").arg(errorString()));
        return false;
    }
    local->setPortNumber(serverPort());
    d->listeningPort = serverPort();
    return true;
}

void WDOPKPeerServer::stop()
{
    WDOPKPeer::Private *d = m_peer->d.get();
    const QList<WDOPKPeerMetadataPtr> records = m_peer->connectedPeersMetadatas();
    for (const WDOPKPeerMetadataPtr &record : records)
        d->sendDisconnectNotice(record, WDOPKDisconnectionReasonRemotePeerIsStopping);
    for (const WDOPKPeerMetadataPtr &record : records)
        m_peer->disconnectFromPeer(record, WDOPKDisconnectionReasonRemotePeerIsStopping);
    pingTimer.stop();
    close();
    const QList<WDOPKConnection *> connections = findChildren<WDOPKConnection *>(Qt::FindDirectChildrenOnly);
    for (WDOPKConnection *connection : connections)
        connection->invalidate(WDOPKDisconnectionReasonRemotePeerIsStopping);
    m_delegates.clear();
}

WDOPKConnection::Settings WDOPKPeerServer::settings(std::function<QString(const QString &)> passwordForRemote) const
{
    WDOPKPeer::Private *d = m_peer->d.get();
    WDOPKConnection::Settings settings;
    settings.localUniqueId = d->uniqueId;
    settings.identity = m_identity;
    settings.schema = m_schema;
    settings.replyTimeoutMs = d->replyTimeout;
    settings.handshakeTimeoutMs = d->limits.handshakeTimeoutMs;
    settings.frameStallTimeoutMs = d->limits.frameStallTimeoutMs;
    settings.maximumPayloadSize = d->maximumMessageSize;
    const std::weak_ptr<WDOPKPeerMetadata> local = d->local();
    settings.localPassword = [local] {
        const WDOPKPeerMetadataPtr metadata = local.lock();
        return metadata ? metadata->password() : QString();
    };
    settings.passwordForRemote = std::move(passwordForRemote);
    return settings;
}

void WDOPKPeerServer::attach(WDOPKConnection *connection)
{
    m_delegates[connection] = m_peer->makeConnectionDelegate(m_peer->d->local(), connection);
    connect(connection, &WDOPKConnection::messageReceived, this, [this, connection](const WDOPKMessage &message) {
        const auto it = m_delegates.find(connection);
        if (it == m_delegates.end() || !connection->isValid())
            return;
        if (!it->second->handleRequest(message))
            m_peer->handleRemoteCall(message, connection);
    });
    connect(connection, &WDOPKConnection::closed, this, [this, connection] {
        // The delegate may be deciding on a call of this connection right now:
        // it goes when control is back in the event loop, like the connection.
        const auto it = m_delegates.find(connection);
        if (it != m_delegates.end()) {
            std::shared_ptr<WDOPKPeerConnectionDelegate> dying(std::move(it->second));
            m_delegates.erase(it);
            QMetaObject::invokeMethod(this, [dying] {}, Qt::QueuedConnection);
        }
        connection->deleteLater();
    });
}

void WDOPKPeerServer::startPingTimer()
{
    const int interval = m_peer->d->pingInterval;
    if (interval > 0 && !pingTimer.isActive())
        pingTimer.start(interval);
}

void WDOPKPeerServer::incomingConnection(qintptr socketDescriptor)
{
    auto *socket = new QSslSocket;
    if (!socket->setSocketDescriptor(socketDescriptor)) {
        delete socket;
        return;
    }
    const QString address = addressText(socket->peerAddress());
    if (!admit(address)) {
        socket->abort();
        delete socket;
        return;
    }
    WDOPKPeer::Private *d = m_peer->d.get();
    // What this side proves to a peer that connects is the password its
    // record holds, if it has one.
    auto *connection = new WDOPKConnection(socket, WDOPKConnection::Role::Server,
        settings([d](const QString &remoteId) {
            const WDOPKPeerMetadataPtr record = d->record(remoteId);
            return record ? record->password() : QString();
        }),
        this);
    m_incoming.insert(connection, Incoming{address, m_nextOrder++});
    d->incomingCount = int(m_incoming.size());
    connect(connection, &WDOPKConnection::closed, this, [this, d, connection] {
        m_incoming.remove(connection);
        d->incomingCount = int(m_incoming.size());
    });
    connect(connection, &WDOPKConnection::proofChecked, this, [this, connection](bool passwordRequired) {
        proofChecked(connection, passwordRequired);
    });
    connect(connection, &WDOPKConnection::ready, this, [this, d, connection] {
        QTimer::singleShot(d->limits.introductionTimeoutMs, connection, [this, connection] { checkIntroduced(connection); });
    });
    attach(connection);
    socket->startServerEncryption();
}

bool WDOPKPeerServer::admit(const QString &address)
{
    const WDOPKPeer::ConnectionLimits &limits = m_peer->d->limits;
    const auto backoff = m_backoff.constFind(address);
    if (backoff != m_backoff.constEnd() && QDateTime::currentMSecsSinceEpoch() < backoff->until) {
        WDOPKPeerIdentity::debugLog(QStringLiteral("WDOPKPeer: %1 failed to prove the password lately; connection refused").arg(address));
        return false;
    }
    qsizetype fromAddress = 0;
    for (const Incoming &incoming : std::as_const(m_incoming))
        fromAddress += incoming.address == address;
    if (fromAddress >= limits.connectionsPerAddress && !evictOne(address)) {
        WDOPKPeerIdentity::debugLog(QStringLiteral("WDOPKPeer: %1 holds %2 connections; connection refused").arg(address).arg(fromAddress));
        return false;
    }
    if (m_incoming.size() >= limits.connections && !evictOne()) {
        WDOPKPeerIdentity::debugLog(QStringLiteral("WDOPKPeer: %1 connections are open; connection from %2 refused").arg(m_incoming.size()).arg(address));
        return false;
    }
    return true;
}

bool WDOPKPeerServer::evictOne(const QString &fromAddress)
{
    QHash<QString, int> perAddress;
    for (const Incoming &incoming : std::as_const(m_incoming))
        ++perAddress[incoming.address];
    WDOPKConnection *victim = nullptr;
    int victimCount = 0;
    quint64 victimOrder = 0;
    for (auto it = m_incoming.cbegin(); it != m_incoming.cend(); ++it) {
        WDOPKConnection *connection = it.key();
        if ((connection->isReady() && connection->remoteLevel() == 2) || (!fromAddress.isEmpty() && it->address != fromAddress))
            continue;
        const int count = perAddress.value(it->address);
        if (!victim || count > victimCount || (count == victimCount && it->order < victimOrder)) {
            victim = connection;
            victimCount = count;
            victimOrder = it->order;
        }
    }
    if (!victim)
        return false;
    victim->invalidate(QStringLiteral("too many connections; an unauthenticated one makes room"));
    return true;
}

void WDOPKPeerServer::proofChecked(WDOPKConnection *connection, bool passwordRequired)
{
    const auto incoming = m_incoming.constFind(connection);
    if (!passwordRequired || incoming == m_incoming.constEnd())
        return;
    const QString address = incoming->address;
    if (connection->remoteLevel() == 2) {
        m_backoff.remove(address);
        return;
    }
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (m_backoff.size() >= kBackoffAddresses && !m_backoff.contains(address)) {
        m_backoff.removeIf([now](const auto &entry) { return entry.value().until <= now; });
        if (m_backoff.size() >= kBackoffAddresses)
            m_backoff.clear();
    }
    const WDOPKPeer::ConnectionLimits &limits = m_peer->d->limits;
    Backoff &backoff = m_backoff[address];
    backoff.failures = qMin(backoff.failures + 1, 30);
    const qint64 delay = qMin<qint64>(qint64(limits.firstBackoffMs) << (backoff.failures - 1), limits.maximumBackoffMs);
    backoff.until = now + delay;
    platform::log(QStringLiteral("WDOPKPeer: a wrong password proof from %1; its next connection waits %2 ms").arg(address).arg(delay));
}

void WDOPKPeerServer::checkIntroduced(WDOPKConnection *connection)
{
    if (!connection->isValid())
        return;
    WDOPKPeer::Private *d = m_peer->d.get();
    {
        QMutexLocker lock(&d->tableMutex);
        for (const WDOPKPeerMetadataPtr &record : std::as_const(d->table))
            if (record->connection() == connection)
                return;
    }
    connection->invalidate(QStringLiteral("the peer did not introduce itself or was refused"));
}

// ------------------------------------------------------------------ the peer

WDOPKPeer::WDOPKPeer(QObject *parent)
    : WDOPKPeer(WDOPKPeerIdentity::localPeerUniqueId(), parent)
{
}

WDOPKPeer::WDOPKPeer(const QString &uniqueId, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
    d->q = this;
    d->uniqueId = uniqueId;
    const QHostAddress configured(platform::UserDefaults::standardUserDefaults().stringForKey(bindAddressDefaultsKey));
    if (configured.protocol() == QAbstractSocket::IPv4Protocol)
        d->bindAddress = configured;
    // Sleep and power-off stop the peer and the wake starts it again
    // (logind), and so do a switch to another user's session and the switch back.
    QDBusConnection system = QDBusConnection::systemBus();
    if (system.isConnected()) {
        watchSleep(system);
        watchSession(system);
    }
}

void WDOPKPeer::watchSleep(const QDBusConnection &bus)
{
    delete d->sleepMonitor;
    d->sleepMonitor = new platform::SleepMonitor(bus, this);
    connect(d->sleepMonitor, &platform::SleepMonitor::willSleep, this, &WDOPKPeer::workspaceWillDie);
    connect(d->sleepMonitor, &platform::SleepMonitor::didWake, this, &WDOPKPeer::workspaceDidReborn);
    connect(d->sleepMonitor, &platform::SleepMonitor::willPowerOff, this, &WDOPKPeer::workspaceWillDie);
    connect(d->sleepMonitor, &platform::SleepMonitor::powerOffCancelled, this, &WDOPKPeer::workspaceDidReborn);
}

void WDOPKPeer::watchSession(const QDBusConnection &bus)
{
    delete d->sessionMonitor;
    d->sessionMonitor = new platform::SessionMonitor(bus, this);
    connect(d->sessionMonitor, &platform::SessionMonitor::deactivated, this, &WDOPKPeer::workspaceWillDie);
    connect(d->sessionMonitor, &platform::SessionMonitor::activated, this, &WDOPKPeer::workspaceDidReborn);
}

WDOPKPeer::~WDOPKPeer()
{
    // A subclass's own stop has run in its destructor already.
    WDOPKPeer::stopPeer();
}

WDOPKPeerMetadataPtr WDOPKPeer::makeMetadata() const
{
    return std::make_shared<WDOPKPeerMetadata>();
}

std::unique_ptr<WDOPKPeerConnectionDelegate> WDOPKPeer::makeConnectionDelegate(const WDOPKPeerMetadataPtr &local,
    WDOPKConnection *connection) const
{
    return std::make_unique<WDOPKPeerConnectionDelegate>(local, connection);
}

WDOPKMessageSchema WDOPKPeer::peerProtocol() const
{
    return WDOPKMessageSchema::peerProtocol();
}

QString WDOPKPeer::uniqueId() const
{
    return d->uniqueId;
}

WDOPKPeerDelegate *WDOPKPeer::delegate() const
{
    return d->delegate;
}

void WDOPKPeer::setDelegate(WDOPKPeerDelegate *delegate)
{
    d->delegate = delegate;
}

bool WDOPKPeer::isStarted() const
{
    QMutexLocker lock(&d->startedMutex);
    return d->isStarted;
}

bool WDOPKPeer::startDidFail() const
{
    QMutexLocker lock(&d->startedMutex);
    return d->startDidFail;
}

WDOPKPeerMetadataPtr WDOPKPeer::peerMetadata() const
{
    return d->local();
}

QThread *WDOPKPeer::delegateCallbacksThread() const
{
    return d->callbacksThread;
}

QThread *WDOPKPeer::serverConnectionThread() const
{
    QMutexLocker lock(&d->startedMutex);
    return d->serverThread;
}

qint32 WDOPKPeer::peerPortNumber() const
{
    return d->port;
}

qint32 WDOPKPeer::listeningPortNumber() const
{
    return d->listeningPort;
}

void WDOPKPeer::setPeerPortNumber(qint32 port)
{
    Q_ASSERT_X(port >= 1, "WDOPKPeer::setPeerPortNumber",
        qPrintable(QStringLiteral("WDOPKPeer, setPeerPortNumber: can not modify peer port number(%1) with a negative value(%2)")
                       .arg(d->port)
                       .arg(port)));
    Q_ASSERT_X(!isStarted(), "WDOPKPeer::setPeerPortNumber",
        "WDOPKPeer, setPeerPortNumber: can not modify peer port number while the peer is started!");
    if (port < 1 || isStarted())
        return;
    d->port = port;
}

bool WDOPKPeer::listensOnAFreePortWhenTaken() const
{
    return d->listensOnAFreePortWhenTaken;
}

void WDOPKPeer::setListensOnAFreePortWhenTaken(bool listens)
{
    d->listensOnAFreePortWhenTaken = listens;
}

QHostAddress WDOPKPeer::bindAddress() const
{
    return d->bindAddress;
}

void WDOPKPeer::setBindAddress(const QHostAddress &address)
{
    Q_ASSERT_X(!isStarted(), "WDOPKPeer::setBindAddress", "can not change the address while the peer is started");
    if (!isStarted())
        d->bindAddress = address;
}

QString WDOPKPeer::identityPath() const
{
    return d->identityPath.isEmpty() ? WDOPKTlsIdentity::defaultPath(d->uniqueId) : d->identityPath;
}

void WDOPKPeer::setIdentityPath(const QString &path)
{
    d->identityPath = path;
}

void WDOPKPeer::setPingInterval(int milliseconds)
{
    d->pingInterval = qMax(0, milliseconds);
}

void WDOPKPeer::setReplyTimeout(int milliseconds)
{
    d->replyTimeout = qMax(1, milliseconds);
}

WDOPKPeer::ConnectionLimits WDOPKPeer::connectionLimits() const
{
    return d->limits;
}

void WDOPKPeer::setConnectionLimits(const ConnectionLimits &limits)
{
    Q_ASSERT_X(!isStarted(), "WDOPKPeer::setConnectionLimits", "can not change the limits while the peer is started");
    if (!isStarted())
        d->limits = limits;
}

int WDOPKPeer::incomingConnectionCount() const
{
    return d->incomingCount.load();
}

qsizetype WDOPKPeer::maximumMessageSize() const
{
    return d->maximumMessageSize;
}

void WDOPKPeer::setMaximumMessageSize(qsizetype bytes)
{
    d->maximumMessageSize = qMax<qsizetype>(1024, bytes);
}

void WDOPKPeer::startPeer()
{
    Q_ASSERT_X(QThread::currentThread() == QCoreApplication::instance()->thread(), "WDOPKPeer::startPeer",
        qPrintable(QStringLiteral("Trying to start peer from a secondary thread:%1").arg(QThread::currentThread()->objectName())));
    QMutexLocker lock(&d->startedMutex);
    if (d->isStarted)
        return;
    d->callbacksThread = QThread::currentThread();
    if (!d->callbacksContext || d->callbacksContext->thread() != d->callbacksThread)
        d->callbacksContext = std::make_unique<QObject>();
    if (d->serverThread)
        return;

    d->startFinished = false;
    d->startDidFail = false;
    d->shouldContinueServerThread = true;
    auto *thread = new QThread;
    thread->setObjectName(QStringLiteral("WDOPKPeer server"));
    auto *server = new WDOPKPeerServer(this);
    server->moveToThread(thread);
    d->serverThread = thread;
    d->server = server;
    d->runningServerThread = thread;
    connect(thread, &QThread::started, server, [this, server] {
        const bool ok = server->start();
        const WDOPKPeerMetadataPtr local = d->local();
        {
            QMutexLocker lock(&d->startedMutex);
            d->isStarted = ok;
            d->startDidFail = !ok;
            d->startFinished = true;
            d->startedCondition.wakeAll();
        }
        if (ok) {
            d->tell([this, local](WDOPKPeerDelegate *delegate) { delegate->peerDidStart(this, local); });
            server->startPingTimer();
        } else {
            d->tell([this, local](WDOPKPeerDelegate *delegate) { delegate->peerDidFailToStart(this, local); });
        }
    });
    thread->start(QThread::HighestPriority);
    while (!d->startFinished)
        d->startedCondition.wait(&d->startedMutex);
    if (d->startDidFail) {
        // The failed server thread ends at once; a later start makes a new one.
        d->shouldContinueServerThread = false;
        d->listeningPort = 0;
        d->serverThread = nullptr;
        d->server = nullptr;
        d->runningServerThread = nullptr;
        lock.unlock();
        thread->quit();
        thread->wait();
        delete server;
        delete thread;
        QMutexLocker metadataLock(&d->metadataMutex);
        d->peerMetadata.reset();
    }
}

bool endServerThread(QThread *thread, QObject *server, int waitMs)
{
    thread->quit();
    if (thread->wait(waitMs)) {
        delete server;
        delete thread;
        return true;
    }
    // Deleted once, whether the thread ends before or after the connection
    // is made; both ways run on this thread.
    auto deleted = std::make_shared<bool>(false);
    auto end = [thread, server, deleted] {
        if (*deleted)
            return;
        *deleted = true;
        thread->wait();
        delete server;
        delete thread;
    };
    QObject::connect(thread, &QThread::finished, QCoreApplication::instance(), end, Qt::QueuedConnection);
    if (thread->isFinished())
        end();
    return false;
}

void WDOPKPeer::stopPeer()
{
    // The stop waits for the server thread: from any other thread it is
    // handed to the main thread.
    if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
        QMetaObject::invokeMethod(this, [this] { stopPeer(); }, Qt::QueuedConnection);
        return;
    }
    QMutexLocker lock(&d->startedMutex);
    if (!d->isStarted || !d->shouldContinueServerThread)
        return;
    WDOPKPeerIdentity::debugLog(QStringLiteral("stoping peer (%1)").arg(description()));
    WDOPKPeerServer *server = d->server;
    QThread *thread = d->serverThread;
    d->shouldContinueServerThread = false;
    d->shouldBeRestartedAutomatically = false;
    if (QThread::currentThread() == thread)
        server->stop();
    else
        QMetaObject::invokeMethod(server, [server] { server->stop(); }, Qt::BlockingQueuedConnection);
    const WDOPKPeerMetadataPtr local = d->local();
    if (local) {
        local->setIpAddress(QString());
        local->setPortNumber(0);
        local->setPeer(nullptr);
    }
    {
        QMutexLocker metadataLock(&d->metadataMutex);
        d->peerMetadata.reset();
    }
    d->isStarted = false;
    d->listeningPort = 0;
    d->serverThread = nullptr;
    d->server = nullptr;
    lock.unlock();
    d->runningServerThread = nullptr;
    if (!endServerThread(thread, server, kStopWaitMs))
        platform::log(QStringLiteral("WDOPKPeer, stopPeer: the server thread did not end; it is deleted when it does"));
    d->tell([this](WDOPKPeerDelegate *delegate) { delegate->peerDidStop(this, nullptr); });
}

bool WDOPKPeer::connectToPeerAtAddress(const QString &address, qint32 port, const QString &password,
    const QByteArray &pinnedFingerprint)
{
    if (isRefusedTarget(address))
        return false;
    const WDOPKPeerMetadataPtr target = makeMetadata();
    target->setUniqueId(QString());
    target->setPortNumber(port);
    target->setIpAddress(address);
    target->setPassword(password);
    target->setCertificateFingerprint(pinnedFingerprint);
    if (WDOPKPeerDelegate *delegate = this->delegate())
        if (!delegate->peerShouldConnectToPeerWithMetadatas(this, target))
            return false;
    WDOPKPeerIdentity::debugLog(QStringLiteral("WDOPKPeer, connectToPeerAtAddress going to start peer!"));
    startPeer();
    QMutexLocker lock(&d->startedMutex);
    if (!d->isStarted || !d->shouldContinueServerThread) {
        lock.unlock();
        d->didNotConnect(target, WDOPKError::ownServerError(address, port));
        return false;
    }
    Private *p = d.get();
    QMetaObject::invokeMethod(d->server, [p, target] { p->directConnect(target); }, Qt::QueuedConnection);
    return true;
}

void WDOPKPeer::Private::directConnect(const WDOPKPeerMetadataPtr &target)
{
    const QString address = target->ipAddress();
    const qint32 targetPort = target->portNumber();
    WDOPKPeerIdentity::debugLog(QStringLiteral("WDOPKPeer: connectToPeer : connecting to peer IP:%1 port:%2").arg(address).arg(targetPort));
    const QHostAddress host(address);
    if (host.isNull() || targetPort < 1 || targetPort > 65535) {
        platform::log(QStringLiteral("WDOPKPeer: connectToPeer : error : could not look up peer server at:%1 using TCP sockets on remote port %2")
                          .arg(address)
                          .arg(targetPort));
        didNotConnect(target, WDOPKError::unreachableError(address, targetPort));
        return;
    }
    // An open connection to the same address and port serves again.
    WDOPKConnection *existing = nullptr;
    {
        QMutexLocker lock(&tableMutex);
        for (const WDOPKPeerMetadataPtr &record : std::as_const(table)) {
            WDOPKConnection *connection = record->connection();
            if (connection && connection->isReady() && record->ipAddress() == address && record->portNumber() == targetPort) {
                existing = connection;
                break;
            }
        }
    }
    if (existing) {
        WDOPKPeerIdentity::debugLog(QStringLiteral("[WDOPKPeer connectToPeer] direct connection already exists! %1").arg(existing->description()));
        continueDirectConnection(target, existing);
        return;
    }
    WDOPKPeerIdentity::debugLog(QStringLiteral("[WDOPKPeer connectToPeer] direct connection does not exist! we have to create it."));
    const QString password = target->password();
    WDOPKConnection::Settings settings = server->settings([password](const QString &) { return password; });
    settings.pinnedServerFingerprint = target->certificateFingerprint();
    WDOPKConnection *connection = WDOPKConnection::connectTo(bindAddress, host, quint16(targetPort), settings, server);
    server->attach(connection);
    auto done = std::make_shared<bool>(false);
    QObject::connect(connection, &WDOPKConnection::ready, server, [this, target, connection, done] {
        *done = true;
        continueDirectConnection(target, connection);
    });
    QObject::connect(connection, &WDOPKConnection::closed, server, [this, target, address, targetPort, done](const QString &reason) {
        if (*done)
            return;
        *done = true;
        platform::log(QStringLiteral("WDOPKPeer: connectToPeer : error : could not look up peer server at:%1 using TCP sockets on remote port %2 (%3)")
                          .arg(address)
                          .arg(targetPort)
                          .arg(reason));
        didNotConnect(target, WDOPKError::unreachableError(address, targetPort));
    });
}

void WDOPKPeer::Private::continueDirectConnection(const WDOPKPeerMetadataPtr &target, WDOPKConnection *connection)
{
    const QString address = target->ipAddress();
    const qint32 targetPort = target->portNumber();
    if (connection->remoteUniqueId() == uniqueId) {
        const QString reason = QStringLiteral("Peer is trying to connect to itself!");
        platform::log(QStringLiteral("WDOPKPeer: connectToPeer error: can not get rootProxy for peer with peerMetadatas:%1\nexception:%2")
                          .arg(target->description(), reason));
        connection->invalidate(reason);
        didNotConnect(target, WDOPKError::exceptionError(address, targetPort, reason, WDOPKInternalInconsistencyException));
        return;
    }
    QPointer<WDOPKConnection> guard(connection);
    connection->call(T::peerMetadata, {}, [this, target, guard, address, targetPort](const std::optional<WDOPKMessage> &reply, const QString &error) {
        WDOPKConnection *connection = guard.data();
        if (!reply || !connection) {
            platform::log(QStringLiteral("[WDOPKPeer connectToPeer] - exception : %1").arg(error));
            didNotConnect(target, WDOPKError::exceptionError(address, targetPort, error, WDOPKPortTimeoutException));
            return;
        }
        const QString exceptionName = reply->fields.value(QStringLiteral("exceptionName")).toString();
        if (!exceptionName.isEmpty() || !reply->fields.contains(kMetadataField)) {
            const QString reason = reply->fields.value(QStringLiteral("exceptionReason")).toString();
            platform::log(QStringLiteral("[WDOPKPeer connectToPeer] - exception : %1 (%2)").arg(reason, exceptionName));
            if (exceptionName != WDOPKFailedAuthenticationException)
                didNotConnect(target, WDOPKError::exceptionError(address, targetPort, reason, exceptionName));
            return;
        }
        const WDOPKPeerMetadataPtr received = q->makeMetadata();
        received->unarchive(reply->fields.value(kMetadataField).toMap());
        // The record is filed under the id the remote peer proved, nothing else.
        if (received->uniqueId() != connection->remoteUniqueId()) {
            const QString reason = QStringLiteral("the peer's metadata does not carry the id of its proof");
            platform::log(QStringLiteral("[WDOPKPeer connectToPeer] - exception : %1").arg(reason));
            connection->invalidate(reason);
            didNotConnect(target, WDOPKError::exceptionError(address, targetPort, reason, WDOPKInternalInconsistencyException));
            return;
        }
        received->setIpAddress(address);
        received->setPortNumber(targetPort);
        received->setPassword(target->password());
        received->setAuthenticationLevel(connection->remoteLevel());
        received->setCertificateFingerprint(connection->serverCertificateFingerprint());
        target->setMetadata(*received);
        target->setConnection(connection);
        WDOPKPeerMetadataPtr replaced;
        {
            QMutexLocker lock(&tableMutex);
            replaced = table.value(target->uniqueId());
            table.insert(target->uniqueId(), target);
        }
        if (replaced && replaced != target && replaced->connection() != connection)
            replaced->setConnection(nullptr);
        connection->send(T::connectToPeer, {{kMetadataField, local()->archive()}});
    });
}

void WDOPKPeer::Private::backConnection(const QVariantMap &archived, WDOPKConnection *connection)
{
    const WDOPKPeerMetadataPtr received = q->makeMetadata();
    received->unarchive(archived);
    if (received->uniqueId() != connection->remoteUniqueId()) {
        platform::log(QStringLiteral("WDOPKPeer: connectToPeer : a peer that proved the id %1 presents itself as %2; closing")
                          .arg(connection->remoteUniqueId(), received->uniqueId()));
        connection->invalidate(QStringLiteral("the metadata does not carry the id of the proof"));
        return;
    }
    WDOPKPeerMetadataPtr record = this->record(received->uniqueId());
    const int level = connection->remoteLevel();
    const QString address = addressText(connection->peerAddress());
    WDOPKPeerIdentity::debugLog(QStringLiteral("WDOPKPeer: connectToPeer : back connecting to peer IP:%1 port:%2").arg(address).arg(received->portNumber()));
    const auto refuse = [&] {
        connection->send(T::backConnect, {{kMetadataField, local()->archive()}, {QStringLiteral("didSucceed"), false}});
    };
    // Nobody takes our own id, and a peer connected with a proof does not
    // lose its record to a connection that proved less.
    WDOPKConnection *current = record ? record->connection() : nullptr;
    if (received->uniqueId() == uniqueId
        || (current && current != connection && current->isValid() && level < record->authenticationLevel())) {
        platform::log(QStringLiteral("WDOPKPeer: connectToPeer : a connection at level %1 from %2 claims the id %3; refused")
                          .arg(level)
                          .arg(address, received->uniqueId()));
        refuse();
        return;
    }
    if (level < 2) {
        const WDOPKPeerMetadataPtr candidate = q->makeMetadata();
        candidate->setMetadata(*received);
        candidate->setIpAddress(address);
        candidate->setAuthenticationLevel(level);
        if (WDOPKPeerDelegate *delegate = q->delegate()) {
            if (!delegate->peerShouldAcceptConnectionFromPeerWithPeerMetadatas(q, candidate)) {
                refuse();
                return;
            }
        }
    }
    if (!record) {
        record = q->makeMetadata();
        record->setMetadata(*received);
    }
    record->setConnection(connection);
    record->setIpAddress(address);
    record->setPortNumber(received->portNumber());
    record->setAuthenticationLevel(level);
    // Introduced and taken: its calls may be as large as any peer's.
    connection->allowFullFrames();
    {
        QMutexLocker lock(&tableMutex);
        if (!table.contains(record->uniqueId())) {
            WDOPKPeerIdentity::debugLog(QStringLiteral("peer currently unknown but accepted! -> storing its metadatas:%1").arg(record->description()));
            table.insert(record->uniqueId(), record);
        } else {
            WDOPKPeerIdentity::debugLog(QStringLiteral("peer already known but accepted again!"));
        }
    }
    connection->send(T::backConnect, {{kMetadataField, local()->archive()}, {QStringLiteral("didSucceed"), true}});
    didConnect(this->record(received->uniqueId()));
}

void WDOPKPeer::Private::backConnectDidSucceed(const QVariantMap &archived, bool succeeded, WDOPKConnection *connection)
{
    WDOPKPeerMetadata received;
    received.unarchive(archived);
    const WDOPKPeerMetadataPtr record = this->record(received.uniqueId());
    // Only the peer itself answers for its record.
    if (!record || record->connection() != connection) {
        platform::log(QStringLiteral("WDOPKPeer: backConnectFromPeer: peer with uniqueId:%1 is unknown from this peer").arg(received.uniqueId()));
        return;
    }
    if (succeeded)
        didConnect(record);
    else
        didNotConnect(record, WDOPKError::refusedError(received.ipAddress(), received.portNumber()));
}

void WDOPKPeer::Private::receivedPing(const QString &senderId)
{
    const WDOPKPeerMetadataPtr record = this->record(senderId);
    if (!record) {
        platform::log(QStringLiteral("WDOPKPeer: ping: peer with uniqueId:%1 did ping this peer, but it is unknown from this peer (%2)!")
                          .arg(senderId, uniqueId));
        return;
    }
    if (WDOPKConnection *connection = record->connection(); connection && connection->isValid())
        connection->send(T::pong, {{kUniqueIdField, uniqueId}});
}

void WDOPKPeer::Private::receivedPong(const QString &senderId, WDOPKConnection *connection)
{
    const WDOPKPeerMetadataPtr record = this->record(senderId);
    const qint32 status = record ? record->status() : -1;
    // Only the peer itself can answer for its record.
    if (!record || record->connection() != connection
        || (status != WDOPKPeerMetadata::Fresh && status != WDOPKPeerMetadata::Pinged && status != WDOPKPeerMetadata::Lost)) {
        platform::log(QStringLiteral("WDOPKPeer: pong: peer with uniqueId:%1 did respond pong, but is unknown from this peer (%2)!")
                          .arg(senderId, uniqueId));
        return;
    }
    record->setStatus(WDOPKPeerMetadata::Answered);
    if (status == WDOPKPeerMetadata::Lost)
        didConnect(record);
    else
        tell([q = q, record](WDOPKPeerDelegate *delegate) { delegate->peerDidReceivedPongFromPeerWithMetadatas(q, record); });
}

void WDOPKPeer::Private::receivedDisconnect(const QVariantMap &archived, const QString &reason, WDOPKConnection *connection)
{
    WDOPKPeerMetadata received;
    received.unarchive(archived);
    const WDOPKPeerMetadataPtr record = this->record(received.uniqueId());
    // A peer may only drop its own record.
    if (record && record->connection() != connection) {
        platform::log(QStringLiteral("WDOPKPeer: disconnectFromPeer: %1 asked to drop another peer (%2); ignored")
                          .arg(connection->remoteUniqueId(), received.uniqueId()));
        return;
    }
    const WDOPKPeerMetadataPtr metadata = record ? record : q->makeMetadata();
    if (!record)
        metadata->setUniqueId(received.uniqueId());
    q->disconnectFromPeer(metadata, reason);
}

void WDOPKPeer::Private::receivedNotAuthenticated(const WDOPKMessage &call, WDOPKConnection *connection)
{
    WDOPKPeerMetadata notifier;
    notifier.unarchive(call.fields.value(kMetadataField).toMap());
    WDOPKPeerMetadata refused;
    refused.unarchive(call.fields.value(QStringLiteral("refusedMetadata")).toMap());
    const QString selector = call.fields.value(QStringLiteral("selector")).toString();
    if (refused.uniqueId() != uniqueId)
        return;
    const WDOPKPeerMetadataPtr record = this->record(notifier.uniqueId());
    if (!record || record->connection() != connection) {
        platform::log(QStringLiteral("WDOPKPeer, peer:withPeerMetadatas:didNotAuthenticatePeerWithPeerMetadatas:whenInvoking: we received a remote message(%1) that should have been sent by a trusted server we are connected to, but we receveived instead a message from a malicious peer that was asking us authentication for another peer!")
                          .arg(selector));
        return;
    }
    platform::log(QStringLiteral("WDOPKPeer, peer:withPeerMetadatas:didNotAuthenticatePeerWithPeerMetadatas:whenInvoking: we send a remote message that should have been sent by authenticated peers only(%1) we should authenticate now")
                      .arg(selector));
    WDOPKMessage invocation;
    invocation.type = selector;
    if (call.fields.contains(QStringLiteral("invocationSequence"))) {
        const std::optional<WDOPKMessage> sent =
            connection->sentCall(quint64(call.fields.value(QStringLiteral("invocationSequence")).toLongLong()));
        if (sent && sent->type == selector)
            invocation = *sent;
    }
    tell([q = q, invocation, record](WDOPKPeerDelegate *delegate) { delegate->authenticationDidFailWhenInvoking(q, invocation, record); });
}

void WDOPKPeer::Private::receivedMetadataUpdate(const QVariantMap &archived, WDOPKConnection *connection)
{
    const WDOPKPeerMetadataPtr received = q->makeMetadata();
    received->unarchive(archived);
    const WDOPKPeerMetadataPtr record = this->record(received->uniqueId());
    if (!record || record->connection() != connection) {
        platform::log(QStringLiteral("WDOPKPeer: peer:didUpdateItsPeerMetadatas: peer with uniqueId:%1 is unknown from this peer").arg(received->uniqueId()));
        return;
    }
    // What only this side knows survives the refresh.
    received->setConnection(connection);
    received->setPeer(record->peer());
    received->setIpAddress(record->ipAddress());
    received->setPortNumber(record->portNumber());
    received->setPassword(record->password());
    // A refreshed record starts the ping cycle afresh: a peer that speaks is
    // pinged again, even one the pings had given up on.
    received->setStatus(WDOPKPeerMetadata::Fresh);
    received->setAuthenticationLevel(record->authenticationLevel());
    received->setCertificateFingerprint(record->certificateFingerprint());
    record->setMetadata(*received);
    tell([q = q, record](WDOPKPeerDelegate *delegate) { delegate->peerDidUpdateItsPeerMetadatas(q, record); });
}

void WDOPKPeer::Private::sendDisconnectNotice(const WDOPKPeerMetadataPtr &record, const QString &reason)
{
    sendDisconnectNotice(record->uniqueId(), record->connection(), reason);
}

void WDOPKPeer::Private::sendDisconnectNotice(const QString &recordId, WDOPKConnection *connection, const QString &reason)
{
    const WDOPKPeerMetadataPtr localMetadata = local();
    if (!connection || !connection->isValid() || !localMetadata) {
        platform::log(QStringLiteral("WDOPKPeer, disconnectFromPeer : an exception occurred: the connection to %1 is closed").arg(recordId));
        return;
    }
    connection->send(T::disconnectFromPeer, {{kMetadataField, localMetadata->archive()}, {QStringLiteral("reason"), reason}});
}

void WDOPKPeer::disconnectFromPeer(const WDOPKPeerMetadataPtr &metadata, const QString &reason)
{
    if (!metadata)
        return;
    // Connections are touched on the server thread only: that is where they
    // close and go away.
    if (performOnServerThread([this, metadata, reason] { dropRecord(metadata, reason); }, true))
        return;
    dropRecord(metadata, reason);
}

void WDOPKPeer::dropRecord(const WDOPKPeerMetadataPtr &metadata, const QString &reason)
{
    WDOPKPeerMetadataPtr removed;
    {
        QMutexLocker lock(&d->tableMutex);
        removed = d->table.take(metadata->uniqueId());
    }
    if (!removed) {
        platform::log(QStringLiteral("this peer was not registered!"));
        return;
    }
    if (WDOPKConnection *connection = removed->connection(); connection && connection->isValid()) {
        const auto threadText = [](const QThread *thread) {
            return QString::number(quintptr(thread), 16).rightJustified(8, QLatin1Char(' '));
        };
        WDOPKPeerIdentity::debugLog(QStringLiteral("going to invalidate sendPort in currentThread:0x%1. serverThread:0x%2")
                                        .arg(threadText(QThread::currentThread()), threadText(d->runningServerThread.load())));
        // On its own thread the connection closes now, with the reason.
        if (connection->thread() == QThread::currentThread())
            connection->invalidate(reason);
    }
    removed->setConnection(nullptr);
    d->tell([this, removed, reason](WDOPKPeerDelegate *delegate) { delegate->peerDidDisconnectPeerWithPeerMetadatas(this, removed, reason); });
}

bool WDOPKPeer::disconnectPeerAtAddress(const QString &address, qint32 port, const QString &reason)
{
    if (isRefusedTarget(address))
        return false;
    WDOPKPeerMetadataPtr found;
    {
        QMutexLocker lock(&d->tableMutex);
        for (const WDOPKPeerMetadataPtr &record : std::as_const(d->table)) {
            if (record->ipAddress() == address && record->portNumber() == port) {
                found = record;
                break;
            }
        }
    }
    QMutexLocker lock(&d->startedMutex);
    if (!found || !d->server) {
        platform::log(QStringLiteral("WDOPKPeer, disconnectPeerAtAddress can not disconnect from peer at address:%1 port:%2 because this peer is not connected!")
                          .arg(address)
                          .arg(port));
        return false;
    }
    Private *p = d.get();
    // The notice goes out on the server thread before the connection closes there.
    QMetaObject::invokeMethod(d->server, [p, id = found->uniqueId(), connection = QPointer<WDOPKConnection>(found->connection()), reason] {
        p->sendDisconnectNotice(id, connection.data(), reason);
    }, Qt::AutoConnection);
    lock.unlock();
    disconnectFromPeer(found, reason);
    return true;
}

WDOPKPeerMetadataPtr WDOPKPeer::peerMetadatasForUniqueId(const QString &uniqueId) const
{
    return d->record(uniqueId);
}

QList<WDOPKPeerMetadataPtr> WDOPKPeer::connectedPeersMetadatas() const
{
    QMutexLocker lock(&d->tableMutex);
    return d->table.values();
}

void WDOPKPeer::pingPeers()
{
    performOnServerThread([this] { pingTick(); }, true);
}

void WDOPKPeer::pingTick()
{
    const bool keepsLost = delegate() && delegate()->respondsToLostPeerConnection();
    QMutexLocker lock(&d->tableMutex);
    const QList<WDOPKPeerMetadataPtr> records = d->table.values();
    for (const WDOPKPeerMetadataPtr &record : records) {
        switch (record->status()) {
        case WDOPKPeerMetadata::Fresh:
        case WDOPKPeerMetadata::Answered:
            record->setStatus(WDOPKPeerMetadata::Pinged);
            pingPeerWithPeerMetadatas(record);
            break;
        case WDOPKPeerMetadata::Pinged:
            record->setStatus(WDOPKPeerMetadata::Lost);
            if (keepsLost)
                d->tell([this, record](WDOPKPeerDelegate *delegate) { delegate->peerDidLostPeerConnectionWithPeerMetadatas(this, record); });
            else
                d->table.remove(record->uniqueId());
            break;
        default:
            break;
        }
    }
}

void WDOPKPeer::pingPeerWithPeerMetadatas(const WDOPKPeerMetadataPtr &record)
{
    Q_ASSERT_X(!record->uniqueId().isEmpty(), "WDOPKPeer::pingPeerWithPeerMetadatas", "remotePeerMetadata does not have a uniqueId !!!");
    WDOPKConnection *connection = record->connection();
    if (!connection || !connection->isValid()) {
        platform::log(QStringLiteral("remote peer:%1 raise an exception in ping method!").arg(record->description()));
        return;
    }
    connection->send(T::ping, {{kUniqueIdField, d->uniqueId}});
}

void WDOPKPeer::peerDidUpdateItsPeerMetadatas(const WDOPKPeerMetadataPtr &metadata)
{
    QMutexLocker lock(&d->startedMutex);
    if (!d->server || !metadata)
        return;
    const QVariantMap archived = metadata->archive();
    QMetaObject::invokeMethod(d->server, [this, archived] {
        QMutexLocker lock(&d->tableMutex);
        for (const WDOPKPeerMetadataPtr &record : std::as_const(d->table)) {
            WDOPKConnection *connection = record->connection();
            if (connection && connection->isValid())
                connection->send(T::didUpdateMetadatas, {{kMetadataField, archived}});
            else
                platform::log(QStringLiteral("WDOPKPeer, peer:didUpdateItsPeerMetadatas: : an exception occurred: the connection to %1 is closed")
                                  .arg(record->uniqueId()));
        }
    }, Qt::QueuedConnection);
}

void WDOPKPeer::sendRemoteCall(const WDOPKPeerMetadataPtr &record, const QString &type, const QVariantMap &fields)
{
    const bool started = performOnServerThread([record, type, fields] {
        WDOPKConnection *connection = record ? record->connection() : nullptr;
        if (connection && connection->isValid())
            connection->send(type, fields);
        else
            platform::log(QStringLiteral("WDOPKPeer, %1 : an exception occurred: no connection to that peer").arg(type));
    }, false);
    if (!started)
        platform::log(QStringLiteral("WDOPKPeer, %1 : an exception occurred: the peer is not started").arg(type));
}

void WDOPKPeer::callRemote(const WDOPKPeerMetadataPtr &record, const QString &type, const QVariantMap &fields,
    std::function<void(const std::optional<WDOPKMessage> &reply, const QString &error)> done)
{
    const bool started = performOnServerThread([record, type, fields, done] {
        WDOPKConnection *connection = record ? record->connection() : nullptr;
        if (connection && connection->isValid())
            connection->call(type, fields, done);
        else
            done(std::nullopt, QStringLiteral("no connection to that peer"));
    }, false);
    if (!started)
        done(std::nullopt, QStringLiteral("the peer is not started"));
}

void WDOPKPeer::replayInvocation(const WDOPKPeerMetadataPtr &record, const WDOPKMessage &invocation)
{
    sendRemoteCall(record, invocation.type, invocation.fields);
}

bool WDOPKPeer::isTwoWayCall(const QString &type) const
{
    const WDOPKMessageSchema schema = peerProtocol();
    const WDOPKMessageRule *rule = schema.rule(type);
    return rule && rule->twoWay;
}

bool WDOPKPeer::isEqualToPeer(const WDOPKPeer *other) const
{
    return other && other->uniqueId() == uniqueId();
}

size_t WDOPKPeer::hash() const
{
    return qHash(d->uniqueId);
}

QString WDOPKPeer::description() const
{
    QString text = QStringLiteral("<%1:0x%2> :%3\n")
                       .arg(QString::fromLatin1(metaObject()->className()),
                           QString::number(quintptr(this), 16).toUpper().rightJustified(8, QLatin1Char('0')), d->uniqueId);
    if (const WDOPKPeerMetadataPtr local = d->local(); local && d->isStarted)
        text += QStringLiteral("\tis running server connection from:%1 on port %2\n").arg(local->ipAddress()).arg(local->portNumber());
    return text;
}

void WDOPKPeer::workspaceWillDie()
{
    if (!isStarted())
        return;
    WDOPKPeerIdentity::debugLog(QStringLiteral("WDOPKPeer,workspaceWillDie will stop peer from main thread? : %1")
                                    .arg(QThread::currentThread() == QCoreApplication::instance()->thread() ? QStringLiteral("YES") : QStringLiteral("NO")));
    d->pausing = true;
    stopPeer();
    d->pausing = false;
    QMutexLocker lock(&d->startedMutex);
    d->shouldBeRestartedAutomatically = true;
}

bool WDOPKPeer::isPausing() const
{
    return d->pausing;
}

void WDOPKPeer::workspaceDidReborn()
{
    {
        QMutexLocker lock(&d->startedMutex);
        if (!d->shouldBeRestartedAutomatically)
            return;
    }
    WDOPKPeerIdentity::debugLog(QStringLiteral("WDOPKPeer,workspaceDidReborn will restart peer from main thread? : %1")
                                    .arg(QThread::currentThread() == QCoreApplication::instance()->thread() ? QStringLiteral("YES") : QStringLiteral("NO")));
    startPeer();
}

void WDOPKPeer::peerDidNotAuthenticateIncomingCall(const WDOPKPeerMetadataPtr &sender, const WDOPKMessage &invocation,
    WDOPKConnection *connection)
{
    Q_UNUSED(connection);
    platform::log(QStringLiteral("WDOPKPeer, peer:withPeerMetadatas:didNotAuthenticatePeerWithPeerMetadatas:whenInvoking: we received a remote message that should have been sent by authenticated peers only(%1) we are now disconnecting this peer")
                      .arg(invocation.type));
    if (!sender)
        return;
    d->sendDisconnectNotice(sender, WDOPKDisconnectionReasonAuthenticationFailure);
    disconnectFromPeer(sender, WDOPKDisconnectionReasonAuthenticationFailure);
}

void WDOPKPeer::handleRemoteCall(const WDOPKMessage &call, WDOPKConnection *connection)
{
    const QString &type = call.type;
    if (type == T::uniqueId) {
        connection->reply(call.sequence, {{kUniqueIdField, d->uniqueId}});
    } else if (type == T::peerMetadata) {
        const WDOPKPeerMetadataPtr local = d->local();
        connection->reply(call.sequence, {{kMetadataField, local ? local->archive() : QVariantMap()}});
    } else if (type == T::ping) {
        d->receivedPing(call.fields.value(kUniqueIdField).toString());
    } else if (type == T::pong) {
        d->receivedPong(call.fields.value(kUniqueIdField).toString(), connection);
    } else if (type == T::connectToPeer) {
        d->backConnection(call.fields.value(kMetadataField).toMap(), connection);
    } else if (type == T::backConnect) {
        d->backConnectDidSucceed(call.fields.value(kMetadataField).toMap(), call.fields.value(QStringLiteral("didSucceed")).toBool(),
            connection);
    } else if (type == T::disconnectFromPeer) {
        d->receivedDisconnect(call.fields.value(kMetadataField).toMap(), call.fields.value(QStringLiteral("reason")).toString(), connection);
    } else if (type == T::didNotAuthenticate) {
        d->receivedNotAuthenticated(call, connection);
    } else if (type == T::didUpdateMetadatas) {
        d->receivedMetadataUpdate(call.fields.value(kMetadataField).toMap(), connection);
    } else {
        platform::log(QStringLiteral("WDOPKPeer: no handler for %1").arg(type));
    }
}

bool WDOPKPeer::performOnServerThread(std::function<void()> work, bool waitUntilDone) const
{
    // On the server thread itself the start lock may be held by a stop that
    // waits for this very thread: no lock then.
    if (QThread::currentThread() == d->runningServerThread.load()) {
        work();
        return true;
    }
    WDOPKPeerServer *server = nullptr;
    {
        QMutexLocker lock(&d->startedMutex);
        server = d->server;
    }
    if (!server)
        return false;
    if (QThread::currentThread() == server->thread())
        work();
    else
        QMetaObject::invokeMethod(server, std::move(work), waitUntilDone ? Qt::BlockingQueuedConnection : Qt::QueuedConnection);
    return true;
}

void WDOPKPeer::performOnDelegateThread(std::function<void()> work) const
{
    if (!d->callbacksThread || QThread::currentThread() == d->callbacksThread || !d->callbacksContext) {
        work();
        return;
    }
    QMetaObject::invokeMethod(d->callbacksContext.get(), std::move(work), Qt::QueuedConnection);
}
