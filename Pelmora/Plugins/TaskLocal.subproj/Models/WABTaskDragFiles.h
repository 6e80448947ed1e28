#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class WBRKTodo;

// The iCalendar files of tasks dragged out of the list: one PUBLISH file
// per task named after its title, or one file of all of them, written in
// the program's private temporary folder.
namespace WABTaskDragFiles {

// "<private temporary folder>/Pelmora/icsCache"; empty when there is none.
QString cacheFolder();

// A file name (without ".ics") from a title that cannot leave the folder
// or hide: "/", "\\", ":" and NUL become "-", leading dots and blanks go,
// at most 100 characters; "Task" for nothing left.
QString cleanName(const QString &summary);
// The names of the files of the tasks, in order: the second of a title is
// "<title>_1", the third "<title>_2", and so on.
QStringList fileNames(const QStringList &summaries);

struct Written
{
    QStringList paths;   // the files written, for the pasteboard
    QStringList failed;  // the paths that could not be written
};

// Writes the files into `folder` (the cache folder when empty). Each file
// is created anew (an older file of the name is removed first, a link is
// never followed). A file that cannot be written is left out of `paths`.
Written writeTasks(const QList<WBRKTodo *> &tasks, bool oneFilePerTask, const QString &folder = {});

// The object URIs of the dragged tasks that are not generated occurrences.
QStringList uriStrings(const QList<WBRKTodo *> &tasks);

} // namespace WABTaskDragFiles
