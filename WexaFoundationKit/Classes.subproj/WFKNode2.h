#pragma once

#include "WFKNode.h"

// An ordered tree node that moves rather than being shared: inserting a child
// first takes it out of its previous parent, and removing a child removes
// every child equal to it.
//
// A node inserted into a WFKNode2 must not already be among the receiver's own
// children (the detaching step would take it out again): to move a node within
// one parent, remove it first and insert it at the target index (lowered by
// one when the node stood before it).
class WFKNode2 : public WFKNode
{
public:
    using WFKNode::WFKNode;

    static std::shared_ptr<WFKNode2> treeNodeWithData(const QVariant &data);

    QString archiveClassName() const override;
    QStringList archiveSuperclassNames() const override;

    void insertChild(const WFKNodePtr &child, qsizetype index) override;
    void insertChildren(const WFKNodeList &children, qsizetype index) override;
    void removeChild(const WFKNodePtr &child) override;
    void removeAllChildren() override;

protected:
    WFKNodePtr makeNodeWithData(const QVariant &data) const override;
    bool isOfReceiverClass(const WFKNode &other) const override;
};
