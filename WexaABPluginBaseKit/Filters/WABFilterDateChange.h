#pragma once

#include <QString>

// What a filter does when its navigation calendar's date changes.
struct WABFilterDateChange
{
    bool lockViews = false;  // lock the browser's calendar views first
    bool recordDate = false; // the model's last calendar, week and month date
    bool fetch = false;      // the browser refetches the period
    // The browser's calendar view to unlock and reload afterwards
    // ("dayCalendarView", "weekCalendarView", "monthCalendarView"); empty: none.
    QString viewToReload;
    bool operator==(const WABFilterDateChange &) const = default;
};

// Tasks: nothing in All mode, otherwise record and refetch.
WABFilterDateChange WABTaskFilterDateChange(const QString &mode);
// Events: the calendar views are locked while the fetch runs, then the
// shown one is unlocked and reloaded; in All mode they stay locked. A week
// period of any length is fetched, so the week view is never left locked.
WABFilterDateChange WABEventFilterDateChange(const QString &mode);
