#include "WTKSplitView.h"

#include "WTKButtonCellBase.h"
#include "WTKListArtwork.h"

#include "platform/foundation/Log.h"
#include "platform/ui/PaletteColors.h"

#include <QEventLoop>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QSplitterHandle>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr double platformThickDivider = 9;
constexpr double platformThinDivider = 1;
constexpr int paneAnimationMs = 200;
// A hiding animation stops short of 0; the final layout collapses the pane.
constexpr double hidingAnimationEnd = 10;

QColor white(int level) { return QColor(level, level, level); }
const QColor grayColor = white(128);
const QColor lightGrayColor = white(170);
const QColor darkGrayColor = white(85);
const QColor headerColor = white(244);

QImage dividerImage(const char *name)
{
    return WTKListArtwork::image(QString::fromLatin1(name));
}

// A dimple centred along the divider: across a vertical divider at x + dx,
// across a horizontal one at y + dy.
void drawDimple(QPainter &painter, const QImage &image, const QRectF &rect, bool verticalPlacement,
                double dx = 0, double dy = 0)
{
    QPointF at;
    if (verticalPlacement)
        at = QPointF(rect.x() + dx, rect.y() + std::trunc((rect.height() - image.height()) / 2));
    else
        at = QPointF(rect.x() + std::trunc((rect.width() - image.width()) / 2), rect.y() + dy);
    wtkDrawImageAt(painter, image, at);
}

// The divider between two panes: paints itself through the split view and
// hands presses to it, so locks and double clicks are decided there.
class DividerHandle : public QSplitterHandle
{
public:
    DividerHandle(Qt::Orientation orientation, WTKSplitView *splitView)
        : QSplitterHandle(orientation, splitView), m_splitView(splitView)
    {
        setMouseTracking(true);
    }

    void updateCursor(const QPoint &point)
    {
        const QRectF cursorArea = m_splitView->dividerCursorRect(QRectF(contentsRect()));
        if (cursorArea.contains(QPointF(point)))
            setCursor(orientation() == Qt::Horizontal ? Qt::SplitHCursor : Qt::SplitVCursor);
        else
            setCursor(Qt::ArrowCursor);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        if (m_splitView->splitterMode() == WTKSplitterStandard && !m_splitView->isSplitterHidden()) {
            QSplitterHandle::paintEvent(event);
            return;
        }
        // The light dividers are drawn for a light palette; a dark one gets
        // them turned over, as the bars beside them. The dark ones stay.
        std::optional<platform::PaletteCanvas> canvas;
        if (WTKSplitViewGeometry::dividerIsLight(m_splitView->splitterMode()))
            canvas.emplace(this);
        QPainter painter(canvas ? canvas->device() : static_cast<QPaintDevice *>(this));
        m_splitView->drawDividerInRect(painter, QRectF(contentsRect()));
    }

    void mousePressEvent(QMouseEvent *event) override { press(event, 1); }
    void mouseDoubleClickEvent(QMouseEvent *event) override { press(event, 2); }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (m_dragging)
            QSplitterHandle::mouseMoveEvent(event);
        else if (event->buttons() == Qt::NoButton)
            updateCursor(event->position().toPoint());
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (!m_dragging || event->button() != Qt::LeftButton)
            return;
        QSplitterHandle::mouseReleaseEvent(event);
        m_dragging = false;
        m_splitView->handleDragEnded();
    }

private:
    void press(QMouseEvent *event, int clickCount)
    {
        if (event->button() != Qt::LeftButton)
            return;
        m_dragging = m_splitView->handlePress(mapTo(m_splitView, event->position().toPoint()), clickCount);
        if (!m_dragging)
            return;
        // A thin divider's handle reaches past its line on both sides (its
        // contents margins, the grab area); the drag is measured from the
        // line, so the divider does not jump by the margin when grabbed.
        const QMargins margins = contentsMargins();
        if (margins.isNull()) {
            QSplitterHandle::mousePressEvent(event);
            return;
        }
        QMouseEvent fromLine(event->type(), event->position() - QPointF(margins.left(), margins.top()),
                             event->scenePosition(), event->globalPosition(), event->button(), event->buttons(),
                             event->modifiers(), event->pointingDevice());
        QSplitterHandle::mousePressEvent(&fromLine);
    }

    WTKSplitView *m_splitView;
    bool m_dragging = false;
};

} // namespace

