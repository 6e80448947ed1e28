#include "WCLKLayoutNodes.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

struct Span
{
    qint64 start, end;
    bool item; // false: a free node
    bool operator==(const Span &) const = default;
};

template<class Node>
std::vector<Span> laneOf(const Node *head)
{
    std::vector<Span> lane;
    for (const Node *node = head; node; node = node->next())
        lane.push_back({node->startNode(), node->endNode(), node->hasItem()});
    return lane;
}

template<class Node>
std::vector<std::vector<Span>> lanesOf(const WCLKLaneRoots<Node> &roots)
{
    std::vector<std::vector<Span>> lanes;
    for (const auto &head : roots)
        lanes.push_back(laneOf(head.get()));
    return lanes;
}

// Lanes cover [0, bound) without gap, links agree, items never overlap.
template<class Node>
void expectLaneInvariants(const WCLKLaneRoots<Node> &roots, qint64 bound)
{
    for (const auto &head : roots) {
        ASSERT_EQ(head->previous(), nullptr);
        qint64 at = 0;
        const Node *before = nullptr;
        for (const Node *node = head.get(); node; node = node->next()) {
            EXPECT_EQ(node->previous(), before);
            EXPECT_EQ(node->startNode(), at);
            at = node->endNode();
            before = node;
        }
        EXPECT_EQ(at, bound);
    }
}

class LayoutNodesTest : public ::testing::Test
{
protected:
    WBRKEvent *event()
    {
        events.push_back(std::make_unique<WBRKEvent>());
        return events.back().get();
    }
    WCLKEventCalendarNode *place(qint64 start, qint64 end, qint64 column = 0)
    {
        auto node = std::make_unique<WCLKEventCalendarNode>();
        node->setEventData(event());
        node->setStartNode(start);
        node->setEndNode(end);
        node->setColumn(column);
        return WCLKEventCalendarNode::placeInRootNodes(std::move(node), roots);
    }
    std::vector<qint64> sizeFactors() const
    {
        std::vector<qint64> factors;
        for (const auto &head : roots) {
            for (const WCLKEventCalendarNode *node = head.get(); node; node = node->next())
                factors.push_back(node->xsizefactor());
        }
        return factors;
    }

    std::vector<std::unique_ptr<WBRKEvent>> events;
    WCLKLaneRoots<WCLKEventCalendarNode> roots;
};

} // namespace

