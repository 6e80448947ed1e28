#pragma once

#include <QList>
#include <QRect>

// The left-to-right layouts of the button bars above and below the lists.
namespace WABBoxLayout {

struct Item
{
    QRect frame;
    bool hidden = false;
};

// Every view but the last 4 points after the one before (hidden ones keep
// their frame and take no room), from x 8; the last one stretches to 10
// points from the right edge.
QList<QRect> hboxFrames(const QList<Item> &items, int width);

// Every view but the last two 4 points apart from x 8, hidden or not; the
// second-to-last stretches, and the last (when visible) sits right after it,
// ending 10 points from the right edge. Fewer than two views keep their
// frames: there is nothing to stretch.
QList<QRect> superHBoxFrames(const QList<Item> &items, int width);

} // namespace WABBoxLayout