namespace WTKSplitViewGeometry {

double thicknessForMode(int mode, bool verticalDivider, bool hidden, double platformThickness)
{
    if (hidden)
        return 0;
    switch (mode) {
    case WTKSplitterSmallMetal:
    case WTKSplitterGrayTopLine:
        return 7;
    case WTKSplitterFinder:
    case WTKSplitterFileAttachment:
        return 5;
    case WTKSplitterNoSplitter:
        return verticalDivider ? platformThickness : 5;
    case WTKSplitterBlank:
    case WTKSplitterNMBlank:
        return 10;
    case WTKSplitterMailLike:
    case WTKSplitterComCenter:
    case WTKSplitterNoSplitterWithThinBorder:
    case WTKSplitterNMNoSplitter:
        return 1;
    case WTKSplitterNMTopLineBlank:
    case WTKSplitterTopLineBlank:
    case WTKSplitterBlack:
        return 9;
    default:
        return platformThickness;
    }
}

QRectF cursorRect(int mode, const QRectF &dividerRect)
{
    switch (mode) {
    case WTKSplitterNoSplitter:
    case WTKSplitterComCenter:
    case WTKSplitterNoSplitterWithThinBorder:
    case WTKSplitterNMNoSplitter:
        return QRectF();
    case WTKSplitterNMLike:
        return dividerRect.adjusted(0, 0, 0, -27);
    default:
        return dividerRect;
    }
}

WTKDividerClick dividerClick(const WTKDividerClickState &state)
{
    if (state.splitterMode == WTKSplitterNMLike && state.clickY > state.viewHeight - state.bottomOffset)
        return WTKDividerClick::Ignored;
    if (state.locked)
        return WTKDividerClick::Ignored;
    if (state.clickCount == 2 && state.insideDivider && !state.clickLocked)
        return WTKDividerClick::Collapse;
    return state.dragLocked ? WTKDividerClick::Nothing : WTKDividerClick::Drag;
}

bool pointInsideDivider(bool verticalDivider, double firstPaneExtent, double thickness, const QPointF &point)
{
    const double along = verticalDivider ? point.x() : point.y();
    return firstPaneExtent <= along && along <= firstPaneExtent + thickness;
}

bool dividerIsLight(int mode)
{
    switch (mode) {
    case WTKSplitterFinder:
    case WTKSplitterFileAttachment:
    case WTKSplitterBlank:
    case WTKSplitterTopLineBlank:
    case WTKSplitterGrayTopLine:
        return true;
    default:
        return false;
    }
}

void drawDivider(QPainter &painter, const QRectF &rect, int mode, bool verticalDivider,
                 double bottomOffset, const QColor &windowColor)
{
    const double x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    painter.save();
    switch (mode) {
    case WTKSplitterSmallMetal:
        painter.fillRect(rect, windowColor);
        drawDimple(painter, dividerImage("bitogno"), rect, verticalDivider, 1, 1);
        break;
    case WTKSplitterFinder:
        painter.fillRect(rect, Qt::white);
        painter.fillRect(verticalDivider ? QRectF(x + 2, y + 4, 2, h - 8) : QRectF(x + 4, y + 1, w - 8, 2),
                         lightGrayColor);
        break;
    case WTKSplitterNoSplitter:
        painter.fillRect(rect, windowColor);
        break;
    case WTKSplitterFileAttachment:
        painter.fillRect(rect, white(236));
        painter.fillRect(QRectF(x, 0, 1, h), lightGrayColor);
        if (verticalDivider) {
            painter.fillRect(QRectF(x + 2, y + h / 2 - 4, 1, 8), grayColor);
            painter.fillRect(QRectF(x + 4, y + h / 2 - 4, 1, 8), grayColor);
        } else {
            painter.fillRect(QRectF(x + w / 2 - 4, y + 2, 8, 1), grayColor);
            painter.fillRect(QRectF(x + w / 2 - 4, y + 1, 8, 1), grayColor);
        }
        break;
    case WTKSplitterBlank:
        wtkDrawImage(painter, dividerImage("mainSplitterBar"), rect);
        drawDimple(painter, dividerImage("mainSplitterDimple"), rect, verticalDivider);
        break;
    case WTKSplitterMailLike:
    case WTKSplitterNoSplitterWithThinBorder:
        painter.fillRect(rect, grayColor);
        break;
    case WTKSplitterComCenter:
        painter.fillRect(rect, grayColor);
        painter.fillRect(QRectF(x, y + 17, w, h - 17), headerColor);
        break;
    case WTKSplitterNMLike:
    case WTKSplitterNMNoSplitter:
        painter.fillRect(QRectF(x, y, w, h - bottomOffset), darkGrayColor);
        break;
    case WTKSplitterNMBlank:
        wtkDrawImage(painter, dividerImage("mainNMSplitterBar"), rect);
        drawDimple(painter, dividerImage("mainNMSplitterDimple"), rect, false);
        break;
    case WTKSplitterNMTopLineBlank:
        wtkDrawImage(painter, dividerImage("mainNMTopLineSplitterBar"), rect);
        drawDimple(painter, dividerImage("mainNMTopLineSplitterDimple"), rect, false);
        break;
    case WTKSplitterTopLineBlank:
        wtkDrawImage(painter, dividerImage("mainTopLineSplitterBar"), rect);
        drawDimple(painter, dividerImage("mainTopLineSplitterDimple"), rect, false);
        break;
    case WTKSplitterGrayTopLine:
        if (!verticalDivider) {
            painter.fillRect(rect, QColor::fromRgbF(0.898, 0.898, 0.898));
            painter.fillRect(QRectF(x, y, w, 1), grayColor);
        }
        drawDimple(painter, dividerImage("bitogno"), rect, verticalDivider, 1, 2);
        break;
    case WTKSplitterBlack:
        if (verticalDivider) {
            wtkDrawImage(painter, dividerImage("panesplitter-dark-vert-bg"), rect);
            drawDimple(painter, dividerImage("panesplitter-dark-vert-dimple"), rect, true);
        } else {
            wtkDrawImage(painter, dividerImage("panesplitter-dark-horiz-bg"), rect);
            drawDimple(painter, dividerImage("panesplitter-dark-horiz-dimple"), rect, false);
        }
        break;
    default:
        // Style 0 and 1 draw nothing; the standard style is the platform's.
        break;
    }
    painter.restore();
}

} // namespace WTKSplitViewGeometry

