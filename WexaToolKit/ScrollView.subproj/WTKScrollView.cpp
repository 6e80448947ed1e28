#include "WTKScrollView.h"

#include "WTKListArtwork.h"
#include "WTKScroller.h"

#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>

namespace WTKScrollViewGeometry {

WTKScrollerVisibility decideScrollers(int horizontalMode, int verticalMode, const QSizeF &document,
                                      const QSizeF &scrollView, double scrollerWidth)
{
    WTKScrollerVisibility shown;
    if (horizontalMode != WTKScrollingAutomatic && verticalMode != WTKScrollingAutomatic) {
        shown.vertical = verticalMode == WTKScrollingAlways;
        shown.horizontal = horizontalMode == WTKScrollingAlways;
        return shown;
    }
    const double dw = document.width(), dh = document.height();
    const double sw = scrollView.width(), sh = scrollView.height(), w = scrollerWidth;
    auto decide = [](int mode, bool needed) {
        return mode == WTKScrollingAlways || (mode == WTKScrollingAutomatic && needed);
    };
    shown.vertical = decide(verticalMode, dh > sh);
    if (shown.vertical) {
        shown.horizontal = decide(horizontalMode, dw + w > sw);
    } else {
        shown.horizontal = decide(horizontalMode, dw > sw);
        if (shown.horizontal)
            shown.vertical = decide(verticalMode, dh + w > sh);
    }
    return shown;
}

} // namespace WTKScrollViewGeometry

namespace {

// The square below the vertical scroller when both are shown.
class CornerSquare : public QWidget
{
public:
    explicit CornerSquare(const QImage &image) : m_image(image) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        if (!m_image.isNull())
            painter.drawImage(QPointF(0, 0), m_image);
    }

private:
    QImage m_image;
};

} // namespace

struct WTKScrollView::Private {
    int hScroll = WTKScrollingAutomatic;
    int vScroll = WTKScrollingAutomatic;
    bool inUpdateScrollers = false;
    qint64 scrollStyle = 0;
    bool verticalShown = false;
    bool horizontalShown = false;
    QPointer<QWidget> watchedDocument;
};

WTKScrollView::WTKScrollView(QWidget *parent)
    : QScrollArea(parent), d(std::make_unique<Private>())
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

WTKScrollView::~WTKScrollView() = default;

void WTKScrollView::setHorizontalScrollingMode(int mode)
{
    if (mode == d->hScroll)
        return;
    d->hScroll = mode;
    updateScrollers();
}

void WTKScrollView::setVerticalScrollingMode(int mode)
{
    if (mode == d->vScroll)
        return;
    d->vScroll = mode;
    updateScrollers();
}

void WTKScrollView::setScrollingMode(int mode)
{
    if (d->hScroll == mode && d->vScroll == mode)
        return;
    d->hScroll = d->vScroll = mode;
    updateScrollers();
}

int WTKScrollView::horizontalScrollingMode() const { return d->hScroll; }
int WTKScrollView::verticalScrollingMode() const { return d->vScroll; }

void WTKScrollView::setAllowsScrolling(bool allows)
{
    d->hScroll = d->vScroll = allows ? WTKScrollingAutomatic : WTKScrollingNever;
    updateScrollers();
}

bool WTKScrollView::allowsScrolling() const
{
    return d->hScroll != WTKScrollingNever && d->vScroll != WTKScrollingNever;
}

void WTKScrollView::setAllowsHorizontalScrolling(bool allows)
{
    d->hScroll = allows ? WTKScrollingAutomatic : WTKScrollingNever;
    updateScrollers();
}

void WTKScrollView::setAllowsVerticalScrolling(bool allows)
{
    d->vScroll = allows ? WTKScrollingAutomatic : WTKScrollingNever;
    updateScrollers();
}

bool WTKScrollView::allowsHorizontalScrolling() const { return d->hScroll != WTKScrollingNever; }
bool WTKScrollView::allowsVerticalScrolling() const { return d->vScroll != WTKScrollingNever; }

void WTKScrollView::setScrollStyle(int style)
{
    d->scrollStyle = static_cast<quint32>(style);
    // The square below the vertical scroller follows the style set now: the
    // standard and Dark pictures, nothing for the others (style 0 included,
    // though it keeps the scrollers there are).
    if (style == WTKScrollStyleStandard || style == WTKScrollStyleDark) {
        setCornerWidget(new CornerSquare(WTKListArtwork::image(
            style == WTKScrollStyleStandard ? QStringLiteral("scrollerBottomCorner")
                                            : QStringLiteral("scrollerDarkBottomCorner"))));
    } else {
        setCornerWidget(nullptr);
    }
    if (style == WTKScrollStyleNone)
        return;
    if (d->vScroll != WTKScrollingNever) {
        auto *scroller = new WTKScroller;
        scroller->setScrollStyle(style);
        setVerticalScrollBar(scroller);
    }
    if (d->hScroll != WTKScrollingNever) {
        auto *scroller = new WTKScroller(true);
        scroller->setScrollStyle(style);
        setHorizontalScrollBar(scroller);
    }
    updateScrollers();
}

qint64 WTKScrollView::scrollStyle() const { return d->scrollStyle; }
bool WTKScrollView::hasVerticalScroller() const { return d->verticalShown; }
bool WTKScrollView::hasHorizontalScroller() const { return d->horizontalShown; }

void WTKScrollView::setHasVerticalScroller(bool shown)
{
    d->verticalShown = shown;
    setVerticalScrollBarPolicy(shown ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void WTKScrollView::setHasHorizontalScroller(bool shown)
{
    d->horizontalShown = shown;
    setHorizontalScrollBarPolicy(shown ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void WTKScrollView::updateScrollers()
{
    if (d->inUpdateScrollers)
        return;
    d->inUpdateScrollers = true;
    // Watch the document so that its size changes re-decide.
    if (widget() != d->watchedDocument) {
        if (d->watchedDocument)
            d->watchedDocument->removeEventFilter(this);
        d->watchedDocument = widget();
        if (d->watchedDocument)
            d->watchedDocument->installEventFilter(this);
    }
    // Twice: showing a scroller can make the document reflow.
    for (int pass = 0; pass < 2; ++pass) {
        const QSizeF document = widget() ? QSizeF(widget()->size()) : QSizeF(0, 0);
        const double scrollerWidth = verticalScrollBar()->sizeHint().width();
        const WTKScrollerVisibility shown = WTKScrollViewGeometry::decideScrollers(
            d->hScroll, d->vScroll, document, QSizeF(size()), scrollerWidth);
        if (shown.vertical != d->verticalShown)
            setHasVerticalScroller(shown.vertical);
        if (shown.horizontal != d->horizontalShown)
            setHasHorizontalScroller(shown.horizontal);
    }
    d->inUpdateScrollers = false;
}

void WTKScrollView::reflectScrolledClipView(QWidget *clipView, bool drawingToScreen)
{
    if (clipView == viewport() && !d->inUpdateScrollers && drawingToScreen)
        updateScrollers();
}

void WTKScrollView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    reflectScrolledClipView(viewport());
}

bool WTKScrollView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == widget() && event->type() == QEvent::Resize)
        reflectScrolledClipView(viewport());
    return QScrollArea::eventFilter(watched, event);
}
