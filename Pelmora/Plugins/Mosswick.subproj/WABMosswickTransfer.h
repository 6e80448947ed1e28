#pragma once

class QMimeData;

#include "WBRKTodoManager.h"

#include <QList>
#include <QStringList>

class WBRKTodo;

// Tasks crossing the border of a peer's shared tasks as iCalendar text:
// pasted into a peer's store, or dragged out as files.
namespace WABMosswickTransfer {

// Writes the tasks as iCalendar files into the folder (see
// WABSHDragFiles): one file per task, or one for all named
// "<allName>-<unique>.ics", each a PUBLISH calendar of the program.
// Answers the paths, each inside the folder.
QStringList writeDraggedTasks(const QList<WBRKTodo *> &tasks, const QString &folder, bool oneFilePerTask,
    const QString &fallbackName, const QString &allName);

// Makes new tasks in the store from iCalendar texts; each keeps the unique
// id it was made with (never the copied task's), loses its invitation and
// recurrence id, and its occurrences are made within the windows. Texts
// that do not parse are skipped. Not saved.
QList<WBRKTodo *> pasteTasks(WBRKTodoManager &store, const QStringList &texts, const QList<WBRKDateWindow> &windows);

// The drag data of a peer's tasks dragged out of the shared tasks table:
// their iCalendar files written into the folder, listed as URLs, and the
// mark "WABRDVUIDTask" naming the controller the drag came from.
QMimeData *dragMimeData(const QList<WBRKTodo *> &tasks, const QString &folder, bool oneFilePerTask);
// The mime type of that mark.
QString dragMarkMimeType();

} // namespace WABMosswickTransfer
