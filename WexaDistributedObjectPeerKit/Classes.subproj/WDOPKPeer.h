#pragma once

#include "WDOPKError.h"
#include "WDOPKMessageSchema.h"
#include "WDOPKPeerMetadata.h"

#include <QHostAddress>
#include <QObject>

class QDBusConnection;

#include <functional>
#include <optional>
#include <memory>

class QThread;
class WDOPKConnection;
class WDOPKPeerConnectionDelegate;
class WDOPKPeerDelegate;

// One running copy's end of the peer network: a server that serves the calls
// of the peer protocol to remote peers, and a client of theirs. It keeps a
// table of the peers it is connected to (by unique id, under a lock), pings
// them, notices when one stops answering, and tells its delegate everything
// on the thread that started it.
//
// All network work runs on one server thread per start: the listening
// socket, every connection, the ping timer, and every call received or sent
// by the peer's own steps. Sharing plug-ins subclass the peer, its metadata
// (makeMetadata) and its connection delegate (makeConnectionDelegate), add
// their calls to the protocol (peerProtocol) and serve them in
// handleRemoteCall.
class WDOPKPeer : public QObject
{
    Q_OBJECT

public:
    static constexpr qint32 defaultPortNumber = 6301;
    static constexpr int defaultPingIntervalMs = 40000;
    static constexpr int defaultReplyTimeoutMs = 60000;

    // The id made from the stored defaults.
    explicit WDOPKPeer(QObject *parent = nullptr);
    explicit WDOPKPeer(const QString &uniqueId, QObject *parent = nullptr);
    ~WDOPKPeer() override;

    // The types a subclass plugs in.
    virtual WDOPKPeerMetadataPtr makeMetadata() const;
    virtual std::unique_ptr<WDOPKPeerConnectionDelegate> makeConnectionDelegate(const WDOPKPeerMetadataPtr &local,
        WDOPKConnection *connection) const;
    virtual WDOPKMessageSchema peerProtocol() const;

    QString uniqueId() const;
    WDOPKPeerDelegate *delegate() const;
    void setDelegate(WDOPKPeerDelegate *delegate);
    bool isStarted() const;
    bool startDidFail() const;
    // The local metadata; exists while the server thread runs.
    WDOPKPeerMetadataPtr peerMetadata() const;
    QThread *delegateCallbacksThread() const;
    QThread *serverConnectionThread() const;

    // The port the server listens on (defaultPortNumber unless set). When
    // another program holds it the start fails, unless the peer may take a
    // free port instead (setListensOnAFreePortWhenTaken).
    qint32 peerPortNumber() const;
    // A value below 1, or a change while started, is a programming error.
    void setPeerPortNumber(qint32 port);
    // Off unless set: a peer whose peers learn its port from its announcement
    // and its metadata may listen on any free port when its own is taken.
    bool listensOnAFreePortWhenTaken() const;
    void setListensOnAFreePortWhenTaken(bool listens);
    // The port the server listens on, which the local metadata carries and
    // which is announced: 0 while not started (any thread).
    qint32 listeningPortNumber() const;
    // The address the server listens on: every IPv4 interface unless set here
    // or in the user default below (an IPv4 address in text form).
    static inline const QString bindAddressDefaultsKey = QStringLiteral("WDOPKPeerBindAddress");
    QHostAddress bindAddress() const;
    void setBindAddress(const QHostAddress &address);
    // The file of the peer's TLS identity (WDOPKTlsIdentity::defaultPath unless set).
    QString identityPath() const;
    void setIdentityPath(const QString &path);
    // 40 s unless set; 0 runs no timer (ticks then come only from pingPeers()).
    void setPingInterval(int milliseconds);
    void setReplyTimeout(int milliseconds);
    // The largest message a connection takes (1 MiB unless set); a bigger
    // frame ends the connection. Sharing peers that carry whole calendars
    // raise it before the start.
    qsizetype maximumMessageSize() const;
    void setMaximumMessageSize(qsizetype bytes);

    // What the server grants the peers that connect to it. Over either count
    // a new connection takes the place of one whose peer has not proved the
    // password (one from the address that holds most, the oldest first), or
    // is closed at once when there is none. A wrong proof keeps its address
    // out for firstBackoffMs, twice as long after each further one (up to
    // maximumBackoffMs); a right one ends that. Set before the start.
    struct ConnectionLimits
    {
        int connectionsPerAddress = 8;
        int connections = 64;
        int handshakeTimeoutMs = 10000;
        // A frame begun and then silent for this long ends the connection.
        int frameStallTimeoutMs = 30000;
        // A connection that finished the handshake but whose peer did not
        // introduce itself (or was refused) is closed after this long.
        int introductionTimeoutMs = 10000;
        int firstBackoffMs = 1000;
        int maximumBackoffMs = 60000;
    };
    ConnectionLimits connectionLimits() const;
    void setConnectionLimits(const ConnectionLimits &limits);
    // Connections accepted and still open (any thread).
    int incomingConnectionCount() const;