struct WTKSplitView::Private {
    bool hideSplitter = false;
    qint64 direction = 0;
    double length = 0;
    double bottomBorderX = 0;
    double bottomBorderY = 0;
    bool locked = false;
    bool draglocked = false;
    bool clicklocked = false;
    bool unlockWhenDragging = false;
    int splitterMode = WTKSplitterStandard;
    bool withAnimation = false;
    double bottomOffset = 26;
    bool thinDividerStyle = false;
    // Whether the split view has been on screen. Before, it may have been
    // laid out in a window not sized yet (a view not shown is 100 by 30):
    // what its panes show then is no length to hold.
    bool shown = false;

    // Widgets whose drags move a divider, and the drag under way on one of
    // them: its divider (-1: none), where the divider stood and where the
    // press was, along the split axis.
    struct EffectiveArea {
        QPointer<QWidget> widget;
        int divider = 0;
    };
    QList<EffectiveArea> areas;
    int areaDragDivider = -1;
    int areaDragStart = 0;
    int areaPressAt = 0;
};

WTKSplitView::WTKSplitView(QWidget *parent)
    : QSplitter(Qt::Vertical, parent), d(std::make_unique<Private>())
{
    setChildrenCollapsible(true);
    refreshDivider();
}

std::unique_ptr<WTKSplitView> WTKSplitView::decodedFromInterfaceFile(QWidget *parent)
{
    auto splitView = std::make_unique<WTKSplitView>(parent);
    splitView->d->splitterMode = WTKSplitterNone;
    splitView->d->bottomOffset = 0;
    splitView->refreshDivider();
    return splitView;
}

