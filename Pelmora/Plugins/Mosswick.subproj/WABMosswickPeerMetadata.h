#pragma once

#include "WABSHPeerMetadata.h"

#include <QMutex>

#include <memory>

class WABMosswickModel;
class WBRKRemoteTodoManager;
class WFKNode;

// What a task sharing peer tells about itself (see WABSHPeerMetadata). A
// record of a remote peer also owns the model of that peer's tasks (made on
// first use; it never travels).
class WABMosswickPeerMetadata : public WABSHPeerMetadata
{
public:
    WABMosswickPeerMetadata();
    ~WABMosswickPeerMetadata() override;

    QDateTime remoteTodoManagerLastUpdateDate() const { return remoteManagerLastUpdateDate(); }
    bool remoteTodoManagerIsEditable() const { return remoteManagerIsEditable(); }
    void setRemoteTodoManagerIsEditable(bool editable) { setRemoteManagerIsEditable(editable); }

    // The model of that peer's tasks, made on first use.
    std::shared_ptr<WABMosswickModel> taskModel() const;
    std::shared_ptr<WFKNode> pluginTaskNode() const;
    void setPluginTaskNode(const std::shared_ptr<WFKNode> &node);
    // The peer's in-memory task store (made empty on first use).
    WBRKRemoteTodoManager *remoteTodoManager() const;

private:
    mutable QMutex m_modelMutex;
    mutable std::shared_ptr<WABMosswickModel> m_model;
};

using WABMosswickPeerMetadataPtr = std::shared_ptr<WABMosswickPeerMetadata>;

inline WABMosswickPeerMetadataPtr mosswickMetadata(const WDOPKPeerMetadataPtr &metadata)
{
    return std::dynamic_pointer_cast<WABMosswickPeerMetadata>(metadata);
}
