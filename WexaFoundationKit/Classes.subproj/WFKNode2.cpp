#include "WFKNode2.h"

#include "VariantAdditions.h"
#include "WFKNodeWalk.h"

std::shared_ptr<WFKNode2> WFKNode2::treeNodeWithData(const QVariant &data)
{
    return std::make_shared<WFKNode2>(data);
}

QString WFKNode2::archiveClassName() const
{
    return QStringLiteral("WFKNode2");
}

QStringList WFKNode2::archiveSuperclassNames() const
{
    return {QStringLiteral("WFKNode")};
}

WFKNodePtr WFKNode2::makeNodeWithData(const QVariant &data) const
{
    return std::make_shared<WFKNode2>(data);
}

bool WFKNode2::isOfReceiverClass(const WFKNode &other) const
{
    return WFKNodeWalk::isOfReceiverClass<WFKNode2>(*this, other);
}

void WFKNode2::insertChild(const WFKNodePtr &child, qsizetype index)
{
    if (!child)
        return;
    placeChildren({child}, index);
    child->removeFromParent();
    child->setNodeParent(self());
}

void WFKNode2::insertChildren(const WFKNodeList &children, qsizetype index)
{
    const WFKNodeList snapshot = children;
    placeChildren(snapshot, index);
    for (const WFKNodePtr &child : snapshot) {
        if (child)
            child->removeFromParent();
    }
    const WFKNodePtr me = self();
    for (const WFKNodePtr &child : snapshot) {
        if (child)
            child->setNodeParent(me);
    }
}

void WFKNode2::removeChild(const WFKNodePtr &child)
{
    for (qsizetype i = indexOfChild(child); i != WFKNotFound; i = indexOfChild(child)) {
        // Held until the end of the step, even when the list was its only owner.
        const WFKNodePtr found = m_nodeChildren.takeAt(i);
        if (found)
            found->setNodeParent(nullptr);
    }
}

void WFKNode2::removeAllChildren()
{
    const WFKNodeList children = m_nodeChildren;
    for (const WFKNodePtr &child : children) {
        if (child)
            child->removeFromParent();
    }
    m_nodeChildren.clear();
}
