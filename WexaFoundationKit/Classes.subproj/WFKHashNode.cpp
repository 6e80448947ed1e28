#include "WFKHashNode.h"

#include "VariantAdditions.h"
#include "WFKNodeCoding.h"
#include "WFKNodeWalk.h"

namespace {

const QString kHashNodeDataKey = QStringLiteral("WFKHashNode__nodeData");
const QString kHashNodeChildrenKey = QStringLiteral("WFKHashNode__nodeChildren");

} // namespace

WFKHashNode::WFKHashNode() = default;

WFKHashNode::WFKHashNode(const QVariant &data)
    : m_nodeData(data)
{
}

WFKHashNode::WFKHashNode(const QVariant &data, const WFKHashNodePtr &parent,
                         const std::optional<WFKHashNodeChildren> &children)
    : m_nodeParent(parent)
    , m_nodeData(data)
    , m_nodeChildren(children)
{
}

WFKHashNode::~WFKHashNode() = default;

WFKHashNodePtr WFKHashNode::fromDictionaryRepresentation(const QVariantMap &dictionary)
{
    auto node = std::make_shared<WFKHashNode>();
    node->readDictionaryRepresentation(dictionary);
    return node;
}

void WFKHashNode::readDictionaryRepresentation(const QVariantMap &dictionary)
{
    m_nodeData = dictionary.value(kHashNodeDataKey);
    const QVariant children = dictionary.value(kHashNodeChildrenKey);
    if (children.metaType() != QMetaType::fromType<QVariantMap>())
        return;
    m_nodeChildren.emplace();
    const QVariantMap forms = children.toMap();
    for (auto it = forms.cbegin(); it != forms.cend(); ++it) {
        WFKHashNodePtr child = makeNodeWithData(QVariant());
        child->readDictionaryRepresentation(it.value().toMap());
        addChild(child, it.key());
    }
}

QVariantMap WFKHashNode::dictionaryRepresentation() const
{
    QVariantMap dictionary;
    if (m_nodeChildren) {
        QVariantMap forms;
        for (auto it = m_nodeChildren->cbegin(); it != m_nodeChildren->cend(); ++it)
            forms.insert(it.key(), it.value() ? it.value()->dictionaryRepresentation() : QVariantMap());
        dictionary.insert(kHashNodeChildrenKey, forms);
    }
    if (m_nodeData.isValid())
        dictionary.insert(kHashNodeDataKey, m_nodeData);
    return dictionary;
}

QString WFKHashNode::archiveClassName() const
{
    return QStringLiteral("WFKHashNode");
}

void WFKHashNode::encodeWithCoder(platform::KeyedArchiver &coder) const
{
    QVariant children;
    if (m_nodeChildren) {
        QVariantMap map;
        for (auto it = m_nodeChildren->cbegin(); it != m_nodeChildren->cend(); ++it)
            map.insert(it.key(), QVariant::fromValue(platform::CodingPtr(it.value())));
        children = map;
    }
    WFKNodeCoding::encode(coder, nodeParent().get(), children, m_nodeData);
}

void WFKHashNode::initWithCoder(platform::KeyedUnarchiver &coder)
{
    const WFKNodeCoding::Fields fields = WFKNodeCoding::decode(coder);
    m_nodeParent = std::dynamic_pointer_cast<WFKHashNode>(fields.parent);
    m_nodeData = fields.data;
    m_nodeChildren.reset();
    if (fields.children.metaType() == QMetaType::fromType<QVariantMap>()) {
        m_nodeChildren.emplace();
        const QVariantMap children = fields.children.toMap();
        for (auto it = children.cbegin(); it != children.cend(); ++it) {
            if (auto node = std::dynamic_pointer_cast<WFKHashNode>(it.value().value<platform::CodingPtr>()))
                m_nodeChildren->insert(it.key(), node);
            else
                coder.failWithError(QStringLiteral("WFKHashNode: a child is not a node"));
        }
    }
    // A node without children can still hold itself through its data. As for WFKNode: only a filled node shows a loop back to itself.
    if (WFKNodeCoding::holdsItself(this)) {
        coder.failWithError(QStringLiteral("WFKHashNode: a node holds itself or one of its ancestors"));
        m_nodeChildren.reset();
        m_nodeData = QVariant();
    }
}

namespace {

platform::CodingPtr decodeHashNode(platform::KeyedUnarchiver &coder)
{
    auto node = std::make_shared<WFKHashNode>();
    coder.setDecodedObject(node);
    node->initWithCoder(coder);
    return node;
}

const bool s_hashNodeRegistered = (WFKHashNode::registerArchiveClasses(), true);

} // namespace

void WFKHashNode::registerArchiveClasses()
{
    platform::KeyedUnarchiver::registerClass(QStringLiteral("WFKHashNode"), decodeHashNode);
}

