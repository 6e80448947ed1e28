#pragma once

#include "WCLKLayoutNodes.h"

#include <QHash>
#include <QList>
#include <QRectF>

#include <climits>
#include <optional>
#include <vector>

// The month grid: a 44-point header, then `rows` weeks of seven cells; the
// last column takes the points left over by flooring. A cell has a 17-point
// day-number band, then lines one per lane: 15 points high for events, 13
// for tasks. A cell's tag is
// row × 7 + column. Qt coordinates (y down), as the view's own.
struct WCLKMonthGeometry
{
    static constexpr qreal kHeaderHeight = 44;
    static constexpr qreal kDayBandHeight = 17;
    static constexpr qreal kLineHeight = 15;

    qreal width = 0;
    qreal height = 0;
    int rows = 0;
    qreal lineHeight = kLineHeight;

    qreal columnWidth() const;      // c
    qreal remainder() const;        // ρ, given to column 6
    qreal rowHeight() const;        // h
    // Lines that fit under a day number (may be 0).
    int linesPerCell() const;

    // Nothing outside the seven columns (the remainder strip included);
    // the first column reaches a column width left of the view.
    std::optional<int> columnAtPoint(QPointF point) const;
    // Nothing below the last row; the first row reaches a row height up
    // into the header (the whole header when rows are 44 points or more).
    std::optional<int> rowAtPoint(QPointF point) const;
    std::optional<int> tagAtPoint(QPointF point) const;
    // The lane of the line under the point, below the day-number band.
    std::optional<int> laneAtPoint(QPointF point) const;
    // The whole cell, and its day-number band.
    QRectF cellRect(int tag) const;
    QRectF dayBandRect(int tag) const;
    // The segments of a line over cells [start, end) in a lane, one per
    // week row, top row first.
    QList<QRectF> segments(qint64 start, qint64 end, int lane) const;
};

// What the month views need of an item: its first and last day as yyyyMMdd
// and whether it ends at midnight (a timed item that does not cover its last day).
struct WCLKMonthSpan
{
    QObject *item = nullptr;
    int startDay = 0;
    int endDay = 0;
    bool endsAtMidnight = false;
};

template<class Node>
struct WCLKMonthLayout
{
    WCLKLaneRoots<Node> lanes;
    std::vector<int> density; // per tag, the items covering it
};

// Places one line per item over the cells it covers; days not shown cut the
// line at the grid's edges with open ends; items wholly outside are skipped.
// `setItem` puts the item into a new node.
template<class Node, class SetItem>
WCLKMonthLayout<Node> WCLKLayoutMonth(const QList<WCLKMonthSpan> &spans, const QHash<int, int> &dayToTag, int rows,
                                      SetItem setItem)
{
    WCLKMonthLayout<Node> layout;
    const int cells = rows * 7;
    layout.density.assign(std::size_t(std::max(0, cells)), 0);
    if (cells <= 0 || dayToTag.isEmpty())
        return layout;
    int firstDay = INT_MAX, lastDay = 0;
    for (auto it = dayToTag.cbegin(); it != dayToTag.cend(); ++it) {
        firstDay = std::min(firstDay, it.key());
        lastDay = std::max(lastDay, it.key());
    }
    // The occupied cells of each lane, while the grid fits in 64 cells: a
    // month of thousands of lines then finds its lane without walking them.
    bool useMasks = cells <= 64;
    std::vector<quint64> laneMasks;
    // Per cell, a lane below which every lane is taken there: the search
    // for a line starts at the highest of its cells', not at lane 0 past
    // hundreds of full lanes.
    std::vector<std::size_t> firstFree(useMasks ? std::size_t(cells) : 0, 0);
    for (const WCLKMonthSpan &span : spans) {
        int d1 = span.startDay, d2 = span.endDay;
        if (d1 > d2)
            std::swap(d1, d2);
        if (d2 < firstDay || d1 > lastDay)
            continue;
        const auto start = dayToTag.constFind(d1);
        const auto end = dayToTag.constFind(d2);
        // -1: the day is not shown.
        const int st = start != dayToTag.cend() ? *start : -1;
        int et = end != dayToTag.cend() ? *end : -1;
        if (et >= 0 && span.endsAtMidnight && d2 > d1) {
            // Its end day is not covered; ending at the first shown
            // midnight, it covers no shown day at all.
            if (--et < 0)
                continue;
        }
        const int s = st >= 0 ? st : 0;
        const int e = et >= 0 ? et + 1 : cells;
        const int first = std::min(s, e), last = std::max(s, e);
        for (int tag = first; tag < last && tag < cells; ++tag)
            ++layout.density[std::size_t(tag)];
        auto node = std::make_unique<Node>();
        setItem(*node, span.item);
        node->setMaxNode(cells);
        node->setStartNode(first);
        node->setEndNode(last);
        node->setStartDrawMode(st >= 0 && first == st ? 0 : 1);
        node->setEndDrawMode(et >= 0 && last == et + 1 ? 2 : 1);
        if (!useMasks || first == last) {
            // An empty line overlaps nothing and leaves its lane split in
            // two free stretches, which the masks cannot tell apart.
            useMasks = false;
            Node::placeInRootNodes(std::move(node), layout.lanes);
            continue;
        }
        // The first lane whose cells under the line are all free is the one
        // the lane walk would choose: free stretches of a lane are always
        // separated by lines, so no line in the way means one free stretch.
        const quint64 mask = (last - first == 64 ? ~quint64(0) : ((quint64(1) << (last - first)) - 1)) << first;
        std::size_t lane = 0;
        for (int tag = first; tag < last; ++tag)
            lane = std::max(lane, firstFree[std::size_t(tag)]);
        while (lane < laneMasks.size() && (laneMasks[lane] & mask) != 0)
            ++lane;
        Node::placeInLane(std::move(node), layout.lanes, lane);
        if (lane == laneMasks.size())
            laneMasks.push_back(mask);
        else
            laneMasks[lane] |= mask;
        for (int tag = first; tag < last; ++tag) {
            std::size_t &free = firstFree[std::size_t(tag)];
            while (free < laneMasks.size() && (laneMasks[free] >> tag & 1) != 0)
                ++free;
        }
    }
    return layout;
}
