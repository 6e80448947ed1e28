// Levels from the password proof, and what the request filter does with the
// calls of a peer at each level; replayed and relayed proofs; frames outside
// the protocol.

#include "PeerFixture.h"
#include "ScriptedClient.h"

#include "WDOPKFrameCodec.h"
#include "WDOPKPeerConnectionDelegate.h"
#include "WDOPKProof.h"

#include <QCborMap>
#include <QElapsedTimer>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTemporaryDir>

namespace {

const QString kSecretCall = QStringLiteral("secretCall:");
const QString kSecretQuestion = QStringLiteral("secretQuestion");
const QString kOpenCall = QStringLiteral("openCall:");
const QString kText = QStringLiteral("text");
const QString kBulkCall = QStringLiteral("bulkCall:");
const QString kClosedQuestion = QStringLiteral("closedQuestion");
const QString kData = QStringLiteral("data");

class GuardedConnectionDelegate : public WDOPKPeerConnectionDelegate
{
public:
    using WDOPKPeerConnectionDelegate::WDOPKPeerConnectionDelegate;

    int validateInvocation(const WDOPKMessage &invocation, const WDOPKPeerMetadataPtr &sender) const override
    {
        const int verdict = WDOPKPeerConnectionDelegate::validateInvocation(invocation, sender);
        if (verdict != NotClassified)
            return verdict;
        if (invocation.type == kSecretCall || invocation.type == kSecretQuestion)
            return sender && sender->authenticationLevel() == 2 ? Allowed : NeedsAuthentication;
        if (invocation.type == kClosedQuestion)
            return Rejected;
        return NotClassified;
    }
};

// A peer with three calls of its own: one that needs authentication (one-way),
// its two-way twin, and one no rule lists.
class GuardedPeer : public WDOPKPeer
{
public:
    using WDOPKPeer::WDOPKPeer;

    // Like the sharing peers: a refused sender is told, not dropped.
    bool keepsRefusedPeers = true;

    QStringList performed() const
    {
        QMutexLocker lock(&m_mutex);
        return m_performed;
    }

    WDOPKMessageSchema peerProtocol() const override
    {
        WDOPKMessageSchema schema = WDOPKPeer::peerProtocol();
        schema.addMessage({kSecretCall, {{kText, WDOPKFieldKind::String, 100, true}}});
        schema.addMessage({kOpenCall, {{kText, WDOPKFieldKind::String, 100, true}}});
        schema.addMessage({kSecretQuestion, {}, true});
        schema.addMessage({kClosedQuestion, {}, true});
        schema.addMessage({kBulkCall, {{kData, WDOPKFieldKind::Bytes, 8 << 20, true}}});
        schema.addReplyFields({{QStringLiteral("answer"), WDOPKFieldKind::String, 100, false}});
        return schema;
    }
    std::unique_ptr<WDOPKPeerConnectionDelegate> makeConnectionDelegate(const WDOPKPeerMetadataPtr &local,
        WDOPKConnection *connection) const override
    {
        return std::make_unique<GuardedConnectionDelegate>(local, connection);
    }
    void peerDidNotAuthenticateIncomingCall(const WDOPKPeerMetadataPtr &sender, const WDOPKMessage &invocation,
        WDOPKConnection *connection) override
    {
        if (!keepsRefusedPeers)
            WDOPKPeer::peerDidNotAuthenticateIncomingCall(sender, invocation, connection);
    }

protected:
    void handleRemoteCall(const WDOPKMessage &call, WDOPKConnection *connection) override
    {
        if (call.type == kSecretCall || call.type == kOpenCall || call.type == kSecretQuestion || call.type == kBulkCall) {
            QMutexLocker lock(&m_mutex);
            m_performed.append(call.type + call.fields.value(kText).toString());
            if (call.type == kSecretQuestion)
                connection->reply(call.sequence, {{QStringLiteral("answer"), QStringLiteral("42")}});
            return;
        }
        WDOPKPeer::handleRemoteCall(call, connection);
    }

private:
    mutable QMutex m_mutex;
    QStringList m_performed;
};

// Passes a TLS session through, showing its own certificate to the client:
// what a peer in the middle does.
class Relay : public QTcpServer
{
public:
    Relay(const QString &upstreamHost, quint16 upstreamPort)
        : m_host(upstreamHost)
        , m_port(upstreamPort)
    {
        m_identity = *WDOPKTlsIdentity::loadOrCreate(m_folder.filePath(QStringLiteral("relay.pem")));
    }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *down = new QSslSocket(this);
        auto *up = new QSslSocket(this);
        down->setSocketDescriptor(descriptor);
        down->setLocalCertificate(m_identity.certificate);
        down->setPrivateKey(m_identity.key);
        QObject::connect(up, &QSslSocket::sslErrors, up, [up] { up->ignoreSslErrors(); });
        QObject::connect(down, &QSslSocket::readyRead, up, [down, up] { up->write(down->readAll()); });
        QObject::connect(up, &QSslSocket::readyRead, down, [down, up] { down->write(up->readAll()); });
        QObject::connect(down, &QSslSocket::disconnected, up, &QSslSocket::abort);
        QObject::connect(up, &QSslSocket::disconnected, down, &QSslSocket::abort);
        up->connectToHostEncrypted(m_host, m_port);
        down->startServerEncryption();
    }

private:
    QTemporaryDir m_folder;
    WDOPKTlsIdentity m_identity;
    QString m_host;
    quint16 m_port;
};

} // namespace

