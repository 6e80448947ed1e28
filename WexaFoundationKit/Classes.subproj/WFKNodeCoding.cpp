#include "WFKNodeCoding.h"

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

} // namespace WFKNodeCoding
