// The split view's pane arithmetic (pure cases), its styles, locks and
// collapsing, driven through the divider like a user would.

#include "WTKSplitView.h"
#include "WTKSplitViewAdditions.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testmain/MouseDrag.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QSignalSpy>
#include <QSplitterHandle>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace WTKSplitViewAdditions;

namespace {

// ---- Two and three panes -------------------------------------------------------

struct TwoPaneCase {
    const char *name;
    double extent, thickness, first, second;
    std::optional<QList<double>> expected;
};

TEST(SplitPaneArithmetic, TwoPanesDeriveTheMissingLengthOrFallBack)
{
    const TwoPaneCase cases[] = {
        {"first given", 300, 9, 100, -1, QList<double>{100, 191}},
        {"second given", 300, 9, -1, 50, QList<double>{241, 50}},
        {"both given and adding up", 300, 1, 99, 200, QList<double>{99, 200}},
        {"both missing: platform layout", 300, 9, -1, -1, std::nullopt},
        {"sizes that do not add up: platform layout", 300, 9, 100, 100, std::nullopt},
        {"collapsed first pane", 300, 9, 0, -1, QList<double>{0, 291}},
        {"hidden divider", 300, 0, -1, 300, QList<double>{0, 300}},
    };
    for (const TwoPaneCase &c : cases)
        EXPECT_EQ(twoSubviewLengths(c.extent, c.thickness, c.first, c.second), c.expected) << c.name;
}

struct ThreePaneCase {
    const char *name;
    double first, second, third;
    std::optional<QList<double>> expected;
};

TEST(SplitPaneArithmetic, ThreePanesFollowPaneOrder)
{
    // Extent 320, dividers 10: 300 points for the panes.
    const ThreePaneCase cases[] = {
        {"only the third: the first two share the rest, the first gets the first half", -1, -1, 100,
         QList<double>{100, 100, 100}},
        {"only the first", 60, -1, -1, QList<double>{60, 120, 120}},
        {"only the second, odd rest", -1, 101, -1, QList<double>{99.5, 101, 99.5}},
        {"one missing takes all the rest", 50, -1, 70, QList<double>{50, 180, 70}},
        {"a collapsed pane", 0, 150, -1, QList<double>{0, 150, 150}},
        {"all given and adding up", 100, 150, 50, QList<double>{100, 150, 50}},
        {"all given, not adding up", 100, 100, 50, std::nullopt},
        {"all missing", -1, -1, -1, std::nullopt},
    };
    for (const ThreePaneCase &c : cases)
        EXPECT_EQ(threeSubviewLengths(320, 10, c.first, c.second, c.third), c.expected) << c.name;
}

TEST(SplitPaneArithmetic, ImmediateMovesOfAPair)
{
    const struct {
        WTKPaneMove move;
        double length;
        WTKPanePair expected;
    } cases[] = {
        {WTKPaneMove::HideTop, 0, {0, 200}},   {WTKPaneMove::HideBottom, 0, {200, 0}},
        {WTKPaneMove::ShowTop, 30, {150, 50}}, {WTKPaneMove::ShowBottom, 30, {90, 110}},
        {WTKPaneMove::GoTop, 40, {40, 160}},   {WTKPaneMove::GoBottom, 40, {160, 40}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(movedPanes(c.move, WTKPanePair{120, 80}, c.length), c.expected) << int(c.move);
}

TEST(SplitPaneArithmetic, AnimatedStepsTakeFifthsAndEndExactly)
{
    // Hiding a pane of 100: five steps of 20 and a final step.
    const QList<WTKPanePair> hide = animatedPaneSteps(WTKPaneMove::HideTop, {100, 50}, 0);
    ASSERT_EQ(hide.size(), 6);
    EXPECT_EQ(hide.front(), (WTKPanePair{80, 70}));
    EXPECT_EQ(hide.back(), (WTKPanePair{0, 150}));

    const QList<WTKPanePair> hideBottom = animatedPaneSteps(WTKPaneMove::HideBottom, {50, 100}, 0);
    EXPECT_EQ(hideBottom.back(), (WTKPanePair{150, 0}));

    // Showing grows the pane *to* the length.
    const QList<WTKPanePair> show = animatedPaneSteps(WTKPaneMove::ShowTop, {0, 200}, 100);
    EXPECT_EQ(show.size(), 6);
    EXPECT_EQ(show.back(), (WTKPanePair{100, 100}));

    // A pane already larger than the length shrinks to it at once.
    const QList<WTKPanePair> shrink = animatedPaneSteps(WTKPaneMove::ShowBottom, {50, 150}, 100);
    ASSERT_EQ(shrink.size(), 1);
    EXPECT_EQ(shrink.back(), (WTKPanePair{100, 100}));

    const QList<WTKPanePair> go = animatedPaneSteps(WTKPaneMove::GoTop, {100, 100}, 30);
    EXPECT_EQ(go.back(), (WTKPanePair{30, 170}));

    // An empty pane or a zero length has no step to take: one final step,
    // not an endless loop.
    EXPECT_EQ(animatedPaneSteps(WTKPaneMove::HideTop, {0, 100}, 0), (QList<WTKPanePair>{{0, 100}}));
    EXPECT_EQ(animatedPaneSteps(WTKPaneMove::ShowTop, {0, 100}, 0), (QList<WTKPanePair>{{0, 100}}));
}

// ---- Styles and decisions --------------------------------------------------------

TEST(SplitViewGeometry, ThicknessPerStyle)
{
    using WTKSplitViewGeometry::thicknessForMode;
    const struct {
        int mode;
        bool vertical;
        double expected;
    } cases[] = {
        {WTKSplitterStandard, true, 9}, {WTKSplitterNone, true, 9},         {WTKSplitterSmallMetal, false, 7},
        {WTKSplitterFinder, true, 5},   {WTKSplitterNoSplitter, false, 5},  {WTKSplitterNoSplitter, true, 9},
        {WTKSplitterBlank, true, 10},   {WTKSplitterMailLike, false, 1},    {WTKSplitterComCenter, true, 1},
        {WTKSplitterNMLike, true, 9},   {WTKSplitterNMTopLineBlank, false, 9}, {WTKSplitterBlack, true, 9},
        {WTKSplitterGrayTopLine, false, 7},
    };
    for (const auto &c : cases)
        EXPECT_EQ(thicknessForMode(c.mode, c.vertical, false, 9), c.expected) << c.mode;
    EXPECT_EQ(thicknessForMode(WTKSplitterBlank, true, true, 9), 0) << "a hidden divider has no thickness";
}

TEST(SplitViewGeometry, CursorRectangles)
{
    const QRectF divider(100, 0, 1, 300);
    EXPECT_EQ(WTKSplitViewGeometry::cursorRect(WTKSplitterMailLike, divider), divider);
    EXPECT_TRUE(WTKSplitViewGeometry::cursorRect(WTKSplitterNoSplitter, divider).isEmpty());
    EXPECT_TRUE(WTKSplitViewGeometry::cursorRect(WTKSplitterNMNoSplitter, divider).isEmpty());
    EXPECT_EQ(WTKSplitViewGeometry::cursorRect(WTKSplitterNMLike, divider), QRectF(100, 0, 1, 273));
}

TEST(SplitViewGeometry, PressDecisions)
{
    auto state = [](auto change) {
        WTKDividerClickState s;
        s.viewHeight = 300;
        s.clickY = 100;
        change(s);
        return WTKSplitViewGeometry::dividerClick(s);
    };
    EXPECT_EQ(state([](auto &) {}), WTKDividerClick::Drag);
    EXPECT_EQ(state([](auto &s) { s.clickCount = 2; }), WTKDividerClick::Collapse);
    EXPECT_EQ(state([](auto &s) { s.clickCount = 2; s.clickLocked = true; }), WTKDividerClick::Drag);
    EXPECT_EQ(state([](auto &s) { s.clickCount = 2; s.insideDivider = false; }), WTKDividerClick::Drag);
    EXPECT_EQ(state([](auto &s) { s.dragLocked = true; }), WTKDividerClick::Nothing);
    EXPECT_EQ(state([](auto &s) { s.locked = true; s.clickCount = 2; }), WTKDividerClick::Ignored);
    // The NM-like style ignores its bottom strip, and only that style.
    EXPECT_EQ(state([](auto &s) { s.splitterMode = WTKSplitterNMLike; s.clickY = 280; }), WTKDividerClick::Ignored);
    EXPECT_EQ(state([](auto &s) { s.splitterMode = WTKSplitterNMLike; s.clickY = 270; }), WTKDividerClick::Drag);
    EXPECT_EQ(state([](auto &s) { s.splitterMode = WTKSplitterBlank; s.clickY = 290; }), WTKDividerClick::Drag);
}

TEST(SplitViewGeometry, DividerHitTest)
{
    EXPECT_TRUE(WTKSplitViewGeometry::pointInsideDivider(true, 100, 9, QPointF(100, 5)));
    EXPECT_TRUE(WTKSplitViewGeometry::pointInsideDivider(true, 100, 9, QPointF(109, 5)));
    EXPECT_FALSE(WTKSplitViewGeometry::pointInsideDivider(true, 100, 9, QPointF(110, 5)));
    EXPECT_FALSE(WTKSplitViewGeometry::pointInsideDivider(false, 100, 9, QPointF(105, 99)));
}

// ---- The widget ------------------------------------------------------------------

// A split view of two (or three) plain panes, shown offscreen.
struct SplitFixture {
    explicit SplitFixture(bool vertical, int panes = 2, QSize size = QSize(300, 200))
    {
        view.setVertical(vertical);
        for (int i = 0; i < panes; ++i)
            view.addWidget(new QWidget);
        view.resize(size);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    QPoint dividerCentre() const
    {
        QSplitterHandle *h = view.handle(1);
        return h->rect().center();
    }
    WTKSplitView view;
};

TEST(SplitView, StyleSettersOnlySelect)
{
    WTKSplitView view;
    EXPECT_EQ(view.splitterMode(), WTKSplitterStandard);
    view.setBlankSplitter(true);
    EXPECT_TRUE(view.blankSplitter());
    EXPECT_EQ(view.dividerThickness(), 10);
    view.setMailLikeSplitter(false);
    EXPECT_TRUE(view.blankSplitter()) << "a setter given false leaves the style";
    view.setNMLikeSplitter(true);
    EXPECT_EQ(view.dividerThickness(), 1) << "the NM-like style switches to the thin platform divider";
    view.hideSplitter();
    EXPECT_EQ(view.dividerThickness(), 0);
    EXPECT_EQ(view.handleWidth(), 0);
    view.showSplitter();
    EXPECT_EQ(view.handleWidth(), 1);
}

TEST(SplitView, InterfaceFileViewKeepsPlatformThicknessAndDrawsNothing)
{
    auto view = WTKSplitView::decodedFromInterfaceFile();
    EXPECT_EQ(view->splitterMode(), WTKSplitterNone);
    EXPECT_EQ(view->bottomOffset(), 0);
    EXPECT_EQ(view->dividerThickness(), 9);
    QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);
    QPainter painter(&image);
    view->drawDividerInRect(painter, QRectF(0, 0, 20, 20));
    painter.end();
    EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::red));
}

TEST(SplitView, DirectionIgnoresValuesAboveThree)
{
    WTKSplitView view;
    view.setDirection(2);
    view.setDirection(4);
    EXPECT_EQ(view.direction(), 2);
}

TEST(SplitView, AdjustTwoSubviewsOnTheWidget)
{
    SplitFixture f(false);
    f.view.setMailLikeSplitter(true);
    adjustTwoSubviewsWithFirst(f.view, 50, -1);
    EXPECT_EQ(f.view.sizes(), (QList<int>{50, 149}));
    adjustTwoSubviewsWithFirst(f.view, 20, 20);  // do not add up: ignored
    EXPECT_EQ(f.view.sizes(), (QList<int>{50, 149}));
}

TEST(SplitView, DoubleClickCollapsesAndSecondReexpands)
{
    SplitFixture f(true);
    f.view.setDirection(3);  // the left pane
    adjustTwoSubviewsWithFirst(f.view, 120, -1);
    QSignalSpy collapsed(&f.view, &WTKSplitView::collapseSplitView);
    QSignalSpy willMove(&f.view, &WTKSplitView::splitViewWillMove);
    QSignalSpy didMove(&f.view, &WTKSplitView::splitViewDidMove);

    QTest::mouseDClick(f.view.handle(1), Qt::LeftButton, {}, f.dividerCentre());
    EXPECT_EQ(f.view.sizes().value(0), 0);
    EXPECT_EQ(f.view.splitterLength(), 120);
    EXPECT_EQ(collapsed.count(), 1);
    EXPECT_EQ(willMove.count(), 1);
    EXPECT_EQ(didMove.count(), 1);

    QTest::mouseDClick(f.view.handle(1), Qt::LeftButton, {}, f.dividerCentre());
    EXPECT_EQ(f.view.sizes().value(0), 120) << "re-expanded to the extent it had";
    EXPECT_EQ(collapsed.count(), 2);
}

TEST(SplitView, ClickLockAndLockStopDoubleClicks)
{
    SplitFixture f(true);
    f.view.setDirection(3);
    adjustTwoSubviewsWithFirst(f.view, 120, -1);
    f.view.lockClickSplitter();
    QTest::mouseDClick(f.view.handle(1), Qt::LeftButton, {}, f.dividerCentre());
    EXPECT_EQ(f.view.sizes().value(0), 120);
    f.view.unlockClickSplitter();
    f.view.lockSplitter();
    QTest::mouseDClick(f.view.handle(1), Qt::LeftButton, {}, f.dividerCentre());
    EXPECT_EQ(f.view.sizes().value(0), 120);
}

TEST(SplitView, UnlockWhenDraggingLetsTheClickThroughAndRelocks)
{
    SplitFixture f(true);
    f.view.setDirection(3);
    adjustTwoSubviewsWithFirst(f.view, 120, -1);
    f.view.lockSplitter();
    f.view.setUnlockWhenDragging(true);
    QTest::mouseDClick(f.view.handle(1), Qt::LeftButton, {}, f.dividerCentre());
    EXPECT_EQ(f.view.sizes().value(0), 0);
    EXPECT_TRUE(f.view.isLocked());
}

TEST(SplitView, DragEndNotifiesStopOrCollapse)
{
    SplitFixture f(false);
    QSignalSpy stopped(&f.view, &WTKSplitView::didStopResizingSplitView);
    QSignalSpy collapsedByDrag(&f.view, &WTKSplitView::collapseByDraggingSplitView);
    adjustTwoSubviewsWithFirst(f.view, 100, -1);
    QTest::mousePress(f.view.handle(1), Qt::LeftButton, {}, f.dividerCentre());
    QTest::mouseRelease(f.view.handle(1), Qt::LeftButton, {}, f.dividerCentre());
    EXPECT_EQ(stopped.count(), 1);
    adjustTwoSubviewsWithFirst(f.view, 0, -1);
    QTest::mousePress(f.view.handle(1), Qt::LeftButton, {}, f.dividerCentre());
    QTest::mouseRelease(f.view.handle(1), Qt::LeftButton, {}, f.dividerCentre());
    EXPECT_EQ(collapsedByDrag.count(), 1);
}

TEST(SplitView, DragCollapseIsMeasuredByHeight)
{
    // Side by side, a pane dragged to no width is still as tall as the view:
    // the drag is a resize, not a collapse.
    SplitFixture f(true);
    QSignalSpy stopped(&f.view, &WTKSplitView::didStopResizingSplitView);
    QSignalSpy collapsedByDrag(&f.view, &WTKSplitView::collapseByDraggingSplitView);
    adjustTwoSubviewsWithFirst(f.view, 0, -1);
    ASSERT_EQ(f.view.sizes().value(0), 0);
    QTest::mousePress(f.view.handle(1), Qt::LeftButton, {}, f.dividerCentre());
    QTest::mouseRelease(f.view.handle(1), Qt::LeftButton, {}, f.dividerCentre());
    EXPECT_EQ(stopped.count(), 1);
    EXPECT_EQ(collapsedByDrag.count(), 0);
}

TEST(SplitView, HideAndShowWithAMissingPaneStillNotify)
{
    SplitFixture f(false, 1);
    QSignalSpy willMove(&f.view, &WTKSplitView::splitViewWillMove);
    QSignalSpy didMove(&f.view, &WTKSplitView::splitViewDidMove);
    const struct {
        const char *name;
        std::function<void()> move;
    } moves[] = {
        {"hide top", [&] { f.view.hideTopViewAt(0, false); }},
        {"hide bottom", [&] { f.view.hideBottomViewAt(0, true); }},
        {"show top", [&] { f.view.showTopViewAt(0, 40, true); }},
        {"show bottom", [&] { f.view.showBottomViewAt(0, 40, false); }},
    };
    int expected = 0;
    for (const auto &m : moves) {
        m.move();
        ++expected;
        EXPECT_EQ(willMove.count(), expected) << m.name;
        EXPECT_EQ(didMove.count(), expected) << m.name;
        EXPECT_EQ(f.view.count(), 1) << m.name;
    }
}

TEST(SplitView, NMLikeBottomStripIgnoresPresses)
{
    SplitFixture f(true);
    f.view.setNMLikeSplitter(true);
    adjustTwoSubviewsWithFirst(f.view, 120, -1);
    QSignalSpy stopped(&f.view, &WTKSplitView::didStopResizingSplitView);
    QSplitterHandle *handle = f.view.handle(1);
    const QPoint inStrip(handle->width() / 2, f.view.height() - 10);
    QTest::mousePress(handle, Qt::LeftButton, {}, inStrip);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, inStrip);
    EXPECT_EQ(stopped.count(), 0);
    const QPoint above(handle->width() / 2, f.view.height() - 40);
    QTest::mousePress(handle, Qt::LeftButton, {}, above);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, above);
    EXPECT_EQ(stopped.count(), 1);
}