WTKSplitView::~WTKSplitView() = default;

void WTKSplitView::setVertical(bool vertical)
{
    setOrientation(vertical ? Qt::Horizontal : Qt::Vertical);
    refreshDivider();
}

bool WTKSplitView::isVertical() const
{
    return orientation() == Qt::Horizontal;
}

void WTKSplitView::setMode(int mode)
{
    d->splitterMode = mode;
    refreshDivider();
}

int WTKSplitView::splitterMode() const
{
    return d->splitterMode;
}

#define WTK_SPLITTER_STYLE(setter, test, mode)                                                     \
    void WTKSplitView::setter(bool flag)                                                           \
    {                                                                                              \
        if (flag)                                                                                  \
            setMode(mode);                                                                         \
    }                                                                                              \
    bool WTKSplitView::test() const { return d->splitterMode == mode; }

WTK_SPLITTER_STYLE(setSmallMetalSplitter, isSmallMetalSplitter, WTKSplitterSmallMetal)
WTK_SPLITTER_STYLE(setFinderSplitter, isFinderSplitter, WTKSplitterFinder)
WTK_SPLITTER_STYLE(setFileAttachmentSplitter, fileAttachmentSplitter, WTKSplitterFileAttachment)
WTK_SPLITTER_STYLE(setBlankSplitter, blankSplitter, WTKSplitterBlank)
WTK_SPLITTER_STYLE(setMailLikeSplitter, mailLikeSplitter, WTKSplitterMailLike)
WTK_SPLITTER_STYLE(setComCenterSplitter, comCenterSplitter, WTKSplitterComCenter)
WTK_SPLITTER_STYLE(setNMNoSplitter, isNMNoSplitter, WTKSplitterNMNoSplitter)
WTK_SPLITTER_STYLE(setNMBlankSplitter, isNMBlankSplitter, WTKSplitterNMBlank)
WTK_SPLITTER_STYLE(setNMTopLineBlankSplitter, isNMTopLineBlankSplitter, WTKSplitterNMTopLineBlank)
WTK_SPLITTER_STYLE(setTopLineBlankSplitter, isTopLineBlankSplitter, WTKSplitterTopLineBlank)
WTK_SPLITTER_STYLE(setGraySplitterTopLine, isGraySplitterTopLine, WTKSplitterGrayTopLine)
WTK_SPLITTER_STYLE(setBlackSplitter, blackSplitter, WTKSplitterBlack)
#undef WTK_SPLITTER_STYLE

// These two change where the divider shows its cursor whatever the flag.
void WTKSplitView::setNoSplitter(bool flag)
{
    if (flag)
        setMode(WTKSplitterNoSplitter);
    refreshDivider();
}
bool WTKSplitView::isNoSplitter() const { return d->splitterMode == WTKSplitterNoSplitter; }

void WTKSplitView::setNoSplitterWithThinBorder(bool flag)
{
    if (flag)
        setMode(WTKSplitterNoSplitterWithThinBorder);
    refreshDivider();
}
bool WTKSplitView::isNoSplitterWithThinBorder() const
{
    return d->splitterMode == WTKSplitterNoSplitterWithThinBorder;
}

