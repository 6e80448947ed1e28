#pragma once

// Internal to the object store.

#include <QBasicMutex>

#include <cstddef>

namespace platform {

// Memory for many blocks of one size, made and released in bursts: the
// private parts of a context's objects and the blocks of their values,
// thousands at a time. glibc serves a few blocks of a size from a small
// per-thread cache; past it, each one is searched for among its bins of free
// memory, which after earlier bursts hold thousands of chunks of every size,
// and that search was a large part of what making an object cost. Here a
// block is taken from a list of free ones, carved from slabs of 64 KiB.
// Any thread may allocate and release; when the last block is released the
// slabs go back to the system, but for a few kept for the next blocks. Under
// AddressSanitizer every block is a heap block of its own, so that misuse of
// these objects is still reported.
//
// It has no destructor: a pool that is a static (or one of forSize, never
// destroyed) is still there for blocks released while the program exits.
class FixedSizePool
{
public:
    explicit constexpr FixedSizePool(std::size_t size) noexcept
        : m_size((qMax(size, sizeof(FreeBlock)) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t)
                 * alignof(std::max_align_t))
    {
    }
    FixedSizePool(const FixedSizePool &) = delete;
    FixedSizePool &operator=(const FixedSizePool &) = delete;

    void *allocate();
    void deallocate(void *block) noexcept;

    // The program's pool of blocks of that size, made on first use and kept
    // to the end. Code inlined into another library or program asks for it
    // here too, so that a block always goes back to the pool it came from.
    static FixedSizePool &forSize(std::size_t size);

private:
    struct FreeBlock
    {
        FreeBlock *next;
    };
    // At the start of each slab, before its blocks.
    struct alignas(std::max_align_t) Slab
    {
        Slab *next;
    };
    static constexpr std::size_t SlabSize = 64 * 1024;
    // Slabs kept when the last block goes: a program that makes and drops a
    // few hundred objects over and over reuses memory it has touched already.
    static constexpr int SparesKept = 8;
    void addSlab();

    const std::size_t m_size;
    QBasicMutex m_mutex;
    FreeBlock *m_free = nullptr; // blocks released
    // The part of the newest slab never handed out: taken from in order,
    // without a list written through memory not used yet.
    char *m_fresh = nullptr;
    char *m_freshEnd = nullptr;
    Slab *m_slabs = nullptr;
    Slab *m_spares = nullptr; // empty slabs kept for the next blocks
    std::size_t m_live = 0;
};

// Gives T an operator new and delete that take its blocks from the pool of
// its size: derive T from PoolAllocated<T>.
template<class T>
struct PoolAllocated
{
    static void *operator new(std::size_t size)
    {
        Q_ASSERT(size == sizeof(T));
        return pool().allocate();
    }
    static void operator delete(void *block) noexcept { pool().deallocate(block); }

private:
    static FixedSizePool &pool()
    {
        static FixedSizePool &blocks = FixedSizePool::forSize(sizeof(T));
        return blocks;
    }
};

} // namespace platform
