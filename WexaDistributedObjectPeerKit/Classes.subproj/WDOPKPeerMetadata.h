#pragma once

#include "WDOPKMessageSchema.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <memory>

class WDOPKConnection;
class WDOPKPeer;

// What a peer tells about itself, and what a peer keeps of every remote peer
// it is connected to. Only the archived fields travel (archive()/fromArchive);
// the password, the link status, the authentication level and the connection
// stay on this side. Records are shared between threads (the connection table,
// the server thread, delegate callbacks): every field is read and written
// under the object's own lock.
class WDOPKPeerMetadata : public std::enable_shared_from_this<WDOPKPeerMetadata>
{
public:
    // Link status of a remote record.
    enum Status { Fresh = 0, Lost = 1, Pinged = 2, Answered = 4 };

    // A fresh random unique id.
    WDOPKPeerMetadata();
    virtual ~WDOPKPeerMetadata();
    WDOPKPeerMetadata(const WDOPKPeerMetadata &) = delete;
    WDOPKPeerMetadata &operator=(const WDOPKPeerMetadata &) = delete;

    QString uniqueId() const;
    void setUniqueId(const QString &uniqueId);
    qint32 portNumber() const;
    void setPortNumber(qint32 port);
    QString ipAddress() const;
    void setIpAddress(const QString &address);
    qint32 status() const;
    void setStatus(qint32 status);
    qint32 authenticationLevel() const;
    void setAuthenticationLevel(qint32 level);
    QByteArray keyToDecode() const;
    void setKeyToDecode(const QByteArray &key);
    QString password() const;
    void setPassword(const QString &password);
    // SHA-256 of the certificate the remote peer's server showed (remote
    // records of connections this side opened); empty otherwise.
    QByteArray certificateFingerprint() const;
    void setCertificateFingerprint(const QByteArray &fingerprint);

    // The local peer itself (local metadata only).
    WDOPKPeer *peer() const;
    void setPeer(WDOPKPeer *peer);

    // The connection to that peer. Setting another connection closes the one
    // held before (so it is set on the thread the connections live on); a record held by a shared pointer is then what connection
    // lookups answer for it (the lookup does not keep the record alive).
    WDOPKConnection *connection() const;
    void setConnection(WDOPKConnection *connection);
    // The record that last took this connection, or nothing.
    static std::shared_ptr<WDOPKPeerMetadata> peerMetadatasForConnection(const WDOPKConnection *connection);
    // Every record that holds a connection and was the last to take it.
    static QList<std::shared_ptr<WDOPKPeerMetadata>> allPeerMetadatasWithConnection();

    // Copies every field of other (subclasses copy theirs after calling this).
    virtual void setMetadata(const WDOPKPeerMetadata &other);

    // The travelling form under the archive keys, and the allow-list that
    // decodes it; subclasses append their own keys.
    virtual QVariantMap archive() const;
    virtual void unarchive(const QVariantMap &archive);
    virtual QList<WDOPKFieldRule> archiveRules() const;

    QString description() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

using WDOPKPeerMetadataPtr = std::shared_ptr<WDOPKPeerMetadata>;
