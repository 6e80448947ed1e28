#pragma once

#include <QCborMap>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// The allow-list that every frame from a peer is decoded against: a fixed set
// of message types, each with its fields, their kinds and size limits. A
// message with a type or a field the schema does not list, a field of another
// kind, an oversized value or a missing required field does not decode, and
// the connection that carried it is ended. Nothing is reflected or unarchived
// beyond these plain values.
enum class WDOPKFieldKind { String, Integer, Boolean, Bytes, Metadata, StringList };

struct WDOPKFieldRule
{
    QString name;
    WDOPKFieldKind kind = WDOPKFieldKind::String;
    // Characters of a string, bytes of a byte array, entries of a list.
    qsizetype maximumSize = 1024;
    bool required = false;
};

struct WDOPKMessageRule
{
    QString type;
    QList<WDOPKFieldRule> fields;
    // A two-way call waits for a "reply" message; one-way calls do not.
    bool twoWay = false;
};

// One decoded message: its type (the selector name of the call), its sequence
// number on the connection, and its fields.
struct WDOPKMessage
{
    QString type;
    quint64 sequence = 0;
    QVariantMap fields;
};

class WDOPKMessageSchema
{
public:
    // The calls of the peer protocol, the handshake and the reply.
    static WDOPKMessageSchema peerProtocol();

    void addMessage(const WDOPKMessageRule &rule);
    // Fields that the replies of a subclass's two-way calls carry.
    void addReplyFields(const QList<WDOPKFieldRule> &fields);
    const WDOPKMessageRule *rule(const QString &type) const;
    // The keys a metadata field may hold (the metadata's archive rules).
    void setMetadataRules(const QList<WDOPKFieldRule> &rules);
    const QList<WDOPKFieldRule> &metadataRules() const { return m_metadataRules; }

    // The message as a CBOR map {"type", "fields"}; values of fields not in
    // the rule are not written.
    QByteArray encode(const QString &type, const QVariantMap &fields) const;
    // Decodes and checks a payload; nothing (and *error says why) when it
    // breaks the schema.
    std::optional<WDOPKMessage> decode(const QByteArray &payload, QString *error = nullptr) const;

private:
    QHash<QString, WDOPKMessageRule> m_rules;
    QList<WDOPKFieldRule> m_metadataRules;
};

// The message types of the base protocol and the handshake.
namespace WDOPKMessageType {
inline const QString hello = QStringLiteral("hello");
inline const QString proof = QStringLiteral("proof");
inline const QString acknowledgement = QStringLiteral("acknowledgement");
inline const QString reply = QStringLiteral("reply");
inline const QString uniqueId = QStringLiteral("uniqueId");
inline const QString peerMetadata = QStringLiteral("peerMetadata");
inline const QString ping = QStringLiteral("ping:");
inline const QString pong = QStringLiteral("pong:");
inline const QString connectToPeer = QStringLiteral("connectToPeer:withPeerMetadatas:");
inline const QString backConnect = QStringLiteral("backConnectFromPeer:withPeerMetadatas:didSucceed:");
inline const QString disconnectFromPeer = QStringLiteral("disconnectFromPeer:withPeerMetadatas:reason:");
inline const QString didNotAuthenticate =
    QStringLiteral("peer:withPeerMetadatas:didNotAuthenticatePeerWithPeerMetadatas:whenInvoking:");
inline const QString didUpdateMetadatas = QStringLiteral("peer:didUpdateItsPeerMetadatas:");
} // namespace WDOPKMessageType
