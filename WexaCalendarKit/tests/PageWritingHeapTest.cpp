#include "WCLKPageWritingHeap.h"

#include <QList>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <unistd.h>

namespace {

constexpr size_t kPageBuffer = 10 * 1024 * 1024;

char *programBreak()
{
    return static_cast<char *>(sbrk(0));
}

// What the PDF engine does for each finished page: two 10 MB buffers with a
// page's worth written into them, freed again. Answers whether both came
// out of the heap as it was: no block mapped on its own, no break moved.
bool writeOnePage()
{
    const size_t mapped = mallinfo2().hblkhd;
    const char *end = programBreak();
    void *in = std::malloc(kPageBuffer);
    void *out = std::malloc(kPageBuffer);
    if (!in || !out)
        return false;
    std::memset(in, 'q', 64 * 1024);
    std::memset(out, 'z', 16 * 1024);
    const bool inPlace = mallinfo2().hblkhd == mapped && programBreak() == end;
    std::free(in);
    std::free(out);
    return inPlace && programBreak() == end;
}

// The heap under a laid-out printout: the free room it had is taken by
// live blocks (new memory comes from its top), and with `holes`, free room
// comes back scattered in holes between pinned blocks, none a page buffer
// fits in.
struct LaidOutHeap
{
    QList<void *> live;
    explicit LaidOutHeap(int holes)
    {
        const char *end = programBreak();
        while (programBreak() == end && live.size() < 8192)
            live.append(std::malloc(64 * 1024));
        QList<void *> gaps;
        for (int i = 0; i < holes; ++i) {
            gaps.append(std::malloc(100 * 1024));
            // Large enough to come from the top too, right after its gap.
            live.append(std::malloc(64 * 1024));
        }
        for (void *gap : std::as_const(gaps))
            std::free(gap);
    }
    ~LaidOutHeap()
    {
        for (void *block : std::as_const(live))
            std::free(block);
    }
};

} // namespace

// While the reserve is held, pages are written in memory the heap already
// has: nothing is mapped, grown or trimmed per page, whether the heap had
// free room in small holes or none, and whether glibc still maps large
// blocks on their own or (once one was freed) serves them from the heap.
// Released, the reserve holds on to nothing.
TEST(PageWritingHeap, PagesAreWrittenWithoutGrowingOrTrimmingTheHeap)
{
    struct Case
    {
        const char *name;
        int holes;
        bool raiseThreshold; // glibc raises it for good: these cases come last
    };
    for (const Case &c : {Case{"fresh heap", 0, false}, Case{"scattered holes", 50, false},
                          Case{"large blocks from the heap", 0, true}, Case{"holes, blocks from the heap", 50, true}}) {
        SCOPED_TRACE(c.name);
        if (c.raiseThreshold)
            std::free(std::malloc(3 * kPageBuffer / 2)); // mapped, and freed: glibc's threshold follows it
        const LaidOutHeap laidOut(c.holes);
        const size_t taken = mallinfo2().uordblks;
        {
            const WCLKPageWritingHeap heap;
            EXPECT_GE(heap.reservedBytes(), qsizetype(2 * kPageBuffer));
            for (int page = 0; page < 20; ++page)
                ASSERT_TRUE(writeOnePage()) << "page " << page;
        }
        EXPECT_LT(qAbs(qint64(mallinfo2().uordblks) - qint64(taken)), 4096);
    }
}
