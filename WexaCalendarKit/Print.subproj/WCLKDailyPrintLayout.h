#pragma once

#include <QList>
#include <QRectF>

#include <algorithm>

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
    // The day column under x: the hour grid clamps it to 0 .. days - 1, the
    // all-day strip does not (left of the first column by a column or more
    // is negative, right of the last is days or more).
    int columnAtX(qreal x, bool clamped) const;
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

// The bands of a printed week or day page of width W and height H, y down:
// the title band (28 points, or 90 with the small calendar or the legend),
// the header row (13), the all-day strip and the hour grid below.
struct WCLKDailyPrintGeometry
{
    static constexpr qreal kTitleHeight = 28;
    static constexpr qreal kBandHeight = 90;
    static constexpr qreal kHeaderHeight = 13;

    qreal width = 0;
    qreal height = 0;
    int days = 7;
    bool showCalendar = false;
    bool showLegend = false;
    int stripRows = 0;

    qreal band() const { return showCalendar || showLegend ? kBandHeight : kTitleHeight; }
    // Width left of the small calendar.
    qreal titleWidth() const { return width - (showCalendar ? kBandHeight : 0); }
    QRectF titleRect() const { return QRectF(0, 0, titleWidth(), kTitleHeight); }
    QRectF calendarRect() const { return QRectF(width - kBandHeight, 0, kBandHeight, kBandHeight); }
    QRectF legendRect() const { return QRectF(0, kTitleHeight, titleWidth(), kBandHeight - kTitleHeight); }
    QRectF headerRect() const { return QRectF(0, band(), width, kHeaderHeight); }
    QRectF stripRect() const { return QRectF(0, band() + kHeaderHeight, width, WCLKAllDayStripHeight(stripRows)); }
    QRectF gridRect() const;
    WCLKDailyPrintColumns columns() const { return {width, days}; }
};

// The hour grid's vertical scale: the whole day, or only the hours from
// startHour to endHour.
struct WCLKHourGridPrintScale
{
    qreal height = 0;
    int startHour = 8;
    int endHour = 19;
    bool workHours = false;

    // Points per minute.
    qreal minutesScale() const;
    // Top and height of a box from `start` to `end` minutes; with work hours
    // the box is cut to the hours shown (a height of 0 or less: not drawn).
    QRectF verticalSpan(qint64 start, qint64 end) const;
    // The hours that get a line, first to last.
    int firstLineHour() const { return workHours ? std::max(startHour, 0) + 1 : 1; }
    int lastLineHour() const { return workHours ? std::min(endHour - 1, 23) : 23; }
    // y of the line of the `index`-th line hour (from 1).
    qreal lineY(int index) const;
    // The hour labels down the grid's edge, top to bottom: one for each
    // hour line, with the line's y (no label at the grid's top edge).
    struct HourLabel
    {
        int hour = 0;
        qreal y = 0;
        bool operator==(const HourLabel &) const = default;
    };
    QList<HourLabel> hourLabels() const;
    // Where each of hourLabels() is written, right-aligned: `width` wide and
    // 13 high, from 4 points above its line.
    QList<QRectF> hourLabelRects(qreal width) const;
};

// The box of an hour-grid node: in `column`, lane `lane` of `lanes`, as
// wide as the column divided by the node's width divisor, one point less,
// and one point less again in the last column when it reaches the column's
// right edge. `lastLane`: the node lies in the column's last lane.
QRectF WCLKHourGridPrintBox(const WCLKDailyPrintColumns &columns, const WCLKHourGridPrintScale &scale, int column,
                            int lane, int lanes, qint64 sizeFactor, qint64 start, qint64 end);

