#pragma once

#include "platform/foundation/Coding.h"

namespace platform {
class KeyedUnarchiver;
}

#include <QMap>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <optional>

class WFKHashNode;
using WFKHashNodePtr = std::shared_ptr<WFKHashNode>;
using WFKHashNodeChildren = QMap<QString, WFKHashNodePtr>;
using WFKHashNodeList = QList<WFKHashNodePtr>;

// A tree node whose children are stored under keys, carrying one data value.
//
// Ownership follows WFKNode: children are held through std::shared_ptr, the
// parent weakly; create nodes inside a std::shared_ptr. The children
// dictionary does not exist until the first child is added, and the dictionary
// form tells "no dictionary" from "an empty one".
class WFKHashNode : public platform::Coding
{
public:
    WFKHashNode();
    explicit WFKHashNode(const QVariant &data);
    // Copies the children dictionary (their parents are not touched) and keeps
    // the parent link.
    WFKHashNode(const QVariant &data, const WFKHashNodePtr &parent,
                const std::optional<WFKHashNodeChildren> &children);
    virtual ~WFKHashNode();

    WFKHashNode(const WFKHashNode &) = delete;
    WFKHashNode &operator=(const WFKHashNode &) = delete;

    // Rebuilds a keyed tree from its dictionary form; children are made of the
    // class of the node that reads the form (see readDictionaryRepresentation).
    static WFKHashNodePtr fromDictionaryRepresentation(const QVariantMap &dictionary);
    // "WFKHashNode__nodeData" and "WFKHashNode__nodeChildren" (each child in
    // its own class's form); subclasses add their keys.
    virtual QVariantMap dictionaryRepresentation() const;

    // Archiving under "nodeParent", "nodeChildren" and "nodeData" (see WFKNodeCoding.h).
    QString archiveClassName() const override;
    void encodeWithCoder(platform::KeyedArchiver &coder) const override;
    // Fills a node made by a decoder; subclass decoders call it first, after
    // KeyedUnarchiver::setDecodedObject.
    void initWithCoder(platform::KeyedUnarchiver &coder);
    static void registerArchiveClasses();
    // Deep copy: same class, copied data, copied children under the same keys, no parent.
    virtual WFKHashNodePtr copy() const;

    const QVariant &nodeData() const { return m_nodeData; }
    QVariant &nodeData() { return m_nodeData; }
    void setNodeData(const QVariant &data) { m_nodeData = data; }
    QVariantMap *mutableDataMap();

    virtual WFKHashNodePtr nodeParent() const;
    virtual void setNodeParent(const WFKHashNodePtr &parent);

    // A child stored under a key replaces an earlier one (whose parent link is left as it was).
    void addChild(const WFKHashNodePtr &child, const QString &key);
    // Adds a plain WFKHashNode made from the data.
    WFKHashNodePtr addChildWithData(const QVariant &data, const QString &key);
    void removeChildForKey(const QString &key);
    qsizetype numberOfChildren() const { return m_nodeChildren ? m_nodeChildren->size() : 0; }
    // The live dictionary; nullptr before the first child.
    WFKHashNodeChildren *children() { return m_nodeChildren ? &*m_nodeChildren : nullptr; }
    const WFKHashNodeChildren *children() const { return m_nodeChildren ? &*m_nodeChildren : nullptr; }
    WFKHashNodePtr childForKey(const QString &key) const;

    WFKHashNodePtr rootNode() const;
    int numberOfParents() const;
    bool isDescendantOfNode(const WFKHashNode *node) const;
    bool isDescendantOfNodeInArray(const WFKHashNodeList &nodes) const;

    bool isEqual(const WFKHashNode *other) const;
    bool isEqualToNode(const WFKHashNode *other) const;
    size_t hash() const;
    QString description() const;

protected:
    // A new node of the receiver's class made from the data; subclasses override.
    virtual WFKHashNodePtr makeNodeWithData(const QVariant &data) const;
    virtual bool isOfReceiverClass(const WFKHashNode &other) const;
    // Fills the receiver from a dictionary form: the data as it stands, then
    // every child as a node of the receiver's class, filled by its own class.
    virtual void readDictionaryRepresentation(const QVariantMap &dictionary);
    WFKHashNodePtr self() const;

    std::weak_ptr<WFKHashNode> m_nodeParent;
    QVariant m_nodeData;
    std::optional<WFKHashNodeChildren> m_nodeChildren;
};
