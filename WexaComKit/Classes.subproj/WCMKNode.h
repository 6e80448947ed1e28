#pragma once

#include "WFKHashNode.h"

#include <QStringList>

class WCMKNode;
using WCMKNodePtr = std::shared_ptr<WCMKNode>;

// A keyed tree node that remembers the order in which child keys were added
// and can stand, as a "multi node", for the union of other nodes named by
// their keys. Used for the sources tree of the record manager and the label
// trees ("All", "In", "Out") of the kind managers.
//
// The equivalent keys live in the node data map under "<Equivalent Node Keys>"
// as a set (kept here as a list without repeats; its order carries no meaning).
class WCMKNode : public WFKHashNode
{
public:
    WCMKNode();
    explicit WCMKNode(const QVariant &data);

    static WCMKNodePtr fromDictionaryRepresentation(const QVariantMap &dictionary);
    QVariantMap dictionaryRepresentation() const override;

    QString archiveClassName() const override;
    QStringList archiveSuperclassNames() const override;
    void encodeWithCoder(platform::KeyedArchiver &coder) const override;
    static void registerArchiveClasses();
    WFKHashNodePtr copy() const override;

    bool isMultiNode() const { return m_isMultiNode; }
    // Marking a node multi removes its children (its equivalent keys stay).
    void setIsMultiNode(bool multi);

    QStringList equivalentNodeKeys() const;
    void addEquivalentNodeKey(const QString &key);
    void removeEquivalentNodeKey(const QString &key);

    // The list is made (empty) on first use; the dictionary form carries it
    // only once it exists.
    QStringList &orderedNodeKeys()
    {
        m_hasOrderedNodeKeys = true;
        return m_orderedNodeKeys;
    }
    const QStringList &orderedNodeKeys() const { return m_orderedNodeKeys; }
    bool hasOrderedNodeKeys() const { return m_hasOrderedNodeKeys; }
    void setOrderedNodeKeys(const QStringList &keys)
    {
        m_orderedNodeKeys = keys;
        m_hasOrderedNodeKeys = true;
    }

    // Replacing the child of a key keeps the key's place in the order.
    void addChild(const WFKHashNodePtr &child, const QString &key);
    void addChild(const WFKHashNodePtr &child, const QString &key, qsizetype insertKeyAtIndex);
    WCMKNodePtr addChildWithData(const QVariant &data, const QString &key);
    void removeChildForKey(const QString &key);
    WCMKNodePtr wcmkChildForKey(const QString &key) const;

    QString description() const;

    // The label tree of a kind: "All" (multi over "In" and "Out"), "In", "Out".
    static WCMKNodePtr labelTree();

    // Keyed archive (sources tree) and sequential archive (label trees) files.
    // Reading answers nullptr for a missing or refused file.
    static bool writeTreeFile(const WCMKNode &root, const QString &path, bool sequential, QString *error = nullptr);
    static WCMKNodePtr readTreeFile(const QString &path, QString *error = nullptr);

protected:
    WFKHashNodePtr makeNodeWithData(const QVariant &data) const override;
    void readDictionaryRepresentation(const QVariantMap &dictionary) override;
    bool isOfReceiverClass(const WFKHashNode &other) const override;

private:
    friend platform::CodingPtr decodeWCMKNode(platform::KeyedUnarchiver &coder);

    bool m_isMultiNode = false;
    bool m_hasOrderedNodeKeys = false;
    QStringList m_orderedNodeKeys;
};

inline const QString kWCMKEquivalentNodeKeys = QStringLiteral("<Equivalent Node Keys>");
