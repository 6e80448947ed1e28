#include "WFKNode.h"

#include "ArrayAdditions.h"
#include "VariantAdditions.h"
#include "WFKNode2.h"
#include "WFKNodeCoding.h"
#include "WFKNodeWalk.h"

#include <QDebug>

#include <algorithm>

namespace {

// The key selector of the last selector sort; shared by every tree, as the
// remembered selector of the original was.
WFKNodeKeySelector &rememberedSortSelector()
{
    static WFKNodeKeySelector selector;
    return selector;
}

int compareKeys(const WFKNodeKeySelector &selector, const WFKNode &a, const WFKNode &b)
{
    return WFKAdditions::compareValues(selector(a), selector(b));
}

// An address in the description's fixed width of eight hexadecimal digits
// (its low 32 bits on a 64-bit system), so every line lines up the same.
QString eightDigitAddress(const void *address)
{
    return QStringLiteral("%1").arg(quint32(quintptr(address)), 8, 16, QLatin1Char('0'));
}

const QString kDictionaryDataKey = QStringLiteral("data");
const QString kDictionaryChildrensKey = QStringLiteral("childrens");

} // namespace

WFKNode::WFKNode() = default;

WFKNode::WFKNode(const QVariant &data)
    : m_nodeData(data)
{
}

WFKNode::WFKNode(const QVariant &data, const WFKNodePtr &parent, const WFKNodeList &children)
    : m_nodeParent(parent)
    , m_nodeData(data)
    , m_nodeChildren(children)
{
}

WFKNode::~WFKNode() = default;

WFKNodePtr WFKNode::treeNodeWithData(const QVariant &data)
{
    return std::make_shared<WFKNode>(data);
}

QString WFKNode::archiveClassName() const
{
    return QStringLiteral("WFKNode");
}

void WFKNode::encodeWithCoder(platform::KeyedArchiver &coder) const
{
    QVariantList children;
    children.reserve(m_nodeChildren.size());
    for (const WFKNodePtr &child : m_nodeChildren)
        children.append(QVariant::fromValue(platform::CodingPtr(child)));
    WFKNodeCoding::encode(coder, nodeParent().get(), children, m_nodeData);
}

void WFKNode::initWithCoder(platform::KeyedUnarchiver &coder)
{
    const WFKNodeCoding::Fields fields = WFKNodeCoding::decode(coder);
    m_nodeParent = std::dynamic_pointer_cast<WFKNode>(fields.parent);
    m_nodeData = fields.data;
    m_nodeChildren.clear();
    for (const QVariant &child : fields.children.toList()) {
        if (auto node = std::dynamic_pointer_cast<WFKNode>(child.value<platform::CodingPtr>()))
            m_nodeChildren.append(node);
        else
            coder.failWithError(QStringLiteral("WFKNode: a child is not a node"));
    }
    // Checked once the node is filled: a node met again while decoding its
    // own children has no children yet, so the loop shows only here.
    if (WFKNodeCoding::holdsItself(this)) {
        coder.failWithError(QStringLiteral("WFKNode: a node holds itself or one of its ancestors"));
        m_nodeChildren.clear();
        m_nodeData = QVariant();
    }
}

namespace {

template<class Node>
platform::CodingPtr decodeNode(platform::KeyedUnarchiver &coder)
{
    auto node = std::make_shared<Node>();
    coder.setDecodedObject(node);
    node->initWithCoder(coder);
    return node;
}

// Load-time registration, so archives can be read before any node is made.
const bool s_nodeRegistered = (WFKNode::registerArchiveClasses(), true);

} // namespace

void WFKNode::registerArchiveClasses()
{
    platform::KeyedUnarchiver::registerClass(QStringLiteral("WFKNode"), decodeNode<WFKNode>);
    platform::KeyedUnarchiver::registerClass(QStringLiteral("WFKNode2"), decodeNode<WFKNode2>);
}

WFKNodePtr WFKNode::makeNodeWithData(const QVariant &data) const
{
    return std::make_shared<WFKNode>(data);
}

bool WFKNode::isOfReceiverClass(const WFKNode &other) const
{
    return WFKNodeWalk::isOfReceiverClass<WFKNode>(*this, other);
}

WFKNodePtr WFKNode::self() const
{
    return std::static_pointer_cast<WFKNode>(std::const_pointer_cast<platform::Coding>(weak_from_this().lock()));
}

WFKNodePtr WFKNode::copy() const
{
    WFKNodePtr result = makeNodeWithData(m_nodeData);
    for (const WFKNodePtr &child : m_nodeChildren)
        result->appendChild(child ? child->copy() : nullptr);
    return result;
}

QVariantMap *WFKNode::mutableDataMap()
{
    if (m_nodeData.metaType() != QMetaType::fromType<QVariantMap>())
        return nullptr;
    return static_cast<QVariantMap *>(m_nodeData.data());
}

WFKNodePtr WFKNode::nodeParent() const
{
    return m_nodeParent.lock();
}

void WFKNode::setNodeParent(const WFKNodePtr &parent)
{
    m_nodeParent = parent;
}

