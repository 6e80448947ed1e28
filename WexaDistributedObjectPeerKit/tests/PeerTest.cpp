// Two peers in one process, on 127.0.0.2 and 127.0.0.3.

#include "PeerFixture.h"

#include "platform/ipc/tests/FakeLogind.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/testmain/LogCapture.h"

#include <QPointer>
#include <QRegularExpression>

#include <functional>

namespace {

// A peer that can stop answering pings, answer them late, or answer each twice.
class SilentPeer : public WDOPKPeer
{
public:
    using WDOPKPeer::WDOPKPeer;

    std::atomic<bool> silent{false};
    std::atomic<bool> answersTwice{false};
    std::atomic<int> held{0};

    // Answers every ping held back while silent (on the server thread).
    void answerHeldPings()
    {
        performOnServerThread([this] {
            for (const auto &[ping, connection] : std::exchange(m_held, {}))
                if (connection)
                    WDOPKPeer::handleRemoteCall(ping, connection);
        }, true);
    }

protected:
    void handleRemoteCall(const WDOPKMessage &call, WDOPKConnection *connection) override
    {
        if (silent && call.type == WDOPKMessageType::ping) {
            m_held.append({call, connection});
            ++held;
            return;
        }
        if (answersTwice && call.type == WDOPKMessageType::ping)
            WDOPKPeer::handleRemoteCall(call, connection);
        WDOPKPeer::handleRemoteCall(call, connection);
    }

private:
    QList<std::pair<WDOPKMessage, QPointer<WDOPKConnection>>> m_held;
};

} // namespace

TEST(WDOPKPeerTest, ConnectAndBackConnect)
{
    TestPeer a(QStringLiteral("127.0.0.2"), QStringLiteral("A"));
    TestPeer b(QStringLiteral("127.0.0.3"), QStringLiteral("B"));
    ASSERT_TRUE(connectPeers(a, b));
    ASSERT_TRUE(b.delegate.waitFor(QStringLiteral("connect"), a.id()));

    const WDOPKPeerMetadataPtr bAtA = a.peer->peerMetadatasForUniqueId(b.id());
    ASSERT_TRUE(bAtA);
    EXPECT_EQ(bAtA->ipAddress(), b.address);
    EXPECT_EQ(bAtA->portNumber(), b.port);
    EXPECT_EQ(bAtA->authenticationLevel(), 2);
    EXPECT_EQ(bAtA->certificateFingerprint(), b.fingerprint()) << "what the owner pins";
    const WDOPKPeerMetadataPtr aAtB = b.peer->peerMetadatasForUniqueId(a.id());
    ASSERT_TRUE(aAtB);
    EXPECT_EQ(aAtB->ipAddress(), a.address);
    EXPECT_EQ(aAtB->portNumber(), a.port) << "the listening port the peer announced";
    EXPECT_EQ(aAtB->authenticationLevel(), 2);
    EXPECT_EQ(a.peer->connectedPeersMetadatas().size(), 1);
    EXPECT_EQ(b.delegate.askedToAccept.load(), 0) << "a level-2 peer is not asked about";
    EXPECT_EQ(a.peer->peerMetadata()->ipAddress(), a.address);

    // A second request reuses the open connection and files the record again.
    WDOPKConnection *connection = bAtA->connection();
    ASSERT_TRUE(a.peer->connectToPeerAtAddress(b.address, b.port));
    ASSERT_TRUE(a.delegate.waitFor(QStringLiteral("connect"), b.id(), 2));
    EXPECT_EQ(a.peer->peerMetadatasForUniqueId(b.id())->connection(), connection);
    EXPECT_EQ(a.peer->connectedPeersMetadatas().size(), 1);
}

