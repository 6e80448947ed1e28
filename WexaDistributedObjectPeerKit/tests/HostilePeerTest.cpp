// Strangers against a peer's server: frames too large before the hello,
// frames that stop arriving, floods of connections, wrong proofs over and
// over, and a client that claims the id of a peer the server knows.

#include "PeerFixture.h"
#include "ScriptedClient.h"

#include "platform/testmain/PeakMemory.h"

#include <QElapsedTimer>
#include <QtEndian>

#include <deque>

namespace {

// A peer with a password and limits small enough to reach in a test.
struct GuardedServer : TestPeer<>
{
    explicit GuardedServer(const WDOPKPeer::ConnectionLimits &limits = WDOPKPeer::ConnectionLimits())
        : TestPeer<>(QStringLiteral("127.0.0.3"), QStringLiteral("B"))
    {
        delegate.password = QStringLiteral("s3cret");
        peer->setConnectionLimits(limits);
        peer->startPeer();
    }
};

QByteArray frameHeader(quint32 length, quint64 sequence = 0)
{
    QByteArray header(WDOPKFrameReader::headerSize, Qt::Uninitialized);
    qToBigEndian<quint32>(length, header.data());
    qToBigEndian<quint64>(sequence, header.data() + 4);
    return header;
}

// The hello, a wrong proof and the acknowledgement: a stranger at level 1.
bool handshakeWithAWrongPassword(ScriptedClient &client, const GuardedServer &server, const QString &from)
{
    if (!client.open(server.address, server.port, from))
        return false;
    client.hello();
    client.proof(QStringLiteral("guess"), server.id());
    return client.finishHandshake();
}

} // namespace

TEST(WDOPKHostilePeers, FramesLargerThanAHelloAreRefusedOnTheirLengthAlone)
{
    GuardedServer server;
    // Strangers on addresses of their own, each announcing a 60 MiB frame
    // before the hello and pushing its bytes as fast as the server takes them.
    constexpr int kStrangers = 8;
    constexpr qint64 kPushed = 8 << 20;
    const QByteArray chunk(64 << 10, 'x');
    std::deque<ScriptedClient> strangers(kStrangers);
    std::vector<qint64> written(kStrangers, 0);
    ASSERT_TRUE(testing_memory::resetPeakResidentSize());
    const qint64 before = testing_memory::residentSize();
    for (int i = 0; i < kStrangers; ++i) {
        ScriptedClient &stranger = strangers[size_t(i)];
        ASSERT_TRUE(stranger.open(server.address, server.port, QStringLiteral("127.0.0.%1").arg(10 + i)));
        stranger.socket.write(frameHeader(60 << 20));
    }
    QElapsedTimer clock;
    clock.start();
    bool allClosed = false;
    while (!allClosed && clock.elapsed() < kWaitMs) {
        allClosed = true;
        for (int i = 0; i < kStrangers; ++i) {
            ScriptedClient &stranger = strangers[size_t(i)];
            if (stranger.socket.state() != QAbstractSocket::ConnectedState)
                continue;
            allClosed = false;
            if (written[size_t(i)] < kPushed && stranger.socket.bytesToWrite() < chunk.size()) {
                stranger.socket.write(chunk);
                written[size_t(i)] += chunk.size();
            }
        }
        QTest::qWait(1);
    }
    EXPECT_TRUE(allClosed) << "every stranger is closed on the length of its first frame";
    const qint64 growth = testing_memory::peakResidentSize() - before;
    EXPECT_LT(growth, 24 << 20) << "peak growth " << growth << " bytes for " << kStrangers << " strangers";
    EXPECT_EQ(server.peer->incomingConnectionCount(), 0);

    // A hello with the longest id the schema takes still fits.
    ScriptedClient longest;
    longest.id = QString(512, QChar(0x4e2d));
    ASSERT_TRUE(longest.open(server.address, server.port));
    longest.hello();
    longest.proof(QStringLiteral("s3cret"), server.id());
    EXPECT_TRUE(longest.finishHandshake());
    ScriptedClient large;
    ASSERT_TRUE(large.open(server.address, server.port));
    large.sendPayload(QByteArray(WDOPKConnection::handshakeFrameLimit + 1, 'x'));
    EXPECT_TRUE(large.closedByTheOtherSide());
}

