#pragma once

#include <QDate>
#include <QList>
#include <QRect>

// Where the Gantt view puts its day columns and project blocks: one column
// of 100 points per day, rows of 24 points, row 0 for the day labels. A
// project's block runs from its first day for as many columns as whole days
// lie between its first and its last day; it sits one row further down per
// item (task or event) of the projects up to and including it. The range
// runs from the earliest of today and the projects' first days to the latest
// of a week from today and their last days, that day excluded.
namespace WABProjectGanttGeometry {

constexpr int kColumnWidth = 100;
constexpr int kRowHeight = 24;
// Days shown from today when no project reaches further.
constexpr int kDaysAhead = 7;
// Columns left of today's once the view has scrolled.
constexpr int kColumnsBeforeToday = 3;

struct Project
{
    QDate start; // invalid: today
    QDate end;   // invalid: today
    int items = 0;
};

struct Layout
{
    QDate left;         // the first column's day
    int days = 0;       // number of columns
    int todayIndex = 0; // today's column
    QList<QRect> blocks;
    QList<int> durations; // whole days from each project's first day to its last
    int scrollX = 0;    // the left edge to scroll to: three columns before today's

    QSize size() const;
};

Layout layout(const QList<Project> &projects, const QDate &today);
// The column of a day (may be outside the range).
QRect columnRect(int day, int height);

} // namespace WABProjectGanttGeometry
