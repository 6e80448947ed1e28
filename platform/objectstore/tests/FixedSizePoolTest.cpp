// The pool the private parts of objects and their blocks of values come
// from: blocks never overlap, whichever slab they come from, whether they were
// used before, and whichever thread releases them.

#include "platform/objectstore/FixedSizePool.h"

#include <QThread>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

using namespace platform;

namespace {

constexpr std::size_t BlockSize = 200; // not a multiple of the alignment

// Fills each block with its own byte, then checks none was overwritten by
// another: blocks that overlapped would show a neighbour's byte.
void expectApart(const std::vector<void *> &blocks)
{
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(blocks[i]) % alignof(std::max_align_t), 0u);
        std::memset(blocks[i], int(i % 251), BlockSize);
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const auto *bytes = static_cast<const unsigned char *>(blocks[i]);
        ASSERT_EQ(bytes[0], i % 251) << "block " << i;
        ASSERT_EQ(bytes[BlockSize - 1], i % 251) << "block " << i;
    }
}

} // namespace

TEST(FixedSizePoolTest, BlocksOfManySlabsStayApartAndAreUsedAgain)
{
    static constinit FixedSizePool pool(BlockSize);
    // Enough for several slabs.
    std::vector<void *> blocks;
    for (int i = 0; i < 2000; ++i)
        blocks.push_back(pool.allocate());
    expectApart(blocks);
    // Half released (every other one) and taken again: the released ones
    // come back, never one still in use.
    for (std::size_t i = 0; i < blocks.size(); i += 2)
        pool.deallocate(blocks[i]);
    for (std::size_t i = 0; i < blocks.size(); i += 2)
        blocks[i] = pool.allocate();
    EXPECT_EQ(std::set<void *>(blocks.begin(), blocks.end()).size(), blocks.size());
    expectApart(blocks);
    // All released: the pool starts over, from the slabs it kept and then
    // from new ones.
    for (void *block : blocks)
        pool.deallocate(block);
    blocks.clear();
    for (int i = 0; i < 3000; ++i)
        blocks.push_back(pool.allocate());
    EXPECT_EQ(std::set<void *>(blocks.begin(), blocks.end()).size(), blocks.size());
    expectApart(blocks);
    for (void *block : blocks)
        pool.deallocate(block);
}

TEST(FixedSizePoolTest, BlocksReleasedOnAnotherThreadWhileThisOneAllocates)
{
    static constinit FixedSizePool pool(BlockSize);
    std::vector<void *> theirs;
    for (int i = 0; i < 5000; ++i)
        theirs.push_back(pool.allocate());
    QThread *releaser = QThread::create([&] {
        for (void *block : theirs)
            pool.deallocate(block);
    });
    releaser->start();
    std::vector<void *> mine;
    for (int i = 0; i < 5000; ++i)
        mine.push_back(pool.allocate());
    releaser->wait();
    delete releaser;
    EXPECT_EQ(std::set<void *>(mine.begin(), mine.end()).size(), mine.size());
    expectApart(mine);
    for (void *block : mine)
        pool.deallocate(block);
}
