#include "WCLKDailyPrintLayout.h"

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