void WTKSplitView::setNMLikeSplitter(bool flag)
{
    if (!flag)
        return;
    d->thinDividerStyle = true;
    setMode(WTKSplitterNMLike);
}
bool WTKSplitView::isNMLikeSplitter() const { return d->splitterMode == WTKSplitterNMLike; }

void WTKSplitView::lockSplitter() { d->locked = true; }
void WTKSplitView::unlockSplitter() { d->locked = false; }
bool WTKSplitView::isLocked() const { return d->locked; }
void WTKSplitView::lockDragSplitter() { d->draglocked = true; }
void WTKSplitView::unlockDragSplitter() { d->draglocked = false; }
void WTKSplitView::lockClickSplitter() { d->clicklocked = true; }
void WTKSplitView::unlockClickSplitter() { d->clicklocked = false; }
void WTKSplitView::setUnlockWhenDragging(bool flag) { d->unlockWhenDragging = flag; }

void WTKSplitView::hideSplitter()
{
    d->hideSplitter = true;
    refreshDivider();
}

void WTKSplitView::showSplitter()
{
    d->hideSplitter = false;
    refreshDivider();
}

bool WTKSplitView::isSplitterHidden() const { return d->hideSplitter; }

void WTKSplitView::setDirection(qint64 direction)
{
    if (direction >= 0 && direction <= 3)
        d->direction = direction;
}

qint64 WTKSplitView::direction() const { return d->direction; }
void WTKSplitView::setSplitterLength(double length) { d->length = length; }
double WTKSplitView::splitterLength() const { return d->length; }
void WTKSplitView::setWithAnimation(bool flag) { d->withAnimation = flag; }
bool WTKSplitView::withAnimation() const { return d->withAnimation; }

void WTKSplitView::setBottomOffset(double offset)
{
    d->bottomOffset = offset;
    update();
    for (int i = 0; i < count(); ++i)
        handle(i)->update();
}

double WTKSplitView::bottomOffset() const { return d->bottomOffset; }

void WTKSplitView::setBottomBorderByX(double x, double y)
{
    d->bottomBorderX = x;
    d->bottomBorderY = y;
}

double WTKSplitView::bottomBorderX() const { return d->bottomBorderX; }
double WTKSplitView::bottomBorderY() const { return d->bottomBorderY; }
void WTKSplitView::setTopBorderByX(double, double) {}

double WTKSplitView::dividerThickness() const
{
    const double platform = d->thinDividerStyle ? platformThinDivider : platformThickDivider;
    return WTKSplitViewGeometry::thicknessForMode(d->splitterMode, isVertical(), d->hideSplitter, platform);
}

void WTKSplitView::refreshDivider()
{
    setHandleWidth(static_cast<int>(dividerThickness()));
    for (int i = 0; i < count(); ++i) {
        if (auto *divider = dynamic_cast<DividerHandle *>(handle(i))) {
            divider->updateCursor(divider->mapFromGlobal(QCursor::pos()));
            divider->update();
        }
    }
}

bool WTKSplitView::mouseInsideSplitter(const QPoint &windowPoint) const
{
    const QPoint point = mapFrom(window(), windowPoint);
    return WTKSplitViewGeometry::pointInsideDivider(isVertical(), WTKSplitViewAdditions::paneExtent(*this, 0),
                                                    dividerThickness(), QPointF(point));
}