// The base rules, call by call and level by level; a sender without a record
// (its first call, before the record exists) counts as level 0.
TEST(WDOPKAuthenticationTest, TheBaseRulesClassifyEachCallByTheSendersLevel)
{
    namespace T = WDOPKMessageType;
    using D = WDOPKPeerConnectionDelegate;
    auto local = std::make_shared<WDOPKPeerMetadata>();
    const D gate(local, nullptr);
    const auto sender = [](int level) {
        auto record = std::make_shared<WDOPKPeerMetadata>();
        record->setAuthenticationLevel(level);
        return record;
    };
    const struct
    {
        QString call;
        // Without a record, then at levels 0, 1 and 2.
        int verdicts[4];
    } cases[] = {
        {T::uniqueId, {D::Allowed, D::Allowed, D::Allowed, D::Allowed}},
        {T::peerMetadata, {D::Allowed, D::Allowed, D::Allowed, D::Allowed}},
        {T::ping, {D::Allowed, D::Allowed, D::Allowed, D::Allowed}},
        {T::pong, {D::Allowed, D::Allowed, D::Allowed, D::Allowed}},
        {T::connectToPeer, {D::Allowed, D::Allowed, D::Allowed, D::Allowed}},
        {T::backConnect, {D::Rejected, D::Rejected, D::Allowed, D::Allowed}},
        {T::didNotAuthenticate, {D::Rejected, D::Rejected, D::Allowed, D::Allowed}},
        {T::disconnectFromPeer, {D::Rejected, D::Rejected, D::Rejected, D::Allowed}},
        {T::didUpdateMetadatas, {D::Rejected, D::Rejected, D::Rejected, D::Allowed}},
        {QStringLiteral("anyOtherCall:"), {D::NotClassified, D::NotClassified, D::NotClassified, D::NotClassified}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.call.toStdString());
        EXPECT_EQ(gate.validateInvocation({c.call, 0, {}}, nullptr), c.verdicts[0]);
        for (int level = 0; level <= 2; ++level)
            EXPECT_EQ(gate.validateInvocation({c.call, 0, {}}, sender(level)), c.verdicts[level + 1]) << "level " << level;
    }
}