WFKNodePtr WFKNode::childAtIndex(qsizetype index) const
{
    if (index < 0 || index >= m_nodeChildren.size())
        return nullptr;
    return m_nodeChildren.at(index);
}

WFKNodePtr WFKNode::firstChild() const
{
    return m_nodeChildren.isEmpty() ? nullptr : m_nodeChildren.first();
}

WFKNodePtr WFKNode::lastChild() const
{
    return m_nodeChildren.isEmpty() ? nullptr : m_nodeChildren.last();
}

qsizetype WFKNode::indexOfChild(const WFKNodePtr &child) const
{
    for (qsizetype i = 0; i < m_nodeChildren.size(); ++i) {
        const WFKNodePtr &c = m_nodeChildren.at(i);
        if (c == child || (c && c->isEqual(child.get())))
            return i;
    }
    return WFKNotFound;
}

qsizetype WFKNode::indexOfChildIdenticalTo(const WFKNodePtr &child) const
{
    const qsizetype i = m_nodeChildren.indexOf(child);
    return i < 0 ? WFKNotFound : i;
}

WFKNodePtr WFKNode::nextSiblingNode() const
{
    const WFKNodePtr parent = nodeParent();
    if (!parent)
        return nullptr;
    const qsizetype i = parent->indexOfChild(self());
    if (i == WFKNotFound)
        return nullptr;
    return parent->childAtIndex(i + 1);
}

WFKNodePtr WFKNode::previousSiblingNode() const
{
    const WFKNodePtr parent = nodeParent();
    if (!parent)
        return nullptr;
    const qsizetype i = parent->indexOfChild(self());
    if (i == WFKNotFound || i == 0)
        return nullptr;
    return parent->childAtIndex(i - 1);
}

WFKNodePtr WFKNode::rootNode() const
{
    return WFKNodeWalk::rootNode(self());
}

WFKNodePtr WFKNode::rootNodeAtIndex(int levels) const
{
    WFKNodePtr node = self();
    WFKNodePtr parent = nodeParent();
    if (levels < 0 || !parent)
        return node;
    for (int i = 0; i <= levels && parent; ++i) {
        node = parent;
        parent = node->nodeParent();
    }
    return node;
}

int WFKNode::numberOfParents() const
{
    return WFKNodeWalk::numberOfParents(this);
}

bool WFKNode::isDescendantOfNode(const WFKNode *node) const
{
    return WFKNodeWalk::isDescendantOfNode(this, node);
}

bool WFKNode::isDescendantOfNodeInArray(const WFKNodeList &nodes) const
{
    return WFKNodeWalk::isDescendantOfNodeInArray(this, nodes);
}

void WFKNode::placeChildren(const WFKNodeList &children, qsizetype index)
{
    if (index < 0 || index > m_nodeChildren.size())
        m_nodeChildren.append(children);
    else
        WFKAdditions::insertObjectsFromArray(m_nodeChildren, children, index);
}

void WFKNode::insertChild(const WFKNodePtr &child, qsizetype index)
{
    if (!child)
        return;
    placeChildren({child}, index);
    child->setNodeParent(self());
}

void WFKNode::insertChildren(const WFKNodeList &children, qsizetype index)
{
    placeChildren(children, index);
    const WFKNodePtr me = self();
    for (const WFKNodePtr &child : children) {
        if (child)
            child->setNodeParent(me);
    }
}

WFKNodePtr WFKNode::appendChildWithData(const QVariant &data)
{
    WFKNodePtr child = makeNodeWithData(data);
    appendChild(child);
    return child;
}

WFKNodePtr WFKNode::prependChildWithData(const QVariant &data)
{
    WFKNodePtr child = makeNodeWithData(data);
    prependChild(child);
    return child;
}

void WFKNode::removeChild(const WFKNodePtr &child)
{
    const qsizetype i = indexOfChild(child);
    if (i == WFKNotFound)
        return;
    // The found child may be another node equal to the argument: that one goes.
    const WFKNodePtr found = m_nodeChildren.at(i);
    if (found)
        found->setNodeParent(nullptr);
    m_nodeChildren.removeAll(found);
}

void WFKNode::removeAllChildren()
{
    for (const WFKNodePtr &child : std::as_const(m_nodeChildren)) {
        if (child)
            child->setNodeParent(nullptr);
    }
    m_nodeChildren.clear();
}

void WFKNode::removeFromParent()
{
    if (const WFKNodePtr parent = nodeParent())
        parent->removeChild(self());
}

int WFKNode::compare(const WFKNode &other) const
{
    return WFKAdditions::compareValues(m_nodeData, other.m_nodeData);
}

void WFKNode::recursiveSortChildren()
{
    std::stable_sort(m_nodeChildren.begin(), m_nodeChildren.end(),
                     [](const WFKNodePtr &a, const WFKNodePtr &b) { return a->compare(*b) < 0; });
    for (const WFKNodePtr &child : std::as_const(m_nodeChildren))
        child->recursiveSortChildren();
}

