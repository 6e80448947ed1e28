#include "WDOPKConnection.h"

#include "WDOPKFrameCodec.h"
#include "WDOPKProof.h"

#include "platform/foundation/Log.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTimer>

#include <deque>

namespace {

enum class Stage { AwaitHello, AwaitProof, AwaitAcknowledgement, Ready, Closed };

constexpr int kSentCallsKept = 64;

// Every connection of the process, for the diagnostics; a connection leaves
// it first thing in its destructor.
QMutex &connectionsMutex()
{
    static QMutex mutex;
    return mutex;
}

QSet<WDOPKConnection *> &liveConnections()
{
    static QSet<WDOPKConnection *> connections;
    return connections;
}

} // namespace

struct WDOPKConnection::Private
{
    WDOPKConnection *q = nullptr;
    Role role = Role::Client;
    Settings settings;
    QSslSocket *socket = nullptr;
    Stage stage = Stage::AwaitHello;
    WDOPKFrameWriter writer;
    WDOPKFrameReader reader;
    QByteArray localNonce;
    QByteArray remoteNonce;
    QString remoteId;
    int remoteLevel = 0;
    bool sentHello = false;
    QByteArray serverFingerprint;
    QTimer handshakeTimer;
    QTimer stallTimer;

    struct Outgoing
    {
        QString type;
        QVariantMap fields;
        ReplyHandler done;
    };
    std::deque<Outgoing> queued;
    QHash<quint64, ReplyHandler> pendingReplies;
    std::deque<WDOPKMessage> sentCalls;
    // The ends of the socket as last seen on the connection's thread, so that
    // any thread may describe the connection.
    mutable QMutex endsMutex;
    QHostAddress localAddress;
    quint16 localPort = 0;
    QHostAddress peerAddress;
    quint16 peerPort = 0;

    void noteEnds()
    {
        QMutexLocker lock(&endsMutex);
        localAddress = socket->localAddress();
        localPort = socket->localPort();
        peerAddress = socket->peerAddress();
        peerPort = socket->peerPort();
    }

    Private(WDOPKConnection *owner, Role r, const Settings &s)
        : q(owner)
        , role(r)
        , settings(s)
        , reader(qMin(s.maximumPayloadSize, WDOPKConnection::handshakeFrameLimit))
    {
    }

    WDOPKProof::Context proofContext(bool localIsProver) const
    {
        WDOPKProof::Context context;
        context.clientNonce = role == Role::Client ? localNonce : remoteNonce;
        context.serverNonce = role == Role::Client ? remoteNonce : localNonce;
        context.proverId = localIsProver ? settings.localUniqueId : remoteId;
        context.verifierId = localIsProver ? remoteId : settings.localUniqueId;
        context.serverCertificateFingerprint = serverFingerprint;
        return context;
    }

    void writeMessage(const QString &type, const QVariantMap &fields, ReplyHandler done = {})
    {
        const quint64 sequence = writer.nextSequence();
        socket->write(writer.frame(settings.schema.encode(type, fields)));
        if (done) {
            pendingReplies.insert(sequence, std::move(done));
            QTimer::singleShot(settings.replyTimeoutMs, q, [this, sequence] {
                if (ReplyHandler handler = pendingReplies.take(sequence))
                    handler(std::nullopt, QStringLiteral("no reply within the time-out"));
            });
        }
        const WDOPKMessageRule *rule = settings.schema.rule(type);
        if (stage == Stage::Ready && rule && !rule->twoWay && type != WDOPKMessageType::reply) {
            sentCalls.push_back(WDOPKMessage{type, sequence, fields});
            if (sentCalls.size() > kSentCallsKept)
                sentCalls.pop_front();
        }
    }

    void sendHello()
    {
        if (sentHello || stage == Stage::Closed)
            return;
        localNonce = WDOPKProof::randomNonce();
        serverFingerprint = role == Role::Server ? settings.identity.fingerprint()
                                                 : socket->peerCertificate().digest(QCryptographicHash::Sha256);
        if (localNonce.isEmpty() || serverFingerprint.isEmpty()) {
            q->invalidate(QStringLiteral("no nonce or no server certificate"));
            return;
        }
        sentHello = true;
        writeMessage(WDOPKMessageType::hello,
            {{QStringLiteral("uniqueId"), settings.localUniqueId}, {QStringLiteral("nonce"), localNonce}});
    }

