#pragma once

#include <QString>

// The titles of the menu's calendar moves ("nextMonth:", "previousMonth:",
// "nextYear:", "previousYear:"), which say what they move by in the period
// the list's calendar shows: a day, a week or a month.
enum class WABCalendarPeriod { Day, Week, Month };

// The key of the title in "WTKStrings" ("Next Week"); null for any other action.
const char *WABCalendarNavigationTitleKey(const QString &action, WABCalendarPeriod period);
// The title itself, from "WTKStrings"; empty for any other action.
QString WABCalendarNavigationTitle(const QString &action, WABCalendarPeriod period);
