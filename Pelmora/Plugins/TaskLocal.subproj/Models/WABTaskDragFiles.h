#pragma once

#include "WABCalendarDragFiles.h"

#include <QList>
#include <QString>
#include <QStringList>

class WBRKTodo;

// The iCalendar files of tasks dragged out of the list (see
// WABCalendarDragFiles): a task without title is named "Task", the file of
// all of them "Tasks-<unique>".
namespace WABTaskDragFiles {

using WABCalendarDragFiles::cacheFolder;
using Written = WABCalendarDragFiles::Written;

// A file name (without ".ics") from a title; "Task" for nothing left.
QString cleanName(const QString &summary);
QStringList fileNames(const QStringList &summaries);

Written writeTasks(const QList<WBRKTodo *> &tasks, bool oneFilePerTask, const QString &folder = {});

// The object URIs of the dragged tasks that are not generated occurrences.
QStringList uriStrings(const QList<WBRKTodo *> &tasks);

} // namespace WABTaskDragFiles