bool WTKSplitView::handlePress(const QPoint &viewPoint, int clickCount)
{
    WTKDividerClickState state;
    state.splitterMode = d->splitterMode;
    state.bottomOffset = d->bottomOffset;
    state.viewHeight = height();
    state.clickY = viewPoint.y();
    state.clickCount = clickCount;
    state.insideDivider = mouseInsideSplitter(mapTo(window(), viewPoint));
    // With "unlock when dragging" every press starts by clearing the lock.
    state.locked = d->locked && !d->unlockWhenDragging;
    state.clickLocked = d->clicklocked;
    state.dragLocked = d->draglocked;
    const WTKDividerClick click = WTKSplitViewGeometry::dividerClick(state);
    if (click == WTKDividerClick::Ignored)
        return false;
    if (d->unlockWhenDragging)
        d->locked = false;
    if (click == WTKDividerClick::Drag)
        return true; // relocked when the drag ends
    if (click == WTKDividerClick::Collapse) {
        moveSplitterWithAnimation(d->withAnimation);
        Q_EMIT collapseSplitView(this);
    }
    if (d->unlockWhenDragging)
        d->locked = true;
    return false;
}

namespace {

// The extent of a pane measured by width or by height; 0 for a missing one.
double paneExtentBy(const QSplitter &splitView, int index, bool byWidth)
{
    if (index < 0 || index >= splitView.count())
        return 0;
    if (byWidth == (splitView.orientation() == Qt::Horizontal))
        return WTKSplitViewAdditions::paneExtent(splitView, index);
    const QWidget *pane = splitView.widget(index);
    return byWidth ? pane->width() : pane->height();
}

} // namespace

void WTKSplitView::handleDragEnded()
{
    // A drag collapses when it leaves the first or the last pane under 2
    // points tall; a missing pane counts as zero-sized.
    const double first = paneExtentBy(*this, 0, false);
    const double last = paneExtentBy(*this, count() - 1, false);
    if (count() == 0 || first < 2 || last < 2)
        Q_EMIT collapseByDraggingSplitView(this);
    else
        Q_EMIT didStopResizingSplitView(this);
    if (d->unlockWhenDragging)
        d->locked = true;
}


void WTKSplitView::moveSplitterWithAnimation(bool animate)
{
    const bool firstPane = d->direction == 0 || d->direction == 3;
    const bool byWidth = d->direction == 2 || d->direction == 3;
    const double extent = paneExtentBy(*this, firstPane ? 0 : 1, byWidth);
    if (extent != 0) {
        d->length = extent;
        if (firstPane)
            hideTopViewAt(0, animate);
        else
            hideBottomViewAt(0, animate);
        return;
    }
    if (d->direction == 1 && d->length == 0)
        platform::log(QString::asprintf(">>> WARNING: show top with length = %f", d->length));
    if (firstPane)
        showTopViewAt(0, d->length, animate);
    else
        showBottomViewAt(0, d->length, animate);
}

void WTKSplitView::adjustWithAnimationTwoSubviewsWithFirst(double first, double second)
{
    if (count() >= 2 && first >= 0)
        animatePane(0, WTKSplitViewAdditions::paneExtent(*this, 0), first);
    WTKSplitViewAdditions::adjustTwoSubviewsWithFirst(*this, first, second);
    update();
}