    void fail(const QString &reason)
    {
        platform::log(QStringLiteral("WDOPKConnection: %1: %2, closing the connection").arg(q->description(), reason));
        q->invalidate(reason);
    }

    void readAvailable()
    {
        if (stage == Stage::Closed)
            return;
        reader.feed(socket->readAll());
        // One frame at a time: the end of the handshake raises the limit for
        // the frames after it, even when they came in the same read.
        while (std::optional<WDOPKFrameReader::Frame> frame = reader.next()) {
            QString error;
            std::optional<WDOPKMessage> message = settings.schema.decode(frame->payload, &error);
            if (!message) {
                fail(error);
                return;
            }
            message->sequence = frame->sequence;
            handle(*message);
            if (stage == Stage::Closed)
                return;
        }
        if (reader.hasError())
            return fail(reader.error());
        // The handshake has its own deadline; after it a frame begun must
        // keep arriving.
        if (stage == Stage::Ready && reader.holdsPartialFrame())
            stallTimer.start(settings.frameStallTimeoutMs);
        else
            stallTimer.stop();
    }

    // This side's proof to the remote peer, keyed with password.
    void sendProof(const QString &password)
    {
        const QByteArray mac = WDOPKProof::proof(WDOPKProof::derivedKey(password, remoteId),
            role == Role::Client ? WDOPKProof::Role::Client : WDOPKProof::Role::Server, proofContext(true));
        writeMessage(WDOPKMessageType::proof, {{QStringLiteral("mac"), mac}});
    }

    void handle(const WDOPKMessage &message)
    {
        namespace T = WDOPKMessageType;
        switch (stage) {
        case Stage::AwaitHello: {
            if (message.type != T::hello || !sentHello)
                return fail(QStringLiteral("%1 before the hello").arg(message.type));
            remoteId = message.fields.value(QStringLiteral("uniqueId")).toString();
            remoteNonce = message.fields.value(QStringLiteral("nonce")).toByteArray();
            if (remoteNonce.size() != WDOPKProof::nonceSize || remoteId.isEmpty())
                return fail(QStringLiteral("a malformed hello"));
            stage = Stage::AwaitProof;
            if (role == Role::Server)
                return;
            QString password = settings.passwordForRemote ? settings.passwordForRemote(remoteId) : QString();
            if (!settings.pinnedServerFingerprint.isEmpty() && settings.pinnedServerFingerprint != serverFingerprint) {
                platform::log(QStringLiteral("WDOPKConnection: %1 shows another certificate than the one its password was remembered with; the password is not used")
                                  .arg(remoteId));
                password.clear();
            }
            sendProof(password);
            return;
        }
        case Stage::AwaitProof: {
            if (message.type != T::proof)
                return fail(QStringLiteral("%1 before the proof").arg(message.type));
            const QString password = settings.localPassword ? settings.localPassword() : QString();
            const bool right = WDOPKProof::verify(message.fields.value(QStringLiteral("mac")).toByteArray(), password,
                role == Role::Client ? WDOPKProof::Role::Server : WDOPKProof::Role::Client, proofContext(false));
            remoteLevel = right ? 2 : 1;
            Q_EMIT q->proofChecked(!password.isEmpty());
            if (stage == Stage::Closed)
                return;
            if (role == Role::Server) {
                // Only a peer that proved the local password learns anything
                // made from the password held for it.
                const bool proved = right && !password.isEmpty();
                sendProof(proved && settings.passwordForRemote ? settings.passwordForRemote(remoteId) : QString());
            }
            stage = Stage::AwaitAcknowledgement;
            writeMessage(T::acknowledgement, {});
            return;
        }
        case Stage::AwaitAcknowledgement:
            if (message.type != T::acknowledgement)
                return fail(QStringLiteral("%1 before the acknowledgement").arg(message.type));
            handshakeTimer.stop();
            stage = Stage::Ready;
            // A stranger that failed the password (or gave none) gets no
            // room for large frames before it introduced itself.
            if (role == Role::Client || remoteLevel == 2)
                reader.setMaximumPayloadSize(settings.maximumPayloadSize);
            while (!queued.empty() && stage == Stage::Ready) {
                Outgoing next = std::move(queued.front());
                queued.pop_front();
                writeMessage(next.type, next.fields, std::move(next.done));
            }
            Q_EMIT q->ready();
            return;
        case Stage::Ready:
            if (message.type == T::hello || message.type == T::proof || message.type == T::acknowledgement)
                return fail(QStringLiteral("a second %1").arg(message.type));
            if (message.type == T::reply) {
                const quint64 re = quint64(message.fields.value(QStringLiteral("re")).toLongLong());
                if (ReplyHandler handler = pendingReplies.take(re))
                    handler(message, QString());
                else
                    platform::log(QStringLiteral("WDOPKConnection: %1: a reply to no call of ours (%2)").arg(q->description()).arg(re));
                return;
            }
            Q_EMIT q->messageReceived(message);
            return;
        case Stage::Closed:
            return;
        }
    }
};

