#include "WABTaskDragFiles.h"
#include "WABTasksString.h"

#include "WBRKTodo.h"

namespace WABTaskDragFiles {

namespace {

QList<WBRKCalendarElement *> elements(const QList<WBRKTodo *> &tasks)
{
    return QList<WBRKCalendarElement *>(tasks.begin(), tasks.end());
}

} // namespace

QString cleanName(const QString &summary)
{
    return WABCalendarDragFiles::cleanName(summary, WABTasksString("Task"));
}

QStringList fileNames(const QStringList &summaries)
{
    return WABCalendarDragFiles::fileNames(summaries, WABTasksString("Task"));
}

Written writeTasks(const QList<WBRKTodo *> &tasks, bool oneFilePerTask, const QString &folder)
{
    return WABCalendarDragFiles::write(elements(tasks), oneFilePerTask,
                                       {WABTasksString("Task"), WABTasksString("Tasks")}, folder);
}

QStringList uriStrings(const QList<WBRKTodo *> &tasks)
{
    return WABCalendarDragFiles::uriStrings(elements(tasks));
}

} // namespace WABTaskDragFiles