void WTKSplitView::animatePane(int paneIndex, double fromExtent, double toExtent)
{
    // The neighbour in the pair takes up the difference, so the other
    // panes keep their places during the animation.
    const int pairIndex = paneIndex == 0 ? 0 : paneIndex - 1;
    const double both = WTKSplitViewAdditions::paneExtent(*this, pairIndex)
        + WTKSplitViewAdditions::paneExtent(*this, pairIndex + 1);
    QVariantAnimation animation;
    animation.setDuration(paneAnimationMs);
    animation.setStartValue(fromExtent);
    animation.setEndValue(toExtent);
    connect(&animation, &QVariantAnimation::valueChanged, this, [&](const QVariant &value) {
        const double moving = value.toDouble();
        const WTKPanePair pair = paneIndex == pairIndex ? WTKPanePair{moving, both - moving}
                                                        : WTKPanePair{both - moving, moving};
        WTKSplitViewAdditions::setPanePair(*this, pairIndex, pair);
    });
    QEventLoop loop;
    connect(&animation, &QVariantAnimation::finished, &loop, &QEventLoop::quit);
    animation.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void WTKSplitView::movePane(int index, WTKPaneMove move, double length, bool animate)
{
    // A missing pane of the pair counts as zero-sized: the move is still
    // announced and the pane that exists takes its new extent.
    Q_EMIT splitViewWillMove(this);
    const WTKPanePair start{WTKSplitViewAdditions::paneExtent(*this, index),
                            WTKSplitViewAdditions::paneExtent(*this, index + 1)};
    WTKPanePair target;
    switch (move) {
    case WTKPaneMove::HideBottom:
        // The pane that grows takes the other's extent rounded up.
        target = {start.first + std::ceil(start.second), 0};
        break;
    default:
        target = WTKSplitViewAdditions::movedPanes(move, start, length);
        break;
    }
    if (animate) {
        const bool top = move == WTKPaneMove::HideTop || move == WTKPaneMove::ShowTop;
        const bool hiding = move == WTKPaneMove::HideTop || move == WTKPaneMove::HideBottom;
        const double from = top ? start.first : start.second;
        const double to = hiding ? hidingAnimationEnd : (top ? target.first : target.second);
        const int moving = top ? index : index + 1;
        if (index >= 0 && index + 1 < count())
            animatePane(moving, from, to);
    }
    WTKSplitViewAdditions::setPanePair(*this, index, target);
    update();
    Q_EMIT splitViewDidMove(this);
}

void WTKSplitView::hideTopViewAt(int index, bool animate)
{
    movePane(index, WTKPaneMove::HideTop, 0, animate);
}

void WTKSplitView::hideBottomViewAt(int index, bool animate)
{
    movePane(index, WTKPaneMove::HideBottom, 0, animate);
}

void WTKSplitView::showTopViewAt(int index, double height, bool animate)
{
    movePane(index, WTKPaneMove::ShowTop, height, animate);
}

void WTKSplitView::showBottomViewAt(int index, double height, bool animate)
{
    movePane(index, WTKPaneMove::ShowBottom, height, animate);
}

namespace {

// The lengths the locked layout hands to the two-pane sizing: the pane the
// direction chooses keeps its extent, the other takes the rest.
std::pair<double, double> lockedLengths(qint64 direction, double firstHeight, double secondHeight,
                                        double firstWidth, double secondWidth)
{
    switch (direction) {
    case 0: return {firstHeight, -1};
    case 1: return {-1, secondHeight};
    case 2: return {-1, secondWidth};
    default: return {firstWidth, -1};
    }
}

} // namespace

void WTKSplitView::adjustSubviews()
{
    if (d->locked && count() == 2) {
        const auto [first, second] = lockedLengths(d->direction, paneExtentBy(*this, 0, false),
                                                   paneExtentBy(*this, 1, false), paneExtentBy(*this, 0, true),
                                                   paneExtentBy(*this, 1, true));
        WTKSplitViewAdditions::adjustTwoSubviewsWithFirst(*this, first, second);
        return;
    }
    WTKSplitViewAdditions::adjustSubviews(*this);
}

bool WTKSplitView::lockKeepingSecondPaneAtLeast(double minimum)
{
    if (count() == 2 && WTKSplitViewAdditions::paneExtent(*this, 1) < minimum) {
        WTKSplitViewAdditions::adjustTwoSubviewsWithFirst(*this, -1, minimum);
        return d->locked;
    }
    lockSplitter();
    return true;
}

bool WTKSplitView::unlockKeepingFirstPaneAtLeast(double minimum)
{
    if (count() == 2 && WTKSplitViewAdditions::paneExtent(*this, 0) < minimum) {
        WTKSplitViewAdditions::adjustTwoSubviewsWithFirst(*this, minimum, -1);
        return d->locked;
    }
    unlockSplitter();
    return false;
}

void WTKSplitView::addAdditionalEffectiveArea(QWidget *area, int dividerIndex)
{
    if (!area || dividerIndex < 0)
        return;
    d->areas.append({area, dividerIndex});
    area->installEventFilter(this);
}

QRect WTKSplitView::additionalEffectiveRectOfDivider(int dividerIndex) const
{
    QRect bounds;
    for (const Private::EffectiveArea &area : d->areas) {
        if (area.divider != dividerIndex || !area.widget || !area.widget->isVisibleTo(this))
            continue;
        bounds |= QRect(area.widget->mapTo(this, QPoint(0, 0)), area.widget->size());
    }
    return bounds;
}

bool WTKSplitView::eventFilter(QObject *watched, QEvent *event)
{
    const auto area = std::find_if(d->areas.cbegin(), d->areas.cend(),
                                   [watched](const Private::EffectiveArea &a) { return a.widget == watched; });
    if (area == d->areas.cend())
        return QSplitter::eventFilter(watched, event);
    const auto along = [this](const QPoint &point) { return isVertical() ? point.x() : point.y(); };
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // A press on the area is a single press on the divider: it drags,
        // unless the divider's locks say otherwise; it never collapses.
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton || area->divider + 1 >= count())
            return false;
        const QPoint viewPoint = mapFromGlobal(mouse->globalPosition().toPoint());
        if (handlePress(viewPoint, 1)) {
            d->areaDragDivider = area->divider;
            // Where the pane before the divider ends (the handle widget may
            // reach further to be easier to grab).
            d->areaDragStart = along(widget(area->divider)->geometry().bottomRight()) + 1;
            d->areaPressAt = along(viewPoint);
        }
        return true;
    }
    case QEvent::MouseMove: {
        if (d->areaDragDivider < 0)
            return false;
        // Measured in the split view, not in the area, which moves along.
        auto *mouse = static_cast<QMouseEvent *>(event);
        const int at = along(mapFromGlobal(mouse->globalPosition().toPoint()));
        moveSplitter(d->areaDragStart + at - d->areaPressAt, d->areaDragDivider + 1);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (d->areaDragDivider < 0 || mouse->button() != Qt::LeftButton)
            return false;
        d->areaDragDivider = -1;
        handleDragEnded();
        return true;
    }
    default:
        return false;
    }
}

