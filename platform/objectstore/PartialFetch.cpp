#include "platform/objectstore/PartialFetch_p.h"

#include "platform/objectstore/EntityDescription.h"

namespace platform {

const QBitArray *PartialFetch::readMask(const EntityDescription *entity)
{
    for (const std::unique_ptr<Mask> &mask : m_masks) {
        if (mask->entity == entity)
            return mask->all ? nullptr : &mask->bits;
    }
    auto mask = std::make_unique<Mask>();
    mask->entity = entity;
    const auto &all = entity->attributes();
    mask->bits.resize(all.size());
    for (qsizetype i = 0; i < all.size(); ++i)
        mask->bits.setBit(i, attributes.contains(all[i].name));
    mask->all = mask->bits.count(true) == mask->bits.size();
    m_masks.push_back(std::move(mask));
    return m_masks.back()->all ? nullptr : &m_masks.back()->bits;
}

} // namespace platform
