#pragma once

#include "WABTaskPreferences.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>

class QThreadPool;
class WABTaskLocalModel;
class WBRKTodo;
class WBRKTodoManager;

// The two tidying operations of the local tasks: moving overdue tasks to
// today and deleting old completed ones. Each reads and writes in a context
// of its own over the store's coordinator (on the shared queue's thread when
// queued) and hands its saved changes to the main thread, which merges them
// into the store's main context, restarts the alarms of what it moved (the
// alarm scheduling lives on the main thread) and saves through the model.
namespace WABTaskMaintenance {

// The settings are the Tasks preference pane's.
inline const QString &overdueSettingKey = WABTaskPreferences::overdueKey;
inline const QString &deleteActivateKey = WABTaskPreferences::deleteActivateKey;
inline const QString &deletePeriodKey = WABTaskPreferences::deletePeriodKey;

enum class Answer { Change, ChangeAutomatically, Cancel };
// Asked on the main thread with the number of overdue tasks.
using Ask = std::function<Answer(int count)>;
// The trash plug-in's copies of the tasks about to be deleted (those the
// main context still holds), asked once on the main thread; the plug-in
// then saves.
using Trash = std::function<void(const QList<const WBRKTodo *> &tasks)>;
// The trash plug-in ("WABTrashTaskController"): a copy of each task with the
// source name "Local", then its save; nothing without the plug-in.
void trashTasks(const QList<const WBRKTodo *> &tasks);

// Whether the operation was cancelled: asked before the question, before
// the save (a cancelled operation saves nothing) and before the main
// thread's merge (skipped when cancelled).
using Cancelled = std::function<bool()>;

struct Outcome
{
    int found = 0;
    int changed = 0; // moved or deleted
};

// Setting 0 asks, 1 moves without asking; any other value does nothing.
// Tasks themselves (no occurrence, reply or invitation), without recurrence
// rule, neither completed nor cancelled, due before today's start, get
// today 12:00 as due date.
Outcome shiftOverdueTasks(WBRKTodoManager *store, const QDateTime &now, int setting, const Ask &ask,
                          const std::function<void()> &saveDataSource = {}, const Cancelled &cancelled = {});
// Completed tasks whose completion is more than `periodDays` days before
// now; a copy of each goes to `trash` first when given.
Outcome deleteCompletedTasks(WBRKTodoManager *store, const QDateTime &now, int periodDays, const Trash &trash = {},
                             const std::function<void()> &saveDataSource = {}, const Cancelled &cancelled = {});
// The stored period ("7" by default, "1" for an empty text); at least 1.
int deletePeriodDays(const QString &stored);

// The operations the settings ask for, on the queue at low priority, never
// twice at once. The ask dialog and the trash plug-in are the program's.
void queueOperations(QThreadPool *queue, WABTaskLocalModel *model, const QDateTime &now);
// Cancels every operation queued so far: one not started does nothing, a
// running one saves nothing or skips its merge (at the program's end).
void cancelQueuedOperations();
// Whether an operation of that kind ("overdue", "delete") is queued or running.
bool isQueued(const QString &kind);

} // namespace WABTaskMaintenance
