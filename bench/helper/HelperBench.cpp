// The helper's stores: 10,000 events and 10,000 tasks, each with an alarm.
// Loading them and handing their alarms to the scheduler, then the busiest
// day's list (fetched, sorted, cut), beside raw SQLite reads of the same
// rows (every row and column of the store tables). Prints ours/floor.

#include "PHStoreHost.h"
#include "PHSunslateDataSource.h"
#include "PHSunslateDayList.h"

#include "WBRKAlarm.h"
#include "WBRKAlarmManager.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"

#include "TimesReporter.h"

#include <QApplication>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

const int kRecords = qEnvironmentVariableIsSet("HELPER_BENCH_COUNT") ? qEnvironmentVariableIntValue("HELPER_BENCH_COUNT")
                                                                      : 10000;
QTemporaryDir *g_folder = nullptr;
// The busiest day: every tenth record falls on it.
const QDate kBusyDay = QDate::currentDate().addDays(3);

QDateTime dayOf(int i, int hour)
{
    const QDate day = i % 10 == 0 ? kBusyDay : QDate::currentDate().addDays(1 + i % 29);
    return QDateTime(day, QTime(hour, i % 60));
}

template<class Owner, class Manager, class Attach>
void fill(Manager &manager, const QString &entity, Attach attach)
{
    auto *context = manager.managedObjectContext();
    for (int i = 0; i < kRecords; ++i) {
        auto *owner = context->template insertNewObject<Owner>(entity);
        context->assignObjectToPersistentStore(owner, manager.primaryStore());
        owner->setUniqueId(QStringLiteral("%1-%2").arg(entity).arg(i));
        owner->setSummary(QStringLiteral("%1 number %2").arg(entity).arg(i));
        owner->setPriority(i % 6);
        attach(owner, i);
        auto *alarm = context->template insertNewObject<WBRKAlarm>(QStringLiteral("Alarm"));
        context->assignObjectToPersistentStore(alarm, manager.primaryStore());
        alarm->setMode(10002);
        alarm->setTriggerDateTime(dayOf(i, 8));
        if constexpr (std::is_same_v<Owner, WBRKTodo>)
            alarm->setTodo(owner);
        else
            alarm->setEvent(owner);
    }
    manager.saveToArchive();
}

void makeStores()
{
    {
        WBRKTodoManager tasks(g_folder->filePath(QStringLiteral("Tasks.coredata")), WBRKOccurrenceWindows::none());
        fill<WBRKTodo>(tasks, QStringLiteral("Todo"), [](WBRKTodo *task, int i) { task->setDue(dayOf(i, 17)); });
    }
    {
        WBRKEventManager events(g_folder->filePath(QStringLiteral("Events.coredata")), false);
        fill<WBRKEvent>(events, QStringLiteral("Event"), [](WBRKEvent *event, int i) {
            event->setDtstart(dayOf(i, 9 + i % 8));
            event->setDtend(dayOf(i, 10 + i % 8));
        });
    }
}

void BM_LoadAndScheduleAlarms(benchmark::State &state)
{
    for (auto _ : state) {
        PHFileStoreHost host(g_folder->path());
        const PHStores stores = host.load();
        QList<WBRKAlarm *> alarms = stores.todoManager->findAlarmsSinceNow();
        alarms += stores.eventManager->findAlarmsSinceNow();
        WBRKAlarmManager::sharedInstance()->addAlarms(alarms);
        benchmark::DoNotOptimize(alarms.size());
        WBRKAlarmManager::sharedInstance()->removeAllAlarms();
    }
}

// The opening alone, to tell it from the scheduling above.
void BM_OpenStores(benchmark::State &state)
{
    for (auto _ : state) {
        PHFileStoreHost host(g_folder->path());
        benchmark::DoNotOptimize(host.load().todoManager);
    }
}

// Opening and finding the alarms, without handing them to the scheduler.
void BM_OpenAndFindAlarms(benchmark::State &state)
{
    for (auto _ : state) {
        PHFileStoreHost host(g_folder->path());
        const PHStores stores = host.load();
        benchmark::DoNotOptimize(stores.todoManager->findAlarmsSinceNow().size()
                                 + stores.eventManager->findAlarmsSinceNow().size());
    }
}

void BM_BusiestDayList(benchmark::State &state)
{
    PHFileStoreHost host(g_folder->path());
    PHStoreDataSource source(host.load());
    const PHSunslateDayList::Period period = PHSunslateDayList::dayPeriod(kBusyDay);
    for (auto _ : state) {
        const auto events = PHSunslateDayList::fetchEvents(source.events(period), period);
        const auto tasks = PHSunslateDayList::fetchTasks(source.tasks(), period, {});
        const auto rows = PHSunslateDayList::rows(events, {}, tasks);
        benchmark::DoNotOptimize(rows.size());
    }
}

// Every row and column of the store tables of one file.
qint64 readAllRows(const QString &path)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return 0;
    QStringList tables;
    sqlite3_stmt *list = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table' AND name LIKE 't\\_%' ESCAPE '\\'", -1,
                       &list, nullptr);
    while (sqlite3_step(list) == SQLITE_ROW)
        tables << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(list, 0)));
    sqlite3_finalize(list);
    qint64 cells = 0;
    for (const QString &table : std::as_const(tables)) {
        sqlite3_stmt *rows = nullptr;
        const QByteArray sql = "SELECT * FROM \"" + table.toUtf8() + "\"";
        sqlite3_prepare_v2(db, sql.constData(), -1, &rows, nullptr);
        while (sqlite3_step(rows) == SQLITE_ROW) {
            const int columns = sqlite3_column_count(rows);
            for (int c = 0; c < columns; ++c)
                cells += sqlite3_column_bytes(rows, c) >= 0;
        }
        sqlite3_finalize(rows);
    }
    sqlite3_close(db);
    return cells;
}

void BM_FloorReadStores(benchmark::State &state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(readAllRows(g_folder->filePath(QStringLiteral("Tasks.coredata")))
                                 + readAllRows(g_folder->filePath(QStringLiteral("Events.coredata"))));
    }
}

BENCHMARK(BM_LoadAndScheduleAlarms)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenStores)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenAndFindAlarms)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BusiestDayList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorReadStores)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir folder;
    g_folder = &folder;
    makeStores();
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double floor = reporter.times["BM_FloorReadStores"];
    if (floor > 0) {
        std::printf("load and schedule / raw read: %.1fx (aim: within 3x)\n",
                    reporter.times["BM_LoadAndScheduleAlarms/iterations:3"] / floor);
        std::printf("  of which opening the stores:  %.1fx\n", reporter.times["BM_OpenStores/iterations:3"] / floor);
        std::printf("  opening and finding alarms:   %.1fx\n", reporter.times["BM_OpenAndFindAlarms/iterations:3"] / floor);
        std::printf("busiest day list / raw read:  %.1fx (aim: within 3x)\n", reporter.times["BM_BusiestDayList"] / floor);
    }
    return 0;
}