TEST(WDOPKAuthenticationTest, LevelsDecideWhichCallsArePerformedDroppedOrRefused)
{
    struct Case
    {
        const char *name;
        QString ownerPassword; // null: the owner requires none
        QString clientPassword;
        int level;
    };
    const QList<Case> cases = {
        {"no passwords", QString(), QString(), 2},
        {"the owner's password, right", QStringLiteral("s3cret"), QStringLiteral("s3cret"), 2},
        {"the owner's password, wrong", QStringLiteral("s3cret"), QStringLiteral("guess"), 1},
        {"the owner's password, absent", QStringLiteral("s3cret"), QString(), 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestPeer<GuardedPeer> a(QStringLiteral("127.0.0.2"), QStringLiteral("A"));
        TestPeer<GuardedPeer> b(QStringLiteral("127.0.0.3"), QStringLiteral("B"));
        b.delegate.password = c.ownerPassword;
        ASSERT_TRUE(connectPeers(a, b, c.clientPassword));
        ASSERT_TRUE(b.delegate.waitFor(QStringLiteral("connect"), a.id()));
        const WDOPKPeerMetadataPtr aAtB = b.peer->peerMetadatasForUniqueId(a.id());
        ASSERT_TRUE(aAtB);
        EXPECT_EQ(aAtB->authenticationLevel(), c.level);
        EXPECT_EQ(b.delegate.askedToAccept.load(), c.level < 2 ? 1 : 0);
        const WDOPKPeerMetadataPtr bAtA = a.peer->peerMetadatasForUniqueId(b.id());
        ASSERT_TRUE(bAtA);
        EXPECT_EQ(bAtA->authenticationLevel(), 2) << "A requires no password";

        // Calls in order; the two-way question comes back last, so the
        // owner has decided on all of them by then.
        a.peer->peerMetadata()->setKeyToDecode("v2");
        a.peer->peerDidUpdateItsPeerMetadatas(a.peer->peerMetadata());
        a.peer->sendRemoteCall(bAtA, kOpenCall, {{kText, QStringLiteral("open")}});
        a.peer->sendRemoteCall(bAtA, kSecretCall, {{kText, QStringLiteral("secret")}});
        std::optional<WDOPKMessage> answer;
        std::atomic<bool> answered = false;
        a.peer->callRemote(bAtA, kSecretQuestion, {}, [&](const std::optional<WDOPKMessage> &reply, const QString &) {
            answer = reply;
            answered = true;
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return answered.load(); }, kWaitMs));
        ASSERT_TRUE(answer);
        if (c.level == 2) {
            EXPECT_EQ(b.peer->performed(), QStringList({kOpenCall + "open", kSecretCall + "secret", kSecretQuestion}));
            EXPECT_EQ(answer->fields.value(QStringLiteral("answer")).toString(), QStringLiteral("42"));
            ASSERT_TRUE(b.delegate.waitFor(QStringLiteral("update"), a.id()));
        } else {
            EXPECT_TRUE(b.peer->performed().isEmpty());
            EXPECT_EQ(answer->fields.value(QStringLiteral("exceptionName")).toString(), WDOPKFailedAuthenticationException);
            EXPECT_EQ(answer->fields.value(QStringLiteral("exceptionReason")).toString(),
                QStringLiteral("selector:secretQuestion needs to be authenticated before execution!"));
            EXPECT_EQ(b.delegate.count(QStringLiteral("update")), 0);
            // The refused one-way call comes back, as sent, about a second later.
            ASSERT_TRUE(a.delegate.waitFor(QStringLiteral("authenticationFailed"), b.id()));
            ASSERT_EQ(a.delegate.refusedInvocations.size(), 1);
            EXPECT_EQ(a.delegate.refusedInvocations[0].type, kSecretCall);
            EXPECT_EQ(a.delegate.refusedInvocations[0].fields.value(kText).toString(), QStringLiteral("secret"));
        }

        // A disconnect notice needs level 2 as well.
        WDOPKConnection *connection = aAtB->connection();
        ASSERT_TRUE(a.peer->disconnectPeerAtAddress(b.address, b.port, QStringLiteral("bye")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !connection || !aAtB->connection() || !aAtB->connection()->isValid(); }, kWaitMs));
        if (c.level == 2) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return b.delegate.count(QStringLiteral("disconnect"), a.id()) > 0; }, kWaitMs));
        } else {
            // Nothing arrives within the wait: below level 2 the notice does not count.
            QTest::qWait(20);
        }
        EXPECT_EQ(b.delegate.count(QStringLiteral("disconnect"), a.id()), c.level == 2 ? 1 : 0);
        EXPECT_EQ(bool(b.peer->peerMetadatasForUniqueId(a.id())), c.level < 2);
    }
}

TEST(WDOPKAuthenticationTest, TheBaseRefusalDropsTheSenderWithTheReason)
{
    TestPeer<GuardedPeer> a(QStringLiteral("127.0.0.2"), QStringLiteral("A"));
    TestPeer<GuardedPeer> b(QStringLiteral("127.0.0.3"), QStringLiteral("B"));
    b.delegate.password = QStringLiteral("s3cret");
    b.peer->keepsRefusedPeers = false;
    ASSERT_TRUE(connectPeers(a, b));
    a.peer->sendRemoteCall(a.peer->peerMetadatasForUniqueId(b.id()), kSecretCall, {{kText, QStringLiteral("x")}});
    ASSERT_TRUE(b.delegate.waitFor(QStringLiteral("disconnect"), a.id()));
    EXPECT_EQ(b.delegate.detail(QStringLiteral("disconnect")), WDOPKDisconnectionReasonAuthenticationFailure);
    ASSERT_TRUE(a.delegate.waitFor(QStringLiteral("disconnect"), b.id()));
    EXPECT_EQ(a.delegate.detail(QStringLiteral("disconnect")), WDOPKDisconnectionReasonAuthenticationFailure);
    EXPECT_TRUE(b.peer->performed().isEmpty());
}