// A stranger that failed the password keeps the handshake's frame limit
// until it introduced itself: eight of them announcing endless frames are
// refused on the length alone, and cost the server nothing but their
// connections while they last.
TEST(WDOPKHostilePeers, AStrangerKeepsTheHandshakesFrameLimitUntilItIsIntroduced)
{
    WDOPKPeer::ConnectionLimits limits;
    limits.firstBackoffMs = 0;
    limits.connectionsPerAddress = 16;
    // Nothing but the frame limit closes them within the wait.
    limits.introductionTimeoutMs = 120000;
    limits.frameStallTimeoutMs = 120000;
    GuardedServer server(limits);
    // As the sharing sets it: room for a large answer.
    server.peer->setMaximumMessageSize(65 << 20);
    constexpr int kStrangers = 8;
    const QByteArray chunk(64 << 10, 'x');
    std::deque<ScriptedClient> strangers(kStrangers);
    for (ScriptedClient &stranger : strangers) {
        ASSERT_TRUE(handshakeWithAWrongPassword(stranger, server, QStringLiteral("127.0.0.6")));
        stranger.socket.write(frameHeader(60 << 20, stranger.writer.nextSequence()) + chunk);
    }
    for (ScriptedClient &stranger : strangers)
        EXPECT_TRUE(stranger.closedByTheOtherSide());
}

TEST(WDOPKHostilePeers, IdleAndUnfinishedFramesTimeOut)
{
    WDOPKPeer::ConnectionLimits limits;
    limits.handshakeTimeoutMs = 1000;
    limits.frameStallTimeoutMs = 300;
    limits.introductionTimeoutMs = 500;
    limits.firstBackoffMs = 0;
    GuardedServer server(limits);

    struct Case
    {
        const char *name;
        std::function<void(ScriptedClient &)> act;
        bool closes;
    };
    const QList<Case> cases = {
        {"a hello that trickles in, a byte at a time",
            [&](ScriptedClient &c) {
                ASSERT_TRUE(c.open(server.address, server.port));
                const QByteArray hello = c.writer.frame(c.schema.encode(WDOPKMessageType::hello,
                    {{QStringLiteral("uniqueId"), c.id}, {QStringLiteral("nonce"), c.clientNonce}}));
                for (int i = 0; i < 20 && c.socket.state() == QAbstractSocket::ConnectedState; ++i) {
                    c.socket.write(hello.mid(i, 1));
                    // The attack's pace: one byte a tenth of a second.
                    QTest::qWait(100);
                }
            },
            true},
        {"a handshake that ends, then nothing", [&](ScriptedClient &c) { ASSERT_TRUE(handshakeWithAWrongPassword(c, server, QStringLiteral("127.0.0.5"))); }, true},
        {"half a frame after the handshake",
            [&](ScriptedClient &c) {
                ASSERT_TRUE(handshakeWithAWrongPassword(c, server, QStringLiteral("127.0.0.5")));
                c.introduce();
                ASSERT_TRUE(c.waitFor(WDOPKMessageType::backConnect));
                c.socket.write(frameHeader(1000, c.writer.nextSequence()) + QByteArray(100, 'x'));
            },
            true},
        {"introduced and idle (control)",
            [&](ScriptedClient &c) {
                ASSERT_TRUE(handshakeWithAWrongPassword(c, server, QStringLiteral("127.0.0.5")));
                c.introduce();
                ASSERT_TRUE(c.waitFor(WDOPKMessageType::backConnect));
            },
            false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedClient client;
        QElapsedTimer clock;
        clock.start();
        c.act(client);
        if (c.closes) {
            EXPECT_TRUE(client.closedByTheOtherSide());
            EXPECT_LT(clock.elapsed(), 5000);
        } else {
            // The connection stays open within the wait.
            QTest::qWait(1500);
            EXPECT_EQ(client.socket.state(), QAbstractSocket::ConnectedState);
        }
    }
}

TEST(WDOPKHostilePeers, AFloodIsBoundedAndTheRightPeerStillConnects)
{
    WDOPKPeer::ConnectionLimits limits;
    limits.connectionsPerAddress = 4;
    limits.connections = 12;
    GuardedServer server(limits);
    TestPeer<> right(QStringLiteral("127.0.0.2"), QStringLiteral("A"));

    // Bare TCP connections that never start TLS, from four addresses, and
    // strangers that prove a wrong password, in waves.
    std::deque<QTcpSocket> flood;
    std::deque<ScriptedClient> guessers;
    int most = 0;
    const auto wave = [&](int size) {
        for (int i = 0; i < size; ++i) {
            QTcpSocket &socket = flood.emplace_back();
            socket.bind(QHostAddress(QStringLiteral("127.0.0.%1").arg(20 + i % 4)), 0);
            socket.connectToHost(QHostAddress(server.address), server.port);
        }
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 300) {
            most = qMax(most, server.peer->incomingConnectionCount());
            QTest::qWait(5);
        }
    };
    wave(100);
    for (int i = 0; i < 3; ++i)
        (void)handshakeWithAWrongPassword(guessers.emplace_back(), server, QStringLiteral("127.0.0.30"));
    ASSERT_TRUE(connectPeers(right, server, QStringLiteral("s3cret")));
    wave(100);
    EXPECT_LE(most, limits.connections);
    const WDOPKPeerMetadataPtr atServer = server.peer->peerMetadatasForUniqueId(right.id());
    ASSERT_TRUE(atServer);
    EXPECT_EQ(atServer->authenticationLevel(), 2);
    ASSERT_TRUE(atServer->connection());
    EXPECT_TRUE(atServer->connection()->isValid()) << "the flood after it leaves the proved connection alone";
    EXPECT_LE(server.peer->incomingConnectionCount(), limits.connections);
}

