#pragma once

#include <QtGlobal>

// Keeps a stretch of the heap free, and mapped, while a printout's pages are
// written.
//
// Qt's PDF engine compresses each finished page through two 10 MB buffers and
// a fresh deflate state, freed again right after. With the printout's layout
// alive below them they sit at the top of the heap, so every page grows the
// heap by some 20 MB, touches new pages and hands them back to the kernel on
// free (glibc trims a top larger than its threshold), a few hundred times per
// printout. The reserve is one free stretch held below a pinned block (made
// of blocks that lie end to end, so free room scattered in smaller holes does
// not count): the page buffers are carved out of it and go back to it, the
// heap neither grows nor shrinks per page, and what a page touched stays
// mapped for the next one. The destructor releases the pin: the stretch
// joins the heap's top and is trimmed once.
//
// Nothing here changes the allocator's settings; the reserve only shapes
// where the page buffers land. One per printout, on the thread that prints.
class WCLKPageWritingHeap
{
public:
    WCLKPageWritingHeap();
    ~WCLKPageWritingHeap();
    WCLKPageWritingHeap(const WCLKPageWritingHeap &) = delete;
    WCLKPageWritingHeap &operator=(const WCLKPageWritingHeap &) = delete;

    // The bytes left free below the pin (0 when the heap could not be shaped,
    // e.g. when the blocks were mapped on their own).
    qsizetype reservedBytes() const { return m_reserved; }

private:
    void *m_pin = nullptr;
    qsizetype m_reserved = 0;
};