void WTKSplitView::resizeEvent(QResizeEvent *event)
{
    // The extents before the platform's layout runs: a locked pane keeps
    // the one it had on screen. Before its first show the lengths given in
    // code stand (the platform's layout keeps them, by the stretch factors).
    const bool keep = d->locked && count() == 2 && d->shown;
    std::pair<double, double> lengths;
    if (keep)
        lengths = lockedLengths(d->direction, paneExtentBy(*this, 0, false), paneExtentBy(*this, 1, false),
                                paneExtentBy(*this, 0, true), paneExtentBy(*this, 1, true));
    QSplitter::resizeEvent(event);
    if (keep)
        WTKSplitViewAdditions::adjustTwoSubviewsWithFirst(*this, lengths.first, lengths.second);
}

void WTKSplitView::showEvent(QShowEvent *event)
{
    QSplitter::showEvent(event);
    d->shown = true;
}

void WTKSplitView::drawDividerInRect(QPainter &painter, const QRectF &rect) const
{
    WTKSplitViewGeometry::drawDivider(painter, rect, d->splitterMode, isVertical(), d->bottomOffset,
                                      palette().window().color());
}

QRectF WTKSplitView::dividerCursorRect(const QRectF &dividerRect) const
{
    return WTKSplitViewGeometry::cursorRect(d->splitterMode, dividerRect);
}

int WTKSplitView::animationDurationMs()
{
    return paneAnimationMs;
}

QSplitterHandle *WTKSplitView::createHandle()
{
    auto *divider = new DividerHandle(orientation(), this);
    return divider;
}
