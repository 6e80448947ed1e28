// The Tasks tab of contacts against its floors, over a store of 10,000
// tasks with 30,000 attendees (three each, among 1,000 people).
//
// Contacts: the tasks of 199 contacts for "All" and for "This week", as the
// tab fetches them, against a raw SQLite join over the same file with the
// same 199 bound ids (and the same date bounds). Drag: 1,000 dragged tasks
// written as one PUBLISH file each into a folder, against libical printing
// the same components and writing them. Prints ours/floor ratios (aim: 2
// for the fetches, 1.5 for the files).

#include "TimesReporter.h"

#include "WABColumnIdentifiers.h"
#include "WABTaskDragFiles.h"
#include "WABTaskForContactQuery.h"
#include "WABTaskLocalModel.h"

#include "WBRKAttendee.h"
#include "WBRKElementMetadataFile.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimeZone>

#include <benchmark/benchmark.h>
#include <libical/ical.h>
#include <sqlite3.h>

#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr int kTasks = 10000;
constexpr int kAttendeesPerTask = 3;
constexpr int kPeople = 1000;
constexpr int kContacts = 199;
constexpr int kDragged = 1000;

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

QStringList contactIds()
{
    QStringList ids;
    for (int i = 0; i < kContacts; ++i)
        ids << QStringLiteral("person-%1").arg(i);
    return ids;
}

// The store, seeded once and kept open (the tab works on the open store).
WABTaskLocalModel &model()
{
    static WABTaskLocalModel *shared = [] {
        auto *seeded = new WABTaskLocalModel(folder().filePath(QStringLiteral("seed/Tasks.coredata")));
        WBRKTodoManager *store = seeded->todoManager();
        auto *context = store->managedObjectContext();
        const QDateTime today(QDate::currentDate(), QTime(12, 0), QTimeZone::utc());
        for (int i = 0; i < kTasks; ++i) {
            auto *task = context->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
            context->assignObjectToPersistentStore(task, store->primaryStore());
            task->setUniqueId(QStringLiteral("task-%1").arg(i));
            task->setSummary(QStringLiteral("Task number %1 of the contacts").arg(i));
            task->setPriority(i % 6);
            task->setDtstart(today.addDays(i % 61 - 30));
            task->setDue(today.addDays(i % 61 - 28));
            for (int k = 0; k < kAttendeesPerTask; ++k) {
                auto *attendee = context->insertNewObject<WBRKAttendee>(QStringLiteral("Attendee"));
                context->assignObjectToPersistentStore(attendee, store->primaryStore());
                attendee->setUniqueId(QStringLiteral("person-%1").arg((i * kAttendeesPerTask + k * 7) % kPeople));
                attendee->setEmail(QStringLiteral("person%1@example.org").arg((i * kAttendeesPerTask + k * 7) % kPeople));
                attendee->setTodo(task);
            }
        }
        store->saveToArchive();
        // The metadata files the save queued are written before any timing.
        WBRKElementMetadataFile::taskQueue().waitUntilIdle();
        return seeded;
    }();
    return *shared;
}

QString storePath()
{
    return folder().filePath(QStringLiteral("seed/Tasks.coredata"));
}

void BM_ContactTasks(benchmark::State &state)
{
    WBRKTodoManager *store = model().todoManager();
    const QStringList ids = contactIds();
    const auto bounds = WABTaskForContactQuery::periodBounds(int(state.range(0)), QDate::currentDate());
    qsizetype rows = 0;
    for (auto _ : state) {
        rows = WABTaskForContactQuery::tasks(store, ids, bounds).size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_ContactTasks)->Arg(WABTaskForContactQuery::All)->Arg(WABTaskForContactQuery::ThisWeek)
    ->Iterations(5)->Unit(benchmark::kMillisecond);

// The same rows straight from the file: the tasks that one of the ids
// attends, every column read. One run of the query is a function of its own,
// so that a profiler can count it apart from opening the file.
Q_NEVER_INLINE qint64 floorQuery(sqlite3 *db, const QByteArray &sql, const QStringList &ids,
                                  const std::optional<WABTaskForContactQuery::Bounds> &bounds, qint64 *bytes)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) != SQLITE_OK)
        return -1;
    int index = 1;
    for (const QString &id : ids)
        sqlite3_bind_text(statement, index++, id.toUtf8().constData(), -1, SQLITE_TRANSIENT);
    if (bounds)
        for (int twice = 0; twice < 2; ++twice) {
            sqlite3_bind_int64(statement, index++, bounds->first.toMSecsSinceEpoch());
            sqlite3_bind_int64(statement, index++, bounds->second.toMSecsSinceEpoch());
        }
    qint64 rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < sqlite3_column_count(statement); ++c)
            *bytes += sqlite3_column_bytes(statement, c);
    }
    sqlite3_finalize(statement);
    return rows;
}

