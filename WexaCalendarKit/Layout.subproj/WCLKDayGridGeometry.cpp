#include "WCLKDayGridGeometry.h"

#include "WCLKLayoutNodes.h"

#include <cmath>
#include <limits>

WCLKDayGridGeometry WCLKDayGridGeometry::forWidth(qreal boundsWidth, qreal scrollerWidth, int numberOfDays)
{
    return {boundsWidth - kRulerWidth - scrollerWidth, std::max(0, numberOfDays)};
}

qreal WCLKDayGridGeometry::columnWidth() const
{
    if (numberOfDays <= 0 || availableWidth <= 0)
        return 0;
    return std::floor(availableWidth / numberOfDays);
}

qreal WCLKDayGridGeometry::leftover() const
{
    if (numberOfDays <= 0 || availableWidth <= 0)
        return 0;
    return availableWidth - numberOfDays * columnWidth();
}

qreal WCLKDayGridGeometry::originX() const
{
    return kRulerWidth + leftover();
}

int WCLKDayGridGeometry::columnAtPoint(qreal x) const
{
    const qreal c = columnWidth();
    if (c <= 0)
        return 0;
    const qreal offset = x - originX();
    if (offset < 0)
        return 0;
    return std::min(numberOfDays - 1, int(offset / c));
}

int WCLKDayGridGeometry::columnAtPointUnclamped(qreal x) const
{
    const qreal c = columnWidth();
    if (c <= 0)
        return 0;
    return int(std::trunc(x - originX()) / c);
}

QRectF WCLKDayGridGeometry::rectOfColumn(int column, qreal height) const
{
    const qreal c = columnWidth();
    return QRectF(originX() + column * c, 0, c, height);
}

QRectF WCLKDayGridGeometry::boxRect(const WCLKEventCalendarNode &node, int lane, qreal laneWidth) const
{
    const qreal c = columnWidth();
    const qreal x = originX() + node.column() * c + lane * laneWidth;
    const qreal width = node.xsizefactor() > 0 ? c / node.xsizefactor() : c;
    const qreal height = std::max<qreal>(kMinimumBoxHeight, node.endNode() - node.startNode());
    return QRectF(x, node.startNode(), width, height);
}

namespace {

bool noTracking(QPointF p1, QPointF p2)
{
    return p1.isNull() && p2.isNull();
}

} // namespace

QRectF WCLKDayGridGeometry::eventRect(QPointF p1, QPointF p2) const
{
    if (noTracking(p1, p2))
        return QRectF();
    const qreal c = columnWidth();
    const int c1 = columnAtPoint(p1.x()), c2 = columnAtPoint(p2.x());
    return QRectF(originX() + c1 * c - 1, std::min(p1.y(), p2.y()), (std::abs(c1 - c2) + 1) * c + 1,
                  qint32(std::abs(p1.y() - p2.y())) + 1);
}

QList<QRectF> WCLKDayGridGeometry::eventRects(QPointF p1, QPointF p2) const
{
    QList<QRectF> rects;
    if (noTracking(p1, p2))
        return rects;
    const qreal c = columnWidth();
    const int c1 = columnAtPoint(p1.x()), c2 = columnAtPoint(p2.x());
    const QPointF pa = c1 < c2 ? p1 : p2;
    const QPointF pb = c1 < c2 ? p2 : p1;
    const int first = std::min(c1, c2), last = std::max(c1, c2);
    for (int column = first; column <= last; ++column) {
        const qreal x = originX() + column * c - 1;
        if (column == first)
            rects.append(QRectF(x, pa.y(), c + 1, qint32(kMinutesPerDay - pa.y())));
        else if (column == last)
            rects.append(QRectF(x, 0, c + 1, pb.y()));
        else
            rects.append(QRectF(x, 0, c + 1, kMinutesPerDay));
    }
    return rects;
}

QRectF WCLKDayGridGeometry::eventAllRect(QPointF p1, QPointF p2) const
{
    const qreal c = columnWidth();
    const int c1 = columnAtPoint(p1.x()), c2 = columnAtPoint(p2.x());
    const qreal x = originX() + std::min(c1, c2) * c - 1;
    const qreal width = (std::abs(c1 - c2) + 1) * c + 1;
    if (c1 == c2)
        return QRectF(x, std::min(p1.y(), p2.y()), width,
                      std::max<qreal>(kMinimumBoxHeight, qint32(std::abs(p1.y() - p2.y())) + 1));
    return QRectF(x, 0, width, kMinutesPerDay);
}