TEST(WDOPKPeerTest, PingPongLossAfterTwoSilentTicksAndReturnOnALatePong)
{
    for (const bool keepsLost : {true, false}) {
        SCOPED_TRACE(keepsLost ? "the delegate keeps lost peers" : "the delegate does not handle lost peers");
        TestPeer a(QStringLiteral("127.0.0.2"), QStringLiteral("A"));
        TestPeer<SilentPeer> b(QStringLiteral("127.0.0.3"), QStringLiteral("B"));
        a.delegate.keepsLost = keepsLost;
        ASSERT_TRUE(connectPeers(a, b));
        const WDOPKPeerMetadataPtr record = a.peer->peerMetadatasForUniqueId(b.id());
        ASSERT_TRUE(record);
        EXPECT_EQ(record->status(), WDOPKPeerMetadata::Fresh);

        a.peer->pingPeers();
        ASSERT_TRUE(a.delegate.waitFor(QStringLiteral("pong"), b.id()));
        EXPECT_EQ(record->status(), WDOPKPeerMetadata::Answered);

        b.peer->silent = true;
        a.peer->pingPeers(); // first silent tick: pinged again
        EXPECT_EQ(record->status(), WDOPKPeerMetadata::Pinged);
        EXPECT_EQ(a.delegate.count(QStringLiteral("lost")), 0);
        a.peer->pingPeers(); // second silent tick: lost
        EXPECT_EQ(record->status(), WDOPKPeerMetadata::Lost);
        if (!keepsLost) {
            EXPECT_FALSE(a.peer->peerMetadatasForUniqueId(b.id())) << "dropped at that tick";
            // Nothing is reported within the wait.
            QTest::qWait(50);
            EXPECT_EQ(a.delegate.count(QStringLiteral("lost")), 0);
            EXPECT_EQ(a.delegate.count(QStringLiteral("disconnect")), 0);
            continue;
        }
        ASSERT_TRUE(a.delegate.waitFor(QStringLiteral("lost"), b.id()));
        EXPECT_EQ(a.peer->peerMetadatasForUniqueId(b.id()), record) << "a lost peer stays in the table";
        a.peer->pingPeers(); // a lost peer is not pinged again
        EXPECT_EQ(record->status(), WDOPKPeerMetadata::Lost);

        ASSERT_TRUE(QTest::qWaitFor([&] { return b.peer->held.load() == 1; }, kWaitMs));
        b.peer->answerHeldPings(); // the late pong
        ASSERT_TRUE(a.delegate.waitFor(QStringLiteral("connect"), b.id(), 2));
        EXPECT_EQ(record->status(), WDOPKPeerMetadata::Answered);
        EXPECT_EQ(a.delegate.count(QStringLiteral("pong")), 1);
    }
}

// A pong for a record that already holds its answer is not a new answer:
// the delegate hears of the first only, and a ping sent afterwards on the
// same connection shows that the second has been read by then.
TEST(WDOPKPeerTest, ASecondPongForOnePingChangesNothing)
{
    TestPeer a(QStringLiteral("127.0.0.2"), QStringLiteral("A"));
    TestPeer<SilentPeer> b(QStringLiteral("127.0.0.3"), QStringLiteral("B"));
    ASSERT_TRUE(connectPeers(a, b));
    ASSERT_TRUE(b.delegate.waitFor(QStringLiteral("connect"), a.id()));
    const WDOPKPeerMetadataPtr record = a.peer->peerMetadatasForUniqueId(b.id());
    ASSERT_TRUE(record);

    b.peer->answersTwice = true;
    a.peer->pingPeers();
    ASSERT_TRUE(a.delegate.waitFor(QStringLiteral("pong"), b.id()));
    // B's ping of A goes after both pongs; A's answer comes back to B.
    const WDOPKPeerMetadataPtr back = b.peer->peerMetadatasForUniqueId(a.id());
    ASSERT_TRUE(back);
    b.peer->performOnServerThread([&] { b.peer->pingPeerWithPeerMetadatas(back); }, true);
    ASSERT_TRUE(b.delegate.waitFor(QStringLiteral("pong"), a.id()));
    EXPECT_EQ(a.delegate.count(QStringLiteral("pong"), b.id()), 1);
    EXPECT_EQ(a.delegate.count(QStringLiteral("connect"), b.id()), 1);
    EXPECT_EQ(record->status(), WDOPKPeerMetadata::Answered);
}

