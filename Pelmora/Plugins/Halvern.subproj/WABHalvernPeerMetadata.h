#pragma once

#include "WDOPKPeerMetadata.h"

#include "platform/dnssd/DnsSdTxtRecord.h"

#include <QDateTime>

#include <memory>

class WABHalvernModel;
class WFKNode;

// Sharing status bits, on the peer and in every metadata.
namespace WABHalvernSharingStatus {
constexpr qint64 browsing = 1;
constexpr qint64 sharing = 2;
} // namespace WABHalvernSharingStatus

// What an event sharing peer tells about itself: its published name, its
// sharing status and whether others may edit its events. A record of a
// remote peer also owns the model of that peer's events (made on first use;
// it never travels).
class WABHalvernPeerMetadata : public WDOPKPeerMetadata
{
public:
    WABHalvernPeerMetadata();
    ~WABHalvernPeerMetadata() override;

    QString remotePeerServiceName() const;
    void setRemotePeerServiceName(const QString &name);
    bool shouldBeAutomaticallyUpdated() const;
    void setShouldBeAutomaticallyUpdated(bool value);
    QDateTime remoteEventManagerLastUpdateDate() const;
    void setRemoteEventManagerLastUpdateDate(const QDateTime &date);
    qint64 sharingStatus() const;
    void setSharingStatus(qint64 status);
    bool remoteEventManagerIsEditable() const;
    void setRemoteEventManagerIsEditable(bool editable);
    bool isSharing() const { return sharingStatus() & WABHalvernSharingStatus::sharing; }
    bool isBrowsing() const { return sharingStatus() & WABHalvernSharingStatus::browsing; }

    // The model of that peer's events, made on first use.
    std::shared_ptr<WABHalvernModel> eventModel() const;
    void setEventModel(const std::shared_ptr<WABHalvernModel> &model);
    std::shared_ptr<WFKNode> pluginEventNode() const;
    void setPluginEventNode(const std::shared_ptr<WFKNode> &node);

    // Copies the base fields and the sharing fields; the model stays.
    void setMetadata(const WDOPKPeerMetadata &other) override;
    QVariantMap archive() const override;
    void unarchive(const QVariantMap &archive) override;
    QList<WDOPKFieldRule> archiveRules() const override;

    // The TXT record that announces this peer's service. The entries are
    // taken in a fixed order and the record ends at the first missing one.
    platform::dnssd::TxtRecord serviceTXTRecordData() const;
    QString description() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

using WABHalvernPeerMetadataPtr = std::shared_ptr<WABHalvernPeerMetadata>;

inline WABHalvernPeerMetadataPtr halvernMetadata(const WDOPKPeerMetadataPtr &metadata)
{
    return std::dynamic_pointer_cast<WABHalvernPeerMetadata>(metadata);
}
