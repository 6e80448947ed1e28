#pragma once

#include <QtGlobal>

#include <memory>
#include <vector>

// Lanes of overlapping spans, shared by every calendar view that places
// items side by side (hour-grid boxes, all-day bars, month lines).
//
// A lane is a chain of nodes linked by next (owning) and previous (a plain
// back pointer) that covers [0, bound) exactly once; a node with no item is a
// free stretch of its lane. The roots hold the lane heads in the order the
// lanes were opened. A span is [start, end); an empty span overlaps nothing.
//
// Node is the concrete node class (CRTP). It provides
//   qint64 bound() const;                              the end of every lane
//   std::unique_ptr<Node> makeFreeNode(const Node &placed) const;
//   bool hasItem() const;
// and, when it keeps lane counts (Node::countsLanes), the xsizefactor field.

template<class Node>
using WCLKLaneRoots = std::vector<std::unique_ptr<Node>>;

inline bool WCLKSpansOverlap(qint64 a, qint64 b, qint64 c, qint64 d)
{
    return b > a && d > c && a < d && c < b;
}

template<class Node>
class WCLKLaneNode
{
public:
    WCLKLaneNode() = default;
    WCLKLaneNode(const WCLKLaneNode &) = delete;
    WCLKLaneNode &operator=(const WCLKLaneNode &) = delete;
    ~WCLKLaneNode()
    {
        // Long lanes are freed iteratively, not by a recursion per node.
        std::unique_ptr<Node> rest = std::move(m_next);
        while (rest)
            rest = std::move(rest->m_next);
    }

    qint64 startNode() const { return m_start; }
    void setStartNode(qint64 start) { m_start = start; }
    qint64 endNode() const { return m_end; }
    void setEndNode(qint64 end) { m_end = end; }
    // 0 closed start, 1 open start; 2 closed end, 1 open end. Stored as given.
    qint64 startDrawMode() const { return m_startDrawMode; }
    void setStartDrawMode(qint64 mode) { m_startDrawMode = mode; }
    qint64 endDrawMode() const { return m_endDrawMode; }
    void setEndDrawMode(qint64 mode) { m_endDrawMode = mode; }
    bool drawText() const { return m_drawText; }
    void setDrawText(bool drawText) { m_drawText = drawText; }

    Node *previous() const { return m_previous; }
    Node *next() const { return m_next.get(); }

    // The head of this node's lane.
    const Node *rootNode() const
    {
        const Node *node = self();
        while (node->m_previous)
            node = node->m_previous;
        return node;
    }
    const Node *root() const { return rootNode(); }

    qint64 numberOfPreviousSibling() const
    {
        qint64 count = 0;
        for (const Node *node = m_previous; node; node = node->m_previous)
            ++count;
        return count;
    }
    qint64 numberOfNextSibling() const
    {
        qint64 count = 0;
        for (const Node *node = next(); node; node = node->next())
            ++count;
        return count;
    }

    bool overlaps(const Node &other) const
    {
        return WCLKSpansOverlap(m_start, m_end, other.m_start, other.m_end);
    }

    // The nodes of the lane from `from` on whose span overlaps this one.
    std::vector<Node *> intersectedNodesWithRoot(Node *from) const
    {
        std::vector<Node *> found;
        for (Node *node = from; node; node = node->next()) {
            if (overlaps(*node))
                found.push_back(node);
        }
        return found;
    }
    // The same, item nodes only.
    std::vector<Node *> intersectedFullNodesWithRoot(Node *from) const
    {
        std::vector<Node *> found;
        for (Node *node = from; node; node = node->next()) {
            if (node->hasItem() && overlaps(*node))
                found.push_back(node);
        }
        return found;
    }
    bool overlapsItemOfLane(const Node *from) const
    {
        for (const Node *node = from; node; node = node->next()) {
            if (node->m_start >= m_end)
                break; // lanes are ordered by start
            if (node->hasItem() && overlaps(*node))
                return true;
        }
        return false;
    }

    // Puts the node into the first lane where it overlaps exactly one free
    // node, or into a new lane at the end of the roots. Answers the node,
    // now owned by its lane.
    static Node *placeInRootNodes(std::unique_ptr<Node> node, WCLKLaneRoots<Node> &roots);
    // Puts the node into the given lane, which the caller knows has room for
    // it (placeInRootNodes would choose it), or opens a new lane when `lane`
    // is the number of roots.
    static Node *placeInLane(std::unique_ptr<Node> node, WCLKLaneRoots<Node> &roots, std::size_t lane);

private:
    const Node *self() const { return static_cast<const Node *>(this); }
    Node *self() { return static_cast<Node *>(this); }

    // The single free node of the lane that overlaps x, or null.
    static Node *roomInLane(Node *head, const Node &x);
    static void fitInto(std::unique_ptr<Node> x, Node *free, WCLKLaneRoots<Node> &roots, std::size_t lane);
    static void openLane(std::unique_ptr<Node> x, WCLKLaneRoots<Node> &roots);
    // Replaces `old` in its lane by `replacement` (linked to old's previous,
    // or put in old's root slot) and answers ownership of old.
    static std::unique_ptr<Node> takePlaceOf(Node *old, std::unique_ptr<Node> replacement,
                                             WCLKLaneRoots<Node> &roots, std::size_t lane);

    qint64 m_start = 0;
    qint64 m_end = 0;
    qint64 m_startDrawMode = 0;
    qint64 m_endDrawMode = 0;
    bool m_drawText = false;
    Node *m_previous = nullptr;
    std::unique_ptr<Node> m_next;
};

