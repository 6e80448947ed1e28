#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <limits>
#include <optional>

class WTKEnhancedCalendarView;

// The answers the event browser gives its day/week and month views, as
// plain functions over the state of the filter pane's navigation calendar.
// The browser reads that state (WABNavigationState::of) and asks here; the
// hooks that change events belong to the modules and are not answered here.

// Which of the browser's views asks.
enum class WABCalendarViewRole { Week, Day, QuickDay, Month, Other };

// What the data source reads of the navigation calendar.
struct WABNavigationState
{
    QString mode;                  // "Day", "Week", "Month", ...
    QDateTime navigationDate;      // calendarDate
    QList<QDateTime> periodDates;  // the shown period, in date order
    QString dayText;               // the text of the day text field
    qint64 monthRangeLocation = 0; // the tag of the month's first day
    qint64 monthRangeLength = 0;   // the number of days of the month
    qint64 todayTag = -1;
    qint64 relatedDayTag = -1;
    QStringList dayNumberTitles;   // by tag
    QList<bool> dayNumberEnabled;  // by tag

    static WABNavigationState of(WTKEnhancedCalendarView *calendar);
};

namespace WABEventCalendarData {

inline constexpr qint64 kNotFound = std::numeric_limits<qint64>::max();

// The six lengths of a column title, longest first.
enum class TitleLength { Full, Short, VeryShort, VeryVeryShort, VeryVeryVeryShort, Shortest };
QString titlePattern(TitleLength length);

int numberOfDays(WABCalendarViewRole role);
// The date of a column: the period's date in the week view, the navigation
// date in the day view, the clicked month day in the quick day view; none
// for other views or an empty period.
std::optional<QDateTime> columnDate(WABCalendarViewRole role, const WABNavigationState &state, int column,
                                    const std::optional<QDateTime> &quickDay = {});
// A column title in the default time zone; "no date" without a date.
QString dayTitle(const std::optional<QDateTime> &date, TitleLength length);
// The header title: the day text capitalised word by word in the week view,
// else the longest title of column 0.
QString title(WABCalendarViewRole role, const WABNavigationState &state,
              const std::optional<QDateTime> &quickDay = {});
// The year of the first shown day; "---" without one.
QString yearOfDays(WABCalendarViewRole role, const WABNavigationState &state,
                   const std::optional<QDateTime> &quickDay = {});
// yyyyMMdd as an integer in the default time zone; 0 for no date.
qint64 dayAsInt(const std::optional<QDateTime> &date);

qint64 indexOfToday(WABCalendarViewRole role, const WABNavigationState &state, const QDateTime &now);
qint64 indexOfRelatedDay(WABCalendarViewRole role, const WABNavigationState &state);

// Working hours and the grid's step, from the user defaults with their
// fallbacks; the step is always positive.
int startHour(qint64 preference);
int endHour(qint64 preference);
int minutesOffset(qint64 preference);
int startHour();
int endHour();
int minutesOffset();

// The month grid: the view's own questions are answered by
// WABMonthCalendarAnswers; these are the day of a tag the browser moves the
// navigation calendar to (the month's first day plus (tag - the first day's
// tag), as WABDateOfCell counts), and whether the tag is a day of the shown
// month.
std::optional<QDateTime> dayOfTag(const WABNavigationState &state, qint64 tag);
bool dayEnabled(const WABNavigationState &state, qint64 tag);

// Double clicks on a header: the day the navigation calendar switches to in
// the Day mode; none when the view does not switch.
std::optional<QDateTime> dayForHeaderDoubleClick(WABCalendarViewRole role, const WABNavigationState &state,
                                                 int column);
std::optional<QDateTime> dayForMonthHeaderDoubleClick(const WABNavigationState &state, qint64 tag);
// Puts the navigation calendar in the Day mode on that day.
void switchToDay(WTKEnhancedCalendarView *calendar, const QDateTime &day);

} // namespace WABEventCalendarData
