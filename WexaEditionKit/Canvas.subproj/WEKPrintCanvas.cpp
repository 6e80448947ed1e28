#include "WEKPrintCanvas.h"

#include "WEKPrintCanvasDebug_p.h"
#include "platform/foundation/Log.h"

#include <QPainter>

WEKPrintCanvas::WEKPrintCanvas(const QRectF &frame)
    : WEKPrintCanvas(frame, {})
{
}

WEKPrintCanvas::WEKPrintCanvas(const QRectF &frame, const QList<WEKPrintCanvasBodyPtr> &content)
    : m_frame(frame), m_availableHeight(frame.height()), m_startHeight(frame.height())
{
    setContent(content);
}

WEKPrintCanvas::~WEKPrintCanvas()
{
    // Pages are released one after the other, not by nested destructors, so
    // a long chain cannot exhaust the stack.
    std::unique_ptr<WEKPrintCanvas> next = std::move(m_nextPage);
    while (next)
        next = std::move(next->m_nextPage);
}

void WEKPrintCanvas::setContent(const QList<WEKPrintCanvasBodyPtr> &content)
{
    setUnmodifiedContentArray(content);
    resetContent();
}

QList<WEKPrintCanvasBodyPtr> WEKPrintCanvas::unmodifiedContentArray() const
{
    QList<WEKPrintCanvasBodyPtr> out;
    if (m_content.head)
        out.append(m_content.head);
    out.append(m_contentSource.mid(m_content.from));
    return out;
}

void WEKPrintCanvas::setUnmodifiedContentArray(const QList<WEKPrintCanvasBodyPtr> &content)
{
    m_contentSource = content;
    m_content = Remainder();
}

void WEKPrintCanvas::resetContent()
{
    WEKPrintCanvasDebug::logWhen(
        WEKPrintCanvasDebug::pageEnabled(), [&] { return QStringLiteral("*** resetContent ***"); });
    // Paginating again starts a new chain behind this page.
    takeNextPage();
    // One page after the other in a loop: the chain may be long.
    WEKPrintCanvas *page = this;
    Remainder rest = fill(m_content);
    while (!rest.atEnd(m_contentSource)) {
        auto next = std::make_unique<WEKPrintCanvas>(m_frame);
        next->m_intercellSpace = page->m_intercellSpace;
        next->m_isFirstPage = false;
        next->m_previousPage = page;
        next->m_contentSource = m_contentSource;
        next->m_content = rest;
        rest = next->fill(rest);
        page->m_nextPage = std::move(next);
        page = page->m_nextPage.get();
    }
}

WEKPrintCanvas::Remainder WEKPrintCanvas::fill(const Remainder &content)
{
    m_bodiesArray.clear();
    m_availableHeight = m_startHeight;
    const qreal pageHeight = m_frame.height(), pageWidth = m_frame.width();
    if (pageHeight < 30.0 || pageWidth < 30.0)
        return Remainder{nullptr, m_contentSource.size()};

    Remainder rest = content;
    WEKPrintCanvasDebug::logWhen(WEKPrintCanvasDebug::pageEnabled(), [&] {
        return QString::asprintf(
            "*** count %ld ***", long(m_contentSource.size() - rest.from + (rest.head ? 1 : 0)));
    });
    for (qsizetype i = 0; !rest.atEnd(m_contentSource); ++i) {
        // The next body, taken off what is left.
        WEKPrintCanvasBodyPtr body = rest.head ? rest.head : m_contentSource.at(rest.from);
        if (rest.head)
            rest.head = nullptr;
        else
            ++rest.from;
        if (!body)
            continue;
        body->processCalculations();
        const qreal h = body->height();
        const qreal a = m_availableHeight;
        WEKPrintCanvasDebug::logWhen(WEKPrintCanvasDebug::pageEnabled(),
            [&] { return QString::asprintf("*** %ld - bodyHeight:%f myHeight:%f ***", long(i), h, a); });
        if (a >= h) {
            m_bodiesArray.append(body);
            m_availableHeight = a - h - m_intercellSpace;
            continue;
        }
        std::optional<WEKPrintCanvasBody::Cut> parts = body->cut(a);
        WEKPrintCanvasDebug::logWhen(WEKPrintCanvasDebug::pageEnabled(), [&] {
            return QString::asprintf("aBody canBeCut %d -> %f", int(body->canBeCut()), m_availableHeight);
        });
        if (!parts) {
            // A body that may not be cut is cut all the same once it does
            // not fit: nothing keeps bodies together.
            WEKPrintCanvasDebug::logWhen(WEKPrintCanvasDebug::pageEnabled(),
                [&] { return QStringLiteral("*** BIG PROBLEM HERE ***"); });
            body->setCanBeCut(true);
            parts = body->cut(a);
        }
        if (parts && !parts->progress && m_bodiesArray.isEmpty()) {
            // Nothing of the body fits on an empty page (an image, a word or
            // a blank line taller than the page): its first element stands
            // here alone, clipped, so the printout always moves on.
            parts = body->cut(a, true);
        }
        if (parts) {
            parts->first->processCalculations();
            m_bodiesArray.append(parts->first);
            parts->rest->processCalculations();
            rest.head = parts->rest;
        } else {
            WEKPrintCanvasDebug::logWhen(WEKPrintCanvasDebug::pageEnabled(),
                [&] { return QStringLiteral("*** There is a big problem here ***"); });
            rest.head = body;
        }
        break;
    }
    return rest;
}

void WEKPrintCanvas::drawPage(QPainter &painter) const
{
    qreal y = m_intercellSpace;
    for (const WEKPrintCanvasBodyPtr &body : m_bodiesArray) {
        const qreal x = (m_frame.width() - body->width() - 2.0) * 0.5;
        body->drawBodyAtPoint(painter, QPointF(x, y));
        y += body->height() + m_intercellSpace;
    }
}

void WEKPrintCanvas::setNextPage(std::unique_ptr<WEKPrintCanvas> page)
{
    m_nextPage = std::move(page);
}

std::unique_ptr<WEKPrintCanvas> WEKPrintCanvas::takeNextPage()
{
    std::unique_ptr<WEKPrintCanvas> next = std::move(m_nextPage);
    if (next)
        next->m_previousPage = nullptr;
    return next;
}

WEKPrintCanvas *WEKPrintCanvas::firstPage()
{
    WEKPrintCanvas *page = this;
    while (!page->m_isFirstPage && page->m_previousPage)
        page = page->m_previousPage;
    return page;
}

WEKPrintCanvas *WEKPrintCanvas::lastPage()
{
    WEKPrintCanvas *page = this;
    while (page->m_nextPage)
        page = page->m_nextPage.get();
    return page;
}

WEKPrintCanvas *WEKPrintCanvas::pageAtIndex(qint64 index)
{
    WEKPrintCanvas *page = firstPage();
    for (qint64 i = 0; i < index && page; ++i)
        page = page->m_nextPage.get();
    return page;
}

qint64 WEKPrintCanvas::pageCount()
{
    qint64 count = 0;
    for (WEKPrintCanvas *page = firstPage(); page; page = page->m_nextPage.get())
        ++count;
    return count;
}

QList<const WEKPage *> WEKPrintCanvas::pages()
{
    QList<const WEKPage *> out;
    for (WEKPrintCanvas *page = firstPage(); page; page = page->m_nextPage.get())
        out.append(page);
    return out;
}
