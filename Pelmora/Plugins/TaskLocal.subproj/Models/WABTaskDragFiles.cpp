#include "WABTaskDragFiles.h"
#include "WABTasksString.h"

#include "WABTaskPreferences.h"
#include "WBRKTodo.h"

#include "platform/foundation/UserDefaults.h"

#include <QMimeData>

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

std::unique_ptr<QMimeData> dragData(const QList<WBRKTodo *> &tasks, const QByteArray &mark)
{
    if (tasks.isEmpty())
        return nullptr;
    const bool oneFilePerTask =
        platform::UserDefaults::standardUserDefaults().integerForKey(WABTaskPreferences::singleFileKey) != 0;
    WABCalendarDragFiles::Drag drag = WABCalendarDragFiles::dragData(
        elements(tasks), oneFilePerTask, {WABTasksString("Task"), WABTasksString("Tasks")},
        {QStringLiteral("WABURITask"), QStringLiteral("WABUIDTask"), mark});
    WABCalendarDragFiles::reportUnwritten(drag.failed);
    return std::move(drag.data);
}

} // namespace WABTaskDragFiles
