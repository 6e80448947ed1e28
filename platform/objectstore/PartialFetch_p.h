#pragma once

// Internal to the object store.

#include <QBitArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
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
    // Which attributes of an object of the entity were read, by index
    // (fixed for the life of the fetch); nullptr when it is every one.
    const QBitArray *readMask(const EntityDescription *entity);

private:
    struct Mask
    {
        const EntityDescription *entity = nullptr;
        QBitArray bits;
        bool all = false;
    };
    // A fetch reads one entity, or a few below it.
    std::vector<std::unique_ptr<Mask>> m_masks;
};

} // namespace platform
