#include "WABProjectGanttGeometry.h"

#include <QtGlobal>

namespace WABProjectGanttGeometry {

namespace {

QDate orToday(const QDate &day, const QDate &today)
{
    return day.isValid() ? day : today;
}

} // namespace

QSize Layout::size() const
{
    int bottom = kRowHeight;
    for (const QRect &block : blocks)
        bottom = qMax(bottom, block.bottom() + 1);
    return QSize(days * kColumnWidth, bottom);
}

Layout layout(const QList<Project> &projects, const QDate &today)
{
    Layout result;
    QDate left = today;
    // The range ends at the latest of a week from today and the projects'
    // last days; the end day itself gets no column.
    QDate right = today.addDays(kDaysAhead);
    for (const Project &project : projects) {
        left = qMin(left, orToday(project.start, today));
        right = qMax(right, orToday(project.end, today));
    }
    result.left = left;
    result.days = int(left.daysTo(right));
    result.todayIndex = int(left.daysTo(today));
    result.scrollX = qMax(0, (result.todayIndex - kColumnsBeforeToday) * kColumnWidth);
    int items = 0;
    for (int p = 0; p < projects.size(); ++p) {
        const Project &project = projects.at(p);
        items += qMax(0, project.items);
        const QDate start = orToday(project.start, today);
        // Whole days from the first day to the last: a one-day project spans
        // no column, one that ends before it starts neither.
        const int duration = int(start.daysTo(orToday(project.end, today)));
        result.durations.append(duration);
        result.blocks.append(QRect(int(left.daysTo(start)) * kColumnWidth, (p + items + 1) * kRowHeight,
                                   qMax(0, duration) * kColumnWidth, kRowHeight));
    }
    return result;
}

QRect columnRect(int day, int height)
{
    return QRect(day * kColumnWidth, 0, kColumnWidth, height);
}

} // namespace WABProjectGanttGeometry
