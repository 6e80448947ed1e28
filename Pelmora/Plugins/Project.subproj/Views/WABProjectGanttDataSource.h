#pragma once

#include <QDate>
#include <QString>

class WABProjectGanttView;

// What the Gantt view asks of the list it shows: the listed projects, by
// their index in the list's order.
class WABProjectGanttDataSource
{
public:
    virtual ~WABProjectGanttDataSource() = default;

    virtual int numberOfProjectsForGanttView(WABProjectGanttView *view) = 0;
    // The project's items (its tasks and events): its block moves down one
    // row per item, leaving those rows empty.
    virtual int numberOfItemsForProjectIndex(int index, WABProjectGanttView *view) = 0;
    // The project's first and last days.
    virtual QDate startComponentsForProjectIndex(int index, WABProjectGanttView *view) = 0;
    virtual QDate endComponentsForProjectIndex(int index, WABProjectGanttView *view) = 0;
    virtual QString projectTitleForProjectIndex(int index, WABProjectGanttView *view) = 0;
};