TEST(WDOPKAuthenticationTest, AReplayedProofFails)
{
    TestPeer<GuardedPeer> b(QStringLiteral("127.0.0.3"), QStringLiteral("B"));
    b.delegate.password = QStringLiteral("s3cret");
    b.peer->startPeer();

    QByteArray helloFrame, proofFrame;
    {
        ScriptedClient genuine;
        ASSERT_TRUE(genuine.open(b.address, b.port));
        helloFrame = genuine.hello();
        proofFrame = genuine.proof(QStringLiteral("s3cret"), b.id());
        ASSERT_TRUE(genuine.finishHandshake());
        genuine.introduce();
        ASSERT_TRUE(QTest::qWaitFor([&] { return b.peer->peerMetadatasForUniqueId(genuine.id) != nullptr; }, kWaitMs));
        EXPECT_EQ(b.peer->peerMetadatasForUniqueId(genuine.id)->authenticationLevel(), 2) << "the control case";
    }

    // The same hello and proof, byte for byte, in a new session.
    ScriptedClient replay;
    ASSERT_TRUE(replay.open(b.address, b.port));
    replay.socket.write(helloFrame);
    ASSERT_TRUE(replay.waitFor(WDOPKMessageType::hello));
    replay.socket.write(proofFrame);
    replay.writer.frame({});
    replay.writer.frame({});
    ASSERT_TRUE(replay.finishHandshake());
    replay.introduce();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const auto record = b.peer->peerMetadatasForUniqueId(replay.id);
        return record && record->connection() && record->connection()->remoteLevel() == 1;
    }, kWaitMs));
    EXPECT_EQ(b.peer->peerMetadatasForUniqueId(replay.id)->authenticationLevel(), 1);
}

TEST(WDOPKAuthenticationTest, AProofRelayedThroughAnotherServerFails)
{
    TestPeer<GuardedPeer> a(QStringLiteral("127.0.0.2"), QStringLiteral("A"));
    TestPeer<GuardedPeer> b(QStringLiteral("127.0.0.3"), QStringLiteral("B"));
    b.delegate.password = QStringLiteral("s3cret");
    b.peer->startPeer();
    Relay relay(b.address, b.port);
    ASSERT_TRUE(relay.listen(QHostAddress(QStringLiteral("127.0.0.4")), 0));

    ASSERT_TRUE(a.peer->connectToPeerAtAddress(QStringLiteral("127.0.0.4"), relay.serverPort(), QStringLiteral("s3cret")));
    ASSERT_TRUE(b.delegate.waitFor(QStringLiteral("connect"), a.id()));
    EXPECT_EQ(b.peer->peerMetadatasForUniqueId(a.id())->authenticationLevel(), 1) << "the right password, through a relay";
    ASSERT_TRUE(a.delegate.waitFor(QStringLiteral("connect"), b.id()));
    const WDOPKPeerMetadataPtr bAtA = a.peer->peerMetadatasForUniqueId(b.id());
    EXPECT_EQ(bAtA->authenticationLevel(), 1);
    EXPECT_NE(bAtA->certificateFingerprint(), b.fingerprint()) << "the pinned certificate shows the relay";
}

