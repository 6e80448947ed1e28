#include "WABMosswickPeerMetadata.h"

#include "WABMosswickModel.h"
#include "WABMosswickModification.h"

WABMosswickPeerMetadata::WABMosswickPeerMetadata()
    : WABSHPeerMetadata(WABMosswickModification::recordKind())
{
}

WABMosswickPeerMetadata::~WABMosswickPeerMetadata() = default;

std::shared_ptr<WABMosswickModel> WABMosswickPeerMetadata::taskModel() const
{
    QMutexLocker lock(&m_modelMutex);
    if (!m_model)
        m_model = std::make_shared<WABMosswickModel>();
    return m_model;
}

std::shared_ptr<WFKNode> WABMosswickPeerMetadata::pluginTaskNode() const
{
    return taskModel()->pluginNode();
}

void WABMosswickPeerMetadata::setPluginTaskNode(const std::shared_ptr<WFKNode> &node)
{
    taskModel()->setPluginNode(node);
}

WBRKRemoteTodoManager *WABMosswickPeerMetadata::remoteTodoManager() const
{
    return taskModel()->todoManager();
}
