#pragma once

#include "platform/foundation/Coding.h"

namespace platform {
class KeyedUnarchiver;
}

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>

class WFKNode;
using WFKNodePtr = std::shared_ptr<WFKNode>;
using WFKNodeList = QList<WFKNodePtr>;

// Returns the sort key of a node (the "selector without argument" of the
// selector sorts); WFKNode::sortChildrenWithSelector remembers the last one.
using WFKNodeKeySelector = std::function<QVariant(const WFKNode &)>;
// Orders two nodes: negative when the first belongs before the second.
using WFKNodeComparator = std::function<int(const WFKNode &, const WFKNode &)>;

// An ordered tree node carrying one data value.
//
// Nodes are shared: a parent holds its children through std::shared_ptr and
// a child refers back to its parent weakly, so a tree lives as long as its
// root is held and is freed without being taken apart. Always create nodes
// inside a std::shared_ptr (std::make_shared or the static factories):
// attaching children needs the receiver's own shared pointer.
//
// Nodes are archivable (platform::Coding); the children list, parent link and
// data are plain fields of the node;
// subclasses extend the dictionary and archive forms by calling these first.
class WFKNode : public platform::Coding
{
public:
    WFKNode();
    // Stores a copy of the data (a map stays a map the node can change in place).
    explicit WFKNode(const QVariant &data);
    // Uses the list as the children (their parents are not touched) and keeps
    // the parent link; the receiver is not added to the parent's children.
    WFKNode(const QVariant &data, const WFKNodePtr &parent, const WFKNodeList &children);
    virtual ~WFKNode();

    WFKNode(const WFKNode &) = delete;
    WFKNode &operator=(const WFKNode &) = delete;

    static WFKNodePtr treeNodeWithData(const QVariant &data);

    // Archiving (keyed, or sequential for peers; see WFKNodeCoding.h).
    QString archiveClassName() const override;
    void encodeWithCoder(platform::KeyedArchiver &coder) const override;
    // Fills a node made by a decoder: parent, children and data as the archive
    // holds them. Subclass decoders call it first, after
    // KeyedUnarchiver::setDecodedObject, then read their own values.
    void initWithCoder(platform::KeyedUnarchiver &coder);
    // Registers the decoders of WFKNode and WFKNode2 (done once at load time too).
    static void registerArchiveClasses();

    // Deep copy of the subtree: same class, copied data, copied children, no parent.
    virtual WFKNodePtr copy() const;

    // Data.
    const QVariant &nodeData() const { return m_nodeData; }
    QVariant &nodeData() { return m_nodeData; }
    void setNodeData(const QVariant &data) { m_nodeData = data; }
    // The data as a map that can be changed in place; nullptr when the data
    // is not a map.
    QVariantMap *mutableDataMap();

    // Parent.
    virtual WFKNodePtr nodeParent() const;
    virtual void setNodeParent(const WFKNodePtr &parent);

    // Children.
    WFKNodeList &children() { return m_nodeChildren; }
    const WFKNodeList &children() const { return m_nodeChildren; }
    qsizetype numberOfChildren() const { return m_nodeChildren.size(); }
    // nullptr when the index is outside the list.
    WFKNodePtr childAtIndex(qsizetype index) const;
    WFKNodePtr firstChild() const;
    WFKNodePtr lastChild() const;

    // Structure queries; indexes are WFKNotFound when nothing is found.
    qsizetype indexOfChild(const WFKNodePtr &child) const;
    qsizetype indexOfChildIdenticalTo(const WFKNodePtr &child) const;
    WFKNodePtr nextSiblingNode() const;
    WFKNodePtr previousSiblingNode() const;
    WFKNodePtr rootNode() const;
    // The ancestor levels+1 steps up, stopping at the root; the receiver for a
    // negative argument or when it has no parent.
    WFKNodePtr rootNodeAtIndex(int levels) const;
    int numberOfParents() const;
    // True when the node is the receiver itself or one of its ancestors.
    bool isDescendantOfNode(const WFKNode *node) const;
    bool isDescendantOfNodeInArray(const WFKNodeList &nodes) const;

    // Changing the children. A negative index or one beyond the end appends.
    virtual void insertChild(const WFKNodePtr &child, qsizetype index);
    virtual void insertChildren(const WFKNodeList &children, qsizetype index);
    void appendChild(const WFKNodePtr &child) { insertChild(child, -1); }
    void appendChildren(const WFKNodeList &children) { insertChildren(children, -1); }
    void prependChild(const WFKNodePtr &child) { insertChild(child, 0); }
    void prependChildren(const WFKNodeList &children) { insertChildren(children, 0); }
    WFKNodePtr appendChildWithData(const QVariant &data);
    WFKNodePtr prependChildWithData(const QVariant &data);
    virtual void removeChild(const WFKNodePtr &child);
    virtual void removeAllChildren();
    void removeFromParent();

    // Sorting and visiting.
    // Compares the data values: negative, 0 or positive.
    int compare(const WFKNode &other) const;
    void recursiveSortChildren();
    // Ascending (sort) or descending (resort) by the key selector; an empty
    // selector reuses the one remembered from the last call with a selector.
    void sortChildrenWithSelector(const WFKNodeKeySelector &selector);
    void resortChildrenWithSelector(const WFKNodeKeySelector &selector);
    void recursiveSortChildrenWithSelector(const WFKNodeComparator &comparator);
    // Calls the function on the receiver, then on every descendant (pre-order).
    void recursiveMakeChildrenPerformSelector(const std::function<void(WFKNode &)> &function);

    // Reduces a selection to the nodes that have no selected ancestor.
    static WFKNodeList minimumNodeCoverFromNodesInArray(const WFKNodeList &nodes);

    // Dictionary form: "data" and "childrens" (child forms under "0", "1", ...).
    QVariantMap WFKNodeToDictionary() const;
    static WFKNodePtr WFKNodeFromDictionary(const QVariantMap &dictionary);

    // Equality compares data and children deeply (never parents); a node
    // without data equals no other node.
    bool isEqual(const WFKNode *other) const;
    bool isEqualToNode(const WFKNode *other) const;
    size_t hash() const;
    QString description() const;

protected:
    // A new node of the receiver's class made from the data; subclasses override.
    virtual WFKNodePtr makeNodeWithData(const QVariant &data) const;
    // True when the other node is of the receiver's class or a subclass of
    // it; a subclass that keeps this answer is matched by its own exact class.
    virtual bool isOfReceiverClass(const WFKNode &other) const;
    // Puts the nodes into the list at the index (or at the end).
    void placeChildren(const WFKNodeList &children, qsizetype index);
    WFKNodePtr self() const;

    std::weak_ptr<WFKNode> m_nodeParent;
    QVariant m_nodeData;
    WFKNodeList m_nodeChildren;
};
