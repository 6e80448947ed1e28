#pragma once

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <QString>
#include <QVariant>

// Archiving of the three node fields, shared by the ordered and the keyed nodes.
//
// The keyed form writes "nodeParent", "nodeChildren" and "nodeData". The
// sequential form, used for nodes sent to peers, writes the same three values
// without keys in that order; it is chosen for every node encoded on this
// thread while a WFKSequentialNodeCoding object lives. Decoding reads whichever
// form the archive holds.
class WFKSequentialNodeCoding
{
public:
    WFKSequentialNodeCoding();
    ~WFKSequentialNodeCoding();
    WFKSequentialNodeCoding(const WFKSequentialNodeCoding &) = delete;
    WFKSequentialNodeCoding &operator=(const WFKSequentialNodeCoding &) = delete;

    static bool isActive();

private:
    bool m_previous;
};

namespace WFKNodeCoding {

struct Fields
{
    platform::CodingPtr parent;
    QVariant children;
    QVariant data;
};

void encode(platform::KeyedArchiver &coder, const platform::Coding *parent, const QVariant &children,
            const QVariant &data);
Fields decode(platform::KeyedUnarchiver &coder);

// True when the node can reach itself through strong references: its
// children and the nodes held in data values (the parent link is weak). A
// crafted archive can make a node its own descendant; such a tree would hold
// itself, never be freed and be walked forever.
bool holdsItself(const platform::Coding *node);

} // namespace WFKNodeCoding
