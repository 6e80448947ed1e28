// The link store against the same rows kept with raw SQLite statements (the
// same journal and sync settings as the object store): 10,000 links made in
// batches of ten (1,000 tasks, each linked to ten of 1,000 events, one save
// per batch); the linked records of the 1,000 tasks resolved; the clean-up
// after the 1,000 tasks are deleted. Prints the ratios.

#include "WABLinkManager.h"

#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"

#include "platform/objectstore/ContextNotification.h"
#include "platform/objectstore/ManagedObjectContext.h"

#include <QApplication>
#include <QTemporaryDir>

#include "TimesReporter.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>

namespace {

constexpr int Tasks = 1000;
constexpr int Events = 1000;
constexpr int LinksPerTask = 10; // 10,000 links

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

int counter = 0;
QString freshPath()
{
    return folder().filePath(QStringLiteral("links-%1.coredata").arg(++counter));
}

int eventFor(int task, int k)
{
    return (task * LinksPerTask + k) % Events;
}

// The records, made once: tasks and events in their (in-memory) stores.
struct Records
{
    std::unique_ptr<WBRKTodoManager> tasks;
    std::unique_ptr<WBRKEventManager> events;
    QList<platform::ManagedObject *> todos;
    QList<platform::ManagedObject *> meetings;

    static Records &shared()
    {
        static Records records = [] {
            Records made;
            made.tasks = std::make_unique<WBRKTodoManager>(QString(), WBRKOccurrenceWindows::none());
            made.events = std::make_unique<WBRKEventManager>(QString(), WBRKDayWindows::noExpansion());
            for (int i = 0; i < Tasks; ++i) {
                auto *todo = made.tasks->managedObjectContext()->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
                made.tasks->managedObjectContext()->assignObjectToPersistentStore(todo, made.tasks->primaryStore());
                todo->setUniqueId(QStringLiteral("TASK-%1").arg(i));
                made.todos.append(todo);
            }
            for (int i = 0; i < Events; ++i) {
                auto *event = made.events->managedObjectContext()->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
                made.events->managedObjectContext()->assignObjectToPersistentStore(event, made.events->primaryStore());
                event->setUniqueId(QStringLiteral("EVENT-%1").arg(i));
                made.meetings.append(event);
            }
            made.tasks->saveToArchive();
            made.events->managedObjectContext()->save();
            return made;
        }();
        return records;
    }
    WABLinkManager::RecordContexts contexts() const
    {
        return {nullptr, tasks->managedObjectContext(), events->managedObjectContext()};
    }
};

void linkAll(WABLinkManager &manager, const Records &records)
{
    for (int i = 0; i < Tasks; ++i) {
        WABLinkManager::Records batch;
        for (int k = 0; k < LinksPerTask; ++k)
            batch.append(records.meetings.at(eventFor(i, k)));
        manager.link(records.todos.at(i), batch);
    }
}

// --- The link store --------------------------------------------------------------------

void BM_Write_LinkStore(benchmark::State &state)
{
    Records &records = Records::shared();
    for (auto _ : state) {
        state.PauseTiming();
        auto manager = std::make_unique<WABLinkManager>(freshPath(), records.contexts());
        state.ResumeTiming();
        linkAll(*manager, records);
        if (manager->uidToLinkedObject().size() != Tasks + Events)
            state.SkipWithError("wrong result");
        state.PauseTiming();
        manager.reset();
        state.ResumeTiming();
    }
}

void BM_Lookup_LinkStore(benchmark::State &state)
{
    Records &records = Records::shared();
    const QString path = freshPath();
    linkAll(*std::make_unique<WABLinkManager>(path, records.contexts()), records);
    for (auto _ : state) {
        state.PauseTiming();
        auto manager = std::make_unique<WABLinkManager>(path, records.contexts());
        state.ResumeTiming();
        qsizetype found = 0;
        for (platform::ManagedObject *todo : std::as_const(records.todos))
            found += manager->objectsLinkedToObject(todo).size();
        if (found != Tasks * LinksPerTask)
            state.SkipWithError("wrong result");
        state.PauseTiming();
        manager.reset();
        state.ResumeTiming();
    }
}

void BM_Cleanup_LinkStore(benchmark::State &state)
{
    Records &records = Records::shared();
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = freshPath();
        linkAll(*std::make_unique<WABLinkManager>(path, records.contexts()), records);
        // Not connected to the stores: the deletion is handed over below, so
        // only the link store's work is timed.
        auto manager = std::make_unique<WABLinkManager>(path, WABLinkManager::RecordContexts{});
        manager->uidToLinkedObject();
        platform::ContextNotification deleted;
        for (platform::ManagedObject *todo : std::as_const(records.todos)) {
            records.tasks->managedObjectContext()->deleteObject(todo);
            deleted.deletedObjects.append(todo);
            deleted.deletedObjectIDs.append(todo->objectID());
        }
        state.ResumeTiming();
        manager->externalMocsDidSave(deleted);
        if (!manager->uidToLinkedObject().isEmpty())
            state.SkipWithError("wrong result");
        state.PauseTiming();
        records.tasks->managedObjectContext()->rollback();
        manager.reset();
        state.ResumeTiming();
    }
}

