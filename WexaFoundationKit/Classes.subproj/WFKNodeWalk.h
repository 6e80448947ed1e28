#pragma once

#include <memory>
#include <typeinfo>

// Walks up the parent chain, shared by the ordered and the keyed tree nodes.
// Every step goes through nodeParent(), so subclasses that override it are
// honoured.
namespace WFKNodeWalk {

template<class Ptr>
Ptr rootNode(Ptr node)
{
    while (node) {
        Ptr parent = node->nodeParent();
        if (!parent)
            break;
        node = std::move(parent);
    }
    return node;
}

template<class Node>
int numberOfParents(const Node *node)
{
    int depth = 0;
    for (auto parent = node->nodeParent(); parent; parent = parent->nodeParent())
        ++depth;
    return depth;
}

// True when ancestor is the node itself or one of its ancestors (identity).
template<class Node, class Other>
bool isDescendantOfNode(const Node *node, const Other *ancestor)
{
    if (!ancestor)
        return false;
    if (node == ancestor)
        return true;
    for (auto parent = node->nodeParent(); parent; parent = parent->nodeParent()) {
        if (parent.get() == ancestor)
            return true;
    }
    return false;
}

template<class Node, class List>
bool isDescendantOfNodeInArray(const Node *node, const List &nodes)
{
    for (const auto &candidate : nodes) {
        if (isDescendantOfNode(node, candidate.get()))
            return true;
    }
    return false;
}

// The class test of node equality: true when other is of the receiver's
// class or a subclass of it. Self is the node class that answers; a subclass
// of it that does not answer for itself is matched by its own exact class, so
// it never equals a node of a class above it.
template<class Self, class Node>
bool isOfReceiverClass(const Self &receiver, const Node &other)
{
    if (typeid(receiver) == typeid(Self))
        return dynamic_cast<const Self *>(&other) != nullptr;
    return typeid(other) == typeid(receiver);
}

} // namespace WFKNodeWalk
