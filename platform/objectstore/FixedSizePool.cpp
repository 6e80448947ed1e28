#include "platform/objectstore/FixedSizePool.h"

#include <QMutexLocker>

#include <cstdlib>
#include <new>

namespace platform {

void *FixedSizePool::allocate()
{
    QMutexLocker lock(&m_mutex);
    if (!m_free)
        addSlab();
    FreeBlock *block = m_free;
    m_free = block->next;
    ++m_live;
    return block;
}

void FixedSizePool::deallocate(void *block) noexcept
{
    if (!block)
        return;
    QMutexLocker lock(&m_mutex);
    auto *freed = static_cast<FreeBlock *>(block);
    freed->next = m_free;
    m_free = freed;
    if (--m_live)
        return;
    // Nothing lives in the slabs any more: a program that made many objects
    // once does not keep their memory.
    while (Slab *slab = m_slabs) {
        m_slabs = slab->next;
        std::free(slab);
    }
    m_free = nullptr;
}

void FixedSizePool::addSlab()
{
    const std::size_t blocks = (SlabSize - sizeof(Slab)) / m_size;
    auto *slab = static_cast<Slab *>(std::malloc(sizeof(Slab) + qMax<std::size_t>(blocks, 1) * m_size));
    if (!slab)
        throw std::bad_alloc();
    slab->next = m_slabs;
    m_slabs = slab;
    char *first = reinterpret_cast<char *>(slab) + sizeof(Slab);
    // Handed out in address order.
    for (std::size_t i = qMax<std::size_t>(blocks, 1); i-- > 0;) {
        auto *block = reinterpret_cast<FreeBlock *>(first + i * m_size);
        block->next = m_free;
        m_free = block;
    }
}

} // namespace platform
