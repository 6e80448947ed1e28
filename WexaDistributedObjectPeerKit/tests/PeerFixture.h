#pragma once

// Peers on loopback addresses of their own (127.0.0.2, 127.0.0.3, ...) and
// free ports, with a delegate that records what it hears.

#include "WDOPKConnection.h"
#include "WDOPKPeer.h"
#include "WDOPKPeerDelegate.h"
#include "WDOPKTlsIdentity.h"

#include <QMutex>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

constexpr int kWaitMs = 10000;

inline quint16 freePort(const QHostAddress &address)
{
    QTcpServer probe;
    if (!probe.listen(address, 0))
        return 0;
    return probe.serverPort();
}

struct PeerEvent
{
    QString kind;
    QString peerId;
    QString detail;
};

class RecordingDelegate : public WDOPKPeerDelegate
{
public:
    // Read on the server thread when the peer starts: set before.
    QString password;
    bool keepsLost = true;
    bool acceptIncoming = true;
    bool allowConnect = true;
    std::atomic<int> askedToAccept{0};
    QList<PeerEvent> events; // main thread only
    QList<WDOPKMessage> refusedInvocations;

    int count(const QString &kind, const QString &peerId = QString()) const
    {
        int n = 0;
        for (const PeerEvent &e : events)
            if (e.kind == kind && (peerId.isEmpty() || e.peerId == peerId))
                ++n;
        return n;
    }
    bool waitFor(const QString &kind, const QString &peerId = QString(), int times = 1)
    {
        return QTest::qWaitFor([&] { return count(kind, peerId) >= times; }, kWaitMs);
    }
    QString detail(const QString &kind) const
    {
        for (const PeerEvent &e : events)
            if (e.kind == kind)
                return e.detail;
        return {};
    }

    void peerDidCreateItsPeerMetadatas(WDOPKPeer *, const WDOPKPeerMetadataPtr &local) override
    {
        if (!password.isNull())
            local->setPassword(password);
    }
    void peerDidStart(WDOPKPeer *, const WDOPKPeerMetadataPtr &) override { add(QStringLiteral("start")); }
    void peerDidFailToStart(WDOPKPeer *, const WDOPKPeerMetadataPtr &) override { add(QStringLiteral("failToStart")); }
    void peerDidStop(WDOPKPeer *, const WDOPKPeerMetadataPtr &) override { add(QStringLiteral("stop")); }
    bool peerShouldConnectToPeerWithMetadatas(WDOPKPeer *, const WDOPKPeerMetadataPtr &) override { return allowConnect; }
    bool peerShouldAcceptConnectionFromPeerWithPeerMetadatas(WDOPKPeer *, const WDOPKPeerMetadataPtr &) override
    {
        ++askedToAccept;
        return acceptIncoming;
    }
    void peerDidConnectToPeerWithPeerMetadatas(WDOPKPeer *, const WDOPKPeerMetadataPtr &m) override { add(QStringLiteral("connect"), m); }
    void peerDidNotConnectToPeerWithMetadatas(WDOPKPeer *, const WDOPKPeerMetadataPtr &m, const WDOPKError &error) override
    {
        add(QStringLiteral("notConnect"), m, error.localizedDescription);
    }
    void peerDidDisconnectPeerWithPeerMetadatas(WDOPKPeer *, const WDOPKPeerMetadataPtr &m, const QString &reason) override
    {
        add(QStringLiteral("disconnect"), m, reason);
    }
    bool respondsToLostPeerConnection() const override { return keepsLost; }
    void peerDidLostPeerConnectionWithPeerMetadatas(WDOPKPeer *, const WDOPKPeerMetadataPtr &m) override { add(QStringLiteral("lost"), m); }
    void peerDidReceivedPongFromPeerWithMetadatas(WDOPKPeer *, const WDOPKPeerMetadataPtr &m) override { add(QStringLiteral("pong"), m); }
    void peerDidUpdateItsPeerMetadatas(WDOPKPeer *, const WDOPKPeerMetadataPtr &m) override { add(QStringLiteral("update"), m); }
    void authenticationDidFailWhenInvoking(WDOPKPeer *, const WDOPKMessage &invocation, const WDOPKPeerMetadataPtr &m) override
    {
        refusedInvocations.append(invocation);
        add(QStringLiteral("authenticationFailed"), m, invocation.type);
    }

private:
    void add(const QString &kind, const WDOPKPeerMetadataPtr &m = nullptr, const QString &detail = QString())
    {
        events.append(PeerEvent{kind, m ? m->uniqueId() : QString(), detail});
    }
};

// A peer of class P on its own loopback address and a free port, with its
// delegate; started on request.
template<typename P = WDOPKPeer>
struct TestPeer
{
    QString address;
    quint16 port = 0;
    RecordingDelegate delegate;
    std::unique_ptr<P> peer;

    TestPeer(const QString &address, const QString &name)
        : address(address)
        , port(freePort(QHostAddress(address)))
        , peer(std::make_unique<P>(name + QStringLiteral(" - ") + QString::number(quintptr(this), 16)))
    {
        peer->setPeerPortNumber(port);
        peer->setBindAddress(QHostAddress(address));
        peer->setPingInterval(0);
        peer->setDelegate(&delegate);
    }
    ~TestPeer()
    {
        if (peer)
            peer->stopPeer();
    }
    QString id() const { return peer->uniqueId(); }
    QByteArray fingerprint() const
    {
        const auto identity = WDOPKTlsIdentity::loadOrCreate(peer->identityPath());
        return identity ? identity->fingerprint() : QByteArray();
    }
};

// Connects a to b and waits until both sides hold each other.
template<typename A, typename B>
::testing::AssertionResult connectPeers(TestPeer<A> &a, TestPeer<B> &b, const QString &password = QString())
{
    if (!b.peer->isStarted())
        b.peer->startPeer();
    const int connected = a.delegate.count(QStringLiteral("connect"), b.id());
    const int failed = a.delegate.count(QStringLiteral("notConnect"));
    if (!a.peer->connectToPeerAtAddress(b.address, b.port, password))
        return ::testing::AssertionFailure() << "the connection was refused at once";
    if (!QTest::qWaitFor([&] {
            return a.delegate.count(QStringLiteral("connect"), b.id()) > connected || a.delegate.count(QStringLiteral("notConnect")) > failed;
        }, kWaitMs))
        return ::testing::AssertionFailure() << "no back-connection";
    if (a.delegate.count(QStringLiteral("notConnect")) > failed)
        return ::testing::AssertionFailure() << qPrintable(a.delegate.detail(QStringLiteral("notConnect")));
    return ::testing::AssertionSuccess();
}
