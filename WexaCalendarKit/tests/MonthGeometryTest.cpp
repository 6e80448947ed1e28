#include "WCLKMonthGeometry.h"

#include <gtest/gtest.h>

namespace {

struct Item : QObject
{
};

struct TestNode : WCLKBoundedNode<TestNode, QObject>
{
};

} // namespace

TEST(MonthGeometryTest, CellsAndHitTests)
{
    const WCLKMonthGeometry g{703, 650, 6};
    EXPECT_EQ(g.columnWidth(), 100);
    EXPECT_EQ(g.remainder(), 3);
    EXPECT_EQ(g.rowHeight(), 101);
    EXPECT_EQ(g.linesPerCell(), 5);
    EXPECT_EQ(g.cellRect(6).width(), 103);
    EXPECT_FALSE(g.columnAtPoint({701, 100}).has_value());
    EXPECT_FALSE(g.tagAtPoint({701, 100}).has_value());
    EXPECT_FALSE(g.rowAtPoint({150, 44 + 6 * 101 + 1}).has_value());
    EXPECT_FALSE(g.laneAtPoint({150, 44 + 10}).has_value()); // the day number
    EXPECT_EQ(g.laneAtPoint({150, 44 + 17 + 16}), 1);
    EXPECT_EQ((WCLKMonthGeometry{703, 74, 1}).linesPerCell(), 0);
}

// Rows and columns are truncated toward zero: the first row reaches a row
// height up into the header and the first column a column width left of
// the view, with no lane there.
TEST(MonthGeometryTest, TagsTruncateTowardTheFirstRowAndColumn)
{
    const WCLKMonthGeometry tall{703, 650, 6}; // rows 101 high: the whole header
    const WCLKMonthGeometry low{703, 224, 6};  // rows 30 high: 14 to 44
    const struct {
        const WCLKMonthGeometry &g;
        QPointF p;
        std::optional<int> tag;
    } cases[] = {
        {tall, {150, 44}, 1},     {tall, {150, 146}, 8},  {tall, {150, 43.5}, 1},
        {tall, {250, 30}, 2},     {tall, {650, 0}, 6},    {tall, {-99, 100}, 0},
        {tall, {-100, 100}, {}},  {tall, {700, 10}, {}},  {low, {150, 15}, 1},
        {low, {150, 14}, {}},     {low, {150, 5}, {}},    {low, {150, 44 + 6 * 30}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.g.height << " at " << c.p.x() << "," << c.p.y());
        EXPECT_EQ(c.g.tagAtPoint(c.p), c.tag);
        EXPECT_FALSE(c.p.y() < 44 && c.g.laneAtPoint(c.p).has_value());
    }
}

TEST(MonthGeometryTest, Segments)
{
    const WCLKMonthGeometry g{703, 650, 6};
    EXPECT_EQ(g.segments(5, 10, 0), (QList<QRectF>{{500, 61, 203, 15}, {0, 162, 300, 15}}));
    EXPECT_EQ(g.segments(3, 14, 1), (QList<QRectF>{{300, 76, 403, 15}, {0, 177, 703, 15}}));
    // Fifteen days from the third day: three segments, ending at column 2 of row 3.
    const QList<QRectF> long15 = g.segments(2, 17, 0);
    ASSERT_EQ(long15.size(), 3);
    EXPECT_EQ(long15[0], QRectF(200, 61, 503, 15));
    EXPECT_EQ(long15[1], QRectF(0, 162, 703, 15));
    EXPECT_EQ(long15[2], QRectF(0, 263, 300, 15));
    EXPECT_TRUE(g.segments(42, 43, 0).isEmpty());
}

TEST(MonthGeometryTest, LayoutAndDensity)
{
    // Five weeks from Monday 30 November 2026.
    QHash<int, int> tags;
    QDate d(2026, 11, 30);
    for (int tag = 0; tag < 35; ++tag, d = d.addDays(1))
        tags.insert(d.year() * 10000 + d.month() * 100 + d.day(), tag);
    Item a, b, c, e, f;
    const QList<WCLKMonthSpan> spans = {
        {&a, 20261201, 20261201, false},
        {&b, 20261201, 20261202, true},   // 9:00 to midnight of the 2nd: the 1st only
        {&c, 20261120, 20261208, false},  // from before the grid into week 2
        {&e, 20261201, 20261202, false},  // all-day: never shortened
        {&f, 20270110, 20270111, false},  // wholly after the grid
    };
    auto layout = WCLKLayoutMonth<TestNode>(spans, tags, 5, [](TestNode &node, QObject *item) { node.setItem(item); });
    EXPECT_EQ(layout.density[1], 4);
    EXPECT_EQ(layout.density[2], 1 + 1);
    EXPECT_EQ(layout.density[9], 0);
    EXPECT_EQ(layout.density[8], 1);
    std::map<QObject *, std::tuple<qint64, qint64, qint64, qint64>> lines;
    for (const auto &head : layout.lanes)
        for (const TestNode *n = head.get(); n; n = n->next())
            if (n->hasItem())
                lines[n->item()] = {n->startNode(), n->endNode(), n->startDrawMode(), n->endDrawMode()};
    EXPECT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[&b], std::make_tuple(1, 2, 0, 2));
    EXPECT_EQ(lines[&c], std::make_tuple(0, 9, 1, 2));
    EXPECT_EQ(lines[&e], std::make_tuple(1, 3, 0, 2));
    EXPECT_EQ(lines.count(&f), 0u);
}

// Lanes found through the occupied-cell masks of a grid of up to 64 cells
// must be the lanes the plain walk finds on a larger grid.
TEST(MonthGeometryTest, MaskedPlacementMatchesLaneWalk)
{
    QHash<int, int> tags;
    QList<int> days;
    QDate d(2026, 11, 30);
    for (int tag = 0; tag < 42; ++tag, d = d.addDays(1)) {
        days << d.year() * 10000 + d.month() * 100 + d.day();
        tags.insert(days.last(), tag);
    }
    std::vector<std::unique_ptr<Item>> items;
    QList<WCLKMonthSpan> spans;
    quint32 seed = 7;
    auto next = [&seed](quint32 bound) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % bound;
    };
    for (int i = 0; i < 3000; ++i) {
        const int start = int(next(42));
        const int length = next(4) == 0 ? int(next(20)) : 0;
        const int end = std::min(41, start + length);
        items.push_back(std::make_unique<Item>());
        spans.push_back({items.back().get(), days[start], days[end], next(3) == 0});
    }
    auto lanesOf = [&](int rows) {
        auto layout = WCLKLayoutMonth<TestNode>(spans, tags, rows,
                                                [](TestNode &node, QObject *item) { node.setItem(item); });
        std::vector<std::vector<std::tuple<QObject *, qint64, qint64>>> lanes;
        for (const auto &head : layout.lanes) {
            lanes.emplace_back();
            for (const TestNode *n = head.get(); n; n = n->next())
                if (n->hasItem())
                    lanes.back().emplace_back(n->item(), n->startNode(), n->endNode());
        }
        return lanes;
    };
    const auto masked = lanesOf(6);  // 42 cells
    const auto walked = lanesOf(10); // 70 cells: no masks
    ASSERT_GT(masked.size(), 50u);
    EXPECT_EQ(masked, walked);
}