TEST(WDOPKPeerTest, StopTellsEveryPeerAndDropsThem)
{
    TestPeer a(QStringLiteral("127.0.0.2"), QStringLiteral("A"));
    TestPeer b(QStringLiteral("127.0.0.3"), QStringLiteral("B"));
    ASSERT_TRUE(connectPeers(a, b));
    ASSERT_TRUE(b.delegate.waitFor(QStringLiteral("connect"), a.id()));

    a.peer->stopPeer();
    EXPECT_FALSE(a.peer->isStarted());
    EXPECT_FALSE(a.peer->peerMetadata());
    ASSERT_TRUE(a.delegate.waitFor(QStringLiteral("disconnect"), b.id()));
    EXPECT_EQ(a.delegate.detail(QStringLiteral("disconnect")), WDOPKDisconnectionReasonRemotePeerIsStopping);
    ASSERT_TRUE(a.delegate.waitFor(QStringLiteral("stop")));
    ASSERT_TRUE(b.delegate.waitFor(QStringLiteral("disconnect"), a.id()));
    EXPECT_EQ(b.delegate.detail(QStringLiteral("disconnect")), WDOPKDisconnectionReasonRemotePeerIsStopping);
    EXPECT_TRUE(a.peer->connectedPeersMetadatas().isEmpty());
    EXPECT_TRUE(b.peer->connectedPeersMetadatas().isEmpty());

    // Stopping again does nothing; a new start serves the same port again.
    a.peer->stopPeer();
    a.peer->startPeer();
    EXPECT_TRUE(a.peer->isStarted());
    ASSERT_TRUE(connectPeers(b, a));
}

TEST(WDOPKPeerTest, APeerWhosePortIsTakenListensOnAFreeOneWhenAllowedAndCarriesItInItsMetadata)
{
    TestPeer b(QStringLiteral("127.0.0.3"), QStringLiteral("B"));
    b.peer->startPeer();
    ASSERT_TRUE(b.peer->isStarted());
    EXPECT_EQ(b.peer->listeningPortNumber(), b.port) << "a free port is taken as asked";

    // C asks for B's port on the same address.
    TestPeer c(QStringLiteral("127.0.0.3"), QStringLiteral("C"));
    c.peer->stopPeer();
    c.peer->setPeerPortNumber(b.port);
    c.peer->setListensOnAFreePortWhenTaken(true);
    LogCapture log;
    c.peer->startPeer();
    ASSERT_TRUE(c.peer->isStarted());
    ASSERT_TRUE(c.delegate.waitFor(QStringLiteral("start")));
    EXPECT_TRUE(log.contains(QStringLiteral("is taken")));
    const qint32 listening = c.peer->listeningPortNumber();
    EXPECT_GT(listening, 0);
    EXPECT_NE(listening, qint32(b.port));
    EXPECT_EQ(c.peer->peerPortNumber(), qint32(b.port)) << "the port asked for stays for the next start";
    EXPECT_EQ(c.peer->peerMetadata()->portNumber(), listening);

    // A connects to the port C listens on and C connects back to A: both
    // hold each other by the ports they listen on.
    c.port = quint16(listening);
    TestPeer a(QStringLiteral("127.0.0.2"), QStringLiteral("A"));
    ASSERT_TRUE(connectPeers(a, c));
    ASSERT_TRUE(c.delegate.waitFor(QStringLiteral("connect"), a.id()));
    EXPECT_EQ(a.peer->peerMetadatasForUniqueId(c.id())->portNumber(), listening);
    EXPECT_EQ(c.peer->peerMetadatasForUniqueId(a.id())->portNumber(), qint32(a.port));

    c.peer->stopPeer();
    EXPECT_EQ(c.peer->listeningPortNumber(), 0);
}

