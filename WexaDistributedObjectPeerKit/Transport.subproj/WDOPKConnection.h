#pragma once

#include "WDOPKMessageSchema.h"
#include "WDOPKTlsIdentity.h"

#include <QHostAddress>
#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QSslSocket;

// One link between two peers: a TLS session (QSslSocket) that carries frames
// both ways. Each side shows the certificate of its own identity; neither
// checks it against an authority: each side proves the sharing password of
// the other instead (WDOPKProof), bound to the server certificate of this very
// session, and the owner of a remote record pins that certificate.
//
// Handshake, in frame order on each direction: "hello" (id and nonce), then
// "proof", then "acknowledgement" (sent once the other side's proof is
// checked). The connecting side proves once the other side's hello is in; the
// accepting side proves only after that proof checked out, and then with the
// password it holds for the connecting peer only when the local password was
// proved (otherwise as a side without a password would): whoever merely
// claims a known peer's id gets nothing keyed with that peer's password to
// guess at. Calls sent before the handshake ends wait and go out after it, in
// order; calls received are handed on only after the sender's proof was
// checked, so their level is known. Anything out of that order, any frame the
// schema refuses and any gap in the sequence numbers ends the connection.
//
// Until the handshake ends a frame may be no larger than a hello or a proof
// needs (handshakeFrameLimit) and the whole handshake has a deadline; after
// it, a frame begun must go on arriving (frameStallTimeoutMs), so that no
// stranger keeps buffers or the connection itself for free. An accepted
// connection whose peer did not prove the password keeps the handshake's
// limit after it, until its owner allows it full frames (once the peer
// introduced itself and was taken).
//
// The object lives on the thread that made it (the peer's server thread).
class WDOPKConnection : public QObject
{
    Q_OBJECT

public:
    enum class Role { Client, Server };

    struct Settings
    {
        QString localUniqueId;
        WDOPKTlsIdentity identity;
        WDOPKMessageSchema schema;
        // The password the local peer requires; read when the remote proof comes.
        std::function<QString()> localPassword;
        // The password this side proves to the remote peer, by the remote id.
        std::function<QString(const QString &remoteId)> passwordForRemote;
        // A client that remembered the server's certificate with its password:
        // another certificate gets no password proved to it.
        QByteArray pinnedServerFingerprint;
        int handshakeTimeoutMs = 10000;
        int replyTimeoutMs = 60000;
        // A frame begun and then silent for this long ends the connection.
        int frameStallTimeoutMs = 30000;
        // The largest frame once the handshake is over.
        qsizetype maximumPayloadSize = 1 << 20;
    };

    // The largest frame before the handshake ends: a hello with the longest
    // id the schema takes, in UTF-8, and its nonce.
    static constexpr qsizetype handshakeFrameLimit = 2048;

    // An outgoing connection from bindAddress (any when null) to host:port.
    static WDOPKConnection *connectTo(const QHostAddress &bindAddress, const QHostAddress &host, quint16 port,
        const Settings &settings, QObject *parent = nullptr);
    // An incoming connection on an accepted socket (taken over).
    WDOPKConnection(QSslSocket *socket, Role role, const Settings &settings, QObject *parent = nullptr);
    ~WDOPKConnection() override;

    Role role() const;
    // The frames of the connection may be as large as the settings allow
    // (for a ready connection at level 1, which keeps the handshake's
    // limit until then).
    void allowFullFrames();
    // The handshake ended and the connection is still open.
    bool isReady() const;
    // Open (the handshake may still run). Thread-safe.
    bool isValid() const;
    QString remoteUniqueId() const;
    // How the remote peer's proof went: 0 not yet, 1 wrong password, 2 right.
    int remoteLevel() const;
    QByteArray serverCertificateFingerprint() const;
    QHostAddress peerAddress() const;
    quint16 peerPort() const;
    QHostAddress localAddress() const;
    quint16 localPort() const;

    // A one-way call; it waits for the end of the handshake when needed.
    void send(const QString &type, const QVariantMap &fields);
    // A two-way call: done gets the reply, or nothing and the reason (reply
    // time-out, connection closed). done runs on this object's thread, once.
    using ReplyHandler = std::function<void(const std::optional<WDOPKMessage> &reply, const QString &error)>;
    void call(const QString &type, const QVariantMap &fields, ReplyHandler done);
    // Answers the two-way call with that sequence number.
    void reply(quint64 requestSequence, const QVariantMap &fields);
    // A one-way call this side sent lately, by its sequence number; the
    // refused-call notice of a remote peer can only name calls of ours.
    std::optional<WDOPKMessage> sentCall(quint64 sequence) const;

    // Closes the connection (pending writes are flushed first). Idempotent.
    void invalidate(const QString &reason = QString());

    // "connection:0x... receivePort(0x...):<local address>:<port>
    // sendPort(0x...):<remote address>:<port>" (any thread).
    QString description() const;

    // Diagnostics: every connection of the process (each for the thread it
    // lives on), and a text listing them, one description a line (any thread).
    static QList<WDOPKConnection *> socketPortConnections();
    static QString socketPortConnectionsSimpleDescription();

Q_SIGNALS:
    void ready();
    // The remote peer's proof was checked (remoteLevel() is set), before
    // ready(); passwordRequired: this side requires a password.
    void proofChecked(bool passwordRequired);
    // A call of the remote peer (never a handshake message or a reply).
    void messageReceived(const WDOPKMessage &message);
    void closed(const QString &reason);

private:
    struct Private;
    std::unique_ptr<Private> d;
    std::atomic<bool> m_valid{true};
};
