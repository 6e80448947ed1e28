#include "WFKImageCache.h"

#include "WFKImageAdditions.h"
#include "WFKImageAdditions_p.h"

#include <utility>

WFKImageCache::WFKImageCache(QString bundle)
    : m_bundle(std::move(bundle))
{
}

QImage WFKImageCache::image(const QString &name)
{
    const quint64 generation = WFKImageAdditions::namedImagesGeneration();
    if (generation != m_generation) {
        m_images.clear();
        m_generation = generation;
    }
    if (const auto found = m_images.constFind(name); found != m_images.constEnd())
        return *found;
    const QImage picture = WFKImageAdditions::imageNamed(name, m_bundle);
    // A picture loaded from the bundle registers itself: what it replaced
    // may be kept under other names.
    const quint64 after = WFKImageAdditions::namedImagesGeneration();
    if (after != m_generation) {
        m_images.clear();
        m_generation = after;
    }
    m_images.insert(name, picture);
    return picture;
}
