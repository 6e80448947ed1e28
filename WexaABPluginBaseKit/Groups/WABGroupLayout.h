#pragma once

#include <QList>
#include <QRect>
#include <QSize>

#include <optional>

// The layouts of the titled panes, as plain functions. Frames are in the
// pane's own coordinates with y down (the panes were drawn bottom-up; the
// numbers here are those frames turned over).
namespace WABGroupLayout {

// A frame given bottom-up (origin at the lower left) in a container of
// height containerHeight, as a Qt rectangle.
QRect flipped(int x, int y, int width, int height, int containerHeight);

// Group view: the title bar along the top, 17 points high, and the content
// under it, one point short of the bottom (the bottom line). With more than
// two views in the bar, its last one sits at the bar's right end.
struct GroupFrames
{
    QRect titleBar;
    QRect content;
    std::optional<QRect> cornerButton; // in the title bar
};
GroupFrames groupFrames(const QSize &size, int titleBarSubviewCount);
// The blue pane has no title bar: the content fills all but the bottom line.
QRect blueContentFrame(const QSize &size);
// The bottom line both draw when asked to.
QRect bottomLine(const QSize &size);

// NM group view: a 16-point title row, an optional header strip under it
// (after a one-point dark line), the main view under that. The left row's
// views run from the left edge in order, the right row's from the right
// edge, the first added being the rightmost.
struct NMFrames
{
    QRect mainView;
    std::optional<QRect> header;
    QList<QRect> left;
    QList<QRect> right;
};
NMFrames nmFrames(const QSize &size, std::optional<int> visibleHeaderHeight, const QList<QSize> &leftViews,
                  const QList<QSize> &rightViews);
QRect nmTitleRow(const QSize &size);
QRect nmHeaderLine(const QSize &size);

// Project group view: a top area of topHeight, the title bar right under
// it, the content, a message strip of bottomHeight over the free bottom 26
// points. Nothing when the pane is no more than 40 points taller than its
// top area.
struct ProjectFrames
{
    QRect topArea;
    QRect titleBar;
    QRect content;
    // In the title bar, when it holds at least two views: the title on the
    // left half, the control on the right half (at most 170 wide).
    QRect barTitle;
    QRect barControl;
    std::optional<QRect> messageStrip;
    std::optional<QRect> messageLine;
    std::optional<QRect> messageField;
};
std::optional<ProjectFrames> projectFrames(const QSize &size, double topHeight, double bottomHeight,
                                           int titleTextHeight = 17);

// Data view: the bar along the bottom (25 points) and the content above,
// for a view taller than 24 points; otherwise the views stay.
struct DataFrames
{
    QRect bar;
    QRect content;
};
std::optional<DataFrames> dataFrames(const QSize &size);

} // namespace WABGroupLayout
