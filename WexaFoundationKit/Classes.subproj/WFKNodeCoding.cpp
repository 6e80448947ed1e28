#include "WFKNodeCoding.h"

namespace {

thread_local bool t_sequential = false;

const QString kParentKey = QStringLiteral("nodeParent");
const QString kChildrenKey = QStringLiteral("nodeChildren");
const QString kDataKey = QStringLiteral("nodeData");

// True when the value is, or holds, an object whose decoding has not finished:
// one of the nodes around the one being decoded, or that node itself.
bool holdsObjectBeingDecoded(const platform::KeyedUnarchiver &coder, const QVariant &value, int depth = 0)
{
    if (depth > 512)
        return false; // the unarchiver's own bound; deeper values never decode
    switch (value.typeId()) {
    case QMetaType::QVariantList:
        for (const QVariant &item : value.toList())
            if (holdsObjectBeingDecoded(coder, item, depth + 1))
                return true;
        return false;
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            if (holdsObjectBeingDecoded(coder, it.value(), depth + 1))
                return true;
        return false;
    }
    default:
        return coder.isBeingDecoded(value.value<platform::CodingPtr>());
    }
}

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
    // Only the parent may refer back up the tree (it is held weakly); a child
    // or a data value that is the node or one of its ancestors would make a
    // cycle of strong references: a tree that never ends and is never freed.
    if (holdsObjectBeingDecoded(coder, fields.children) || holdsObjectBeingDecoded(coder, fields.data)) {
        coder.failWithError(QStringLiteral("a node holds itself or one of its ancestors"));
        return {};
    }
    return fields;
}

} // namespace WFKNodeCoding