void WFKNode::sortChildrenWithSelector(const WFKNodeKeySelector &selector)
{
    if (selector)
        rememberedSortSelector() = selector;
    const WFKNodeKeySelector key = rememberedSortSelector();
    if (!key)
        return;
    std::stable_sort(m_nodeChildren.begin(), m_nodeChildren.end(),
                     [&key](const WFKNodePtr &a, const WFKNodePtr &b) { return compareKeys(key, *a, *b) < 0; });
}

void WFKNode::resortChildrenWithSelector(const WFKNodeKeySelector &selector)
{
    if (selector)
        rememberedSortSelector() = selector;
    const WFKNodeKeySelector key = rememberedSortSelector();
    if (!key)
        return;
    std::stable_sort(m_nodeChildren.begin(), m_nodeChildren.end(),
                     [&key](const WFKNodePtr &a, const WFKNodePtr &b) { return compareKeys(key, *b, *a) < 0; });
}

void WFKNode::recursiveSortChildrenWithSelector(const WFKNodeComparator &comparator)
{
    if (!comparator)
        return;
    std::stable_sort(m_nodeChildren.begin(), m_nodeChildren.end(),
                     [&comparator](const WFKNodePtr &a, const WFKNodePtr &b) { return comparator(*a, *b) < 0; });
    for (const WFKNodePtr &child : std::as_const(m_nodeChildren))
        child->recursiveSortChildrenWithSelector(comparator);
}

void WFKNode::recursiveMakeChildrenPerformSelector(const std::function<void(WFKNode &)> &function)
{
    if (!function)
        return;
    function(*this);
    // A copy of the list, so a visited node may change its own children.
    const WFKNodeList children = m_nodeChildren;
    for (const WFKNodePtr &child : children) {
        if (child)
            child->recursiveMakeChildrenPerformSelector(function);
    }
}

WFKNodeList WFKNode::minimumNodeCoverFromNodesInArray(const WFKNodeList &nodes)
{
    WFKNodeList result;
    WFKNodeList work = nodes;
    while (!work.isEmpty()) {
        WFKNodePtr node = work.takeFirst();
        if (!node)
            continue;
        for (WFKNodePtr parent = node->nodeParent(); parent && work.contains(parent);
             parent = node->nodeParent()) {
            work.removeAll(node);
            node = parent;
        }
        if (!node->isDescendantOfNodeInArray(result))
            result.append(node);
        work.removeAll(node);
    }
    return result;
}

QVariantMap WFKNode::WFKNodeToDictionary() const
{
    QVariantMap dictionary;
    if (m_nodeData.isValid())
        dictionary.insert(kDictionaryDataKey, m_nodeData);
    if (!m_nodeChildren.isEmpty()) {
        QVariantMap childrens;
        for (qsizetype i = 0; i < m_nodeChildren.size(); ++i) {
            const WFKNodePtr &child = m_nodeChildren.at(i);
            childrens.insert(QString::number(i), child ? child->WFKNodeToDictionary() : QVariantMap());
        }
        dictionary.insert(kDictionaryChildrensKey, childrens);
    }
    return dictionary;
}

WFKNodePtr WFKNode::WFKNodeFromDictionary(const QVariantMap &dictionary)
{
    auto node = std::make_shared<WFKNode>(dictionary.value(kDictionaryDataKey));
    const QVariant childrens = dictionary.value(kDictionaryChildrensKey);
    if (childrens.metaType() == QMetaType::fromType<QVariantMap>()) {
        const QVariantMap map = childrens.toMap();
        // Only the positions 0..n-1 are read; a missing one gives an empty node.
        for (qsizetype i = 0; i < map.size(); ++i)
            node->appendChild(WFKNodeFromDictionary(map.value(QString::number(i)).toMap()));
    }
    return node;
}

bool WFKNode::isEqual(const WFKNode *other) const
{
    if (other == this)
        return true;
    if (!other || !isOfReceiverClass(*other))
        return false;
    return isEqualToNode(other);
}

bool WFKNode::isEqualToNode(const WFKNode *other) const
{
    if (other == this)
        return true;
    if (!other || !m_nodeData.isValid() || m_nodeData != other->m_nodeData)
        return false;
    if (m_nodeChildren.size() != other->m_nodeChildren.size())
        return false;
    for (qsizetype i = 0; i < m_nodeChildren.size(); ++i) {
        const WFKNodePtr &a = m_nodeChildren.at(i);
        const WFKNodePtr &b = other->m_nodeChildren.at(i);
        if (a != b && !(a && a->isEqual(b.get())))
            return false;
    }
    return true;
}

size_t WFKNode::hash() const
{
    return WFKAdditions::hashValue(m_nodeData) ^ size_t(m_nodeChildren.size());
}

QString WFKNode::description() const
{
    return QStringLiteral("  parent:0x%1\nself:0x%2  class:<%3>\n  nodeChildren:0x%4 (has %5 childrens)\nnodeData:%6")
        .arg(eightDigitAddress(nodeParent().get()), eightDigitAddress(this), archiveClassName(),
             eightDigitAddress(&m_nodeChildren))
        .arg(m_nodeChildren.size())
        .arg(WFKAdditions::describeValue(m_nodeData));
}
