// The plain decisions of the process strip and its step segments: widths,
// scrolling, hit test, panel anchor, badges, looks, images and texts.

#include "WABProjectStepGeometry.h"
#include "WABProjectStepsSegmentedCell.h"

#include <QPainterPath>

#include <gtest/gtest.h>

using namespace WABProjectStepGeometry;

TEST(ProjectsProcessGeometry, StepsStretchToTheAreaOrOverflowIt)
{
    struct Case { qreal area; int count; qreal control; qreal segment; bool fits; };
    const Case cases[] = {
        {700, 4, 700, 172, true},   // 600 fits: floor(688 / 4)
        {700, 6, 900, 148, false},  // floor(888 / 6)
        {600, 4, 600, 147, true},   // exactly the natural width
        {700, 0, 700, 0, true},
    };
    for (const Case &c : cases) {
        const StripLayout layout = stripLayout(c.area, c.count);
        EXPECT_EQ(layout.controlWidth, c.control) << c.count;
        EXPECT_EQ(layout.segmentWidth, c.segment) << c.count;
        EXPECT_EQ(layout.fits, c.fits) << c.count;
    }
}

TEST(ProjectsProcessGeometry, ScrollingStaysBetweenTheLimitAndZero)
{
    const qreal limit = scrollLimit(700, 900);
    EXPECT_EQ(limit, -200);
    EXPECT_EQ(scrollLimit(700, 700), 0);

    // Next: 0 → −150 → −200 (clamped), where next turns off.
    qreal x = nextScrollX(0, limit);
    EXPECT_EQ(x, -150);
    EXPECT_TRUE(scrollButtonsAt(x, limit).back);
    EXPECT_TRUE(scrollButtonsAt(x, limit).next);
    x = nextScrollX(x, limit);
    EXPECT_EQ(x, -200);
    EXPECT_FALSE(scrollButtonsAt(x, limit).next);
    // Back: −200 → −50 → 0, where back turns off.
    x = previousScrollX(x);
    EXPECT_EQ(x, -50);
    x = previousScrollX(x);
    EXPECT_EQ(x, 0);
    EXPECT_FALSE(scrollButtonsAt(x, limit).back);
    EXPECT_TRUE(scrollButtonsAt(x, limit).next);
    EXPECT_EQ(previousScrollX(0), 0);

    // The selected segment starts half a segment from the left edge.
    EXPECT_EQ(selectedStepScrollX(0, 148, limit), 0);
    EXPECT_EQ(selectedStepScrollX(1, 148, limit), -74);
    EXPECT_EQ(selectedStepScrollX(5, 148, limit), -200);
}

TEST(ProjectsProcessGeometry, HitTestGivesABorderToTheLeftSegment)
{
    const QList<qreal> widths{100, 100, 100};
    struct Case { qreal x; qint64 segment; };
    const Case cases[] = {{0, 0}, {50, 0}, {100, 0}, {100.5, 1}, {200, 1}, {299, 2}, {300, 2}, {301, -1}, {-1, -1}};
    for (const Case &c : cases)
        EXPECT_EQ(segmentAt(c.x, widths), c.segment) << c.x;
    EXPECT_EQ(segmentAt(10, {}), -1);
}

TEST(ProjectsProcessGeometry, PanelPointsTenPointsRightOfTheSegmentCentre)
{
    struct Case { qint64 segment; qreal width; qreal anchor; };
    const Case cases[] = {{0, 172, 96}, {2, 172, 440}, {1, 147, 230}};
    for (const Case &c : cases)
        EXPECT_EQ(panelAnchorX(c.segment, c.width), c.anchor) << c.segment;
    // The halved edit view width is not rounded again.
    EXPECT_EQ(panelOrigin(2, 172, 301.6), QPointF(440 - 150.5, 55));
}

TEST(ProjectsProcessGeometry, BadgeWidensFromStepTen)
{
    const QRectF frame(100, 0, 172, 70);
    const Badge small = badge(9, 7, frame);
    EXPECT_EQ(small.text, QRectF(106, 48, 22, 18));
    EXPECT_EQ(small.left, QRectF(106, 48, 10, 21));
    EXPECT_EQ(small.middle, QRectF(116, 48, 2, 21));
    EXPECT_EQ(small.right, QRectF(118, 48, 10, 21));

    const Badge wide = badge(10, 14, frame);
    EXPECT_EQ(wide.text, QRectF(105, 48, 34, 18)); // width 14 + 20, moved 1 left
    EXPECT_EQ(wide.middle, QRectF(116, 48, 14, 21));
    EXPECT_EQ(wide.right, QRectF(106 + 34 - 11, 48, 10, 21));
}

