#pragma once

#include "WABSHPeerMetadata.h"

#include <QMutex>

#include <memory>

class WABHalvernModel;
class WFKNode;

namespace WABHalvernSharingStatus = WABSHSharingStatus;

// What an event sharing peer tells about itself (see WABSHPeerMetadata). A
// record of a remote peer also owns the model of that peer's events (made on
// first use; it never travels).
class WABHalvernPeerMetadata : public WABSHPeerMetadata
{
public:
    WABHalvernPeerMetadata();
    ~WABHalvernPeerMetadata() override;

    QDateTime remoteEventManagerLastUpdateDate() const { return remoteManagerLastUpdateDate(); }
    void setRemoteEventManagerLastUpdateDate(const QDateTime &date) { setRemoteManagerLastUpdateDate(date); }
    bool remoteEventManagerIsEditable() const { return remoteManagerIsEditable(); }
    void setRemoteEventManagerIsEditable(bool editable) { setRemoteManagerIsEditable(editable); }

    // The model of that peer's events, made on first use.
    std::shared_ptr<WABHalvernModel> eventModel() const;
    void setEventModel(const std::shared_ptr<WABHalvernModel> &model);
    std::shared_ptr<WFKNode> pluginEventNode() const;
    void setPluginEventNode(const std::shared_ptr<WFKNode> &node);

private:
    mutable QMutex m_modelMutex;
    mutable std::shared_ptr<WABHalvernModel> m_model;
};

using WABHalvernPeerMetadataPtr = std::shared_ptr<WABHalvernPeerMetadata>;

inline WABHalvernPeerMetadataPtr halvernMetadata(const WDOPKPeerMetadataPtr &metadata)
{
    return std::dynamic_pointer_cast<WABHalvernPeerMetadata>(metadata);
}
