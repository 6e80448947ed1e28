#pragma once

#include <QDateTime>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

// The decisions of the calendar widgets as plain functions: how a month fills
// the 6 × 7 grid, which cell a click hits, which week a day belongs to, the
// dates of a period, how the arrows move a date in each period mode, and how
// typed titles and dates are read. Dates are instants; their calendar fields
// are read in the shared Gregorian calendar (the default time zone).
namespace WTKCalendarRules {

constexpr int kRows = 6;
constexpr int kColumns = 7;
constexpr int kCells = kRows * kColumns;

// Period modes of the navigable calendar.
enum Mode : qint64 { DayMode = 0, WeekMode = 1, MonthMode = 2 };

// A first weekday outside 0 (Sunday) ... 6 (Saturday) counts as Monday.
qint64 normalizedWeekStart(qint64 weekStartsOn);

// The cell of day 1: (w + 6 − s) mod 7 for its weekday w (1 Sunday ... 7).
int firstDayOffset(int year, int month, qint64 weekStartsOn);

struct MonthFill {
    int offset = 0;     // cell of day 1
    int length = 0;     // days of the month
    int lastTag = 0;    // last cell that shows a number
    QStringList titles; // 42 day numbers, "" for a blank cell
    // The cells of the shown month.
    bool inMonth(int tag) const { return tag >= offset && tag < offset + length; }
};

// The month in the grid: the last days of the month before in the leading
// cells, the month's days, then the next month's first days. With
// `wholeGrid` they run to cell 41; otherwise the grid ends with the fifth row
// when the month leaves the sixth empty.
MonthFill monthFill(int year, int month, qint64 weekStartsOn, bool wholeGrid);

// Whether a cell lies in a row's week band: the columns location ...
// location + length − 1 of that row, and no cell after them.
bool isInWeekBand(qint64 tag, qint64 row, qint64 location, qint64 length);

// The weekday name keys ("Su"... or "Sun"...) rotated so the first names
// day `weekStartsOn`.
QStringList rotatedWeekdayKeys(const QStringList &sundayFirst, qint64 weekStartsOn);

// The cell under a point of a grid whose cells are `cell` large and
// `spacing` apart (each cell owns the gap after it), or −1 outside the
// rows × columns.
int cellAt(const QPointF &point, const QSizeF &cell, const QSizeF &spacing, int rows, int columns);

// A frame given with the origin at the bottom left of a parent `height`
// high, in the parent's top-left coordinates.
QRect frameFromBottom(int height, int x, int y, int width, int frameHeight);

// The 2-point separators in the margins beside the navigable calendar's grid
// (left: from the inside view's left edge to the grid; right: from the grid
// to the inside view's right edge), all in one top-left coordinate system:
// one between each two rows and one along the grid's top, and on the right
// one more along its foot.
struct GridSeparators {
    QList<QRect> left, right;
};
GridSeparators gridSeparators(const QRect &inside, const QRect &grid, int cellHeight);

// A week and the year it belongs to.
struct Week {
    qint64 week = -1;
    qint64 year = -1;
    bool operator==(const Week &) const = default;
};

// The week of a day: ISO 8601, or weeks starting on `weekStartsOn` numbered
// the same way. A late-December day after a year's last week is week 1 of the
// next year (the week holding 1 January), an early-January day before week 1
// the last week of the year before.
Week weekOfDate(const QDateTime &date, bool iso, qint64 weekStartsOn);

// The seven days (00:00) of a week; empty for a week outside 1...53 or a
// year below 1.
QList<QDateTime> weekDates(const Week &week, bool iso, qint64 weekStartsOn);
// Every day (00:00) of a month; a month outside 1...12 gives none.
QList<QDateTime> monthDates(qint64 month, qint64 year);

// The week numbers of the grid's six rows for a month.
QList<qint64> rowWeekNumbers(int year, int month, bool iso, qint64 weekStartsOn);

// The grid band of a week period in the month shown: the columns of the
// shown month's days in that week.
struct Band {
    int location = 0;
    int length = 0;
};
Band weekBand(const QList<QDateTime> &period, const QDateTime &shown);

// The status line of a week period: the full month name of its first day,
// or "<first> - <last>" when the week spans two months.
QString weekStatus(const QList<QDateTime> &period);

// How the arrows move the shown date in each mode.
enum class Arrow { PreviousMonth, NextMonth, PreviousYear, NextYear };
struct Step {
    int years = 0;
    int months = 0;
    int days = 0;
    bool operator==(const Step &) const = default;
};
Step navigationStep(qint64 mode, Arrow arrow);
QDateTime navigate(const QDateTime &date, qint64 mode, Arrow arrow);

// What a typed title of the navigable calendar means.
struct TitleResult {
    // Restore writes the title back silently; BeepAndRestore beeps first;
    // Beep only beeps and changes nothing.
    enum Kind { NewDate, Restore, BeepAndRestore, Beep } kind = Restore;
    QDateTime date;
    bool weekTitle = false; // the date came from a typed week
};
// Today words (as typed or lowered), a short date, "MMM yyyy" in month mode,
// "<week word> <week> <year>" in week mode. A week title with a week outside
// 1...53 or a year below 1 restores the title; one that does not split into
// three parts beeps; anything not understood beeps and restores.
TitleResult readTypedTitle(const QString &text, qint64 mode, const QDateTime &shown, bool iso,
                           qint64 weekStartsOn, const QDateTime &now);

// "dd/MM/yyyy" for a short-date pattern that starts with "d", "MM/dd/yyyy"
// for one with "M", "yyyy/MM/dd" otherwise.
QString comboPatternForShortDatePattern(const QString &shortDatePattern);
// The date a typed text of the combo box stands for: the today words of the
// foundation (either case); numbers split at "-" (only with the pattern
// "dd-MM-yyyy", "MM-dd-yyyy" or "yyyy-MM-dd") or at "/" (only with
// "dd/MM/yyyy", "MM/dd/yyyy" or "yyyy/MM/dd") in the pattern's order; else
// the pattern itself (its result logged) and the medium date style. Numbered
// dates fall at noon in the default time zone; an impossible day or month,
// or fewer than three numbers, is refused.
std::optional<QDateTime> readTypedDate(const QString &text, const QString &pattern, const QDateTime &now);

} // namespace WTKCalendarRules