TEST(ProjectsProcessGeometry, LabelsHalosAndIcons)
{
    const QRectF frame(0, 0, 172, 70);
    EXPECT_EQ(labelRect(frame, false), QRectF(14, 23, 154, 23));
    EXPECT_EQ(labelRect(frame, true), QRectF(14, 23, 150, 23));
    EXPECT_EQ(haloRects(frame, 16), QList<QRectF>{QRectF(75, 7, 22, 22)});
    EXPECT_EQ(haloRects(frame, 38), (QList<QRectF>{QRectF(64, 7, 22, 22), QRectF(86, 7, 22, 22)}));
    EXPECT_EQ(iconOrigin(frame, 38), QPointF(67, 10));
}

TEST(ProjectsProcessGeometry, ChevronsOverlapAndLeaveTheLastWidthFree)
{
    const QList<ChevronPlacement> three = chevronPlacements(700, 3, 229);
    ASSERT_EQ(three.size(), 3);
    EXPECT_EQ(three[2].x, 700 - 229 - 3);
    EXPECT_EQ(three[2].width, 229);
    EXPECT_EQ(three[1].x, three[2].x - 230);
    EXPECT_EQ(three[1].width, 241);
    EXPECT_EQ(three[0].x, three[1].x - 230);
    EXPECT_EQ((QList<qreal>{three[0].lineInset, three[0].lineShrink}), (QList<qreal>{4, 18}));
    EXPECT_EQ((QList<qreal>{three[1].lineInset, three[1].lineShrink}), (QList<qreal>{2, 16}));
    EXPECT_EQ((QList<qreal>{three[2].lineInset, three[2].lineShrink}), (QList<qreal>{2, 6}));
    const QList<ChevronPlacement> one = chevronPlacements(700, 1, 688);
    EXPECT_EQ((QList<qreal>{one[0].x, one[0].width, one[0].lineInset, one[0].lineShrink}),
              (QList<qreal>{9, 688, 4, 8}));
    EXPECT_TRUE(chevronPlacements(700, 0, 0).isEmpty());
}

TEST(ProjectsProcessGeometry, TheFirstRuleThatHoldsDecidesTheLook)
{
    struct Case { SegmentState state; SegmentLook look; };
    const Case cases[] = {
        {{true, true, true, true, false, false}, SegmentLook::EntireProcess},
        {{false, true, true, true, false, false}, SegmentLook::SelectedInProcess},
        {{false, true, false, false, true, true}, SegmentLook::Selected},
        {{false, false, true, false, false, false}, SegmentLook::InProcess},
        {{false, false, false, true, true, true}, SegmentLook::Inactive},
        {{false, false, false, false, false, true}, SegmentLook::Inactive},
        {{false, false, false, true, false, true}, SegmentLook::Rollover},
        {{false, false, false, true, false, false}, SegmentLook::Normal},
    };
    for (const Case &c : cases)
        EXPECT_EQ(segmentLook(c.state), c.look) << int(c.look);
    // The in-process point rim is the selected in-process notch rim.
    EXPECT_EQ(lookColours(SegmentLook::InProcess).pointRim, lookColours(SegmentLook::SelectedInProcess).notchRim);
}

TEST(ProjectsProcessGeometry, StepImageTable)
{
    const QDateTime now(QDate(2026, 12, 14), QTime(12, 0));
    EXPECT_TRUE(isOverdue(now.addDays(-1), {}, now));
    EXPECT_FALSE(isOverdue(now.addDays(-1), now.addDays(-2), now));
    EXPECT_FALSE(isOverdue({}, {}, now));
    EXPECT_FALSE(isOverdue(now.addDays(1), {}, now));

    struct Case { bool completed; bool overdue; int status; StepImage image; };
    const Case cases[] = {
        {true, true, 1, StepImage::Completed},
        {false, true, 1, StepImage::OverdueInProcess},
        {false, true, 3, StepImage::OverdueOnHold},
        {false, true, 2, StepImage::Overdue},
        {false, false, 3, StepImage::OnHold},
        {false, false, 1, StepImage::InProcess},
        {false, false, 0, StepImage::None},
        {false, false, 2, StepImage::None},
    };
    for (const Case &c : cases)
        EXPECT_EQ(stepImage(c.completed, c.overdue, c.status), c.image) << c.completed << c.overdue << c.status;
}

TEST(ProjectsProcessGeometry, StripAndPopUpTexts)
{
    EXPECT_EQ(processTitle(true, QStringLiteral("Design"), QString(), 1), QStringLiteral("Project Process: Design - 1 step"));
    EXPECT_EQ(processTitle(true, QStringLiteral("Design"), QStringLiteral("Sales"), 3),
              QStringLiteral("Project Process: Design (Sales) - 3 steps"));
    EXPECT_EQ(processTitle(true, QStringLiteral("Design"), QString(), 0), QStringLiteral("Project Process: No Defined Process"));
    EXPECT_EQ(processTitle(false, QString(), QString(), 0), QStringLiteral("Project Process: No Defined Process"));

    EXPECT_EQ(stepsPopUpTitle(0, QStringLiteral("A"), 30), QStringLiteral("Step #1: A (30%)"));
    EXPECT_EQ(stepsPopUpTitle(2, QString(), 40), QStringLiteral("Step #3: No Step Name (40%)"));
    // A name with format marks stays as typed.
    EXPECT_EQ(stepsPopUpTitle(1, QStringLiteral("50%@ %d"), 5), QStringLiteral("Step #2: 50%@ %d (5%)"));
}

