#include "WCMKNode.h"

#include "WFKNodeCoding.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/PropertyList.h"

#include <QFile>
#include <QSaveFile>

namespace {

const QString kDataKey = QStringLiteral("WFKHashNode__nodeData");
const QString kChildrenKey = QStringLiteral("WFKHashNode__nodeChildren");
const QString kOrderedKey = QStringLiteral("WCMKNode__orderedNodeKeys");
const QString kMultiKey = QStringLiteral("WCMKNode__isMultiNode");
const QString kArchiveOrderedKey = QStringLiteral("orderedNodeKeys");
const QString kArchiveMultiKey = QStringLiteral("isMultiNode");

// Tree files are small; anything bigger is not one of ours.
constexpr qint64 kMaxTreeFileSize = 4 * 1024 * 1024;

QStringList stringList(const QVariant &value)
{
    QStringList keys;
    for (const QVariant &key : value.toList()) {
        if (key.metaType() == QMetaType::fromType<QString>() && !keys.contains(key.toString()))
            keys.append(key.toString());
    }
    return keys;
}

} // namespace

platform::CodingPtr decodeWCMKNode(platform::KeyedUnarchiver &coder)
{
    auto node = std::make_shared<WCMKNode>();
    coder.setDecodedObject(node);
    node->initWithCoder(coder);
    if (node->children()) {
        for (const WFKHashNodePtr &child : *node->children()) {
            if (!std::dynamic_pointer_cast<WCMKNode>(child))
                coder.failWithError(QStringLiteral("WCMKNode: a child is not a WCMKNode"));
        }
    }
    QVariant ordered;
    bool multi = false;
    if (coder.containsValueForKey(kArchiveOrderedKey) || coder.containsValueForKey(kArchiveMultiKey)) {
        ordered = coder.decodeObject(kArchiveOrderedKey);
        multi = coder.decodeBool(kArchiveMultiKey);
    } else {
        ordered = coder.decodeObject();
        multi = coder.decodeObject().toInt() != 0;
    }
    node->m_orderedNodeKeys = stringList(ordered);
    node->m_hasOrderedNodeKeys = ordered.isValid() || !node->m_orderedNodeKeys.isEmpty();
    node->m_isMultiNode = multi;
    // Equivalent keys come back as a list of strings, whatever the archive held.
    if (QVariantMap *data = node->mutableDataMap(); data && data->contains(kWCMKEquivalentNodeKeys))
        data->insert(kWCMKEquivalentNodeKeys, stringList(data->value(kWCMKEquivalentNodeKeys)));
    return node;
}

namespace {
const bool s_nodeRegistered = (WCMKNode::registerArchiveClasses(), true);
}

WCMKNode::WCMKNode() = default;

WCMKNode::WCMKNode(const QVariant &data)
    : WFKHashNode(data)
{
}

void WCMKNode::registerArchiveClasses()
{
    WFKHashNode::registerArchiveClasses();
    platform::KeyedUnarchiver::registerClass(QStringLiteral("WCMKNode"), decodeWCMKNode);
}

QString WCMKNode::archiveClassName() const
{
    return QStringLiteral("WCMKNode");
}

QStringList WCMKNode::archiveSuperclassNames() const
{
    return {QStringLiteral("WFKHashNode")};
}

void WCMKNode::encodeWithCoder(platform::KeyedArchiver &coder) const
{
    WFKHashNode::encodeWithCoder(coder);
    if (WFKSequentialNodeCoding::isActive()) {
        // A node that never had the list writes none, so it reads back without one.
        coder.encodeObject(m_hasOrderedNodeKeys ? QVariant(m_orderedNodeKeys) : QVariant());
        coder.encodeObject(QVariant(qint64(m_isMultiNode ? 1 : 0)));
        return;
    }
    if (m_hasOrderedNodeKeys)
        coder.encodeObject(QVariant(m_orderedNodeKeys), kArchiveOrderedKey);
    coder.encodeBool(m_isMultiNode, kArchiveMultiKey);
}

WFKHashNodePtr WCMKNode::makeNodeWithData(const QVariant &data) const
{
    return std::make_shared<WCMKNode>(data);
}

bool WCMKNode::isOfReceiverClass(const WFKHashNode &other) const
{
    return dynamic_cast<const WCMKNode *>(&other) != nullptr;
}

WFKHashNodePtr WCMKNode::copy() const
{
    auto result = std::make_shared<WCMKNode>(nodeData());
    if (const WFKHashNodeChildren *kids = children()) {
        for (auto it = kids->cbegin(); it != kids->cend(); ++it) {
            if (it.value())
                result->WFKHashNode::addChild(it.value()->copy(), it.key());
        }
    }
    result->setIsMultiNode(m_isMultiNode);
    result->m_orderedNodeKeys = m_orderedNodeKeys;
    result->m_hasOrderedNodeKeys = m_hasOrderedNodeKeys;
    return result;
}

void WCMKNode::setIsMultiNode(bool multi)
{
    m_isMultiNode = multi;
    if (!multi)
        return;
    if (WFKHashNodeChildren *kids = children()) {
        const QStringList keys = kids->keys();
        for (const QString &key : keys)
            removeChildForKey(key);
    }
}

QStringList WCMKNode::equivalentNodeKeys() const
{
    if (nodeData().metaType() != QMetaType::fromType<QVariantMap>())
        return {};
    return stringList(nodeData().toMap().value(kWCMKEquivalentNodeKeys));
}

