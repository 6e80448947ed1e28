#pragma once

#include "WABHalvernModification.h"
#include "WABHalvernPeerMetadata.h"

#include "WDOPKPeer.h"

#include <QDateTime>
#include <QMutex>
#include <QTimer>

class WABHalvernPeerDelegate;

// The calls of the event sharing protocol, one message type each.
namespace WABHalvernMessageType {
inline const QString asksForPeerRemoteIcsData = QStringLiteral("peer:withPeerMetadatas:asksForPeerRemoteIcsData:");
inline const QString respondsRemoteIcsData = QStringLiteral("peer:withPeerMetadatas:respondsRemoteIcsData:");
inline const QString asksForRemoteEventsCount = QStringLiteral("peer:withPeerMetadatas:asksForRemoteEventsCount:");
inline const QString respondsRemoteEventsCount = QStringLiteral("peer:withPeerMetadatas:respondsRemoteEventsCount:");
inline const QString asksForRecordModificationsSinceDate =
    QStringLiteral("peer:withPeerMetadatas:asksForRecordModificationsSinceDate:");
inline const QString respondsRecordModifications =
    QStringLiteral("peer:withPeerMetadatas:respondsRecordModifications:sinceDate:");
inline const QString willModifyRecordUids = QStringLiteral("peer:withPeerMetadatas:willModifyRecordUids:");
inline const QString didModify = QStringLiteral("peer:withPeerMetadatas:didModify:");
} // namespace WABHalvernMessageType

// The event sharing peer: a peer that answers requests for its shared
// calendar with iCalendar data and exchanges change sets. Change sets sent
// to an owner stay pending until the owner's broadcast confirms them; those
// older than a minute are reported to the delegate at every tick of the
// confirmation timer.
class WABHalvernPeer : public WDOPKPeer
{
    Q_OBJECT

public:
    static constexpr qint32 sharingPortNumber = 6303;
    static constexpr int confirmationIntervalMs = 40000;
    static constexpr int confirmationAgeSeconds = 60;
    // A whole calendar travels in one frame.
    static constexpr qsizetype maximumCalendarSize = 64 << 20;

    explicit WABHalvernPeer(QObject *parent = nullptr);
    explicit WABHalvernPeer(const QString &uniqueId, QObject *parent = nullptr);
    ~WABHalvernPeer() override;

    WDOPKPeerMetadataPtr makeMetadata() const override;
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
    bool modifyPeerWithPeerMetadatas(const WDOPKPeerMetadataPtr &owner, WABHalvernModification modification);
    // Sends the change set to every connected peer that browses.
    bool publishLocalModification(const WABHalvernModification &modification);
    // Asks the owner for its shared calendar.
    void askPeerWithPeerMetadataForRemoteIcsData(const WDOPKPeerMetadataPtr &owner);

    QList<WABHalvernModification> pendingModifications() const;
    bool hasConfirmationTimer() const;
    // One tick of the confirmation timer, as of now (tests pass their clock).
    void confirmModificationTimer(const QDateTime &now = QDateTime::currentDateTimeUtc());

    // The event sharing peer keeps a sender whose call needed the password:
    // the sender hears of the refusal and asks its user.
    void peerDidNotAuthenticateIncomingCall(const WDOPKPeerMetadataPtr &sender, const WDOPKMessage &invocation,
        WDOPKConnection *connection) override;

protected:
    void handleRemoteCall(const WDOPKMessage &call, WDOPKConnection *connection) override;

private:
    WABHalvernPeerDelegate *halvernDelegate() const;
    void receivedModification(const WDOPKMessage &call, WDOPKConnection *connection);
    void receivedCalendarRequest(WDOPKConnection *connection);
    void receivedCalendar(const WDOPKMessage &call, WDOPKConnection *connection);
    void startConfirmationTimer();

    mutable QMutex m_mutex;
    QString m_serviceName;
    qint64 m_sharingStatus = 0;
    QList<WABHalvernModification> m_pending;
    QTimer *m_confirmationTimer = nullptr;
};
