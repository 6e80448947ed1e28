#pragma once

#include <QString>

class WBRKTodo;

// The task trash, a component outside the tasks module, reached by the
// class name "WABTrashTaskController". Its shared instance is expected to
// answer the invokables createTrashedTaskWithComponent(QString icsText,
// QString sourceName) and saveTasks(). Without it both calls do nothing and
// deleted tasks are simply gone.
namespace WABTaskTrash {

inline const QString className = QStringLiteral("WABTrashTaskController");

// Hands the task's iCalendar text over, with the source name "Local".
void trashTask(const WBRKTodo *task);
void saveTasks();

} // namespace WABTaskTrash
