#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>

#include <optional>

class WCLKEventCalendarNode;

// Where the day columns of the day and week view lie: right of the 45-point
// hour ruler, left of the vertical scroller, each column floor(W / n) wide,
// the points lost to flooring added to the ruler. The header, the all-day
// strip and the hour grid share it. Qt coordinates (y down) throughout.
struct WCLKDayGridGeometry
{
    static constexpr qreal kRulerWidth = 45;
    static constexpr qreal kMinutesPerDay = 1440;
    static constexpr qreal kMinimumBoxHeight = 18;

    // W: the width left for columns; n: the number of day columns.
    qreal availableWidth = 0;
    int numberOfDays = 0;

    // From the width of the view (or of its scroll view) and the scroller's.
    static WCLKDayGridGeometry forWidth(qreal boundsWidth, qreal scrollerWidth, int numberOfDays);

    bool hasColumns() const { return numberOfDays > 0; }
    // C; 0 without days.
    qreal columnWidth() const;
    // L, the points left over by flooring.
    qreal leftover() const;
    // X0 = 45 + L, where column 0 begins.
    qreal originX() const;

    // The column under x, clamped to 0 .. n − 1; 0 without days.
    int columnAtPoint(qreal x) const;
    // The same, not clamped: left of X0 by a column or more gives a
    // negative column, right of the last one n or more.
    int columnAtPointUnclamped(qreal x) const;
    QRectF rectOfColumn(int column, qreal height) const;

    // The drawn (and hit-tested) box of an hour-grid node in lane `lane`
    // whose lanes are `laneWidth` wide.
    QRectF boxRect(const WCLKEventCalendarNode &node, int lane, qreal laneWidth) const;

    // Tracking feedback while a span is drawn from p1 to p2: one rectangle
    // when both lie in one column, one per column otherwise; and the
    // rectangle that covers it all. Zero points mean "no tracking".
    QRectF eventRect(QPointF p1, QPointF p2) const;
    QList<QRectF> eventRects(QPointF p1, QPointF p2) const;
    QRectF eventAllRect(QPointF p1, QPointF p2) const;
};

// Whether a box or grab zone of the calendar views holds a point: its left
// and top edges belong to it, its right and bottom edges to what follows
// (QRectF::contains takes them all), so the line where one event ends and
// the next begins is the later one's.
bool WCLKRectHoldsPoint(const QRectF &rect, QPointF point);

// y snapped to the grid of `step` minutes, restarting at each full hour; ties
// go up. A step of 0 or less means no snapping.
qreal WCLKSnapToMinutesOffset(qreal y, int step);

// The header's column width for choosing title lengths: it divides by one
// less than the number of days; unbounded (infinity) for one day, 0 for none.
qreal WCLKHeaderColumnWidth(qreal boundsWidth, qreal scrollerWidth, int numberOfDays);
// The header column under a double click: leftover subtracted, floored and
// clamped to 0 .. n − 1; -1 on the ruler or the scroller area.
int WCLKHeaderColumnAtPoint(qreal x, qreal boundsWidth, qreal scrollerWidth, int numberOfDays);

// Which day title fits a column width: 0 the full title, 1 short, 2 very
// short, ... 5 the shortest.
int WCLKDayTitleLength(qreal columnWidth);

// The all-day strip: one 21-point band per lane from the top, bars 18 high
// at the bottom of their band; the strip is 24 × (lanes + 1) high.
namespace WCLKAllDayGeometry {
inline constexpr qreal kLaneHeight = 21;
inline constexpr qreal kBarHeight = 18;
inline constexpr qreal kRowHeight = 24;
qreal stripHeight(int lanes);
// The bar of a node over columns [start, end) in lane `lane` (Qt y down):
// the drawn rectangle is one point narrower than the hit-test one.
QRectF barRect(const WCLKDayGridGeometry &geometry, qint64 start, qint64 end, int lane, bool forHitTest = false);
// The lane under y (a point on the line between bands belongs to the upper).
int laneAtY(qreal y);
// Where a bar's title is edited in place: 4 points in from its start, 12
// narrower than it, one 13-point line 2 points below its top.
QRectF titleEditorRect(const WCLKDayGridGeometry &geometry, qint64 start, qint64 end, int lane);
// The end of a bar whose grip holds the point: the left grip is the 4
// points at the left of the bar's hit-test rectangle, counted only for a
// bar that starts in the shown days (closed start); the right grip the 4 at
// its right, for a closed end, tested when the left one does not apply.
enum class Grip { None, Start, End };
Grip gripAtPoint(const QRectF &bar, QPointF point, bool closedStart, bool closedEnd);
// The column a double click on free space of the strip creates its event
// in: none on the ruler (x up to 45) or over the scroller's width.
std::optional<int> creationColumn(const WCLKDayGridGeometry &geometry, qreal x, qreal boundsWidth, qreal scrollerWidth);
} // namespace WCLKAllDayGeometry
