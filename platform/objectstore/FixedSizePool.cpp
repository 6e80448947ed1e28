#include "platform/objectstore/FixedSizePool.h"

#include <QMutexLocker>

#include <cstdlib>
#include <map>
#include <new>

namespace platform {

FixedSizePool &FixedSizePool::forSize(std::size_t size)
{
    static constinit QBasicMutex mutex;
    // A handful of sizes: the object store's own types.
    static constinit std::map<std::size_t, FixedSizePool *> *pools = nullptr;
    QMutexLocker lock(&mutex);
    if (!pools)
        pools = new std::map<std::size_t, FixedSizePool *>;
    FixedSizePool *&pool = (*pools)[size];
    if (!pool)
        pool = new FixedSizePool(size);
    return *pool;
}

// Under AddressSanitizer each block is a heap block of its own, so that a
// use after release or past the end is still reported for these objects.
#if defined(__SANITIZE_ADDRESS__)
#define PELMORA_POOL_BYPASS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PELMORA_POOL_BYPASS 1
#endif
#endif

void *FixedSizePool::allocate()
{
#ifdef PELMORA_POOL_BYPASS
    if (void *block = std::malloc(m_size))
        return block;
    throw std::bad_alloc();
#endif
    QMutexLocker lock(&m_mutex);
    void *block = m_free;
    if (block) {
        m_free = m_free->next;
    } else {
        if (m_fresh == m_freshEnd)
            addSlab();
        block = m_fresh;
        m_fresh += m_size;
    }
    ++m_live;
    return block;
}

void FixedSizePool::deallocate(void *block) noexcept
{
    if (!block)
        return;
#ifdef PELMORA_POOL_BYPASS
    std::free(block);
    return;
#endif
    QMutexLocker lock(&m_mutex);
    auto *freed = static_cast<FreeBlock *>(block);
    freed->next = m_free;
    m_free = freed;
    if (--m_live)
        return;
    // Nothing lives in the slabs any more: a program that made many objects
    // once does not keep their memory.
    int kept = 0;
    while (Slab *slab = m_slabs) {
        m_slabs = slab->next;
        if (kept < SparesKept) {
            slab->next = m_spares;
            m_spares = slab;
            ++kept;
        } else {
            std::free(slab);
        }
    }
    m_free = nullptr;
    m_fresh = m_freshEnd = nullptr;
}

void FixedSizePool::addSlab()
{
    const std::size_t blocks = qMax<std::size_t>((SlabSize - sizeof(Slab)) / m_size, 1);
    Slab *slab = m_spares;
    if (slab) {
        m_spares = slab->next;
    } else {
        slab = static_cast<Slab *>(std::malloc(sizeof(Slab) + blocks * m_size));
        if (!slab)
            throw std::bad_alloc();
    }
    slab->next = m_slabs;
    m_slabs = slab;
    m_fresh = reinterpret_cast<char *>(slab) + sizeof(Slab);
    m_freshEnd = m_fresh + blocks * m_size;
}

} // namespace platform
