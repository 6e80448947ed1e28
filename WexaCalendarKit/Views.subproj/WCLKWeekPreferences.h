#pragma once

#include <QtGlobal>

// The first column of the calendars' weeks, from the Dates preferences
// "3_WeekNumberMode" and "3_FirstDay": Monday (1) under ISO 8601 numbering
// (mode 1), else the first day as stored (0 Sunday, 1 Monday ... 6
// Saturday; a missing value reads as 0).
int WCLKColumnWeekStart(qint64 weekNumberMode, qint64 firstDay);
// The same from the stored preferences.
int WCLKStoredColumnWeekStart();