void WCMKNode::addEquivalentNodeKey(const QString &key)
{
    if (!nodeData().isValid())
        setNodeData(QVariantMap());
    QVariantMap *data = mutableDataMap();
    if (!data)
        return; // data of another kind cannot hold the set
    QStringList keys = stringList(data->value(kWCMKEquivalentNodeKeys));
    if (!keys.contains(key))
        keys.append(key);
    data->insert(kWCMKEquivalentNodeKeys, keys);
}

void WCMKNode::removeEquivalentNodeKey(const QString &key)
{
    QVariantMap *data = mutableDataMap();
    if (!data || !data->contains(kWCMKEquivalentNodeKeys))
        return;
    QStringList keys = stringList(data->value(kWCMKEquivalentNodeKeys));
    keys.removeAll(key);
    data->insert(kWCMKEquivalentNodeKeys, keys);
}

void WCMKNode::addChild(const WFKHashNodePtr &child, const QString &key)
{
    addChild(child, key, -1);
}

void WCMKNode::addChild(const WFKHashNodePtr &child, const QString &key, qsizetype insertKeyAtIndex)
{
    if (!child)
        return;
    const WFKHashNodePtr previous = childForKey(key);
    if (previous)
        previous->setNodeParent(nullptr);
    WFKHashNode::addChild(child, key);
    m_hasOrderedNodeKeys = true;
    if (previous)
        return; // a replaced child keeps its place
    if (insertKeyAtIndex < 0 || insertKeyAtIndex > m_orderedNodeKeys.size())
        m_orderedNodeKeys.append(key);
    else
        m_orderedNodeKeys.insert(insertKeyAtIndex, key);
}

WCMKNodePtr WCMKNode::addChildWithData(const QVariant &data, const QString &key)
{
    auto child = std::make_shared<WCMKNode>(data);
    addChild(child, key);
    return child;
}

void WCMKNode::removeChildForKey(const QString &key)
{
    WFKHashNode::removeChildForKey(key);
    m_orderedNodeKeys.removeAll(key);
}

WCMKNodePtr WCMKNode::wcmkChildForKey(const QString &key) const
{
    return std::dynamic_pointer_cast<WCMKNode>(childForKey(key));
}

QVariantMap WCMKNode::dictionaryRepresentation() const
{
    QVariantMap dictionary = WFKHashNode::dictionaryRepresentation();
    // The equivalent keys go into the form as an array.
    if (const QVariant data = dictionary.value(kDataKey); data.metaType() == QMetaType::fromType<QVariantMap>()) {
        QVariantMap map = data.toMap();
        if (map.contains(kWCMKEquivalentNodeKeys)) {
            map.insert(kWCMKEquivalentNodeKeys, QVariant(equivalentNodeKeys()).toList());
            dictionary.insert(kDataKey, map);
        }
    }
    if (m_hasOrderedNodeKeys)
        dictionary.insert(kOrderedKey, QVariant(m_orderedNodeKeys).toList());
    if (m_isMultiNode)
        dictionary.insert(kMultiKey, true);
    return dictionary;
}

void WCMKNode::readDictionaryRepresentation(const QVariantMap &dictionary)
{
    WFKHashNode::readDictionaryRepresentation(dictionary);
    // The base adds the children in the dictionary's order; the form's own
    // order, when it has one, replaces it.
    if (const WFKHashNodeChildren *kids = children())
        setOrderedNodeKeys(kids->keys());
    if (QVariantMap *data = mutableDataMap(); data && data->contains(kWCMKEquivalentNodeKeys))
        data->insert(kWCMKEquivalentNodeKeys, stringList(data->value(kWCMKEquivalentNodeKeys)));
    m_isMultiNode = dictionary.value(kMultiKey).toBool();
    if (dictionary.contains(kOrderedKey))
        setOrderedNodeKeys(stringList(dictionary.value(kOrderedKey)));
}

WCMKNodePtr WCMKNode::fromDictionaryRepresentation(const QVariantMap &dictionary)
{
    auto node = std::make_shared<WCMKNode>();
    node->readDictionaryRepresentation(dictionary);
    return node;
}

QString WCMKNode::description() const
{
    return QStringLiteral("isMultiNode:%1\n%2").arg(m_isMultiNode ? 1 : 0).arg(WFKHashNode::description());
}

WCMKNodePtr WCMKNode::labelTree()
{
    auto root = std::make_shared<WCMKNode>();
    auto all = std::make_shared<WCMKNode>();
    all->addEquivalentNodeKey(QStringLiteral("In"));
    all->addEquivalentNodeKey(QStringLiteral("Out"));
    all->setIsMultiNode(true);
    root->addChild(all, QStringLiteral("All"));
    root->addChildWithData(QVariant(), QStringLiteral("In"));
    root->addChildWithData(QVariant(), QStringLiteral("Out"));
    return root;
}

bool WCMKNode::writeTreeFile(const WCMKNode &root, const QString &path, bool sequential, QString *error)
{
    QByteArray data;
    {
        std::optional<WFKSequentialNodeCoding> form;
        if (sequential)
            form.emplace();
        data = platform::KeyedArchiver::archivedDataWithRootObject(&root, platform::PlistFormat::Binary, error);
    }
    if (data.isEmpty())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

WCMKNodePtr WCMKNode::readTreeFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return nullptr;
    }
    if (file.size() > kMaxTreeFileSize) {
        if (error)
            *error = QStringLiteral("tree file too large");
        return nullptr;
    }
    const QVariant root = platform::KeyedUnarchiver::unarchiveObjectWithData(
        file.readAll(), {QStringLiteral("WCMKNode")}, error);
    return std::dynamic_pointer_cast<WCMKNode>(root.value<platform::CodingPtr>());
}