WDOPKConnection *WDOPKConnection::connectTo(const QHostAddress &bindAddress, const QHostAddress &host, quint16 port,
    const Settings &settings, QObject *parent)
{
    auto *socket = new QSslSocket;
    if (!bindAddress.isNull() && bindAddress != QHostAddress::AnyIPv4 && bindAddress != QHostAddress::Any)
        socket->bind(bindAddress, 0);
    auto *connection = new WDOPKConnection(socket, Role::Client, settings, parent);
    socket->connectToHostEncrypted(host.toString(), port);
    return connection;
}

WDOPKConnection::WDOPKConnection(QSslSocket *socket, Role role, const Settings &settings, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>(this, role, settings))
{
    d->socket = socket;
    socket->setParent(this);
    QSslConfiguration configuration = socket->sslConfiguration();
    configuration.setLocalCertificate(settings.identity.certificate);
    configuration.setPrivateKey(settings.identity.key);
    configuration.setProtocol(QSsl::TlsV1_3OrLater);
    // Certificates are self-signed: no authority vouches for them. The
    // password proof, bound to the server certificate, and pinning by the
    // owner of a record take the place of the authority.
    configuration.setPeerVerifyMode(QSslSocket::QueryPeer);
    socket->setSslConfiguration(configuration);
    connect(socket, &QSslSocket::sslErrors, socket, [socket](const QList<QSslError> &) { socket->ignoreSslErrors(); });
    d->noteEnds();
    connect(socket, &QSslSocket::connected, this, [this] { d->noteEnds(); });
    connect(socket, &QSslSocket::encrypted, this, [this] { d->sendHello(); });
    connect(socket, &QSslSocket::readyRead, this, [this] { d->readAvailable(); });
    connect(socket, &QSslSocket::disconnected, this, [this] { invalidate(QStringLiteral("the remote side closed the connection")); });
    connect(socket, &QSslSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        invalidate(d->socket->errorString());
    });
    d->handshakeTimer.setSingleShot(true);
    connect(&d->handshakeTimer, &QTimer::timeout, this, [this] { d->fail(QStringLiteral("the handshake timed out")); });
    d->handshakeTimer.start(settings.handshakeTimeoutMs);
    d->stallTimer.setSingleShot(true);
    connect(&d->stallTimer, &QTimer::timeout, this, [this] { d->fail(QStringLiteral("a frame stopped arriving")); });
    if (socket->isEncrypted())
        QTimer::singleShot(0, this, [this] { d->sendHello(); });
    QMutexLocker lock(&connectionsMutex());
    liveConnections().insert(this);
}

WDOPKConnection::~WDOPKConnection()
{
    {
        QMutexLocker lock(&connectionsMutex());
        liveConnections().remove(this);
    }
    // No signal from a half-destroyed object: pending calls are dropped silently.
    d->stage = Stage::Closed;
    m_valid.store(false);
    d->socket->abort();
}

WDOPKConnection::Role WDOPKConnection::role() const
{
    return d->role;
}

