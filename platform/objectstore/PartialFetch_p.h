#pragma once

// Internal to the object store.

#include <QBitArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace platform {

class EntityDescription;

// The objects one fetch read with some of their attributes (see
// FetchRequest::propertiesToFetch), for reading the rest of all of them at
// once when one of them needs it.
struct PartialFetch
{
    QString storeIdentifier;
    const EntityDescription *root = nullptr;
    QStringList attributes; // the names read
    QList<qint64> keys;     // the rows read so, in the fetch's order
    // Whether an object of the entity was read with the attribute at index.
    bool reads(const EntityDescription *entity, int index) const { return mask(entity).testBit(index); }
    // Whether the attributes read are all the entity's.
    bool readsAll(const EntityDescription *entity) const;

private:
    const QBitArray &mask(const EntityDescription *entity) const;
    mutable std::vector<std::pair<const EntityDescription *, QBitArray>> m_masks;
};

} // namespace platform