WFKHashNodePtr WFKHashNode::makeNodeWithData(const QVariant &data) const
{
    return std::make_shared<WFKHashNode>(data);
}

bool WFKHashNode::isOfReceiverClass(const WFKHashNode &other) const
{
    return WFKNodeWalk::isOfReceiverClass<WFKHashNode>(*this, other);
}

WFKHashNodePtr WFKHashNode::self() const
{
    return std::static_pointer_cast<WFKHashNode>(std::const_pointer_cast<platform::Coding>(weak_from_this().lock()));
}

WFKHashNodePtr WFKHashNode::copy() const
{
    WFKHashNodePtr result = makeNodeWithData(m_nodeData);
    if (m_nodeChildren) {
        for (auto it = m_nodeChildren->cbegin(); it != m_nodeChildren->cend(); ++it) {
            if (it.value())
                result->addChild(it.value()->copy(), it.key());
        }
    }
    return result;
}

QVariantMap *WFKHashNode::mutableDataMap()
{
    if (m_nodeData.metaType() != QMetaType::fromType<QVariantMap>())
        return nullptr;
    return static_cast<QVariantMap *>(m_nodeData.data());
}

WFKHashNodePtr WFKHashNode::nodeParent() const
{
    return m_nodeParent.lock();
}

void WFKHashNode::setNodeParent(const WFKHashNodePtr &parent)
{
    m_nodeParent = parent;
}

void WFKHashNode::addChild(const WFKHashNodePtr &child, const QString &key)
{
    if (!child)
        return;
    if (!m_nodeChildren)
        m_nodeChildren.emplace();
    m_nodeChildren->insert(key, child);
    child->setNodeParent(self());
}

WFKHashNodePtr WFKHashNode::addChildWithData(const QVariant &data, const QString &key)
{
    auto child = std::make_shared<WFKHashNode>(data);
    addChild(child, key);
    return child;
}

void WFKHashNode::removeChildForKey(const QString &key)
{
    if (!m_nodeChildren)
        return;
    if (const WFKHashNodePtr child = m_nodeChildren->value(key))
        child->setNodeParent(nullptr);
    m_nodeChildren->remove(key);
}

WFKHashNodePtr WFKHashNode::childForKey(const QString &key) const
{
    return m_nodeChildren ? m_nodeChildren->value(key) : nullptr;
}

WFKHashNodePtr WFKHashNode::rootNode() const
{
    return WFKNodeWalk::rootNode(self());
}

int WFKHashNode::numberOfParents() const
{
    return WFKNodeWalk::numberOfParents(this);
}

bool WFKHashNode::isDescendantOfNode(const WFKHashNode *node) const
{
    return WFKNodeWalk::isDescendantOfNode(this, node);
}

bool WFKHashNode::isDescendantOfNodeInArray(const WFKHashNodeList &nodes) const
{
    return WFKNodeWalk::isDescendantOfNodeInArray(this, nodes);
}

bool WFKHashNode::isEqual(const WFKHashNode *other) const
{
    if (other == this)
        return true;
    if (!other || !isOfReceiverClass(*other))
        return false;
    return isEqualToNode(other);
}

bool WFKHashNode::isEqualToNode(const WFKHashNode *other) const
{
    if (other == this)
        return true;
    if (!other || !m_nodeData.isValid() || m_nodeData != other->m_nodeData)
        return false;
    if (m_nodeChildren.has_value() != other->m_nodeChildren.has_value())
        return false;
    if (!m_nodeChildren)
        return true;
    if (m_nodeChildren->size() != other->m_nodeChildren->size())
        return false;
    for (auto it = m_nodeChildren->cbegin(); it != m_nodeChildren->cend(); ++it) {
        const auto theirs = other->m_nodeChildren->constFind(it.key());
        if (theirs == other->m_nodeChildren->cend())
            return false;
        if (it.value() != theirs.value() && !(it.value() && it.value()->isEqual(theirs.value().get())))
            return false;
    }
    return true;
}

size_t WFKHashNode::hash() const
{
    return WFKAdditions::hashValue(m_nodeData) ^ size_t(numberOfChildren());
}

QString WFKHashNode::description() const
{
    QString text;
    if (m_nodeData.isValid())
        text += WFKAdditions::describeValue(m_nodeData);
    text += QLatin1Char('\n');
    if (m_nodeChildren) {
        for (auto it = m_nodeChildren->cbegin(); it != m_nodeChildren->cend(); ++it) {
            text += QStringLiteral("\t childKey:%1 -- %2\n")
                        .arg(it.key(), it.value() ? it.value()->description() : QStringLiteral("(null)"));
        }
    }
    return text;
}
