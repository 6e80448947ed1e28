#pragma once

#include "WABSHPeerMetadata.h"
#include "WABSHRecordModification.h"

#include "WDOPKPeer.h"

class WABSHPeerDelegate;

#include <QDateTime>
#include <QMutex>
#include <QTimer>

// The calls of a record sharing protocol, one message type each. The count
// calls name the plug-in's records; the others are the same for every kind.
struct WABSHMessageTypes
{
    explicit WABSHMessageTypes(const WABSHRecordKind &kind);

    static inline const QString asksForPeerRemoteIcsData = QStringLiteral("peer:withPeerMetadatas:asksForPeerRemoteIcsData:");
    static inline const QString respondsRemoteIcsData = QStringLiteral("peer:withPeerMetadatas:respondsRemoteIcsData:");
    static inline const QString asksForRecordModificationsSinceDate =
        QStringLiteral("peer:withPeerMetadatas:asksForRecordModificationsSinceDate:");
    static inline const QString respondsRecordModifications =
        QStringLiteral("peer:withPeerMetadatas:respondsRecordModifications:sinceDate:");
    static inline const QString willModifyRecordUids = QStringLiteral("peer:withPeerMetadatas:willModifyRecordUids:");
    static inline const QString didModify = QStringLiteral("peer:withPeerMetadatas:didModify:");
    const QString asksForRemoteCount;
    const QString respondsRemoteCount;
};

// A record sharing peer: a peer that answers requests for its shared records
// with iCalendar data and exchanges change sets. Change sets sent to an owner
// stay pending until the owner's broadcast confirms them; those older than a
// minute are reported at every tick of the confirmation timer.
//
// The sender of every call is the record of the connection it came on,
// never the metadata it carries. What arrives is handed to the delegate (a
// WABSHPeerDelegate) on the thread that started the peer.
class WABSHPeer : public WDOPKPeer
{
    Q_OBJECT

public:
    static constexpr int confirmationIntervalMs = 40000;
    static constexpr int confirmationAgeSeconds = 60;
    // A whole calendar travels in one frame.
    static constexpr qsizetype maximumCalendarSize = 64 << 20;

    // An empty id: the id made from the stored defaults.
    WABSHPeer(const WABSHRecordKind &kind, const QString &uniqueId, QObject *parent = nullptr);
    ~WABSHPeer() override;

    const WABSHRecordKind &recordKind() const { return m_kind; }
    const WABSHMessageTypes &messageTypes() const { return m_types; }

    std::unique_ptr<WDOPKPeerConnectionDelegate> makeConnectionDelegate(const WDOPKPeerMetadataPtr &local,
        WDOPKConnection *connection) const override;
    WDOPKMessageSchema peerProtocol() const override;

    QString sharingServerServiceName() const;
    void setSharingServerServiceName(const QString &name);
    qint64 sharingStatus() const;
    void setSharingStatus(qint64 status);

    void stopPeer() override;

    // Addresses the change set to the owner and sends it; false (nothing
    // pending) when the owner is not connected.
    bool modifyPeerWithPeerMetadatas(const WDOPKPeerMetadataPtr &owner, WABSHRecordModification modification);
    // Sends the change set to every connected peer that browses.
    bool publishLocalModification(const WABSHRecordModification &modification);
    // Asks the owner for its shared records.
    void askPeerWithPeerMetadataForRemoteIcsData(const WDOPKPeerMetadataPtr &owner);

    QList<WABSHRecordModification> pendingModifications() const;
    // Whether a change set reported unconfirmed leaves the pending set (it
    // is reported once) or stays (reported at every tick, the default).
    void setDropsReportedModifications(bool drops);
    bool hasConfirmationTimer() const;
    // One tick of the confirmation timer, as of now (tests pass their clock).
    void confirmModificationTimer(const QDateTime &now = QDateTime::currentDateTimeUtc());

    // A sender whose call needed the password stays connected: it hears of
    // the refusal and asks its user.
    void peerDidNotAuthenticateIncomingCall(const WDOPKPeerMetadataPtr &sender, const WDOPKMessage &invocation,
        WDOPKConnection *connection) override;

protected:
    // The calls every kind shares (change sets and the notices that do
    // nothing), without the iCalendar request, its answer and the count
    // calls: a kind whose records travel in another form builds its protocol
    // on this one, so that its peers accept no call of another kind.
    WDOPKMessageSchema recordSharingProtocol() const;
    void handleRemoteCall(const WDOPKMessage &call, WDOPKConnection *connection) override;
    // Hands a change set that was let in to the delegate on its thread. A
    // kind whose records still need decoding does that first, off the
    // connection's thread and the interface's.
    virtual void deliverModification(const WDOPKPeerMetadataPtr &sender, const WABSHRecordModification &modification);

private:
    WABSHPeerDelegate *sharingDelegate() const;
    void receivedModificationCall(const WDOPKMessage &call, WDOPKConnection *connection);
    void receivedRecordsRequest(WDOPKConnection *connection);
    void receivedRecordsCall(const WDOPKMessage &call, WDOPKConnection *connection);
    void startConfirmationTimer();

    const WABSHRecordKind m_kind;
    const WABSHMessageTypes m_types;
    mutable QMutex m_mutex;
    QString m_serviceName;
    qint64 m_sharingStatus = 0;
    bool m_dropsReported = false;
    QList<WABSHRecordModification> m_pending;
    QTimer *m_confirmationTimer = nullptr;
};