TEST(WDOPKPeerTest, APeerThatCannotBindFailsTheStartAndTheConnectionRequests)
{
    // B holds a port on 127.0.0.3.
    TestPeer b(QStringLiteral("127.0.0.3"), QStringLiteral("B"));
    b.peer->startPeer();
    ASSERT_TRUE(b.peer->isStarted());

    const struct
    {
        const char *name;
        std::function<void(WDOPKPeer &)> setUp;
    } cases[] = {
        {"the port is taken and no other may be", [&](WDOPKPeer &peer) {
             EXPECT_FALSE(peer.listensOnAFreePortWhenTaken());
             peer.setPeerPortNumber(b.port);
         }},
        // An address of the documentation range, on no interface here.
        {"the address is not of this machine",
            [](WDOPKPeer &peer) { peer.setBindAddress(QHostAddress(QStringLiteral("192.0.2.7"))); }},
    };
    for (const auto &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        TestPeer c(QStringLiteral("127.0.0.3"), QStringLiteral("C"));
        testCase.setUp(*c.peer);
        LogCapture log;
        c.peer->startPeer();
        EXPECT_FALSE(c.peer->isStarted());
        EXPECT_TRUE(c.peer->startDidFail());
        EXPECT_EQ(c.peer->listeningPortNumber(), 0);
        EXPECT_TRUE(log.contains(QStringLiteral("WDOPKPeer: startPeer, bind() failed!")));
        ASSERT_TRUE(c.delegate.waitFor(QStringLiteral("failToStart")));
        EXPECT_EQ(c.delegate.count(QStringLiteral("start")), 0);

        // A connection request made then reports that our own server is down.
        TestPeer a(QStringLiteral("127.0.0.2"), QStringLiteral("A"));
        EXPECT_FALSE(c.peer->connectToPeerAtAddress(a.address, a.port));
        ASSERT_TRUE(c.delegate.waitFor(QStringLiteral("notConnect")));
        EXPECT_EQ(c.delegate.detail(QStringLiteral("notConnect")),
            QStringLiteral("Peer can not connect to 127.0.0.2 on remote port:%1 because our own server did not start correctly!").arg(a.port));
        // Nothing is reported within the wait.
        QTest::qWait(50);
        EXPECT_EQ(c.delegate.count(QStringLiteral("stop")), 0) << "a failed start never reports a stop";
    }
    EXPECT_TRUE(b.peer->isStarted()) << "the peer that holds the port keeps it";
}

TEST(WDOPKPeerTest, RequestsRefusedBeforeAnythingStarts)
{
    TestPeer a(QStringLiteral("127.0.0.2"), QStringLiteral("A"));
    EXPECT_FALSE(a.peer->connectToPeerAtAddress(QStringLiteral("127.0.0.1"), 6301));
    EXPECT_FALSE(a.peer->connectToPeerAtAddress(QStringLiteral("0.0.0.0"), 6301));
    EXPECT_FALSE(a.peer->disconnectPeerAtAddress(QStringLiteral("127.0.0.1"), 6301, QString()));
    a.delegate.allowConnect = false;
    EXPECT_FALSE(a.peer->connectToPeerAtAddress(QStringLiteral("127.0.0.3"), 6301));
    EXPECT_FALSE(a.peer->isStarted());
    // Nothing is reported within the wait.
    QTest::qWait(20);
    EXPECT_TRUE(a.delegate.events.isEmpty());

    LogCapture log;
    EXPECT_FALSE(a.peer->disconnectPeerAtAddress(QStringLiteral("127.0.0.3"), 6301, QString()));
    EXPECT_TRUE(log.contains(QStringLiteral("because this peer is not connected!")));
}

TEST(WDOPKPeerTest, FailedConnectionsReachTheDelegate)
{
    TestPeer a(QStringLiteral("127.0.0.2"), QStringLiteral("A"));
    TestPeer nobody(QStringLiteral("127.0.0.3"), QStringLiteral("N")); // never started: its port is free
    struct Case
    {
        const char *name;
        QString address;
        quint16 port;
        QString description;
    };
    const QList<Case> cases = {
        {"nobody listens", nobody.address, nobody.port,
            QStringLiteral("Peer can not connect to 127.0.0.3 on remote port:%1 because it is unreachable!").arg(nobody.port)},
        {"not an address", QStringLiteral("no host"), 6301,
            QStringLiteral("Peer can not connect to no host on remote port:6301 because it is unreachable!")},
        {"the peer itself", a.address, a.port,
            QStringLiteral("Peer can not connect to 127.0.0.2 on remote port:%1 because Peer is trying to connect to itself! (NSInternalInconsistencyException)").arg(a.port)},
    };
    for (const Case &c : cases) {
        a.delegate.events.clear();
        EXPECT_TRUE(a.peer->connectToPeerAtAddress(c.address, c.port)) << c.name;
        ASSERT_TRUE(a.delegate.waitFor(QStringLiteral("notConnect"))) << c.name;
        EXPECT_EQ(a.delegate.detail(QStringLiteral("notConnect")), c.description) << c.name;
        EXPECT_TRUE(a.peer->connectedPeersMetadatas().isEmpty()) << c.name;
    }
}