TEST_F(LayoutNodesTest, HourGridPlacementCases)
{
    struct Case
    {
        const char *name;
        std::vector<std::pair<qint64, qint64>> spans;
        std::vector<std::vector<Span>> lanes;
        qint64 factor; // every node's xsizefactor
    };
    const std::vector<Case> cases = {
        {"one event", {{540, 600}}, {{{0, 540, false}, {540, 600, true}, {600, 1440, false}}}, 1},
        {"two overlapping", {{540, 600}, {570, 660}},
         {{{0, 540, false}, {540, 600, true}, {600, 1440, false}},
          {{0, 570, false}, {570, 660, true}, {660, 1440, false}}}, 2},
        {"three mutually overlapping", {{540, 600}, {570, 660}, {580, 620}},
         {{{0, 540, false}, {540, 600, true}, {600, 1440, false}},
          {{0, 570, false}, {570, 660, true}, {660, 1440, false}},
          {{0, 580, false}, {580, 620, true}, {620, 1440, false}}}, 3},
        {"split into a free node", {{540, 600}, {570, 660}, {630, 690}},
         {{{0, 540, false}, {540, 600, true}, {600, 630, false}, {630, 690, true}, {690, 1440, false}},
          {{0, 570, false}, {570, 660, true}, {660, 1440, false}}}, 2},
        {"touching spans share a lane", {{540, 600}, {600, 660}},
         {{{0, 540, false}, {540, 600, true}, {600, 660, true}, {660, 1440, false}}}, 1},
        {"equal to a gap", {{540, 600}, {0, 540}},
         {{{0, 540, true}, {540, 600, true}, {600, 1440, false}}}, 1},
        {"whole day", {{0, 1440}}, {{{0, 1440, true}}}, 1},
        {"ends at the bound", {{1380, 1440}}, {{{0, 1380, false}, {1380, 1440, true}}}, 1},
        {"empty span opens a lane", {{540, 600}, {700, 700}},
         {{{0, 540, false}, {540, 600, true}, {600, 1440, false}},
          {{0, 700, false}, {700, 700, true}, {700, 1440, false}}}, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        roots.clear();
        for (const auto &[start, end] : c.spans)
            place(start, end, 3);
        EXPECT_EQ(lanesOf(roots), c.lanes);
        for (qint64 factor : sizeFactors())
            EXPECT_EQ(factor, c.factor);
        for (const auto &head : roots) {
            for (const WCLKEventCalendarNode *node = head.get(); node; node = node->next())
                EXPECT_EQ(node->column(), 3);
        }
        expectLaneInvariants(roots, 1440);
    }
}

TEST_F(LayoutNodesTest, LinksAfterReplacingAndAppending)
{
    WCLKEventCalendarNode *a = place(540, 600);
    WCLKEventCalendarNode *g = place(0, 540);
    EXPECT_EQ(roots.front().get(), g);
    EXPECT_EQ(g->next(), a);
    EXPECT_EQ(a->previous(), g);
    WCLKEventCalendarNode *e = place(600, 660);
    EXPECT_EQ(a->next(), e);
    EXPECT_EQ(e->numberOfPreviousSibling(), 2);
    EXPECT_EQ(e->numberOfNextSibling(), 1);
    EXPECT_EQ(e->rootNode(), g);
    EXPECT_TRUE(e->description().startsWith(QStringLiteral("WCLKEventCalendarNode : previous sibling 2\nnext sibling 1")));
}

TEST_F(LayoutNodesTest, IntersectionsSkipTouchingAndEmptySpans)
{
    WCLKEventCalendarNode *a = place(540, 600);
    WCLKEventCalendarNode probe;
    probe.setStartNode(600);
    probe.setEndNode(660);
    EXPECT_EQ(probe.intersectedNodesWithRoot(roots.front().get()).size(), 1u); // the free tail only
    EXPECT_TRUE(probe.intersectedFullNodesWithRoot(roots.front().get()).empty());
    probe.setStartNode(599);
    EXPECT_EQ(probe.intersectedFullNodesWithRoot(roots.front().get()), std::vector<WCLKEventCalendarNode *>{a});
    probe.setEndNode(599);
    EXPECT_TRUE(probe.intersectedNodesWithRoot(roots.front().get()).empty());
}

TEST(LayoutNodesBoundedTest, AllDayAndMonthLanes)
{
    WBRKEvent first, second;
    WCLKLaneRoots<WCLKEventAllDayNode> strip;
    auto bar = [&](WBRKEvent *event, qint64 start, qint64 end) {
        auto node = std::make_unique<WCLKEventAllDayNode>();
        node->setEventData(event);
        node->setStartNode(start);
        node->setEndNode(end);
        node->setMaxNode(7);
        return WCLKEventAllDayNode::placeInRootNodes(std::move(node), strip);
    };
    bar(&first, 2, 5);
    EXPECT_EQ(lanesOf(strip), (std::vector<std::vector<Span>>{{{0, 2, false}, {2, 5, true}, {5, 7, false}}}));
    WCLKEventAllDayNode *second_ = bar(&second, 4, 7);
    ASSERT_EQ(strip.size(), 2u);
    EXPECT_EQ(laneOf(strip[1].get()), (std::vector<Span>{{0, 4, false}, {4, 7, true}}));
    EXPECT_EQ(second_->next(), nullptr);
    expectLaneInvariants(strip, 7);

    WCLKLaneRoots<WCLKEventMonthNode> month;
    auto line = std::make_unique<WCLKEventMonthNode>();
    line->setEventData(&first);
    line->setStartNode(0);
    line->setEndNode(42);
    line->setMaxNode(42);
    WCLKEventMonthNode *placed = WCLKEventMonthNode::placeInRootNodes(std::move(line), month);
    EXPECT_EQ(month.front().get(), placed);
    EXPECT_EQ(placed->next(), nullptr);
    EXPECT_EQ(placed->root(), placed);
    EXPECT_EQ(placed->displayedEvent(), &first);
    // The month classes name the node itself first, as a debugger shows it.
    const QString text = placed->description();
    EXPECT_TRUE(text.startsWith(QStringLiteral("WCLKEventMonthNode <WCLKEventMonthNode: 0x"))) << qPrintable(text);
    EXPECT_TRUE(text.endsWith(QStringLiteral(">: previous sibling 0\nnext sibling 0"))) << qPrintable(text);
}

// Random placements against a brute-force check: each item lands in the
// first lane (in root order) whose items it does not overlap, provided it
// overlaps one free node there; every lane keeps its invariants; every node
// knows the lane count.
TEST_F(LayoutNodesTest, RandomPlacementsAgreeWithBruteForce)
{
    QRandomGenerator random(20261213);
    for (int round = 0; round < 200; ++round) {
        roots.clear();
        std::vector<std::vector<std::pair<qint64, qint64>>> itemsOfLane;
        const int count = random.bounded(1, 25);
        for (int i = 0; i < count; ++i) {
            const qint64 start = random.bounded(0, 1440 / 15) * 15;
            const qint64 end = std::min<qint64>(1440, start + random.bounded(1, 12) * 15);
            // The lane a brute-force search expects: no overlapping item and
            // exactly one free stretch around the span.
            std::size_t expected = itemsOfLane.size();
            for (std::size_t lane = 0; lane < itemsOfLane.size(); ++lane) {
                const auto &items = itemsOfLane[lane];
                const bool clash = std::any_of(items.begin(), items.end(), [&](const auto &s) {
                    return WCLKSpansOverlap(start, end, s.first, s.second);
                });
                if (clash)
                    continue;
                // Free stretches are the gaps between items; the span must lie in one.
                qint64 gapStart = 0;
                bool oneGap = false;
                auto sorted = items;
                std::sort(sorted.begin(), sorted.end());
                for (const auto &s : sorted) {
                    if (s.first > gapStart && start >= gapStart && end <= s.first)
                        oneGap = true;
                    gapStart = std::max(gapStart, s.second);
                }
                if (gapStart < 1440 && start >= gapStart && end <= 1440)
                    oneGap = true;
                if (oneGap) {
                    expected = lane;
                    break;
                }
            }
            WCLKEventCalendarNode *node = place(start, end);
            if (expected == itemsOfLane.size())
                itemsOfLane.emplace_back();
            itemsOfLane[expected].emplace_back(start, end);
            const auto lane = std::find_if(roots.begin(), roots.end(),
                                           [&](const auto &head) { return head.get() == node->rootNode(); });
            EXPECT_EQ(std::size_t(lane - roots.begin()), expected) << "round " << round << " item " << i;
        }
        ASSERT_EQ(roots.size(), itemsOfLane.size());
        expectLaneInvariants(roots, 1440);
        for (qint64 factor : sizeFactors())
            EXPECT_EQ(factor, qint64(roots.size()));
        for (const auto &head : roots) {
            const auto lane = laneOf(head.get());
            for (std::size_t i = 0; i < lane.size(); ++i) {
                for (std::size_t j = i + 1; j < lane.size(); ++j) {
                    if (lane[i].item && lane[j].item) {
                        EXPECT_FALSE(WCLKSpansOverlap(lane[i].start, lane[i].end, lane[j].start, lane[j].end));
                    }
                }
            }
        }
    }
}