bool WDOPKConnection::isReady() const
{
    return d->stage == Stage::Ready;
}

bool WDOPKConnection::isValid() const
{
    return m_valid.load();
}

QString WDOPKConnection::remoteUniqueId() const
{
    return d->remoteId;
}

void WDOPKConnection::allowFullFrames()
{
    if (d->stage == Stage::Ready)
        d->reader.setMaximumPayloadSize(d->settings.maximumPayloadSize);
}

int WDOPKConnection::remoteLevel() const
{
    return d->remoteLevel;
}

QByteArray WDOPKConnection::serverCertificateFingerprint() const
{
    return d->serverFingerprint;
}

QHostAddress WDOPKConnection::peerAddress() const
{
    return d->socket->peerAddress();
}

quint16 WDOPKConnection::peerPort() const
{
    return d->socket->peerPort();
}

QHostAddress WDOPKConnection::localAddress() const
{
    return d->socket->localAddress();
}

quint16 WDOPKConnection::localPort() const
{
    return d->socket->localPort();
}

void WDOPKConnection::send(const QString &type, const QVariantMap &fields)
{
    call(type, fields, {});
}

void WDOPKConnection::call(const QString &type, const QVariantMap &fields, ReplyHandler done)
{
    if (d->stage == Stage::Closed) {
        if (done)
            done(std::nullopt, QStringLiteral("the connection is closed"));
        return;
    }
    if (d->stage != Stage::Ready) {
        d->queued.push_back(Private::Outgoing{type, fields, std::move(done)});
        return;
    }
    d->writeMessage(type, fields, std::move(done));
}

void WDOPKConnection::reply(quint64 requestSequence, const QVariantMap &fields)
{
    QVariantMap all = fields;
    all.insert(QStringLiteral("re"), qint64(requestSequence));
    send(WDOPKMessageType::reply, all);
}

std::optional<WDOPKMessage> WDOPKConnection::sentCall(quint64 sequence) const
{
    for (const WDOPKMessage &message : d->sentCalls)
        if (message.sequence == sequence)
            return message;
    return std::nullopt;
}

void WDOPKConnection::invalidate(const QString &reason)
{
    if (d->stage == Stage::Closed)
        return;
    d->stage = Stage::Closed;
    m_valid.store(false);
    d->handshakeTimer.stop();
    d->stallTimer.stop();
    if (d->socket->state() == QAbstractSocket::ConnectedState)
        d->socket->flush();
    d->socket->abort();
    const auto pending = std::exchange(d->pendingReplies, {});
    for (const ReplyHandler &handler : pending)
        handler(std::nullopt, QStringLiteral("the connection is closed"));
    for (const Private::Outgoing &outgoing : std::exchange(d->queued, {}))
        if (outgoing.done)
            outgoing.done(std::nullopt, QStringLiteral("the connection is closed"));
    Q_EMIT closed(reason);
}

QString WDOPKConnection::description() const
{
    // One socket is both the receiving and the sending end of a connection.
    const QString socketObject = QStringLiteral("%1").arg(quintptr(d->socket), 8, 16, QLatin1Char('0'));
    QMutexLocker lock(&d->endsMutex);
    return QStringLiteral("connection:0x%1 receivePort(0x%2):%3:%4 sendPort(0x%2):%5:%6")
        .arg(quintptr(this), 8, 16, QLatin1Char('0'))
        .arg(socketObject)
        .arg(d->localAddress.toString())
        .arg(d->localPort)
        .arg(d->peerAddress.toString())
        .arg(d->peerPort);
}

QList<WDOPKConnection *> WDOPKConnection::socketPortConnections()
{
    QMutexLocker lock(&connectionsMutex());
    return liveConnections().values();
}

QString WDOPKConnection::socketPortConnectionsSimpleDescription()
{
    QString text = QStringLiteral("All NSSocketPort NSConnections of the process:\n");
    // Described under the lock: none of them can go meanwhile.
    QMutexLocker lock(&connectionsMutex());
    for (const WDOPKConnection *connection : std::as_const(liveConnections()))
        text += QStringLiteral("%1\n").arg(connection->description());
    return text;
}