TEST(WDOPKAuthenticationTest, FramesOutsideTheProtocolEndTheConnection)
{
    TestPeer<GuardedPeer> b(QStringLiteral("127.0.0.3"), QStringLiteral("B"));
    b.peer->startPeer();
    const auto handshaken = [&](ScriptedClient &client) {
        if (!client.open(b.address, b.port))
            return false;
        client.hello();
        client.proof(QString(), b.id());
        return client.finishHandshake();
    };
    const auto payload = [](const QString &type, const QCborMap &fields) {
        return QCborMap{{QStringLiteral("type"), type}, {QStringLiteral("fields"), fields}}.toCborValue().toCbor();
    };
    const QVariantMap ping{{QStringLiteral("uniqueId"), QStringLiteral("x")}};
    struct Case
    {
        const char *name;
        bool handshake;
        std::function<void(ScriptedClient &)> act;
        bool closes;
    };
    const QList<Case> cases = {
        {"a valid call (control)", true, [&](ScriptedClient &c) { c.send(WDOPKMessageType::ping, ping); }, false},
        {"a replayed frame", true,
            [&](ScriptedClient &c) {
                const QByteArray frame = c.send(WDOPKMessageType::ping, ping);
                c.socket.write(frame);
            },
            true},
        {"a skipped sequence number", true,
            [&](ScriptedClient &c) {
                c.writer.frame({});
                c.send(WDOPKMessageType::ping, ping);
            },
            true},
        {"an unknown type", true, [&](ScriptedClient &c) { c.sendPayload(payload(QStringLiteral("performSelector:"), {})); }, true},
        {"an unknown field", true,
            [&](ScriptedClient &c) {
                c.sendPayload(payload(WDOPKMessageType::ping, {{QStringLiteral("uniqueId"), QStringLiteral("x")}, {QStringLiteral("target"), QStringLiteral("rm")}}));
            },
            true},
        {"a call before the handshake", false, [&](ScriptedClient &c) { c.send(WDOPKMessageType::ping, ping); }, true},
        {"a second hello", true, [&](ScriptedClient &c) { c.hello(); }, true},
        {"an oversized frame", true, [&](ScriptedClient &c) { c.sendPayload(QByteArray((1 << 20) + 1, 'x')); }, true},
    };
    for (const Case &c : cases) {
        ScriptedClient client;
        if (c.handshake)
            ASSERT_TRUE(handshaken(client)) << c.name;
        else
            ASSERT_TRUE(client.open(b.address, b.port)) << c.name;
        c.act(client);
        if (c.closes) {
            EXPECT_TRUE(client.closedByTheOtherSide()) << c.name;
        } else {
            // The connection stays open within the wait.
            QTest::qWait(200);
            EXPECT_EQ(client.socket.state(), QAbstractSocket::ConnectedState) << c.name;
        }
        EXPECT_TRUE(b.peer->isStarted()) << c.name;
    }
}

TEST(WDOPKAuthenticationTest, MessagesAboveTheSizeLimitEndTheConnection)
{
    for (const bool raised : {true, false}) {
        SCOPED_TRACE(raised ? "limit raised to 4 MiB" : "default limit of 1 MiB");
        TestPeer<GuardedPeer> a(QStringLiteral("127.0.0.2"), QStringLiteral("A"));
        TestPeer<GuardedPeer> b(QStringLiteral("127.0.0.3"), QStringLiteral("B"));
        if (raised)
            b.peer->setMaximumMessageSize(4 << 20);
        ASSERT_TRUE(connectPeers(a, b));
        const WDOPKPeerMetadataPtr bAtA = a.peer->peerMetadatasForUniqueId(b.id());
        a.peer->sendRemoteCall(bAtA, kBulkCall, {{kData, QByteArray(2 << 20, 'x')}});
        if (raised) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return b.peer->performed().size() == 1; }, kWaitMs));
            EXPECT_TRUE(bAtA->connection() && bAtA->connection()->isValid());
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !bAtA->connection() || !bAtA->connection()->isValid(); }, kWaitMs));
            EXPECT_TRUE(b.peer->performed().isEmpty());
        }
    }
}

TEST(WDOPKAuthenticationTest, ADroppedTwoWayCallEndsAtTheCallersReplyTimeout)
{
    TestPeer<GuardedPeer> a(QStringLiteral("127.0.0.2"), QStringLiteral("A"));
    TestPeer<GuardedPeer> b(QStringLiteral("127.0.0.3"), QStringLiteral("B"));
    a.peer->setReplyTimeout(300);
    ASSERT_TRUE(connectPeers(a, b));
    QString error;
    std::atomic<bool> done = false;
    bool replied = true;
    QElapsedTimer clock;
    clock.start();
    a.peer->callRemote(a.peer->peerMetadatasForUniqueId(b.id()), kClosedQuestion, {},
        [&](const std::optional<WDOPKMessage> &reply, const QString &why) {
            replied = reply.has_value();
            error = why;
            done = true;
        });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.load(); }, kWaitMs));
    EXPECT_FALSE(replied);
    EXPECT_EQ(error, QStringLiteral("no reply within the time-out"));
    EXPECT_GE(clock.elapsed(), 250);
    EXPECT_TRUE(b.peer->performed().isEmpty());
    EXPECT_TRUE(a.peer->peerMetadatasForUniqueId(b.id())->connection()->isValid()) << "a dropped call leaves the connection up";
}

