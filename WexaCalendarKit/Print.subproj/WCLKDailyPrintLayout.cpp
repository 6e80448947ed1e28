#include "WCLKDailyPrintLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

qreal WCLKDailyPrintColumns::columnWidth() const
{
    return days > 0 ? std::floor((width - kLeftColumn) / days) : 0;
}

qreal WCLKDailyPrintColumns::remainder() const
{
    return (width - kLeftColumn) - days * columnWidth();
}

int WCLKDailyPrintColumns::columnAtX(qreal x, bool clamped) const
{
    const qreal c = columnWidth();
    if (c <= 0)
        return 0;
    const qreal v = x - firstColumnX();
    if (!clamped)
        return int(v / c);
    return v < 0 ? 0 : std::min(days - 1, int(v / c));
}

QRectF WCLKDailyPrintColumns::columnRect(int column, qreal height) const
{
    return QRectF(firstColumnX() + column * columnWidth(), 0, columnWidth(), height);
}

WCLKDayTitleLength WCLKDayTitleLengthForHeader(qreal headerWidth, int days)
{
    const qreal w = days > 1 ? std::floor((headerWidth - WCLKDailyPrintColumns::kLeftColumn) / (days - 1))
                             : std::numeric_limits<qreal>::infinity();
    if (w > 140)
        return WCLKDayTitleLength::Full;
    if (w > 110)
        return WCLKDayTitleLength::Short;
    if (w > 85)
        return WCLKDayTitleLength::VeryShort;
    if (w > 75)
        return WCLKDayTitleLength::VeryVeryShort;
    if (w > 50)
        return WCLKDayTitleLength::VeryVeryVeryShort;
    return WCLKDayTitleLength::VeryVeryVeryVeryShort;
}

qreal WCLKAllDayStripHeight(int rows)
{
    return rows >= 1 ? 12 * rows + 5 : 0;
}

QList<WCLKTimedPiece> WCLKTimedPieces(int startColumn, int startMinute, int endColumn, int endMinute, int days)
{
    if (days <= 0)
        return {};
    const int first = startColumn >= 0 ? startColumn : 0;
    const int last = endColumn >= 0 ? endColumn : days - 1;
    QList<WCLKTimedPiece> pieces;
    for (int column = first; column <= last && column < days; ++column) {
        WCLKTimedPiece piece;
        piece.column = column;
        const bool startsHere = column == startColumn;
        const bool endsHere = column == endColumn;
        piece.startMinute = startsHere ? startMinute : 0;
        piece.startMode = startsHere ? 0 : 1;
        piece.endMinute = endsHere ? endMinute : 1440;
        piece.endMode = endsHere ? 2 : 1;
        pieces.append(piece);
    }
    return pieces;
}

QRectF WCLKDailyPrintGeometry::gridRect() const
{
    const qreal top = band() + kHeaderHeight + WCLKAllDayStripHeight(stripRows);
    return QRectF(0, top, width, std::max<qreal>(0, height - top));
}

qreal WCLKHourGridPrintScale::minutesScale() const
{
    const int minutes = workHours ? (endHour - startHour) * 60 : 1440;
    return minutes > 0 ? height / minutes : 0;
}

QRectF WCLKHourGridPrintScale::verticalSpan(qint64 start, qint64 end) const
{
    const qreal q = minutesScale();
    if (!workHours) {
        const qreal top = std::floor(start * q);
        return QRectF(0, top, 0, std::floor(end * q) - top);
    }
    const qint64 offset = qint64(startHour) * 60;
    const qreal top = std::floor(std::max<qint64>(start - offset, 0) * q);
    return QRectF(0, top, 0, std::floor((std::min<qint64>(end, qint64(endHour) * 60) - offset) * q) - top);
}

qreal WCLKHourGridPrintScale::lineY(int index) const
{
    return std::floor(60 * index * minutesScale());
}

QList<WCLKHourGridPrintScale::HourLabel> WCLKHourGridPrintScale::hourLabels() const
{
    QList<HourLabel> labels;
    for (int hour = firstLineHour(), j = 1; hour <= lastLineHour(); ++hour, ++j)
        labels.append({hour, lineY(j)});
    return labels;
}

QList<QRectF> WCLKHourGridPrintScale::hourLabelRects(qreal width) const
{
    QList<QRectF> rects;
    for (const HourLabel &label : hourLabels())
        rects.append(QRectF(0, label.y - 4, width, 13));
    return rects;
}

QRectF WCLKHourGridPrintBox(const WCLKDailyPrintColumns &columns, const WCLKHourGridPrintScale &scale, int column,
                            int lane, int lanes, qint64 sizeFactor, qint64 start, qint64 end)
{
    const qreal c = columns.columnWidth();
    const qreal laneWidth = lanes > 0 ? std::floor(c / lanes) : c;
    const qreal width = std::floor(c / std::max<qint64>(sizeFactor, 1));
    const QRectF span = scale.verticalSpan(start, end);
    QRectF box(columns.firstColumnX() + column * c + lane * laneWidth, span.top(), width - 1, span.height());
    if (box.height() >= scale.height)
        box.setHeight(scale.height - 2);
    if (column == columns.days - 1 && (width == c || lane == lanes - 1))
        box.setWidth(box.width() - 1);
    return box;
}

