#include "WCLKPageWritingHeap.h"

#include <QList>

#include <cstdlib>

namespace {

// Two page buffers of 10 MB, the deflate state and room for what the pages
// keep meanwhile.
constexpr qsizetype kReserve = 24 * 1024 * 1024;
// Below glibc's smallest threshold for mapping a block on its own (128 KiB),
// so the blocks come from the heap.
constexpr qsizetype kBlock = 96 * 1024;
// Free room already in the heap is filled first; past this much the heap is
// left as it is.
constexpr qsizetype kMostBlocks = 4096;

// Whether `next` starts right where `block` ends: nothing lies between them
// (the smallest chunk between two blocks would take 32 bytes and more).
bool follows(const void *block, const void *next)
{
    const auto gap = reinterpret_cast<quintptr>(next) - reinterpret_cast<quintptr>(block);
    return next > block && gap <= quintptr(kBlock) + 32;
}

} // namespace

WCLKPageWritingHeap::WCLKPageWritingHeap()
{
    // Blocks are taken until the last ones lie end to end over the whole
    // reserve: smaller free stretches of the heap are filled on the way and
    // given back with the rest, so the page buffers find one stretch large
    // enough instead of the heap's top.
    QList<void *> blocks;
    qsizetype run = 0; // the last blocks that lie end to end
    while (blocks.size() < kMostBlocks && (run - 1) * kBlock < kReserve) {
        void *block = std::malloc(kBlock);
        if (!block)
            break;
        run = !blocks.isEmpty() && follows(blocks.last(), block) ? run + 1 : 1;
        blocks.append(block);
    }
    if ((run - 1) * kBlock >= kReserve) {
        // The last block stays taken and the ones below it join into one
        // free stretch.
        m_pin = blocks.takeLast();
        m_reserved = (run - 1) * kBlock;
    }
    for (void *block : std::as_const(blocks))
        std::free(block);
}

WCLKPageWritingHeap::~WCLKPageWritingHeap()
{
    std::free(m_pin);
}