// A peer that has not proved the password and that the owner's delegate
// turns away is told so: the connecting side hears the refusal and keeps its
// record, the owner stores nothing and hears of no connection.
TEST(WDOPKPeerTest, ARefusedBackConnectionIsReportedAndStoresNothingAtTheOwner)
{
    TestPeer a(QStringLiteral("127.0.0.2"), QStringLiteral("A"));
    TestPeer b(QStringLiteral("127.0.0.3"), QStringLiteral("B"));
    b.delegate.password = QStringLiteral("s3cret");
    b.delegate.acceptIncoming = false;
    b.peer->startPeer();
    ASSERT_TRUE(a.peer->connectToPeerAtAddress(b.address, b.port, QStringLiteral("guess")));
    ASSERT_TRUE(a.delegate.waitFor(QStringLiteral("notConnect"), b.id()));
    EXPECT_EQ(a.delegate.detail(QStringLiteral("notConnect")),
        QStringLiteral("Peer (127.0.0.3:%1)did not connect back successfully!").arg(b.port));
    EXPECT_EQ(a.delegate.count(QStringLiteral("connect")), 0);
    EXPECT_TRUE(a.peer->peerMetadatasForUniqueId(b.id())) << "the connecting side keeps its record";
    EXPECT_EQ(b.delegate.askedToAccept.load(), 1);
    EXPECT_TRUE(b.peer->connectedPeersMetadatas().isEmpty());
    EXPECT_EQ(b.delegate.count(QStringLiteral("connect")), 0);
}

TEST(WDOPKPeerTest, DisconnectingAPeerTellsItAndDropsTheRecord)
{
    TestPeer a(QStringLiteral("127.0.0.2"), QStringLiteral("A"));
    TestPeer b(QStringLiteral("127.0.0.3"), QStringLiteral("B"));
    ASSERT_TRUE(connectPeers(a, b));
    ASSERT_TRUE(b.delegate.waitFor(QStringLiteral("connect"), a.id()));
    EXPECT_TRUE(a.peer->disconnectPeerAtAddress(b.address, b.port, QStringLiteral("bye")));
    EXPECT_FALSE(a.peer->peerMetadatasForUniqueId(b.id()));
    ASSERT_TRUE(b.delegate.waitFor(QStringLiteral("disconnect"), a.id()));
    EXPECT_EQ(b.delegate.detail(QStringLiteral("disconnect")), QStringLiteral("bye"));
    EXPECT_FALSE(b.peer->peerMetadatasForUniqueId(a.id()));
    ASSERT_TRUE(a.delegate.waitFor(QStringLiteral("disconnect"), b.id()));
}

// The process's connections are listed by their two ends, the line of A's
// link to B naming A's address and B's listening port; a dropped link
// leaves the list.
TEST(WDOPKPeerTest, TheConnectionsOfTheProcessAreListedByTheirEnds)
{
    TestPeer a(QStringLiteral("127.0.0.2"), QStringLiteral("A"));
    TestPeer b(QStringLiteral("127.0.0.3"), QStringLiteral("B"));
    ASSERT_TRUE(connectPeers(a, b));
    const WDOPKPeerMetadataPtr record = a.peer->peerMetadatasForUniqueId(b.id());
    ASSERT_TRUE(record && record->connection());
    const QString line = record->connection()->description();
    const QRegularExpression form(QStringLiteral(
        "^connection:0x[0-9a-f]{8,} receivePort\\(0x[0-9a-f]{8,}\\):127\\.0\\.0\\.2:\\d+ sendPort\\(0x[0-9a-f]{8,}\\):127\\.0\\.0\\.3:%1$")
                                      .arg(b.port));
    EXPECT_TRUE(form.match(line).hasMatch()) << line.toStdString();

    const QString listing = WDOPKConnection::socketPortConnectionsSimpleDescription();
    EXPECT_TRUE(listing.startsWith(QStringLiteral("All NSSocketPort NSConnections of the process:\n"))) << listing.toStdString();
    EXPECT_TRUE(listing.contains(line + QLatin1Char('\n')));
    const QPointer<WDOPKConnection> link = record->connection();
    EXPECT_TRUE(WDOPKConnection::socketPortConnections().contains(link.data()));
    // Both sides' records are found by their connections.
    const QList<WDOPKPeerMetadataPtr> linked = WDOPKPeerMetadata::allPeerMetadatasWithConnection();
    EXPECT_TRUE(linked.contains(record));
    EXPECT_TRUE(linked.contains(b.peer->peerMetadatasForUniqueId(a.id())));

    a.peer->stopPeer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return link.isNull(); }, kWaitMs));
    EXPECT_FALSE(WDOPKConnection::socketPortConnectionsSimpleDescription().contains(line));
    EXPECT_FALSE(WDOPKPeerMetadata::allPeerMetadatasWithConnection().contains(record)) << "dropped, it holds none";
}