void BM_ContactTasksFloor(benchmark::State &state)
{
    const QByteArray path = storePath().toUtf8();
    const QStringList ids = contactIds();
    const auto bounds = WABTaskForContactQuery::periodBounds(int(state.range(0)), QDate::currentDate());
    QByteArray sql = "SELECT e.* FROM \"t_CalendarElement\" e WHERE e.pk IN (SELECT a.\"r_todo\" FROM \"t_Attendee\" a "
                     "WHERE a.\"a_uniqueId\" IN (";
    for (int i = 0; i < ids.size(); ++i)
        sql += i ? ",?" : "?";
    sql += "))";
    if (bounds)
        sql += " AND ((e.\"a_dtstart\" BETWEEN ? AND ?) OR (e.\"a_due\" BETWEEN ? AND ?))";
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    qint64 rows = 0;
    for (auto _ : state) {
        qint64 bytes = 0;
        rows = floorQuery(db, sql, ids, bounds, &bytes);
        if (rows < 0) {
            state.SkipWithError(sqlite3_errmsg(db));
            break;
        }
        benchmark::DoNotOptimize(bytes);
    }
    sqlite3_close(db);
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_ContactTasksFloor)->Arg(WABTaskForContactQuery::All)->Arg(WABTaskForContactQuery::ThisWeek)
    ->Iterations(5)->Unit(benchmark::kMillisecond);

QList<WBRKTodo *> draggedTasks()
{
    QList<WBRKTodo *> tasks;
    WBRKTodoManager *store = model().todoManager();
    for (int i = 0; i < kDragged; ++i)
        tasks << store->findSourceTaskWithUniqueId(QStringLiteral("task-%1").arg(i));
    tasks.removeAll(nullptr);
    return tasks;
}

void BM_DragFiles(benchmark::State &state)
{
    const QList<WBRKTodo *> tasks = draggedTasks();
    int run = 0;
    for (auto _ : state) {
        const QString into = folder().filePath(QStringLiteral("drag%1").arg(++run));
        benchmark::DoNotOptimize(WABTaskDragFiles::writeTasks(tasks, true, into).paths.size());
    }
    state.counters["files"] = double(tasks.size());
}
BENCHMARK(BM_DragFiles)->Iterations(3)->Unit(benchmark::kMillisecond);

// The same components (made beforehand) wrapped in a PUBLISH calendar with
// the same head (version, product id, method, last change), printed by
// libical and written to files of the same names; one pass is a function of
// its own (see floorQuery).
Q_NEVER_INLINE void writeFloorFiles(const std::vector<icalcomponent *> &components, const QStringList &names,
                                     const QString &into)
{
    QDir().mkpath(into);
    for (size_t i = 0; i < components.size(); ++i) {
        icalcomponent *calendar = icalcomponent_new(ICAL_VCALENDAR_COMPONENT);
        icalcomponent_add_property(calendar, icalproperty_new_version("2.0"));
        icalcomponent_add_property(calendar, icalproperty_new_prodid(PRO_ID.toUtf8().constData()));
        icalcomponent_add_property(calendar, icalproperty_new_method(ICAL_METHOD_PUBLISH));
        icalcomponent_add_property(calendar,
            icalproperty_new_lastmodified(icaltime_current_time_with_zone(icaltimezone_get_utc_timezone())));
        icalcomponent_add_component(calendar, icalcomponent_new_clone(components[i]));
        char *text = icalcomponent_as_ical_string_r(calendar);
        QFile file(into + QLatin1Char('/') + names.at(qsizetype(i)) + QStringLiteral(".ics"));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            file.write(text);
        free(text);
        icalcomponent_free(calendar);
    }
}

void BM_DragFilesFloor(benchmark::State &state)
{
    const QList<WBRKTodo *> tasks = draggedTasks();
    std::vector<icalcomponent *> components;
    QStringList summaries;
    for (WBRKTodo *task : tasks) {
        components.push_back(icalcomponent_new_clone(task->component().get()));
        summaries << task->summary();
    }
    const QStringList names = WABTaskDragFiles::fileNames(summaries);
    int run = 0;
    for (auto _ : state)
        writeFloorFiles(components, names, folder().filePath(QStringLiteral("floor%1").arg(++run)));
    for (icalcomponent *component : components)
        icalcomponent_free(component);
}
BENCHMARK(BM_DragFilesFloor)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    model();
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ratio = [&](const char *ours, const char *floor) {
        const double base = reporter.times[floor];
        return base > 0 ? reporter.times[ours] / base : 0.0;
    };
    std::printf("tasks of 199 contacts, All, ours/raw SQLite: %.2f (aim 2)\n",
                ratio("BM_ContactTasks/0/iterations:5", "BM_ContactTasksFloor/0/iterations:5"));
    std::printf("tasks of 199 contacts, This week, ours/raw SQLite: %.2f (aim 2)\n",
                ratio("BM_ContactTasks/2/iterations:5", "BM_ContactTasksFloor/2/iterations:5"));
    std::printf("1,000 dragged tasks as .ics files, ours/libical: %.2f (aim 1.5)\n",
                ratio("BM_DragFiles/iterations:3", "BM_DragFilesFloor/iterations:3"));
    return 0;
}
