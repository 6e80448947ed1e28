#include "WABTaskMaintenance.h"
#include "WABTasksString.h"

#include "WABTaskLocalModel.h"
#include "WABTaskTrash.h"

#include "WBRKCalendarConstants.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "WFKManagedObjectContextAdditions.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/ContextNotification.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/ObjectStoreError.h"
#include "platform/ui/Alert.h"

#include <QCoreApplication>
#include <atomic>
#include <QMutex>
#include <QPointer>
#include <QRunnable>
#include <QScopeGuard>
#include <QSet>
#include <QThread>
#include <QThreadPool>
#include <QTimeZone>

namespace WABTaskMaintenance {

namespace {

QMutex &queuedLock()
{
    static QMutex lock;
    return lock;
}

// Bumped by a cancel: an operation queued under an older generation is
// cancelled.
std::atomic<int> &generation()
{
    static std::atomic<int> value{0};
    return value;
}

bool isSet(const Cancelled &cancelled)
{
    return cancelled && cancelled();
}

bool debugSwitch()
{
    return qEnvironmentVariableIsSet("PELMORA_DEBUG");
}

QSet<QString> &queuedKinds()
{
    static QSet<QString> kinds;
    return kinds;
}

// Runs the function on the main thread and waits for it (at once when
// already there).
void onMainThread(const std::function<void()> &function)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        function();
        return;
    }
    QMetaObject::invokeMethod(app, function, Qt::BlockingQueuedConnection);
}

// A context of its own over the store's coordinator.
std::unique_ptr<WBRKManagedObjectContext> backgroundContext(WBRKTodoManager *store)
{
    auto context = std::make_unique<WBRKManagedObjectContext>(store->persistentStoreCoordinator());
    context->setPrimaryStore(store->primaryStore());
    context->setInMemoryStore(store->inMemoryStore());
    context->setCalendarElementManager(store);
    return context;
}

QList<WBRKTodo *> fetchTasks(WBRKManagedObjectContext *context, platform::PersistentStore *store,
                             const QString &format, const QVariantList &arguments, bool *ok)
{
    platform::FetchRequest request(QStringLiteral("Todo"), platform::Predicate::predicateWithFormat(format, arguments));
    request.affectedStores = {store};
    platform::ObjectStoreError error;
    const QList<platform::ManagedObject *> found = context->executeFetchRequest(request, &error);
    *ok = !error.isError();
    QList<WBRKTodo *> tasks;
    for (platform::ManagedObject *object : found)
        if (auto *task = qobject_cast<WBRKTodo *>(object))
            tasks << task;
    return tasks;
}

// Saves the background context and hands its did-save notification to the
// main thread's `merge`.
// The background part ends with the save: `finished` is logged before the
// main thread's part begins.
bool saveAndHandOver(WBRKManagedObjectContext *context, const char *operation, const char *finished,
                     const Cancelled &cancelled, const std::function<void(const platform::ContextNotification &)> &merge)
{
    // A cancelled operation rolls back: its context goes unsaved.
    if (isSet(cancelled))
        return false;
    std::optional<platform::ContextNotification> saved;
    QObject::connect(context, &platform::ManagedObjectContext::didSave, context,
                     [&saved](const platform::ContextNotification &notification) { saved = notification; },
                     Qt::DirectConnection);
    platform::ObjectStoreError error;
    if (!context->save(&error)) {
        qWarning("%s - Error during save operation:%s", operation, qPrintable(error.message));
        return false;
    }
    if (!saved || saved->isEmpty())
        return true;
    qInfo("%s", finished);
    onMainThread([&] {
        if (!isSet(cancelled))
            merge(*saved);
    });
    return true;
}

} // namespace

int deletePeriodDays(const QString &stored)
{
    if (stored.trimmed().isEmpty())
        return 1;
    bool ok = false;
    const int days = stored.trimmed().toInt(&ok);
    return ok ? qMax(1, days) : 7;
}

