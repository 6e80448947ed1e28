#pragma once

#include "WEKPage.h"
#include "WEKPrintCanvasBody.h"

#include <QList>
#include <QRectF>

#include <memory>

// One page of a card-style printout. Given the whole content (an ordered list
// of bodies) the first page keeps what fits from the top and hands the rest
// to a following page of the same frame, and so on: a printout is a chain of
// pages. Each page owns the page after it; the link back does not own.
//
// The bodies are centred across the page, one intercell space apart and one
// below the top.
class WEKPrintCanvas : public WEKPage
{
public:
    explicit WEKPrintCanvas(const QRectF &frame);
    WEKPrintCanvas(const QRectF &frame, const QList<WEKPrintCanvasBodyPtr> &content);
    ~WEKPrintCanvas() override;
    WEKPrintCanvas(const WEKPrintCanvas &) = delete;
    WEKPrintCanvas &operator=(const WEKPrintCanvas &) = delete;

    QRectF frame() const override { return m_frame; }
    void setFrame(const QRectF &frame) { m_frame = frame; }
    void drawPage(QPainter &painter) const override;

    // Stores the content and paginates it (resetContent).
    void setContent(const QList<WEKPrintCanvasBodyPtr> &content);
    // Lays the content out from the top of this page, making the following
    // pages afresh (earlier following pages are dropped). A page lower or
    // narrower than 30 points holds nothing and has no following page.
    void resetContent();

    // Stored only: a pagination already done is not redone.
    qreal intercellSpace() const { return m_intercellSpace; }
    void setIntercellSpace(qreal space) { m_intercellSpace = space; }
    void setIntercellSpaceNotApplied(qreal space) { m_intercellSpace = space; }
    qreal availableHeight() const { return m_availableHeight; }
    // The height a pagination starts from (the frame's height unless set).
    void setAvailableHeight(qreal height) { m_availableHeight = m_startHeight = height; }

    QList<WEKPrintCanvasBodyPtr> bodiesArray() const { return m_bodiesArray; }
    void setBodiesArray(const QList<WEKPrintCanvasBodyPtr> &bodies) { m_bodiesArray = bodies; }
    // The content handed to this page: the whole printout on the first page,
    // the remainder on a following one.
    QList<WEKPrintCanvasBodyPtr> unmodifiedContentArray() const;
    void setUnmodifiedContentArray(const QList<WEKPrintCanvasBodyPtr> &content);

    bool isFirstPage() const { return m_isFirstPage; }
    void setIsFirstPage(bool first) { m_isFirstPage = first; }
    // Declared for callers; the kit does not draw them.
    bool drawsDate() const { return m_drawsDate; }
    void setDrawsDate(bool draws) { m_drawsDate = draws; }
    bool drawsPageNumbers() const { return m_drawsPageNumbers; }
    void setDrawsPageNumbers(bool draws) { m_drawsPageNumbers = draws; }
    bool repeatsFirstBlock() const { return m_repeatsFirstBlock; }
    void setRepeatsFirstBlock(bool repeats) { m_repeatsFirstBlock = repeats; }

    // The chain. setNextPage takes the page over (dropping any earlier
    // one); callers that join chains also set the new page's previousPage
    // and isFirstPage NO.
    WEKPrintCanvas *nextPage() const { return m_nextPage.get(); }
    void setNextPage(std::unique_ptr<WEKPrintCanvas> page);
    // Hands the following pages over to the caller and unlinks them.
    std::unique_ptr<WEKPrintCanvas> takeNextPage();
    WEKPrintCanvas *previousPage() const { return m_previousPage; }
    void setPreviousPage(WEKPrintCanvas *page) { m_previousPage = page; }

    // The page marked first, walking back (this page when it is marked).
    WEKPrintCanvas *firstPage();
    WEKPrintCanvas *lastPage();
    // From the first page, index pages on; below 1 the first page; past the
    // end nullptr.
    WEKPrintCanvas *pageAtIndex(qint64 index);
    qint64 pageCount();
    // Every page from the first to the last, for printing.
    QList<const WEKPage *> pages();

    // Has no effect (pages are laid out by resetContent).
    void processCalculations() {}

private:
    // What is left of a printout: the rest of a cut body (or nothing), then
    // the bodies of the source from an index on. Pages share the source, so
    // a long chain is built in linear time.
    struct Remainder {
        WEKPrintCanvasBodyPtr head;
        qsizetype from = 0;
        bool atEnd(const QList<WEKPrintCanvasBodyPtr> &source) const { return !head && from >= source.size(); }
    };
    // Lays out as much of the content as fits; answers what goes on.
    Remainder fill(const Remainder &content);

    QRectF m_frame;
    std::unique_ptr<WEKPrintCanvas> m_nextPage;
    WEKPrintCanvas *m_previousPage = nullptr;
    QList<WEKPrintCanvasBodyPtr> m_bodiesArray;
    QList<WEKPrintCanvasBodyPtr> m_contentSource;
    Remainder m_content;
    bool m_drawsDate = false;
    bool m_drawsPageNumbers = false;
    bool m_repeatsFirstBlock = false;
    bool m_isFirstPage = true;
    qreal m_availableHeight = 0;
    qreal m_startHeight = 0;
    qreal m_intercellSpace = 0;
};
