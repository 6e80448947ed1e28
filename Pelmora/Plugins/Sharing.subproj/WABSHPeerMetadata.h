#pragma once

#include "WABSHRecordKind.h"

#include "WDOPKPeerMetadata.h"

#include "platform/dnssd/DnsSdTxtRecord.h"

#include <QDateTime>

#include <memory>

// Sharing status bits, on the peer and in every metadata.
namespace WABSHSharingStatus {
constexpr qint64 browsing = 1;
constexpr qint64 sharing = 2;
} // namespace WABSHSharingStatus

// What a sharing peer tells about itself: its published name, its sharing
// status and whether others may edit its records. The archive keys and the
// TXT record name the remote store after the plug-in's record kind
// ("remoteEventManagerIsEditable", "remoteTodoManagerIsEditable").
class WABSHPeerMetadata : public WDOPKPeerMetadata
{
public:
    explicit WABSHPeerMetadata(const WABSHRecordKind &kind);
    ~WABSHPeerMetadata() override;

    QString remotePeerServiceName() const;
    void setRemotePeerServiceName(const QString &name);
    bool shouldBeAutomaticallyUpdated() const;
    void setShouldBeAutomaticallyUpdated(bool value);
    QDateTime remoteManagerLastUpdateDate() const;
    void setRemoteManagerLastUpdateDate(const QDateTime &date);
    qint64 sharingStatus() const;
    void setSharingStatus(qint64 status);
    bool remoteManagerIsEditable() const;
    void setRemoteManagerIsEditable(bool editable);
    bool isSharing() const { return sharingStatus() & WABSHSharingStatus::sharing; }
    bool isBrowsing() const { return sharingStatus() & WABSHSharingStatus::browsing; }

    // Copies the base fields and the sharing fields; what subclasses own stays.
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

using WABSHPeerMetadataPtr = std::shared_ptr<WABSHPeerMetadata>;

inline WABSHPeerMetadataPtr sharingMetadata(const WDOPKPeerMetadataPtr &metadata)
{
    return std::dynamic_pointer_cast<WABSHPeerMetadata>(metadata);
}
