#pragma once

#include "WABHalvernModification.h"
#include "WABHalvernPeerMetadata.h"

#include "WABSHPeer.h"

// The calls of the event sharing protocol, one message type each.
namespace WABHalvernMessageType {
inline const QString asksForPeerRemoteIcsData = WABSHMessageTypes::asksForPeerRemoteIcsData;
inline const QString respondsRemoteIcsData = WABSHMessageTypes::respondsRemoteIcsData;
inline const QString asksForRemoteEventsCount = QStringLiteral("peer:withPeerMetadatas:asksForRemoteEventsCount:");
inline const QString respondsRemoteEventsCount = QStringLiteral("peer:withPeerMetadatas:respondsRemoteEventsCount:");
inline const QString asksForRecordModificationsSinceDate = WABSHMessageTypes::asksForRecordModificationsSinceDate;
inline const QString respondsRecordModifications = WABSHMessageTypes::respondsRecordModifications;
inline const QString willModifyRecordUids = WABSHMessageTypes::willModifyRecordUids;
inline const QString didModify = WABSHMessageTypes::didModify;
} // namespace WABHalvernMessageType

// The event sharing peer (see WABSHPeer).
class WABHalvernPeer : public WABSHPeer
{
    Q_OBJECT

public:
    static constexpr qint32 sharingPortNumber = 6303;

    // An empty id: the id made from the stored defaults.
    explicit WABHalvernPeer(const QString &uniqueId = QString(), QObject *parent = nullptr);

    WDOPKPeerMetadataPtr makeMetadata() const override;
    std::unique_ptr<WDOPKPeerConnectionDelegate> makeConnectionDelegate(const WDOPKPeerMetadataPtr &local,
        WDOPKConnection *connection) const override;
};
