#include "WCLKPageWritingHeap.h"

#include <QList>

#include <cstdlib>

namespace {

// Two page buffers of 10 MB, the deflate state and room for what the pages
// keep meanwhile.
constexpr qsizetype kReserve = 24 * 1024 * 1024;
// Below glibc's smallest threshold for mapping a block on its own (128 KiB),
// so the blocks come from the heap, one after the other at its top.
constexpr qsizetype kBlock = 96 * 1024;

} // namespace

WCLKPageWritingHeap::WCLKPageWritingHeap()
{
    QList<void *> blocks;
    blocks.reserve(kReserve / kBlock + 1);
    for (qsizetype made = 0; made < kReserve; made += kBlock) {
        void *block = std::malloc(kBlock);
        if (!block)
            break;
        blocks.append(block);
    }
    if (blocks.size() < 2) {
        for (void *block : std::as_const(blocks))
            std::free(block);
        return;
    }
    // The last block came from the top of the heap, above the others: it
    // stays taken, and the ones below it join into one free stretch.
    m_pin = blocks.takeLast();
    for (void *block : std::as_const(blocks))
        std::free(block);
    m_reserved = blocks.size() * kBlock;
}

WCLKPageWritingHeap::~WCLKPageWritingHeap()
{
    std::free(m_pin);
}
