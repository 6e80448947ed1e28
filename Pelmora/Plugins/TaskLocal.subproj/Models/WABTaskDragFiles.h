#pragma once

#include "WABCalendarDragFiles.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QMimeData;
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

// The drag of tasks out of the list of class `mark`: their URIs, their
// files ("DesktopSingleVCalFile": unset or 0 one file, else one per task)
// and the mark under "WABUIDTask"; files that could not be written are
// reported. Nothing without tasks.
std::unique_ptr<QMimeData> dragData(const QList<WBRKTodo *> &tasks, const QByteArray &mark);

} // namespace WABTaskDragFiles
