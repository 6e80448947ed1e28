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
    // The day after the last column.
    QDate past = today.addDays(kDaysAhead);
    for (const Project &project : projects) {
        const QDate start = orToday(project.start, today);
        // A project that ends before it starts shows on its first day only.
        const QDate last = qMax(start, orToday(project.end, today));
        left = qMin(left, start);
        past = qMax(past, last.addDays(1));
    }
    result.left = left;
    result.days = int(left.daysTo(past));
    result.todayIndex = int(left.daysTo(today));
    result.scrollX = qMax(0, (result.todayIndex - kColumnsBeforeToday) * kColumnWidth);
    int items = 0;
    for (int p = 0; p < projects.size(); ++p) {
        const Project &project = projects.at(p);
        items += qMax(0, project.items);
        const QDate start = orToday(project.start, today);
        const QDate last = qMax(start, orToday(project.end, today));
        const int columns = int(start.daysTo(last)) + 1;
        result.blocks.append(QRect(int(left.daysTo(start)) * kColumnWidth, (p + items + 1) * kRowHeight,
                                   columns * kColumnWidth, kRowHeight));
    }
    return result;
}

QRect columnRect(int day, int height)
{
    return QRect(day * kColumnWidth, 0, kColumnWidth, height);
}

} // namespace WABProjectGanttGeometry