TEST(WDOPKHostilePeers, WrongProofsKeepTheirAddressOutForLongerEachTime)
{
    WDOPKPeer::ConnectionLimits limits;
    limits.firstBackoffMs = 600;
    GuardedServer server(limits);
    const QString guesser = QStringLiteral("127.0.0.7");
    const auto opens = [&](const QString &from) {
        ScriptedClient client;
        return client.open(server.address, server.port, from);
    };

    ScriptedClient first;
    ASSERT_TRUE(handshakeWithAWrongPassword(first, server, guesser));
    EXPECT_FALSE(opens(guesser)) << "at once after a wrong proof";
    EXPECT_TRUE(opens(QStringLiteral("127.0.0.8"))) << "another address";
    // Past the first back-off (half a second) after a wrong proof.
    QTest::qWait(650);
    ScriptedClient second;
    ASSERT_TRUE(handshakeWithAWrongPassword(second, server, guesser));
    // Within the doubled back-off of the second wrong proof.
    QTest::qWait(650);
    EXPECT_FALSE(opens(guesser)) << "the second wrong proof doubles the wait";
    // Past the doubled back-off.
    QTest::qWait(600);
    ScriptedClient right;
    ASSERT_TRUE(right.open(server.address, server.port, guesser));
    right.hello();
    right.proof(QStringLiteral("s3cret"), server.id());
    ASSERT_TRUE(right.finishHandshake());
    EXPECT_TRUE(opens(guesser)) << "a right proof ends the wait";
}

TEST(WDOPKHostilePeers, AStrangerClaimingAKnownIdLearnsNothingToGuessWith)
{
    // B holds A's password: it connected to A with it.
    TestPeer<> a(QStringLiteral("127.0.0.2"), QStringLiteral("A"));
    TestPeer<> b(QStringLiteral("127.0.0.3"), QStringLiteral("B"));
    a.delegate.password = QStringLiteral("a-password");
    b.delegate.password = QStringLiteral("b-password");
    WDOPKPeer::ConnectionLimits limits;
    limits.firstBackoffMs = 0;
    b.peer->setConnectionLimits(limits);
    ASSERT_TRUE(connectPeers(b, a, QStringLiteral("a-password")));
    ASSERT_EQ(b.peer->peerMetadatasForUniqueId(a.id())->password(), QStringLiteral("a-password"));

    struct Case
    {
        const char *name;
        QString proved; // null: no proof sent
        bool serverProofVerifies;
    };
    const QList<Case> cases = {
        {"no proof", QString(), false},
        {"a wrong password", QStringLiteral("guess"), false},
        {"no password", QStringLiteral(""), false},
        {"B's password (control)", QStringLiteral("b-password"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedClient stranger;
        stranger.id = a.id();
        ASSERT_TRUE(stranger.open(b.address, b.port));
        stranger.hello();
        const auto context = stranger.context(b.id());
        ASSERT_TRUE(context);
        if (c.proved.isNull()) {
            // No proof arrives within the wait.
            QTest::qWait(300);
            for (const WDOPKMessage &m : stranger.received)
                EXPECT_NE(m.type, WDOPKMessageType::proof) << "a proof before the stranger proved anything";
            continue;
        }
        stranger.proof(c.proved, b.id());
        const auto proof = stranger.waitFor(WDOPKMessageType::proof);
        ASSERT_TRUE(proof);
        // What B proved, checked as the stranger would check a guess of A's password.
        WDOPKProof::Context theirs = *context;
        std::swap(theirs.proverId, theirs.verifierId);
        const QByteArray mac = proof->fields.value(QStringLiteral("mac")).toByteArray();
        EXPECT_EQ(WDOPKProof::verify(mac, QStringLiteral("a-password"), WDOPKProof::Role::Server, theirs), c.serverProofVerifies);
    }
}