template<class Node>
Node *WCLKLaneNode<Node>::roomInLane(Node *head, const Node &x)
{
    Node *found = nullptr;
    for (Node *node = head; node; node = node->next()) {
        if (node->m_start >= x.m_end && x.m_end > x.m_start)
            break; // a lane is ordered by start: nothing further overlaps
        if (!x.overlaps(*node))
            continue;
        if (found || node->hasItem())
            return nullptr;
        found = node;
    }
    return found;
}

template<class Node>
std::unique_ptr<Node> WCLKLaneNode<Node>::takePlaceOf(Node *old, std::unique_ptr<Node> replacement,
                                                      WCLKLaneRoots<Node> &roots, std::size_t lane)
{
    Node *incoming = replacement.get();
    std::unique_ptr<Node> owned;
    if (Node *before = old->m_previous) {
        owned = std::move(before->m_next);
        before->m_next = std::move(replacement);
        incoming->m_previous = before;
    } else {
        owned = std::move(roots[lane]);
        roots[lane] = std::move(replacement);
        incoming->m_previous = nullptr;
    }
    old->m_previous = nullptr;
    return owned;
}

template<class Node>
void WCLKLaneNode<Node>::fitInto(std::unique_ptr<Node> owned, Node *f, WCLKLaneRoots<Node> &roots,
                                 std::size_t lane)
{
    Node *x = owned.get();
    const bool sameStart = f->m_start == x->m_start;
    const bool sameEnd = f->m_end == x->m_end;
    if (sameStart && sameEnd) {
        std::unique_ptr<Node> freeNode = takePlaceOf(f, std::move(owned), roots, lane);
        x->m_next = std::move(freeNode->m_next);
        if (x->m_next)
            x->m_next->m_previous = x;
        // freeNode is dropped here, unlinked.
    } else if (sameStart) {
        std::unique_ptr<Node> freeNode = takePlaceOf(f, std::move(owned), roots, lane);
        f->m_start = x->m_end;
        f->m_previous = x;
        x->m_next = std::move(freeNode);
    } else if (sameEnd) {
        f->m_end = x->m_start;
        x->m_next = std::move(f->m_next);
        if (x->m_next)
            x->m_next->m_previous = x;
        x->m_previous = f;
        f->m_next = std::move(owned);
    } else {
        std::unique_ptr<Node> tail = x->makeFreeNode(*x);
        tail->m_start = x->m_end;
        tail->m_end = f->m_end;
        if constexpr (Node::countsLanes)
            tail->setXSizeFactor(f->xsizefactor());
        f->m_end = x->m_start;
        Node *n = tail.get();
        n->m_next = std::move(f->m_next);
        if (n->m_next)
            n->m_next->m_previous = n;
        n->m_previous = x;
        x->m_next = std::move(tail);
        x->m_previous = f;
        f->m_next = std::move(owned);
    }
    if constexpr (Node::countsLanes)
        x->setXSizeFactor(f->xsizefactor());
}

template<class Node>
void WCLKLaneNode<Node>::openLane(std::unique_ptr<Node> owned, WCLKLaneRoots<Node> &roots)
{
    Node *x = owned.get();
    std::vector<Node *> noted;
    if constexpr (Node::countsLanes) {
        for (const auto &head : roots) {
            for (Node *node = head.get(); node; node = node->next())
                noted.push_back(node);
        }
    }
    const auto laneCount = qint64(roots.size()) + 1;
    if (x->m_start > 0) {
        std::unique_ptr<Node> lead = x->makeFreeNode(*x);
        lead->m_start = 0;
        lead->m_end = x->m_start;
        if constexpr (Node::countsLanes)
            lead->setXSizeFactor(laneCount);
        x->m_previous = lead.get();
        lead->m_next = std::move(owned);
        roots.push_back(std::move(lead));
    } else {
        x->m_previous = nullptr;
        roots.push_back(std::move(owned));
    }
    const qint64 bound = x->bound();
    if (x->m_end < bound) {
        std::unique_ptr<Node> trail = x->makeFreeNode(*x);
        trail->m_start = x->m_end;
        trail->m_end = bound;
        if constexpr (Node::countsLanes)
            trail->setXSizeFactor(laneCount);
        trail->m_previous = x;
        x->m_next = std::move(trail);
    }
    if constexpr (Node::countsLanes) {
        x->setXSizeFactor(laneCount);
        for (Node *node : noted)
            node->increaseSizeFactor();
    }
}

template<class Node>
Node *WCLKLaneNode<Node>::placeInRootNodes(std::unique_ptr<Node> node, WCLKLaneRoots<Node> &roots)
{
    Q_ASSERT(node && !node->m_previous && !node->m_next);
    Node *placed = node.get();
    for (std::size_t lane = 0; lane < roots.size(); ++lane) {
        if (Node *free = roomInLane(roots[lane].get(), *placed)) {
            fitInto(std::move(node), free, roots, lane);
            return placed;
        }
    }
    openLane(std::move(node), roots);
    return placed;
}

template<class Node>
Node *WCLKLaneNode<Node>::placeInLane(std::unique_ptr<Node> node, WCLKLaneRoots<Node> &roots, std::size_t lane)
{
    Q_ASSERT(node && !node->m_previous && !node->m_next && lane <= roots.size());
    Node *placed = node.get();
    if (lane == roots.size()) {
        openLane(std::move(node), roots);
        return placed;
    }
    Node *free = roomInLane(roots[lane].get(), *placed);
    Q_ASSERT(free);
    fitInto(std::move(node), free, roots, lane);
    return placed;
}
