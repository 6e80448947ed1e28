#pragma once

#include <QList>
#include <QRectF>

// The horizontal layout shared by the header, the all-day strip and the hour
// grid of a printed week or day page: a 45-point left column (year, hour
// labels) that also takes the points left over, then the day columns.
struct WCLKDailyPrintColumns
{
    static constexpr qreal kLeftColumn = 45;

    qreal width = 0;
    int days = 7;

    qreal columnWidth() const; // c
    qreal remainder() const;   // r, added to the left column
    qreal firstColumnX() const { return kLeftColumn + remainder(); }
    QRectF columnRect(int column, qreal height) const;
};

// Which of the day titles fits a header column.
enum class WCLKDayTitleLength { Full, Short, VeryShort, VeryVeryShort, VeryVeryVeryShort, VeryVeryVeryVeryShort };
// The header measures its columns over days - 1 (one day: unlimited).
WCLKDayTitleLength WCLKDayTitleLengthForHeader(qreal headerWidth, int days);

// Height of the all-day strip for a number of rows: 12 a row plus 5, or 0.
qreal WCLKAllDayStripHeight(int rows);

// A timed event's box in one day column, in minutes of that day.
struct WCLKTimedPiece
{
    int column = 0;
    int startMinute = 0;
    int endMinute = 1440;
    int startMode = 0; // 0: the event starts in this column, 1: it goes on from before
    int endMode = 2;   // 2: the event ends in this column, 1: it goes on after
};
// The boxes of a timed event from (startColumn, startMinute) to (endColumn,
// endMinute) on a page of `days` columns; a column of -1 is a day not on the
// page (before it for the start, after it for the end).
QList<WCLKTimedPiece> WCLKTimedPieces(int startColumn, int startMinute, int endColumn, int endMinute, int days);