bool WCLKRectHoldsPoint(const QRectF &rect, QPointF point)
{
    const QRectF r = rect.normalized();
    return point.x() >= r.left() && point.x() < r.right() && point.y() >= r.top() && point.y() < r.bottom();
}

qreal WCLKSnapToMinutesOffset(qreal y, int step)
{
    if (step <= 0)
        return y;
    const int minute = int(y - 60 * std::floor(y / 60));
    const int past = minute - step * (minute / step);
    if (past < step / 2)
        return y - past;
    return y + (step - past);
}

qreal WCLKHeaderColumnWidth(qreal boundsWidth, qreal scrollerWidth, int numberOfDays)
{
    if (numberOfDays <= 0)
        return 0;
    if (numberOfDays == 1)
        return std::numeric_limits<qreal>::infinity();
    return std::floor((boundsWidth - WCLKDayGridGeometry::kRulerWidth - scrollerWidth) / (numberOfDays - 1));
}

int WCLKHeaderColumnAtPoint(qreal x, qreal boundsWidth, qreal scrollerWidth, int numberOfDays)
{
    const WCLKDayGridGeometry geometry = WCLKDayGridGeometry::forWidth(boundsWidth, scrollerWidth, numberOfDays);
    if (!geometry.hasColumns() || x <= WCLKDayGridGeometry::kRulerWidth || x >= boundsWidth - scrollerWidth)
        return -1;
    const qreal c = geometry.columnWidth();
    if (c <= 0)
        return -1;
    const int column = int(std::floor((x - geometry.originX()) / c));
    return std::clamp(column, 0, numberOfDays - 1);
}

int WCLKDayTitleLength(qreal w)
{
    if (w > 140)
        return 0;
    if (w > 110)
        return 1;
    if (w > 85)
        return 2;
    if (w > 75)
        return 3;
    if (w > 50)
        return 4;
    return 5;
}

namespace WCLKAllDayGeometry {

qreal stripHeight(int lanes)
{
    return kRowHeight * (std::max(0, lanes) + 1);
}

QRectF barRect(const WCLKDayGridGeometry &geometry, qint64 start, qint64 end, int lane, bool forHitTest)
{
    const qreal c = geometry.columnWidth();
    // The band of lane k runs 21 points from 21 × k below the top; the bar
    // sits at its bottom, 3 points below the band's top.
    const qreal top = kLaneHeight * lane + (kLaneHeight - kBarHeight);
    return QRectF(geometry.originX() + start * c, top, (end - start) * c - (forHitTest ? 0 : 1), kBarHeight);
}

QRectF titleEditorRect(const WCLKDayGridGeometry &geometry, qint64 start, qint64 end, int lane)
{
    const QRectF bar = barRect(geometry, start, end, lane, true);
    return QRectF(bar.x() + 4, bar.y() + 2, bar.width() - 12, 13);
}

int laneAtY(qreal y)
{
    if (y < 0)
        return -1;
    return std::max(0, int(std::ceil(y / kLaneHeight)) - 1);
}

Grip gripAtPoint(const QRectF &bar, QPointF point, bool closedStart, bool closedEnd)
{
    const auto within = [&point](qreal left, const QRectF &band) {
        return point.x() >= left && point.x() <= left + 4 && point.y() >= band.top() && point.y() <= band.bottom();
    };
    if (closedStart && within(bar.x(), bar))
        return Grip::Start;
    if (closedEnd && within(bar.right() - 4, bar))
        return Grip::End;
    return Grip::None;
}

std::optional<int> creationColumn(const WCLKDayGridGeometry &geometry, qreal x, qreal boundsWidth, qreal scrollerWidth)
{
    if (!geometry.hasColumns() || x <= WCLKDayGridGeometry::kRulerWidth || x >= boundsWidth - scrollerWidth)
        return std::nullopt;
    return geometry.columnAtPoint(x);
}

} // namespace WCLKAllDayGeometry
