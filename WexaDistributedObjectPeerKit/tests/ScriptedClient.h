#pragma once

// The other end of a peer connection played by hand, for tests of what a
// peer does with frames right or wrong.

#include "PeerFixture.h"

#include "WDOPKFrameCodec.h"
#include "WDOPKMessageSchema.h"
#include "WDOPKPeerMetadata.h"
#include "WDOPKProof.h"

#include <QSslConfiguration>
#include <QSslSocket>

#include <optional>

// Every frame as the test wants it, right or wrong.
class ScriptedClient
{
public:
    QSslSocket socket;
    WDOPKFrameWriter writer;
    WDOPKFrameReader reader;
    WDOPKMessageSchema schema = WDOPKMessageSchema::peerProtocol();
    QList<WDOPKMessage> received;
    QByteArray clientNonce = WDOPKProof::randomNonce();
    QString id = QStringLiteral("scripted - client");

    ScriptedClient()
    {
        schema.setMetadataRules(WDOPKPeerMetadata().archiveRules());
        QSslConfiguration configuration = socket.sslConfiguration();
        configuration.setPeerVerifyMode(QSslSocket::QueryPeer);
        socket.setSslConfiguration(configuration);
        QObject::connect(&socket, &QSslSocket::sslErrors, &socket, [this] { socket.ignoreSslErrors(); });
        QObject::connect(&socket, &QSslSocket::readyRead, &socket, [this] {
            for (const auto &frame : reader.append(socket.readAll()))
                if (auto message = schema.decode(frame.payload))
                    received.append(*message);
        });
    }
    bool open(const QString &host, quint16 port, const QString &from = QStringLiteral("127.0.0.5"))
    {
        socket.bind(QHostAddress(from), 0);
        socket.connectToHostEncrypted(host, port);
        // A server that refuses closes the connection: no need to wait on.
        (void)QTest::qWaitFor([this] { return socket.isEncrypted() || socket.state() == QAbstractSocket::UnconnectedState; }, kWaitMs);
        return socket.isEncrypted();
    }
    QByteArray send(const QString &type, const QVariantMap &fields)
    {
        return sendPayload(schema.encode(type, fields));
    }
    QByteArray sendPayload(const QByteArray &payload)
    {
        const QByteArray frame = writer.frame(payload);
        socket.write(frame);
        return frame;
    }
    std::optional<WDOPKMessage> waitFor(const QString &type)
    {
        std::optional<WDOPKMessage> found;
        (void)QTest::qWaitFor([&] {
            for (const WDOPKMessage &m : received)
                if (m.type == type)
                    found = m;
            return found.has_value();
        }, kWaitMs);
        return found;
    }
    bool closedByTheOtherSide()
    {
        return QTest::qWaitFor([this] { return socket.state() == QAbstractSocket::UnconnectedState; }, kWaitMs);
    }
    // The proof context of this session, once the server's hello is in.
    std::optional<WDOPKProof::Context> context(const QString &ownerId)
    {
        const auto serverHello = waitFor(WDOPKMessageType::hello);
        if (!serverHello)
            return std::nullopt;
        WDOPKProof::Context context;
        context.clientNonce = clientNonce;
        context.serverNonce = serverHello->fields.value(QStringLiteral("nonce")).toByteArray();
        context.proverId = id;
        context.verifierId = ownerId;
        context.serverCertificateFingerprint = socket.peerCertificate().digest(QCryptographicHash::Sha256);
        return context;
    }
    // hello, then the proof made with password for the owner.
    QByteArray hello()
    {
        return send(WDOPKMessageType::hello, {{QStringLiteral("uniqueId"), id}, {QStringLiteral("nonce"), clientNonce}});
    }
    QByteArray proof(const QString &password, const QString &ownerId)
    {
        const auto context = this->context(ownerId);
        if (!context)
            return {};
        return send(WDOPKMessageType::proof,
            {{QStringLiteral("mac"), WDOPKProof::proof(WDOPKProof::derivedKey(password, ownerId), WDOPKProof::Role::Client, *context)}});
    }
    bool finishHandshake()
    {
        send(WDOPKMessageType::acknowledgement, {});
        return waitFor(WDOPKMessageType::acknowledgement).has_value();
    }
    void introduce()
    {
        WDOPKPeerMetadata metadata;
        metadata.setUniqueId(id);
        metadata.setPortNumber(1);
        send(WDOPKMessageType::connectToPeer, {{QStringLiteral("metadata"), metadata.archive()}});
    }
};
