#include "WABHalvernPeerMetadata.h"

#include "WABHalvernModel.h"
#include "WABHalvernModification.h"

WABHalvernPeerMetadata::WABHalvernPeerMetadata()
    : WABSHPeerMetadata(WABHalvernModification::recordKind())
{
}

WABHalvernPeerMetadata::~WABHalvernPeerMetadata() = default;

std::shared_ptr<WABHalvernModel> WABHalvernPeerMetadata::eventModel() const
{
    QMutexLocker lock(&m_modelMutex);
    if (!m_model)
        m_model = std::make_shared<WABHalvernModel>();
    return m_model;
}

void WABHalvernPeerMetadata::setEventModel(const std::shared_ptr<WABHalvernModel> &model)
{
    QMutexLocker lock(&m_modelMutex);
    m_model = model;
}

std::shared_ptr<WFKNode> WABHalvernPeerMetadata::pluginEventNode() const
{
    return eventModel()->pluginNode();
}

void WABHalvernPeerMetadata::setPluginEventNode(const std::shared_ptr<WFKNode> &node)
{
    eventModel()->setPluginNode(node);
}
