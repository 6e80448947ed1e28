#include "WCLKMonthPrintLayout.h"

#include <QHash>

#include <cmath>

int WCLKMonthGrid::rows() const
{
    const int r = location + length;
    if (r > 35)
        return 6;
    if (r < 29)
        return 4;
    return 5;
}

int WCLKMonthGrid::cellOfDate(const QDate &date, int rowCount) const
{
    const int index = int(cells.indexOf(date));
    return index >= 0 && index < rowCount * 7 ? index : -1;
}

WCLKMonthGrid WCLKMonthGridFor(const QDate &anyDayOfMonth, int firstWeekday)
{
    WCLKMonthGrid grid;
    grid.month = QDate(anyDayOfMonth.year(), anyDayOfMonth.month(), 1);
    grid.firstWeekday = firstWeekday;
    grid.length = grid.month.daysInMonth();
    // dayOfWeek: 1 Monday ... 7 Sunday; columns count from firstWeekday (0 Sunday).
    const int weekday = grid.month.dayOfWeek() % 7;
    grid.location = (weekday - firstWeekday + 7) % 7;
    const QDate first = grid.month.addDays(-grid.location);
    grid.cells.reserve(42);
    for (int i = 0; i < 42; ++i)
        grid.cells.append(first.addDays(i));
    return grid;
}

qreal WCLKMonthPrintGeometry::columnWidth() const
{
    return std::floor(width / 7);
}

qreal WCLKMonthPrintGeometry::rest() const
{
    return width - 7 * columnWidth();
}

qreal WCLKMonthPrintGeometry::rowHeight() const
{
    return rows > 0 ? std::floor((height - gridTop()) / rows) : 0;
}

int WCLKMonthPrintGeometry::lanesThatFit() const
{
    return std::max(0, int(std::floor((rowHeight() - kDayNumberHeight) / kLaneHeight)));
}

QRectF WCLKMonthPrintGeometry::cellRect(int cell) const
{
    const int row = cell / 7, column = cell % 7;
    const qreal c = columnWidth();
    return QRectF(column * c, gridTop() + row * rowHeight(), column == 6 ? c + rest() : c, rowHeight());
}

QList<WCLKMonthPrintPiece> WCLKMonthPrintGeometry::pieces(qint64 start, qint64 end, int lane, qint64 startMode,
                                                          qint64 endMode) const
{
    if (end <= start)
        end = start + 1;
    const qreal c = columnWidth();
    QList<WCLKMonthPrintPiece> result;
    const qint64 firstRow = start / 7, lastRow = (end - 1) / 7;
    for (qint64 row = firstRow; row <= lastRow; ++row) {
        const qint64 a = std::max(start, 7 * row), b = std::min(end, 7 * row + 7);
        const qreal w = (b - a) * c + (b == 7 * row + 7 ? rest() : 0);
        const QRectF piece((a - 7 * row) * c, gridTop() + row * rowHeight() + kDayNumberHeight + kLaneHeight * lane, w,
                           kLaneHeight);
        WCLKMonthPrintPiece drawn{piece.adjusted(1, 0, 0, 0), 1, 1};
        if (row == firstRow)
            drawn.startMode = startMode;
        if (row == lastRow)
            drawn.endMode = endMode;
        result.append(drawn);
    }
    return result;
}

QRectF WCLKMonthPrintTextRect(const QRectF &piece, bool allDay, int fontSize)
{
    const qreal inset = allDay ? 4 : 2;
    return QRectF(piece.x() + inset, piece.y() + 7 - fontSize, piece.width() - inset, fontSize + 2);
}

WCLKMonthPrintLanes WCLKLayMonthPrintLanes(const QList<WCLKMonthSpan> &spans, const WCLKMonthGrid &grid, int rows,
                                           int lanesThatFit)
{
    QHash<int, int> dayToTag;
    for (int cell = 0; cell < rows * 7 && cell < grid.cells.size(); ++cell) {
        const QDate &day = grid.cells[cell];
        dayToTag.insert(day.year() * 10000 + day.month() * 100 + day.day(), cell);
    }
    WCLKMonthPrintLanes lanes;
    lanes.layout = WCLKLayoutMonth<WCLKEventMonthNode>(
        spans, dayToTag, rows, [](WCLKEventMonthNode &node, QObject *item) {
            node.setEventData(qobject_cast<WBRKEvent *>(item));
        });
    lanes.hidden.assign(std::size_t(rows * 7), 0);
    for (std::size_t lane = std::size_t(std::max(0, lanesThatFit)); lane < lanes.layout.lanes.size(); ++lane) {
        for (const WCLKEventMonthNode *node = lanes.layout.lanes[lane].get(); node; node = node->next()) {
            if (!node->hasItem())
                continue;
            const qint64 end = std::max(node->endNode(), node->startNode() + 1);
            for (qint64 cell = node->startNode(); cell < end && cell < rows * 7; ++cell)
                ++lanes.hidden[std::size_t(cell)];
        }
    }
    return lanes;
}