    // Main thread only. Waits until the server runs or failed.
    void startPeer();
    // Tells every connected peer, drops them and ends the server thread
    // before it returns; from another thread it is handed to the main thread.
    virtual void stopPeer();

    // With a pinned fingerprint, the password is proved only to a server that
    // shows that certificate (SHA-256, as certificateFingerprint holds it).
    bool connectToPeerAtAddress(const QString &address, qint32 port, const QString &password = QString(),
        const QByteArray &pinnedFingerprint = QByteArray());
    bool disconnectPeerAtAddress(const QString &address, qint32 port, const QString &reason);
    // Drops the record with that metadata's id: its connection is closed, the
    // delegate hears of it. A record not in the table is only logged.
    void disconnectFromPeer(const WDOPKPeerMetadataPtr &metadata, const QString &reason);

    WDOPKPeerMetadataPtr peerMetadatasForUniqueId(const QString &uniqueId) const;
    QList<WDOPKPeerMetadataPtr> connectedPeersMetadatas() const;

    // One tick of the ping cycle, on the server thread (the caller waits).
    void pingPeers();
    // Sends one ping to that peer (server thread).
    void pingPeerWithPeerMetadatas(const WDOPKPeerMetadataPtr &record);
    // Tells every connected peer that the local metadata changed.
    void peerDidUpdateItsPeerMetadatas(const WDOPKPeerMetadataPtr &metadata);

    // Sends a one-way call to the peer of a record, from the server thread
    // (the call is handed there and the caller does not wait).
    void sendRemoteCall(const WDOPKPeerMetadataPtr &record, const QString &type, const QVariantMap &fields);
    // A two-way call to the peer of a record; done runs on the server thread
    // with the reply, or with nothing and the reason.
    void callRemote(const WDOPKPeerMetadataPtr &record, const QString &type, const QVariantMap &fields,
        std::function<void(const std::optional<WDOPKMessage> &reply, const QString &error)> done);
    // Sends again a call that a remote peer refused for lack of authentication.
    void replayInvocation(const WDOPKPeerMetadataPtr &record, const WDOPKMessage &invocation);

    bool isTwoWayCall(const QString &type) const;
    // Two peers are equal when their ids are, and hash alike then.
    bool isEqualToPeer(const WDOPKPeer *other) const;
    size_t hash() const;
    QString description() const;

    // Sleep, power-off or a user switch stops a started peer; the wake or the
    // user's return starts it again.
    void workspaceWillDie();
    void workspaceDidReborn();
    // A switch away from the user's session stops a started peer and the
    // switch back starts it again, as logind on bus tells them (the system
    // bus from the start on).
    void watchSession(const QDBusConnection &bus);
    // Sleep and power-off stop a started peer, the wake (or a power-off called
    // off) starts it again, as logind on bus announces them (the system bus
    // from the start on).
    void watchSleep(const QDBusConnection &bus);
    // While the stop of workspaceWillDie runs (its peerDidStop): the peer
    // starts again by itself later.
    bool isPausing() const;

    // The local case of the not-authenticated notice: a call of sender needed
    // authentication. The sender is told and dropped; subclasses may replace it.
    virtual void peerDidNotAuthenticateIncomingCall(const WDOPKPeerMetadataPtr &sender, const WDOPKMessage &invocation,
        WDOPKConnection *connection);

protected:
    // A call the connection delegate let through (server thread). Subclasses
    // serve their own types and hand the rest to this one.
    virtual void handleRemoteCall(const WDOPKMessage &call, WDOPKConnection *connection);
    // Runs work on the delegate-callbacks thread: at once when already there.
    void performOnDelegateThread(std::function<void()> work) const;

public:
    // Runs work on the server thread (at once when already there), waiting
    // for it when asked; false when the peer is not started.
    bool performOnServerThread(std::function<void()> work, bool waitUntilDone) const;

private:
    friend class WDOPKPeerServer;
    // The ping tick itself (server thread; never takes the start lock).
    void pingTick();
    // Takes a record out of the table and closes its connection (server
    // thread while started).
    void dropRecord(const WDOPKPeerMetadataPtr &metadata, const QString &reason);
    struct Private;
    std::unique_ptr<Private> d;
};
