#include "platform/objectstore/PartialFetch_p.h"

#include "platform/objectstore/EntityDescription.h"

namespace platform {

const QBitArray &PartialFetch::mask(const EntityDescription *entity) const
{
    // A fetch reads one entity, or a few below it.
    for (const auto &[known, bits] : m_masks) {
        if (known == entity)
            return bits;
    }
    const auto &all = entity->attributes();
    QBitArray bits(all.size());
    for (qsizetype i = 0; i < all.size(); ++i)
        bits.setBit(i, attributes.contains(all[i].name));
    m_masks.emplace_back(entity, bits);
    return m_masks.back().second;
}

bool PartialFetch::readsAll(const EntityDescription *entity) const
{
    const QBitArray &bits = mask(entity);
    return bits.count(true) == bits.size();
}

} // namespace platform
