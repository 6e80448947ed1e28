#pragma once

#include "WCLKLayoutNodes.h"

#include <QList>
#include <QMap>
#include <QTimeZone>

#include <optional>
#include <vector>

class WBRKEvent;

// The days a day or week view shows: day (yyyyMMdd) to column.
class WCLKDayColumns
{
public:
    void setNumberOfDays(int numberOfDays);
    int numberOfDays() const { return m_numberOfDays; }
    void setDayAsInt(int day, int column);
    // The column of that day; nothing when it is not shown.
    std::optional<int> columnWithDate(int day) const;
    // The day of a column; 0 when unknown.
    int dayAtColumn(int column) const;
    int firstDay() const;
    int lastDay() const;
    bool isEmpty() const { return m_columns.isEmpty(); }

private:
    int m_numberOfDays = 0;
    QMap<int, int> m_columns; // day -> column
};

// The dates of an event as the views place it.
struct WCLKEventSpan
{
    WBRKEvent *event = nullptr;
    int startDay = 0; // yyyyMMdd
    int startMinutes = 0;
    int endDay = 0;
    int endMinutes = 0;
    bool allDay = false;
    bool floating = false;

    static WCLKEventSpan of(WBRKEvent *event);
    static WCLKEventSpan of(WBRKEvent *event, const QTimeZone &zone);

    // The span as the hour grid draws it: an end at 00:00 of a later day is
    // 1440 of the day before, so the event does not reach into that day.
    WCLKEventSpan endingBeforeMidnight() const;
};

// The day after / before a yyyyMMdd day.
int WCLKNextDay(int day);
int WCLKPreviousDay(int day);

using WCLKHourGridColumns = std::vector<WCLKLaneRoots<WCLKEventCalendarNode>>;

enum class WCLKHourGridPass {
    Full,    // a 15-minute minimum for one-column events
    EndTime, // after an end changed: the end minutes as they are
};

// One node per event and shown column it covers, placed in the lanes of its
// column. All-day events are left to the strip. A timed event ending at
// 00:00 ends at 1440 of the day before; events wholly before or after the
// shown days are skipped.
WCLKHourGridColumns WCLKLayoutHourGrid(const QList<WCLKEventSpan> &events, const WCLKDayColumns &days,
                                       WCLKHourGridPass pass);
// Which lanes' boxes are widened: every lane's (the day and week view), or
// only the first lane's (the printed week and day pages).
enum class WCLKWidenedLanes { Every, FirstOnly };
// Widens boxes over following lanes in which nothing overlaps them, and
// records every node's lane count in xfactor.
void WCLKAdjustXSizeFactorForNodes(WCLKHourGridColumns &columns, WCLKWidenedLanes widened = WCLKWidenedLanes::Every);

// The all-day strip's bars: one per all-day event over the shown columns it
// covers. The end-time pass closes the end of a one-day event in the last
// column.
WCLKLaneRoots<WCLKEventAllDayNode> WCLKLayoutAllDayStrip(const QList<WCLKEventSpan> &events,
                                                         const WCLKDayColumns &days, WCLKHourGridPass pass);