TEST(WDOPKAuthenticationTest, AConnectionThatProvedLessCannotTakeOverAPeersRecord)
{
    TestPeer<GuardedPeer> a(QStringLiteral("127.0.0.2"), QStringLiteral("A"));
    TestPeer<GuardedPeer> b(QStringLiteral("127.0.0.3"), QStringLiteral("B"));
    b.delegate.password = QStringLiteral("s3cret");
    // Both impostors come from one address: the second wrong proof must not
    // meet the wait the first one earned.
    WDOPKPeer::ConnectionLimits limits;
    limits.firstBackoffMs = 0;
    b.peer->setConnectionLimits(limits);
    ASSERT_TRUE(connectPeers(a, b, QStringLiteral("s3cret")));
    ASSERT_TRUE(b.delegate.waitFor(QStringLiteral("connect"), a.id()));
    const WDOPKPeerMetadataPtr aAtB = b.peer->peerMetadatasForUniqueId(a.id());
    ASSERT_EQ(aAtB->authenticationLevel(), 2);
    WDOPKConnection *genuine = aAtB->connection();

    for (const QString &claimed : {a.id(), b.id()}) {
        ScriptedClient impostor;
        impostor.id = claimed;
        ASSERT_TRUE(impostor.open(b.address, b.port));
        impostor.hello();
        impostor.proof(QStringLiteral("guess"), b.id());
        ASSERT_TRUE(impostor.finishHandshake());
        impostor.introduce();
        const auto answer = impostor.waitFor(WDOPKMessageType::backConnect);
        ASSERT_TRUE(answer);
        EXPECT_FALSE(answer->fields.value(QStringLiteral("didSucceed")).toBool());
    }
    EXPECT_EQ(b.peer->peerMetadatasForUniqueId(a.id()), aAtB);
    EXPECT_EQ(aAtB->connection(), genuine);
    EXPECT_EQ(aAtB->authenticationLevel(), 2);
    EXPECT_FALSE(b.peer->peerMetadatasForUniqueId(b.id())) << "nobody is filed under the peer's own id";
    EXPECT_EQ(a.delegate.count(QStringLiteral("disconnect")), 0);
}

TEST(WDOPKAuthenticationTest, OnlyAPeerItselfSpeaksForItsRecord)
{
    // No passwords: the stranger is at level 2 and every call reaches the peer.
    TestPeer<GuardedPeer> a(QStringLiteral("127.0.0.2"), QStringLiteral("A"));
    TestPeer<GuardedPeer> b(QStringLiteral("127.0.0.3"), QStringLiteral("B"));
    ASSERT_TRUE(connectPeers(a, b));
    ASSERT_TRUE(b.delegate.waitFor(QStringLiteral("connect"), a.id()));
    const WDOPKPeerMetadataPtr aAtB = b.peer->peerMetadatasForUniqueId(a.id());
    WDOPKPeerMetadata claimed;
    claimed.setUniqueId(a.id());
    claimed.setKeyToDecode("forged");

    ScriptedClient stranger;
    ASSERT_TRUE(stranger.open(b.address, b.port));
    stranger.hello();
    stranger.proof(QString(), b.id());
    ASSERT_TRUE(stranger.finishHandshake());
    stranger.introduce();
    ASSERT_TRUE(stranger.waitFor(WDOPKMessageType::backConnect));
    const QVariantMap metadata{{QStringLiteral("metadata"), claimed.archive()}};
    stranger.send(WDOPKMessageType::didUpdateMetadatas, metadata);
    stranger.send(WDOPKMessageType::backConnect, {{QStringLiteral("metadata"), claimed.archive()}, {QStringLiteral("didSucceed"), false}});
    stranger.send(WDOPKMessageType::disconnectFromPeer, {{QStringLiteral("metadata"), claimed.archive()}, {QStringLiteral("reason"), QStringLiteral("forged")}});
    // A ping of its own as a barrier: its pong means the calls before were handled.
    stranger.send(WDOPKMessageType::ping, {{QStringLiteral("uniqueId"), stranger.id}});
    ASSERT_TRUE(stranger.waitFor(WDOPKMessageType::pong));
    // Nothing comes of the forged calls within the wait.
    QTest::qWait(20);
    EXPECT_EQ(b.peer->peerMetadatasForUniqueId(a.id()), aAtB);
    EXPECT_NE(aAtB->keyToDecode(), QByteArray("forged"));
    EXPECT_EQ(b.delegate.count(QStringLiteral("disconnect")), 0);
    EXPECT_EQ(b.delegate.count(QStringLiteral("update")), 0);
    EXPECT_EQ(b.delegate.count(QStringLiteral("notConnect")), 0);
}