// A divider dragged by its handle moves by the drag, whatever its style: a
// thin one's handle reaches past its line (the grab area), and grabbing it
// does not make the divider jump by that margin.
TEST(SplitView, ADividerDraggedByItsHandleMovesByTheDrag)
{
    const struct {
        const char *style;
        std::function<void(WTKSplitView &)> apply;
    } cases[] = {
        {"thin line", [](WTKSplitView &v) { v.setNMLikeSplitter(true); }},
        {"blank bar", [](WTKSplitView &v) { v.setBlankSplitter(true); }},
        {"standard", [](WTKSplitView &) {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.style);
        SplitFixture f(true);
        c.apply(f.view);
        adjustTwoSubviewsWithFirst(f.view, 120, -1);
        QTest::qWait(0);
        for (const int dx : {-8, 30}) {
            const int before = f.view.sizes().value(0);
            dragWidgetBy(f.view.handle(1), QPoint(dx, 0));
            EXPECT_EQ(f.view.sizes().value(0), before + dx) << dx;
        }
    }
}

TEST(SplitView, LockedDirectionOneResizesOnlyTheTopPane)
{
    SplitFixture f(false);
    f.view.setMailLikeSplitter(true);
    adjustTwoSubviewsWithFirst(f.view, 100, -1);  // bottom 99
    f.view.setDirection(1);
    f.view.lockSplitter();
    f.view.resize(300, 300);
    EXPECT_EQ(f.view.sizes(), (QList<int>{200, 99}));
    f.view.unlockSplitter();
}

// A column sized and locked in code while its window was not laid out (a
// widget not shown is 100 points wide) keeps the width it was given, not
// the sliver it had then; once shown, a lock holds what shows.
TEST(SplitView, ALockedPaneSizedBeforeItsFirstShowKeepsTheLengthGiven)
{
    WTKSplitView view;
    view.setVertical(true);
    view.setDirection(3);
    view.addWidget(new QWidget);
    view.addWidget(new QWidget);
    view.setStretchFactor(1, 1);
    view.resize(100, 30);
    view.setSizes({248, 1});
    view.lockSplitter();
    EXPECT_LT(view.sizes().value(0), 100);
    EXPECT_EQ(givenLengths(view), (QList<int>{248, 1}));

    view.resize(1000, 500);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_EQ(view.sizes().value(0), 248);
    view.resize(700, 500);
    EXPECT_EQ(view.sizes().value(0), 248);
}

TEST(SplitView, AGripInsideAPaneDragsTheDividerUnderItsLocks)
{
    const struct {
        const char *what;
        std::function<void(WTKSplitView &)> prepare;
        int expectedFirst;
        bool lockedAfter;
    } cases[] = {
        {"free divider: follows the grip", [](WTKSplitView &) {}, 160, false},
        {"locked divider: stays", [](WTKSplitView &v) { v.lockSplitter(); }, 120, true},
        {"drag lock: stays", [](WTKSplitView &v) { v.lockDragSplitter(); }, 120, false},
        {"locked, unlocked while dragging: follows and locks again",
         [](WTKSplitView &v) {
             v.lockSplitter();
             v.setUnlockWhenDragging(true);
         },
         160, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SplitFixture f(true);
        f.view.setNMLikeSplitter(true);
        f.view.setDirection(3);
        adjustTwoSubviewsWithFirst(f.view, 120, -1);
        // The grip sits in the corner of the left pane, away from the divider.
        auto *grip = new QWidget(f.view.widget(0));
        grip->setGeometry(90, 4, 16, 16);
        grip->show();
        f.view.addAdditionalEffectiveArea(grip, 0);
        c.prepare(f.view);
        QSignalSpy stopped(&f.view, &WTKSplitView::didStopResizingSplitView);
        dragWidgetBy(grip, QPoint(40, 0));
        EXPECT_EQ(f.view.sizes().value(0), c.expectedFirst);
        EXPECT_EQ(f.view.isLocked(), c.lockedAfter);
        EXPECT_EQ(stopped.count(), c.expectedFirst == 120 ? 0 : 1);
    }
}

TEST(SplitView, TheGripsBoundsAreTheDividersAdditionalRect)
{
    SplitFixture f(true);
    adjustTwoSubviewsWithFirst(f.view, 120, -1);
    auto *grip = new QWidget(f.view.widget(0));
    grip->setGeometry(90, 4, 16, 16);
    grip->show();
    EXPECT_TRUE(f.view.additionalEffectiveRectOfDivider(0).isEmpty()) << "no area yet";
    f.view.addAdditionalEffectiveArea(grip, 0);
    EXPECT_EQ(f.view.additionalEffectiveRectOfDivider(0), QRect(90, 4, 16, 16));
    EXPECT_TRUE(f.view.additionalEffectiveRectOfDivider(1).isEmpty()) << "another divider has none";
    grip->hide();
    EXPECT_TRUE(f.view.additionalEffectiveRectOfDivider(0).isEmpty()) << "a hidden grip is no area";
    grip->show();
    delete grip;
    EXPECT_TRUE(f.view.additionalEffectiveRectOfDivider(0).isEmpty()) << "a deleted grip is forgotten";
}

TEST(SplitView, HoldingPanesForAWindowResize)
{
    // Stacked panes in 300 x 400 with the standard 9-point divider: 391
    // points for the two.
    const struct {
        const char *what;
        bool locking; // lockKeepingSecondPaneAtLeast, else unlockKeepingFirstPaneAtLeast
        bool lockedBefore;
        int first;
        bool lockedAfter;
        QList<int> sizes;
    } cases[] = {
        {"lower pane tall enough: locked, panes kept", true, false, 200, true, {200, 191}},
        {"lower pane too low: given the minimum, left free", true, false, 320, false, {291, 100}},
        {"upper pane tall enough: unlocked", false, true, 200, false, {200, 191}},
        {"upper pane too low: given the minimum, still locked", false, true, 60, true, {100, 291}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SplitFixture f(false, 2, QSize(300, 400));
        adjustTwoSubviewsWithFirst(f.view, c.first, -1);
        if (c.lockedBefore)
            f.view.lockSplitter();
        const bool locked = c.locking ? f.view.lockKeepingSecondPaneAtLeast(100)
                                      : f.view.unlockKeepingFirstPaneAtLeast(100);
        EXPECT_EQ(locked, c.lockedAfter);
        EXPECT_EQ(f.view.isLocked(), c.lockedAfter);
        EXPECT_EQ(f.view.sizes(), c.sizes);
    }
    // Locked with direction 0, a taller window leaves the upper pane as it was.
    SplitFixture f(false, 2, QSize(300, 400));
    adjustTwoSubviewsWithFirst(f.view, 200, -1);
    ASSERT_TRUE(f.view.lockKeepingSecondPaneAtLeast(100));
    f.view.resize(300, 520);
    EXPECT_EQ(f.view.sizes(), (QList<int>{200, 311}));
}

TEST(SplitView, HideAndShowBottomWithNotifications)
{
    SplitFixture f(false);
    adjustTwoSubviewsWithFirst(f.view, 100, -1);  // 100 + 9 + 91
    f.view.hideBottomViewAt(0, false);
    EXPECT_EQ(f.view.sizes(), (QList<int>{191, 0}));
    f.view.showBottomViewAt(0, 60, false);
    EXPECT_EQ(f.view.sizes(), (QList<int>{131, 60}));
    f.view.hideTopViewAt(5, false);  // no such pair: nothing
    EXPECT_EQ(f.view.sizes(), (QList<int>{131, 60}));
}

TEST(SplitView, AnimatedCollapseBlocksUntilDone)
{
    SplitFixture f(false);
    f.view.setDirection(0);
    adjustTwoSubviewsWithFirst(f.view, 100, -1);
    QElapsedTimer timer;
    timer.start();
    f.view.moveSplitterWithAnimation(true);
    EXPECT_GE(timer.elapsed(), WTKSplitView::animationDurationMs() - 20);
    EXPECT_EQ(f.view.sizes().value(0), 0);
}

TEST(SplitView, AnimatedTwoPaneSizingAndDividerHitTest)
{
    SplitFixture f(true);
    f.view.setFinderSplitter(true);  // 5 points
    f.view.adjustWithAnimationTwoSubviewsWithFirst(90, -1);
    EXPECT_EQ(f.view.sizes(), (QList<int>{90, 205}));
    const QPoint onDivider = f.view.mapTo(f.view.window(), QPoint(92, 50));
    const QPoint inPane = f.view.mapTo(f.view.window(), QPoint(60, 50));
    EXPECT_TRUE(f.view.mouseInsideSplitter(onDivider));
    EXPECT_FALSE(f.view.mouseInsideSplitter(inPane));
}

TEST(SplitView, ShowWithNoStoredLengthWarns)
{
    static QStringList lines;
    lines.clear();
    platform::setLogSink([](const QString &line) { lines << line; });
    SplitFixture f(false);
    f.view.setDirection(1);
    adjustTwoSubviewsWithFirst(f.view, -1, 0);
    f.view.moveSplitterWithAnimation(false);
    platform::setLogSink(nullptr);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(">>> WARNING: show top with length = 0.000000")));
}

TEST(SplitViewAdditions, SteppedAnimationOnAPlainSplitter)
{
    QSplitter splitter(Qt::Vertical);
    splitter.addWidget(new QWidget);
    splitter.addWidget(new QWidget);
    splitter.setHandleWidth(0);
    splitter.resize(100, 200);
    splitter.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splitter));
    splitter.setSizes({100, 100});
    hideTopViewAt(splitter, 0, true);
    EXPECT_EQ(splitter.sizes().value(0), 80) << "the first step is taken at once";
    EXPECT_TRUE(QTest::qWaitFor([&] { return splitter.sizes().value(0) == 0; }, 1000));
    EXPECT_EQ(splitter.sizes().value(1), 200);
}