// --- Raw SQLite on the same rows ---------------------------------------------------------

void exec(sqlite3 *db, const char *sql)
{
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

struct RawStore
{
    sqlite3 *db = nullptr;
    sqlite3_stmt *findEntry = nullptr;
    sqlite3_stmt *insertEntry = nullptr;
    sqlite3_stmt *insertLink = nullptr;

    explicit RawStore(const QString &path)
    {
        sqlite3_open(path.toUtf8().constData(), &db);
        exec(db, "PRAGMA journal_mode=WAL");
        exec(db, "PRAGMA synchronous=FULL");
        exec(db, "CREATE TABLE IF NOT EXISTS entry (pk INTEGER PRIMARY KEY, uri TEXT, uniqueId TEXT, type INTEGER)");
        exec(db, "CREATE INDEX IF NOT EXISTS entry_uid ON entry (uniqueId)");
        exec(db, "CREATE TABLE IF NOT EXISTS link (src INTEGER NOT NULL, dst INTEGER NOT NULL, PRIMARY KEY (src, dst))");
        exec(db, "CREATE INDEX IF NOT EXISTS link_dst ON link (dst)");
        // The records the links point at, as their store keeps them.
        exec(db, "CREATE TABLE IF NOT EXISTS event (pk INTEGER PRIMARY KEY, uniqueId TEXT)");
        sqlite3_prepare_v2(db, "SELECT pk FROM entry WHERE uniqueId = ?", -1, &findEntry, nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO entry (uri, uniqueId, type) VALUES (?, ?, ?)", -1, &insertEntry, nullptr);
        sqlite3_prepare_v2(db, "INSERT OR IGNORE INTO link (src, dst) VALUES (?, ?)", -1, &insertLink, nullptr);
    }
    ~RawStore()
    {
        sqlite3_finalize(findEntry);
        sqlite3_finalize(insertEntry);
        sqlite3_finalize(insertLink);
        sqlite3_close(db);
    }
    sqlite3_int64 entry(const QByteArray &uniqueId, const QByteArray &uri, int type)
    {
        sqlite3_bind_text(findEntry, 1, uniqueId.constData(), int(uniqueId.size()), SQLITE_TRANSIENT);
        sqlite3_int64 pk = sqlite3_step(findEntry) == SQLITE_ROW ? sqlite3_column_int64(findEntry, 0) : 0;
        sqlite3_reset(findEntry);
        if (pk)
            return pk;
        sqlite3_bind_text(insertEntry, 1, uri.constData(), int(uri.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insertEntry, 2, uniqueId.constData(), int(uniqueId.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(insertEntry, 3, type);
        sqlite3_step(insertEntry);
        sqlite3_reset(insertEntry);
        return sqlite3_last_insert_rowid(db);
    }
    void link(sqlite3_int64 a, sqlite3_int64 b)
    {
        for (auto [src, dst] : {std::pair{a, b}, std::pair{b, a}}) {
            sqlite3_bind_int64(insertLink, 1, src);
            sqlite3_bind_int64(insertLink, 2, dst);
            sqlite3_step(insertLink);
            sqlite3_reset(insertLink);
        }
    }
    void linkAll(const Records &records)
    {
        QList<QByteArray> eventUris, eventIds;
        for (platform::ManagedObject *event : records.meetings) {
            eventUris.append(event->objectID().URIRepresentation().toEncoded());
            eventIds.append(event->valueForKey(QStringLiteral("uniqueId")).toString().toUtf8());
        }
        for (int i = 0; i < Tasks; ++i) {
            exec(db, "BEGIN");
            platform::ManagedObject *todo = records.todos.at(i);
            const sqlite3_int64 source = entry(todo->valueForKey(QStringLiteral("uniqueId")).toString().toUtf8(),
                                               todo->objectID().URIRepresentation().toEncoded(), 1);
            for (int k = 0; k < LinksPerTask; ++k) {
                const int e = eventFor(i, k);
                link(source, entry(eventIds.at(e), eventUris.at(e), 16));
            }
            exec(db, "COMMIT");
        }
    }
    void addEvents(const Records &records)
    {
        exec(db, "BEGIN");
        sqlite3_stmt *insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO event (pk, uniqueId) VALUES (?, ?)", -1, &insert, nullptr);
        for (platform::ManagedObject *event : records.meetings) {
            const QByteArray id = event->valueForKey(QStringLiteral("uniqueId")).toString().toUtf8();
            sqlite3_bind_int64(insert, 1, event->objectID().primaryKey());
            sqlite3_bind_text(insert, 2, id.constData(), int(id.size()), SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        exec(db, "COMMIT");
    }
};

void BM_Write_RawSqlite(benchmark::State &state)
{
    Records &records = Records::shared();
    for (auto _ : state) {
        state.PauseTiming();
        auto raw = std::make_unique<RawStore>(freshPath());
        state.ResumeTiming();
        raw->linkAll(records);
        state.PauseTiming();
        raw.reset();
        state.ResumeTiming();
    }
}

void BM_Lookup_RawSqlite(benchmark::State &state)
{
    Records &records = Records::shared();
    const QString path = freshPath();
    {
        RawStore raw(path);
        raw.linkAll(records);
        raw.addEvents(records);
    }
    QList<QByteArray> taskIds;
    for (platform::ManagedObject *todo : std::as_const(records.todos))
        taskIds.append(todo->valueForKey(QStringLiteral("uniqueId")).toString().toUtf8());
    for (auto _ : state) {
        state.PauseTiming();
        auto raw = std::make_unique<RawStore>(path);
        sqlite3_stmt *linked = nullptr, *resolve = nullptr;
        sqlite3_prepare_v2(raw->db,
                           "SELECT e.uri FROM link l JOIN entry e ON e.pk = l.dst WHERE l.src = "
                           "(SELECT pk FROM entry WHERE uniqueId = ?)",
                           -1, &linked, nullptr);
        sqlite3_prepare_v2(raw->db, "SELECT pk, uniqueId FROM event WHERE pk = ?", -1, &resolve, nullptr);
        state.ResumeTiming();
        qsizetype found = 0;
        for (const QByteArray &id : std::as_const(taskIds)) {
            sqlite3_bind_text(linked, 1, id.constData(), int(id.size()), SQLITE_TRANSIENT);
            while (sqlite3_step(linked) == SQLITE_ROW) {
                // The record's key is the last part of its URI ("…/Event/p12").
                const QByteArray uri(reinterpret_cast<const char *>(sqlite3_column_text(linked, 0)));
                sqlite3_bind_int64(resolve, 1, uri.mid(uri.lastIndexOf("/p") + 2).toLongLong());
                found += sqlite3_step(resolve) == SQLITE_ROW;
                sqlite3_reset(resolve);
            }
            sqlite3_reset(linked);
        }
        if (found != Tasks * LinksPerTask)
            state.SkipWithError("wrong result");
        state.PauseTiming();
        sqlite3_finalize(linked);
        sqlite3_finalize(resolve);
        raw.reset();
        state.ResumeTiming();
    }
}

void BM_Cleanup_RawSqlite(benchmark::State &state)
{
    Records &records = Records::shared();
    QList<QByteArray> taskIds;
    for (platform::ManagedObject *todo : std::as_const(records.todos))
        taskIds.append(todo->valueForKey(QStringLiteral("uniqueId")).toString().toUtf8());
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = freshPath();
        auto raw = std::make_unique<RawStore>(path);
        raw->linkAll(records);
        sqlite3_stmt *partners = nullptr, *unlink = nullptr, *remaining = nullptr, *drop = nullptr;
        sqlite3_prepare_v2(raw->db, "SELECT dst FROM link WHERE src = ?", -1, &partners, nullptr);
        sqlite3_prepare_v2(raw->db, "DELETE FROM link WHERE src = ?1 OR dst = ?1", -1, &unlink, nullptr);
        sqlite3_prepare_v2(raw->db, "SELECT 1 FROM link WHERE src = ? LIMIT 1", -1, &remaining, nullptr);
        sqlite3_prepare_v2(raw->db, "DELETE FROM entry WHERE pk = ?", -1, &drop, nullptr);
        state.ResumeTiming();
        exec(raw->db, "BEGIN");
        for (const QByteArray &id : std::as_const(taskIds)) {
            sqlite3_bind_text(raw->findEntry, 1, id.constData(), int(id.size()), SQLITE_TRANSIENT);
            const sqlite3_int64 pk = sqlite3_step(raw->findEntry) == SQLITE_ROW ? sqlite3_column_int64(raw->findEntry, 0) : 0;
            sqlite3_reset(raw->findEntry);
            QList<sqlite3_int64> others;
            sqlite3_bind_int64(partners, 1, pk);
            while (sqlite3_step(partners) == SQLITE_ROW)
                others.append(sqlite3_column_int64(partners, 0));
            sqlite3_reset(partners);
            sqlite3_bind_int64(unlink, 1, pk);
            sqlite3_step(unlink);
            sqlite3_reset(unlink);
            others.append(pk);
            for (sqlite3_int64 other : std::as_const(others)) {
                sqlite3_bind_int64(remaining, 1, other);
                const bool linked = sqlite3_step(remaining) == SQLITE_ROW;
                sqlite3_reset(remaining);
                if (!linked) {
                    sqlite3_bind_int64(drop, 1, other);
                    sqlite3_step(drop);
                    sqlite3_reset(drop);
                }
            }
        }
        exec(raw->db, "COMMIT");
        state.PauseTiming();
        for (sqlite3_stmt *statement : {partners, unlink, remaining, drop})
            sqlite3_finalize(statement);
        raw.reset();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_Write_LinkStore)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Write_RawSqlite)->Unit(benchmark::kMillisecond)->Iterations(2);
// A lookup round takes a few tens of milliseconds: twenty rounds on each side
// keep one slow moment on a shared machine from setting the figure.
BENCHMARK(BM_Lookup_LinkStore)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Lookup_RawSqlite)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Cleanup_LinkStore)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Cleanup_RawSqlite)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto time = [&](const char *name) {
        for (const auto &[run, value] : reporter.times) {
            if (run.rfind(name, 0) == 0)
                return value;
        }
        return 0.0;
    };
    const struct
    {
        const char *what;
        const char *ours;
        const char *raw;
        double aim;
    } rows[] = {
        {"10,000 links in batches", "BM_Write_LinkStore", "BM_Write_RawSqlite", 3},
        {"links of 1,000 records", "BM_Lookup_LinkStore", "BM_Lookup_RawSqlite", 2},
        {"clean-up after deleting 1,000 linked tasks", "BM_Cleanup_LinkStore", "BM_Cleanup_RawSqlite", 3},
    };
    for (const auto &row : rows) {
        const double raw = time(row.raw);
        if (raw > 0)
            std::printf("%s: link store / raw SQLite = %.2fx (aim: within %.0fx)\n", row.what, time(row.ours) / raw,
                        row.aim);
    }
    return 0;
}
