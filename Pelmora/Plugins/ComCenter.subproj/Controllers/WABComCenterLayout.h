#pragma once

#include "WABRecordTabsPane.h"

#include <QDateTime>

#include <QList>
#include <QSize>
#include <QString>
#include <QVariant>

namespace platform {
class ManagedObject;
}

// The sizes of the communication center's panes, decided from the stored
// defaults and the window, and the texts of its status lines. Plain functions,
// so the decisions can be checked without building the views.
namespace WABComCenterLayout {

inline constexpr double kCalendarRegularWidth = 248;
inline constexpr double kCalendarSmallWidth = 206;
// The period calendar's height at its regular and its small size.
inline constexpr int kCalendarRegularHeight = 238;
inline constexpr int kCalendarSmallHeight = 192;
inline constexpr double kDefaultBrowserHeight = 250;
inline constexpr double kDefaultTabsHeight = WABRecordTabs::defaultTabsHeight;
inline constexpr int kDetailsNarrowWidth = 280;
inline constexpr int kDetailsEmailWidth = 500;

// "ComCenterSplitViewHeight": 250 when absent or taller than the window allows.
double browserHeight(const QVariant &stored, double windowHeight);
// "3.6_ComDetailSizeIndex": 280 + 50 x index for 0, 1, 2; 280 otherwise.
int detailsWidth(const QVariant &index);

struct CalendarColumn
{
    double width = kCalendarRegularWidth;
    bool smallCalendar = false;
};
// "3.7_ComCalendarWidth" (or a dragged width): kept within 206...248; the
// calendar is small below 248.
CalendarColumn calendarColumn(const QVariant &stored);
// Whether a left column of that width may be stored at quit.
bool isStorableCalendarWidth(double width);

// "3_ComRightMiddleSplitViewPosition": the rule of every tabs pane.
using WABRecordTabs::TabsPane;
using WABRecordTabs::tabsPane;

// The split between the labels and the people list: the proposed position is
// kept between 80 and the split's width minus 80, so each list keeps 80.
inline constexpr double kBrowserListMinimumWidth = 80;
// The people list's rows: 3 points between the cell and the list's sides,
// 2 between rows.
inline constexpr QSize kPeopleIntercellSpacing{3, 2};
double constrainBrowserSplit(double proposed, double splitWidth);

// The split between the people browser and the results: the browser keeps
// at least 100, the results at least 120.
double constrainMiddleSplit(double proposed, double splitHeight);

// The split above the links tabs pane, at a proposed height of the pane
// above it: never less than the labels and people lists plus 10; past the
// split's height minus 120 the tabs pane closes (the pane above takes the
// whole height).
struct TabsSplitMove
{
    double position = 0;
    bool closesTabs = false;
};
TabsSplitMove constrainTabsSplit(double proposed, double listsHeight, double splitHeight);

// The duration suffix of the status lines (" - duration: 1h 1m 1s"); empty
// for a sum of 0.
QString durationSuffix(quint64 seconds);
// The same for the sum of the records' durations (whole seconds each).
QString sumDurationWithRecords(const QList<platform::ManagedObject *> &records);

// "%d com. of %d%@" with a selection, "%d com.%@" without one,
// "No communication" when nothing is shown.
QString statusText(int selected, int shown, const QString &durationText);

// How the date column shows a date for a column width.
enum class DateForm { ShortRelativeOnly, ShortRelativeWithTime, LongRelativeWithTime };
DateForm dateFormForWidth(double width);

// The date filter of the period calendar: from the start of the first day
// of the period to the end of its last day; without a period, the current
// day of the calendar.
struct Period
{
    QDateTime start;
    QDateTime end;
};
Period periodForDates(const QList<QDateTime> &period, const QDateTime &current);
// The results title: the source's name, followed in a period mode by the
// period in short dates ("Calls (10/03/2026 - 16/03/2026)").
QString periodTitle(const QString &name, bool allMode, const QList<QDateTime> &period, const QDateTime &current);

} // namespace WABComCenterLayout
