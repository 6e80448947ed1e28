#include "WCLKMonthGeometry.h"

#include <cmath>

qreal WCLKMonthGeometry::columnWidth() const
{
    return std::floor(width / 7);
}

qreal WCLKMonthGeometry::remainder() const
{
    return width - 7 * columnWidth();
}

qreal WCLKMonthGeometry::rowHeight() const
{
    return rows > 0 ? std::floor((height - kHeaderHeight) / rows) : 0;
}

int WCLKMonthGeometry::linesPerCell() const
{
    return std::max(0, int(std::floor((rowHeight() - kDayBandHeight) / lineHeight)));
}

std::optional<int> WCLKMonthGeometry::columnAtPoint(QPointF p) const
{
    // Truncated toward zero: a point less than a column left of the view
    // is still in the first column.
    const qreal c = columnWidth();
    if (c <= 0)
        return std::nullopt;
    const int column = int(p.x() / c);
    if (column < 0 || column > 6)
        return std::nullopt;
    return column;
}

std::optional<int> WCLKMonthGeometry::rowAtPoint(QPointF p) const
{
    // Truncated toward zero: the header's points less than a row height
    // above the grid are in the first row (a drop on a weekday's name lands
    // on that weekday of the first week).
    const qreal h = rowHeight();
    if (h <= 0)
        return std::nullopt;
    const int row = int((p.y() - kHeaderHeight) / h);
    if (row < 0 || row >= rows)
        return std::nullopt;
    return row;
}

std::optional<int> WCLKMonthGeometry::tagAtPoint(QPointF p) const
{
    const auto column = columnAtPoint(p);
    const auto row = rowAtPoint(p);
    if (!column || !row)
        return std::nullopt;
    return *row * 7 + *column;
}

std::optional<int> WCLKMonthGeometry::laneAtPoint(QPointF p) const
{
    const auto row = rowAtPoint(p);
    if (!row || !columnAtPoint(p))
        return std::nullopt;
    const qreal inCell = p.y() - kHeaderHeight - *row * rowHeight();
    if (inCell <= kDayBandHeight)
        return std::nullopt;
    return int((inCell - kDayBandHeight) / lineHeight);
}

QRectF WCLKMonthGeometry::cellRect(int tag) const
{
    const int row = tag / 7, column = tag % 7;
    const qreal c = columnWidth();
    return QRectF(column * c, kHeaderHeight + row * rowHeight(), c + (column == 6 ? remainder() : 0), rowHeight());
}

QRectF WCLKMonthGeometry::dayBandRect(int tag) const
{
    QRectF band = cellRect(tag);
    band.setHeight(kDayBandHeight);
    return band;
}

QList<QRectF> WCLKMonthGeometry::segments(qint64 s, qint64 e, int lane) const
{
    QList<QRectF> result;
    if (s > 41 || e > 42)
        return result;
    const qreal c = columnWidth(), rho = remainder(), h = rowHeight();
    const qint64 rs = s / 7;
    const qint64 re = e <= 0 ? rs : std::max(rs, (e - 1) / 7);
    for (qint64 r = rs; r <= re; ++r) {
        const qreal y = kHeaderHeight + r * h + kDayBandHeight + lineHeight * lane;
        const qreal x = r == rs ? (s - 7 * rs) * c : 0;
        const qint64 from = std::max<qint64>(s, 7 * r);
        qreal w;
        if (r < re)
            w = (7 * (r + 1) - from) * c + rho;
        else
            w = (e - from) * c + (e == 7 * (re + 1) ? rho : 0);
        result.append(QRectF(x, y, w, lineHeight));
    }
    return result;
}
