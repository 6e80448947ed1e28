#include "WFKNodeCoding.h"

#include "WFKHashNode.h"
#include "WFKNode.h"

#include <QSet>

#include <vector>

namespace {

thread_local bool t_sequential = false;

const QString kParentKey = QStringLiteral("nodeParent");
const QString kChildrenKey = QStringLiteral("nodeChildren");
const QString kDataKey = QStringLiteral("nodeData");

} // namespace

WFKSequentialNodeCoding::WFKSequentialNodeCoding()
    : m_previous(t_sequential)
{
    t_sequential = true;
}

WFKSequentialNodeCoding::~WFKSequentialNodeCoding()
{
    t_sequential = m_previous;
}

bool WFKSequentialNodeCoding::isActive()
{
    return t_sequential;
}

namespace WFKNodeCoding {

void encode(platform::KeyedArchiver &coder, const platform::Coding *parent, const QVariant &children,
            const QVariant &data)
{
    if (WFKSequentialNodeCoding::isActive()) {
        coder.encodeCodingObject(parent);
        coder.encodeObject(children);
        coder.encodeObject(data);
        return;
    }
    coder.encodeCodingObject(parent, kParentKey);
    coder.encodeObject(children, kChildrenKey);
    coder.encodeObject(data, kDataKey);
}

Fields decode(platform::KeyedUnarchiver &coder)
{
    Fields fields;
    const bool keyed = coder.containsValueForKey(kParentKey) || coder.containsValueForKey(kChildrenKey)
        || coder.containsValueForKey(kDataKey);
    if (keyed) {
        fields.parent = coder.decodeCodingObject(kParentKey);
        fields.children = coder.decodeObject(kChildrenKey);
        fields.data = coder.decodeObject(kDataKey);
    } else {
        fields.parent = coder.decodeCodingObject();
        fields.children = coder.decodeObject();
        fields.data = coder.decodeObject();
    }
    return fields;
}

namespace {

void collectNodes(const QVariant &value, std::vector<const platform::Coding *> &out)
{
    switch (value.typeId()) {
    case QMetaType::QVariantList:
        for (const QVariant &item : value.toList())
            collectNodes(item, out);
        break;
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            collectNodes(it.value(), out);
        break;
    }
    default:
        if (const platform::CodingPtr object = value.value<platform::CodingPtr>())
            out.push_back(object.get());
    }
}

// What the object holds strongly: children, and objects inside its data.
void strongReferences(const platform::Coding *object, std::vector<const platform::Coding *> &out)
{
    if (const auto *node = dynamic_cast<const WFKNode *>(object)) {
        for (const WFKNodePtr &child : node->children())
            out.push_back(child.get());
        collectNodes(node->nodeData(), out);
    } else if (const auto *hashNode = dynamic_cast<const WFKHashNode *>(object)) {
        if (const WFKHashNodeChildren *children = hashNode->children())
            for (const WFKHashNodePtr &child : *children)
                out.push_back(child.get());
        collectNodes(hashNode->nodeData(), out);
    }
}

} // namespace

bool holdsItself(const platform::Coding *node)
{
    // Iterative: the graph of a crafted archive has no useful depth bound.
    std::vector<const platform::Coding *> pending;
    strongReferences(node, pending);
    QSet<const platform::Coding *> seen;
    while (!pending.empty()) {
        const platform::Coding *object = pending.back();
        pending.pop_back();
        if (object == node)
            return true;
        if (!object || seen.contains(object))
            continue;
        seen.insert(object);
        strongReferences(object, pending);
    }
    return false;
}

} // namespace WFKNodeCoding