// Side by side, three lengths go to the panes in their own order and the
// immediate moves change the panes' widths, the split axis, so the layout
// that follows keeps them.
TEST(SplitViewAdditions, PanesSideBySideTakeTheirLengthsAlongTheWidth)
{
    QSplitter splitter(Qt::Horizontal);
    for (int i = 0; i < 3; ++i)
        splitter.addWidget(new QWidget);
    splitter.setHandleWidth(10);
    splitter.resize(320, 50);
    splitter.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splitter));

    adjustThreeSubviewsWithFirst(splitter, 60, -1, 80);
    EXPECT_EQ(splitter.sizes(), (QList<int>{60, 160, 80}));
    adjustThreeSubviewsWithFirst(splitter, -1, -1, 100);
    EXPECT_EQ(splitter.sizes(), (QList<int>{100, 100, 100})) << "the first two share the rest";

    const struct {
        const char *name;
        std::function<void()> move;
        QList<int> expected;
    } moves[] = {
        {"go top", [&] { goTopViewAt(splitter, 0, false, 40); }, {40, 160, 100}},
        {"go bottom", [&] { goBottomViewAt(splitter, 1, false, 60); }, {40, 200, 60}},
        {"hide bottom", [&] { hideBottomViewAt(splitter, 1, false); }, {40, 260, 0}},
        {"show bottom adds", [&] { showBottomViewAt(splitter, 1, 30, false); }, {40, 230, 30}},
        {"hide top", [&] { hideTopViewAt(splitter, 0, false); }, {0, 270, 30}},
        {"show top adds", [&] { showTopViewAt(splitter, 0, 50, false); }, {50, 220, 30}},
    };
    for (const auto &m : moves) {
        m.move();
        EXPECT_EQ(splitter.sizes(), m.expected) << m.name;
    }
}

TEST(SplitViewAdditions, SavedLengthsRoundTrip)
{
    QTemporaryDir folder;
    platform::UserDefaults defaults(QStringLiteral("test.split"), folder.path());
    SplitFixture f(true, 3);
    adjustThreeSubviewsWithFirst(f.view, 60, -1, 80);
    const QList<int> before = f.view.sizes();
    saveLengths(f.view, QStringLiteral("SplitLengths"), defaults);
    f.view.setSizes({100, 100, 82});
    EXPECT_TRUE(restoreLengths(f.view, QStringLiteral("SplitLengths"), defaults));
    EXPECT_EQ(f.view.sizes(), before);

    // Saved values that do not fit this view are left alone.
    defaults.setObject(QVariantList{10, 20}, QStringLiteral("Two"));
    EXPECT_FALSE(restoreLengths(f.view, QStringLiteral("Two"), defaults));
    defaults.setObject(QVariantList{10, -5, 20}, QStringLiteral("Negative"));
    EXPECT_FALSE(restoreLengths(f.view, QStringLiteral("Negative"), defaults));
    EXPECT_EQ(f.view.sizes(), before);
}

} // namespace