TEST(WDOPKPeerTest, MetadataUpdatesReachConnectedPeers)
{
    TestPeer a(QStringLiteral("127.0.0.2"), QStringLiteral("A"));
    TestPeer b(QStringLiteral("127.0.0.3"), QStringLiteral("B"));
    ASSERT_TRUE(connectPeers(a, b));
    // B's pings had given up on A.
    const WDOPKPeerMetadataPtr record = b.peer->peerMetadatasForUniqueId(a.id());
    ASSERT_TRUE(record);
    record->setStatus(WDOPKPeerMetadata::Lost);
    const WDOPKPeerMetadataPtr local = a.peer->peerMetadata();
    local->setKeyToDecode("v2");
    a.peer->peerDidUpdateItsPeerMetadatas(local);
    ASSERT_TRUE(b.delegate.waitFor(QStringLiteral("update"), a.id()));
    EXPECT_EQ(b.peer->peerMetadatasForUniqueId(a.id()), record);
    EXPECT_EQ(record->keyToDecode(), QByteArray("v2"));
    EXPECT_EQ(record->ipAddress(), a.address) << "what only this side knows survives";
    EXPECT_EQ(record->authenticationLevel(), 2);
    EXPECT_TRUE(record->connection() && record->connection()->isValid());
    // The refreshed record is fresh: the next tick pings it and its pong comes back.
    EXPECT_EQ(record->status(), WDOPKPeerMetadata::Fresh);
    // On a busy machine the pong may be read before the check below: the
    // record is pinged, or already answered.
    b.peer->pingPeers();
    EXPECT_TRUE(record->status() == WDOPKPeerMetadata::Pinged || record->status() == WDOPKPeerMetadata::Answered)
        << record->status();
    ASSERT_TRUE(b.delegate.waitFor(QStringLiteral("pong"), a.id()));
    EXPECT_EQ(record->status(), WDOPKPeerMetadata::Answered);
}

TEST(WDOPKPeerTest, PeersWithTheSameIdAreEqual)
{
    WDOPKPeer one(QStringLiteral("same")), two(QStringLiteral("same")), other(QStringLiteral("other"));
    EXPECT_TRUE(one.isEqualToPeer(&two));
    EXPECT_EQ(one.hash(), two.hash());
    EXPECT_FALSE(one.isEqualToPeer(&other));
    EXPECT_TRUE(one.description().contains(QStringLiteral(":same")));
    // Not started: the class, the address in upper-case hexadecimal and the id alone.
    const QRegularExpression form(QStringLiteral("^<WDOPKPeer:0x[0-9A-F]{8,}> :same\\n$"));
    EXPECT_TRUE(form.match(one.description()).hasMatch()) << one.description().toStdString();
}

