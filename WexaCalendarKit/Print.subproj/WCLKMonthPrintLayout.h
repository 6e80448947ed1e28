#pragma once

#include "WCLKLayoutNodes.h"
#include "WCLKMonthGeometry.h"

#include <QDate>
#include <QList>
#include <QRectF>

#include <vector>

// The days of a printed month: 42 cells, 7 a row, from the first day of the
// week; cell = row × 7 + column.
struct WCLKMonthGrid
{
    QDate month;     // the first of the month
    int firstWeekday = 0; // of the first column: 0 Sunday, 1 Monday, ... 6 Saturday
    int location = 0; // cell of the 1st
    int length = 0;   // days of the month
    QList<QDate> cells; // 42 dates, leading and trailing days of the adjacent months included

    // 4, 5 or 6 week rows: 6 when the month reaches past cell 35, 4 when it
    // ends within cell 28.
    int rows() const;
    bool isDayOfMonth(int cell) const { return cell >= location && cell < location + length; }
    // The cell of a date among the first rows × 7 cells, or -1.
    int cellOfDate(const QDate &date, int rows) const;
};
// firstWeekday: 0 Sunday, 1 Monday, ... 6 Saturday.
WCLKMonthGrid WCLKMonthGridFor(const QDate &anyDayOfMonth, int firstWeekday);

// A piece of an event bar on the page: the rectangle to draw (already one
// point in from the column rule) and its open or closed ends.
struct WCLKMonthPrintPiece
{
    QRectF rect;
    qint64 startMode = 0;
    qint64 endMode = 2;
};

// Geometry of a printed month page, in points, y down.
struct WCLKMonthPrintGeometry
{
    static constexpr qreal kTitleHeight = 40;
    static constexpr qreal kBandHeight = 90;
    static constexpr qreal kDayNumberHeight = 12;
    static constexpr qreal kLaneHeight = 10;

    qreal width = 0;
    qreal height = 0;
    int rows = 5;
    bool hasBand = false; // the legend or the small calendars are shown

    qreal columnWidth() const;
    qreal rest() const; // leftover width, given to the last column
    qreal band() const { return hasBand ? kBandHeight : 0; }
    qreal gridTop() const { return kTitleHeight + band(); }
    qreal rowHeight() const;
    int lanesThatFit() const;
    QRectF cellRect(int cell) const; // the last column takes `rest`
    // The bar of a node over cells [start, end) in a lane, one piece per week
    // row. An end not after the start gives one cell.
    QList<WCLKMonthPrintPiece> pieces(qint64 start, qint64 end, int lane, qint64 startMode, qint64 endMode) const;
};

// Where a bar piece writes its title: 4 points in for an all-day event (past
// its rounded end), 2 for a timed one, a line of the font size plus 2 whose
// top stands 7 - size points below the piece's.
QRectF WCLKMonthPrintTextRect(const QRectF &piece, bool allDay, int fontSize);

// Events laid in lanes over a page's cells, and per cell the events of lanes
// that do not fit (shown as "+n").
struct WCLKMonthPrintLanes
{
    WCLKMonthLayout<WCLKEventMonthNode> layout;
    std::vector<int> hidden;
};
// `spans` in placing order; a span is placed only when some of its days are
// on the page.
WCLKMonthPrintLanes WCLKLayMonthPrintLanes(const QList<WCLKMonthSpan> &spans, const WCLKMonthGrid &grid, int rows,
                                           int lanesThatFit);