TEST(ProjectsProcessGeometry, TheStepBandDropsItsAreasAsTheStripNarrows)
{
    struct Case { qreal width; bool title, statusAndDate, note; };
    const Case cases[] = {
        {220, false, false, false}, {221, true, false, false}, {470, true, false, false},
        {471, true, true, false},   {480, true, true, false},  {481, true, true, true},
    };
    for (const Case &c : cases) {
        const StepBandAreas areas = stepBandAreas(c.width);
        EXPECT_EQ(areas.title.isValid(), c.title) << c.width;
        EXPECT_EQ(areas.status.isValid(), c.statusAndDate) << c.width;
        EXPECT_EQ(areas.date.isValid(), c.statusAndDate) << c.width;
        EXPECT_EQ(areas.note.isValid(), c.note) << c.width;
    }
    const StepBandAreas wide = stepBandAreas(700);
    EXPECT_EQ(wide.title, QRectF(18, 0, 200, 40));
    EXPECT_EQ(wide.status, QRectF(228, 3, 180, 17));
    EXPECT_EQ(wide.date, QRectF(228, 20, 180, 17));
    EXPECT_EQ(wide.note, QRectF(418, 0, 220, 40));
}

TEST(ProjectsProcessGeometry, CompletedStepsWeighAtMostAHundred)
{
    EXPECT_EQ(completedPercent({{2, 30}, {2, 40}, {1, 30}}), 70);
    EXPECT_EQ(completedPercent({{2, 80}, {2, 40}}), 100);
    EXPECT_EQ(completedPercent({{0, 50}, {3, 50}}), 0);
    EXPECT_EQ(completedPercent({}), 0);
}

// The chevron halves over a 100 by 20 rectangle (y grows upward): the notch
// on the left and the point on the right are 12 points deep and stay 1 point
// inside the sides where they meet them; the rounded forms keep one side
// square and round the outer corners of the other.
TEST(ProjectsProcessGeometry, ChevronOutlinesNotchTheLeftAndPointRight)
{
    using Cell = WABProjectStepsSegmentedCell;
    const QRectF r(0, 0, 100, 20);
    struct Case
    {
        const char *name;
        QPainterPath path;
        QList<QPointF> inside, outside;
    };
    const Case cases[] = {
        // Upper half: the middle line is the bottom edge, where the point is.
        {"top", Cell::topArrow(r), {{50, 10}, {5, 18}, {95, 2}}, {{5, 2}, {95, 18}, {0.5, 19.5}, {99.5, 0.5}}},
        // Lower half: the mirror image, the point at the top edge.
        {"bottom", Cell::bottomArrow(r), {{50, 10}, {5, 2}, {95, 18}}, {{5, 18}, {95, 2}, {99.5, 19.5}}},
        // First chevron: square on the left, its upper left corner round.
        {"top, left rounded", Cell::topArrowLeftRounded(r, 4), {{0.5, 2}, {50, 10}, {95, 2}},
         {{0.3, 19.7}, {95, 18}}},
        {"bottom, left rounded", Cell::bottomArrowLeftRounded(r, 4), {{0.5, 18}, {95, 18}}, {{0.3, 0.3}, {95, 2}}},
        // Last chevron: square on the right, its outer right corner round.
        {"top, right rounded", Cell::topArrowRightRounded(r, 4), {{99.5, 2}, {5, 18}}, {{99.7, 19.7}, {5, 2}}},
        {"bottom, right rounded", Cell::bottomArrowRightRounded(r, 4), {{99.5, 18}, {5, 2}}, {{99.7, 0.3}, {5, 18}}},
        // The flag: square on the left, a point 6 deep at mid-height on the right.
        {"reflect", Cell::reflectArrow(r), {{0.5, 0.5}, {0.5, 19.5}, {99, 10}, {93, 1}}, {{97, 1}, {97, 19}}},
    };
    for (const Case &c : cases) {
        for (const QPointF &point : c.inside)
            EXPECT_TRUE(c.path.contains(point)) << c.name << " " << point.x() << "," << point.y();
        for (const QPointF &point : c.outside)
            EXPECT_FALSE(c.path.contains(point)) << c.name << " " << point.x() << "," << point.y();
    }
    // A radius is capped at half the rectangle's height: uncapped, the arc
    // would cut this point off.
    EXPECT_TRUE(Cell::topArrowLeftRounded(QRectF(0, 0, 100, 6), 10).contains(QPointF(1.5, 3)));
}