TEST(WDOPKPeerTest, SleepStopsAStartedPeerAndTheWakeStartsItAgain)
{
    TestPeer a(QStringLiteral("127.0.0.2"), QStringLiteral("A"));
    TestPeer b(QStringLiteral("127.0.0.3"), QStringLiteral("B"));
    ASSERT_TRUE(connectPeers(a, b));
    const QByteArray fingerprint = b.fingerprint();

    b.peer->workspaceWillDie();
    EXPECT_FALSE(b.peer->isStarted());
    ASSERT_TRUE(a.delegate.waitFor(QStringLiteral("disconnect"), b.id()));
    b.peer->workspaceDidReborn();
    EXPECT_TRUE(b.peer->isStarted());
    EXPECT_EQ(b.peer->peerMetadata()->portNumber(), b.port);
    ASSERT_TRUE(connectPeers(a, b));
    EXPECT_EQ(a.peer->peerMetadatasForUniqueId(b.id())->certificateFingerprint(), fingerprint)
        << "the same certificate after a restart: pinned peers still match";

    // A peer stopped by its owner stays stopped on wake.
    b.peer->stopPeer();
    b.peer->workspaceWillDie();
    b.peer->workspaceDidReborn();
    EXPECT_FALSE(b.peer->isStarted());
}

// A switch to another user's session stops the peer (its peers hear it go)
// and the switch back starts it again on its port.
TEST(WDOPKPeerTest, ASessionSwitchStopsThePeerAndTheSwitchBackStartsItAgain)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus: run under dbus-run-session";
    FakeLogind logind;
    ASSERT_TRUE(logind.ownsName());
    TestPeer a(QStringLiteral("127.0.0.2"), QStringLiteral("A"));
    TestPeer b(QStringLiteral("127.0.0.3"), QStringLiteral("B"));
    b.peer->watchSession(QDBusConnection::sessionBus());
    ASSERT_TRUE(connectPeers(a, b));

    // Told again until heard: the peer learns its session's path first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return logind.setSessionActive(false) && !b.peer->isStarted(); }, 5000));
    ASSERT_TRUE(a.delegate.waitFor(QStringLiteral("disconnect"), b.id()));
    ASSERT_TRUE(logind.setSessionActive(true));
    EXPECT_TRUE(QTest::qWaitFor([&] { return b.peer->isStarted(); }, 5000));
    EXPECT_EQ(b.peer->peerMetadata()->portNumber(), b.port);
    EXPECT_TRUE(connectPeers(a, b));
}

// Logind's sleep and power-off stop a started peer (its peers hear it go);
// the wake, or a power-off called off, starts it again on its port.
TEST(WDOPKPeerTest, LogindsSleepAndPowerOffStopThePeerAndTheirEndStartsItAgain)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus: run under dbus-run-session";
    FakeLogind logind;
    ASSERT_TRUE(logind.ownsName());
    for (const QString &member : {QStringLiteral("PrepareForSleep"), QStringLiteral("PrepareForShutdown")}) {
        SCOPED_TRACE(member.toStdString());
        TestPeer a(QStringLiteral("127.0.0.2"), QStringLiteral("A"));
        TestPeer b(QStringLiteral("127.0.0.3"), QStringLiteral("B"));
        b.peer->watchSleep(QDBusConnection::sessionBus());
        ASSERT_TRUE(connectPeers(a, b));

        ASSERT_TRUE(logind.announce(member, true));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !b.peer->isStarted(); }, kWaitMs));
        ASSERT_TRUE(a.delegate.waitFor(QStringLiteral("disconnect"), b.id()));
        ASSERT_TRUE(logind.announce(member, false));
        ASSERT_TRUE(QTest::qWaitFor([&] { return b.peer->isStarted(); }, kWaitMs));
        EXPECT_EQ(b.peer->peerMetadata()->portNumber(), b.port);
        EXPECT_TRUE(connectPeers(a, b));
    }
}

TEST(WDOPKPeerTest, TheBindAddressComesFromTheDefaults)
{
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    EXPECT_EQ(WDOPKPeer(QStringLiteral("x")).bindAddress(), QHostAddress(QHostAddress::AnyIPv4));
    defaults.setObject(QStringLiteral("127.0.0.9"), WDOPKPeer::bindAddressDefaultsKey);
    EXPECT_EQ(WDOPKPeer(QStringLiteral("x")).bindAddress(), QHostAddress(QStringLiteral("127.0.0.9")));
    defaults.setObject(QStringLiteral("not an address"), WDOPKPeer::bindAddressDefaultsKey);
    EXPECT_EQ(WDOPKPeer(QStringLiteral("x")).bindAddress(), QHostAddress(QHostAddress::AnyIPv4));
    defaults.removeObjectForKey(WDOPKPeer::bindAddressDefaultsKey);
}