Outcome shiftOverdueTasks(WBRKTodoManager *store, const QDateTime &now, int setting, const Ask &ask,
                          const std::function<void()> &saveDataSource, const Cancelled &cancelled)
{
    Outcome outcome;
    if (!store || (setting != 0 && setting != 1))
        return outcome;
    qInfo("background thread operation part for overdue tasks started!");
    const std::unique_ptr<WBRKManagedObjectContext> context = backgroundContext(store);
    const QDateTime todayStart(now.date(), QTime(0, 0), now.timeZone());
    // Due days are stored as 12:00 GMT: compared with today's stored form,
    // a task due yesterday is overdue in every zone (local midnight lies
    // before that noon east of +12).
    const QDateTime today = WBRKTodo::storedDayFromDate(todayStart);
    bool ok = false;
    const QList<WBRKTodo *> overdue = fetchTasks(
        context.get(), store->primaryStore(),
        QStringLiteral("isReply == 0 AND isRecurrence == 0 AND isInvitation == 0 AND hasRecurrenceRule == 0 AND "
                       "(status != %d) AND (status != %d) AND (due < %@)"),
        {int(WBRKStatusCompleted), int(WBRKStatusCancelled), today}, &ok);
    if (!ok)
        return outcome;
    outcome.found = int(overdue.size());
    if (debugSwitch())
        qDebug(setting == 1 ? "%s - found %lld overdue tasks. Setting their due date to now! Modifying their alarms too!"
                            : "%s - found %lld overdue tasks. Waiting for user to confirm due date change to today!",
               "WABTaskOverDueShiftOperation", qint64(overdue.size()));
    if (overdue.isEmpty() || isSet(cancelled))
        return outcome;

    bool change = true;
    if (setting == 0) {
        Answer answer = Answer::Cancel;
        onMainThread([&] { answer = ask ? ask(outcome.found) : Answer::Cancel; });
        if (answer == Answer::Cancel)
            change = false;
        if (answer == Answer::ChangeAutomatically) {
            onMainThread([] {
                platform::UserDefaults::standardUserDefaults().setInteger(1, overdueSettingKey);
                platform::UserDefaults::standardUserDefaults().synchronize();
            });
        }
    }
    if (!change)
        return outcome;

    const QDateTime newDue = todayStart.addSecs(12 * 3600);
    QHash<platform::ManagedObjectID, QStringList> changed;
    for (WBRKTodo *task : overdue) {
        task->setDue(newDue);
        changed.insert(WFKManagedObjectContextAdditions::permanentObjectID(task), {QStringLiteral("due")});
    }
    outcome.changed = int(overdue.size());
    if (!saveAndHandOver(context.get(), "WABTaskOverDueShiftOperation",
                         "background thread operation part for overdue tasks finished!", cancelled,
                         [&](const platform::ContextNotification &saved) {
        qInfo("main thread operation part for overdue tasks begin!");
        WBRKManagedObjectContext *main = store->managedObjectContext();
        WFKManagedObjectContextAdditions::mergeChangesFromContextDidSaveNotification(main, saved, changed);
        // The alarms follow the new due dates; scheduling lives here.
        for (const platform::ManagedObjectID &id : changed.keys())
            if (auto *task = qobject_cast<WBRKTodo *>(main->objectWithID(id))) {
                task->stopAlarms();
                task->startAlarms();
            }
        if (saveDataSource)
            saveDataSource();
        else
            store->saveToArchive();
        qInfo("main thread operation part for overdue tasks finished!");
    }))
        outcome.changed = 0;
    return outcome;
}

