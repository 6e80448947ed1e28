#include "WCLKDayGridGeometry.h"
#include "WCLKLayoutNodes.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(DayGridGeometryTest, WeekInEightHundredPoints)
{
    const auto g = WCLKDayGridGeometry::forWidth(800, 15, 7);
    EXPECT_EQ(g.availableWidth, 740);
    EXPECT_EQ(g.columnWidth(), 105);
    EXPECT_EQ(g.leftover(), 5);
    EXPECT_EQ(g.originX(), 50);
    struct Case { qreal x; int clamped; int unclamped; };
    const Case cases[] = {{10, 0, 0}, {154.9, 0, 0}, {155, 1, 1}, {799, 6, 7}, {40, 0, 0}, {-55, 0, -1}, {785, 6, 7}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(g.columnAtPoint(c.x), c.clamped);
        EXPECT_EQ(g.columnAtPointUnclamped(c.x), c.unclamped);
    }
    EXPECT_EQ(g.rectOfColumn(6, 1440), QRectF(680, 0, 105, 1440)); // ends at W − s = 785
}

TEST(DayGridGeometryTest, NoDaysMeansNoColumns)
{
    const auto g = WCLKDayGridGeometry::forWidth(800, 15, 0);
    EXPECT_EQ(g.columnWidth(), 0);
    EXPECT_EQ(g.columnAtPoint(300), 0);
    EXPECT_EQ(g.originX(), 45);
}

TEST(DayGridGeometryTest, Snapping)
{
    struct Case { qreal y; int step; qreal snapped; };
    const Case cases[] = {
        {606, 15, 600}, {607, 15, 615}, {614.5, 15, 615.5}, {615, 30, 630}, {600, 15, 600},
        {650, 0, 650}, // no step: no snapping
        {11, 25, 0},   // the steps restart every hour: 0, 25, 50
        {58, 25, 50},  // a shorter last step: never on to the full hour
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << " step " << c.step);
        EXPECT_EQ(WCLKSnapToMinutesOffset(c.y, c.step), c.snapped);
    }
}

TEST(DayGridGeometryTest, HeaderWidthsAndTitleLengths)
{
    EXPECT_EQ(WCLKHeaderColumnWidth(745, 15, 7), 114);
    EXPECT_TRUE(std::isinf(WCLKHeaderColumnWidth(745, 15, 1)));
    EXPECT_EQ(WCLKHeaderColumnWidth(745, 15, 0), 0);
    const auto g = WCLKDayGridGeometry::forWidth(745, 15, 7);
    EXPECT_EQ(g.columnWidth(), 97);
    EXPECT_EQ(g.originX(), 51);
    // Double click: leftover subtracted, floored, clamped; none on the ruler or scroller area.
    EXPECT_EQ(WCLKHeaderColumnAtPoint(725, 745, 15, 7), 6);
    EXPECT_EQ(WCLKHeaderColumnAtPoint(729, 745, 15, 7), 6);
    EXPECT_EQ(WCLKHeaderColumnAtPoint(47, 745, 15, 7), 0);
    EXPECT_EQ(WCLKHeaderColumnAtPoint(148, 745, 15, 7), 1);
    EXPECT_EQ(WCLKHeaderColumnAtPoint(40, 745, 15, 7), -1);
    EXPECT_EQ(WCLKHeaderColumnAtPoint(731, 745, 15, 7), -1);

    struct Case { qreal width; int length; };
    const Case cases[] = {{141, 0}, {140, 1}, {110.5, 1}, {110, 2}, {85, 3}, {75, 4}, {50, 5}, {INFINITY, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(WCLKDayTitleLength(c.width), c.length);
    }
}

TEST(DayGridGeometryTest, BoxesAndTracking)
{
    const auto g = WCLKDayGridGeometry::forWidth(800, 15, 7);
    WCLKEventCalendarNode node;
    node.setColumn(2);
    node.setStartNode(600);
    node.setEndNode(605);
    node.setXSizeFactor(3);
    // Lane 1 of 3 lanes 35 wide; a 5-minute box is drawn 18 high.
    EXPECT_EQ(g.boxRect(node, 1, 35), QRectF(50 + 210 + 35, 600, 35, 18));
    node.setXSizeFactor(1);
    EXPECT_EQ(g.boxRect(node, 1, 35).width(), 105);

    EXPECT_EQ(g.eventRect({}, {}), QRectF());
    EXPECT_TRUE(g.eventRects({}, {}).isEmpty());
    EXPECT_EQ(g.eventRect({60, 600}, {100, 690.5}), QRectF(49, 600, 106, 91));
    const QList<QRectF> rects = g.eventRects({380, 600}, {160, 120});
    ASSERT_EQ(rects.size(), 3);
    EXPECT_EQ(rects[0], QRectF(154, 120, 106, 1320)); // from the point in the smaller column
    EXPECT_EQ(rects[1], QRectF(259, 0, 106, 1440));
    EXPECT_EQ(rects[2], QRectF(364, 0, 106, 600));
    EXPECT_EQ(g.eventAllRect({60, 600}, {100, 605}), QRectF(49, 600, 106, 18));
    EXPECT_EQ(g.eventAllRect({60, 600}, {380, 605}), QRectF(49, 0, 421, 1440));
}

TEST(DayGridGeometryTest, AllDayStrip)
{
    EXPECT_EQ(WCLKAllDayGeometry::stripHeight(0), 24);
    EXPECT_EQ(WCLKAllDayGeometry::stripHeight(3), 96);
    const auto g = WCLKDayGridGeometry::forWidth(800, 15, 7);
    // In a 96-point strip the bars of lanes 0 and 2 sit 75 and 33 points
    // above the bottom: their tops are 3 and 45 points below the top.
    EXPECT_EQ(WCLKAllDayGeometry::barRect(g, 0, 1, 0), QRectF(50, 3, 104, 18));
    EXPECT_EQ(WCLKAllDayGeometry::barRect(g, 0, 1, 2), QRectF(50, 45, 104, 18));
    EXPECT_EQ(WCLKAllDayGeometry::barRect(g, 0, 1, 2, true).width(), 105);
    EXPECT_EQ(WCLKAllDayGeometry::laneAtY(21), 0); // the line belongs to the upper lane
    EXPECT_EQ(WCLKAllDayGeometry::laneAtY(21.5), 1);
    EXPECT_EQ(WCLKAllDayGeometry::laneAtY(3), 0);
}