Outcome deleteCompletedTasks(WBRKTodoManager *store, const QDateTime &now, int periodDays, const Trash &trash,
                             const std::function<void()> &saveDataSource, const Cancelled &cancelled)
{
    Outcome outcome;
    if (!store)
        return outcome;
    // The operation ends here whatever happens; the line tells when.
    const auto ended = qScopeGuard([] {
        qInfo("operation for old completed tasks to delete :WABTaskCompletedAutomaticDeleteOperation deallocated!");
    });
    qInfo("background thread operation part for old completed tasks to delete started!");
    const std::unique_ptr<WBRKManagedObjectContext> context = backgroundContext(store);
    bool ok = false;
    const QList<WBRKTodo *> completed = fetchTasks(
        context.get(), store->primaryStore(),
        QStringLiteral("isReply == 0 AND isRecurrence == 0 AND status == %d AND completedDate < %@"),
        {int(WBRKStatusCompleted), now.addDays(-qMax(1, periodDays))}, &ok);
    if (!ok)
        return outcome;
    outcome.found = int(completed.size());
    if (debugSwitch())
        qDebug("%s - found %lld completed \"old\" tasks. We're going to delete them",
               "WABTaskCompletedAutomaticDeleteOperation", qint64(completed.size()));
    if (completed.isEmpty() || isSet(cancelled))
        return outcome;

    QList<platform::ManagedObjectID> ids;
    for (WBRKTodo *task : completed)
        ids << WFKManagedObjectContextAdditions::permanentObjectID(task);
    onMainThread([&] {
        WBRKManagedObjectContext *main = store->managedObjectContext();
        QList<const WBRKTodo *> still;
        for (const platform::ManagedObjectID &id : ids) {
            auto *task = qobject_cast<WBRKTodo *>(main->existingObjectWithID(id));
            if (!task)
                continue;
            task->stopAlarms();
            still << task;
        }
        if (trash)
            trash(still);
    });
    for (WBRKTodo *task : completed)
        context->deleteObject(task);
    outcome.changed = int(completed.size());
    if (!saveAndHandOver(context.get(), "WABTaskCompletedAutomaticDeleteOperation",
                         "background thread operation part for old completed tasks to delete finished!", cancelled,
                    [&](const platform::ContextNotification &saved) {
                        qInfo("main thread operation part for old completed tasks to delete begin!");
                        store->managedObjectContext()->mergeChangesFromContextDidSaveNotification(saved);
                        if (saveDataSource)
                            saveDataSource();
                        else
                            store->saveToArchive();
                        qInfo("main thread operation part for old completed tasks to delete finished!");
                    }))
        outcome.changed = 0;
    return outcome;
}

void trashTasks(const QList<const WBRKTodo *> &tasks)
{
    if (tasks.isEmpty())
        return;
    for (const WBRKTodo *task : tasks)
        WABTaskTrash::trashTask(task);
    WABTaskTrash::saveTasks();
}

void cancelQueuedOperations()
{
    ++generation();
}

bool isQueued(const QString &kind)
{
    QMutexLocker locker(&queuedLock());
    return queuedKinds().contains(kind);
}

void queueOperations(QThreadPool *queue, WABTaskLocalModel *model, const QDateTime &now)
{
    if (!queue || !model || !model->todoManager())
        return;
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    QPointer<WABTaskLocalModel> guarded(model);
    const auto queueOne = [queue](const QString &kind, std::function<void()> work) {
        {
            QMutexLocker locker(&queuedLock());
            if (queuedKinds().contains(kind))
                return;
            queuedKinds().insert(kind);
        }
        queue->start(
            [kind, work = std::move(work)] {
                work();
                QMutexLocker locker(&queuedLock());
                queuedKinds().remove(kind);
            },
            -4);
    };
    const int queuedIn = generation().load();
    const Cancelled cancelled = [queuedIn] { return generation().load() != queuedIn; };
    const auto save = [guarded] {
        if (guarded)
            guarded->saveDataSource();
    };
    if (defaults.boolForKey(deleteActivateKey)) {
        const int period = deletePeriodDays(defaults.stringForKey(deletePeriodKey));
        WBRKTodoManager *store = model->todoManager();
        queueOne(QStringLiteral("delete"), [store, now, period, save, cancelled] {
            if (!cancelled())
                deleteCompletedTasks(store, now, period, trashTasks, save, cancelled);
        });
    }
    const int setting = int(defaults.integerForKey(overdueSettingKey));
    if (setting == 0 || setting == 1) {
        WBRKTodoManager *store = model->todoManager();
        queueOne(QStringLiteral("overdue"), [store, now, setting, save, cancelled] {
            if (cancelled())
                return;
            shiftOverdueTasks(store, now, setting,
                              [](int count) {
                                  platform::AlertRequest request;
                                  request.messageText = WABTasksString("Overdue Tasks");
                                  request.informativeText =
                                      WABTasksString("%1 task(s) due date(s) can be changed to today. Do you want to change due "
                                         "dates automatically or just change them once?")
                                          .arg(count);
                                  request.buttons = {WABTasksString("Change"), WABTasksString("Change automatically"), WABTasksString("Cancel")};
                                  const int button = platform::Alert::run(request).button;
                                  return button == 0   ? Answer::Change
                                         : button == 1 ? Answer::ChangeAutomatically
                                                       : Answer::Cancel;
                              },
                              save, cancelled);
        });
    }
}

} // namespace WABTaskMaintenance
