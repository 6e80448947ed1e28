// The object store against the same work done with raw SQLite statements:
// inserting 100,000 objects in one save (into one file, and split between two
// files), fetching 1,000 of them by an indexed attribute, and a CONTAINS[cd]
// fetch over all of them. Prints the ratios.

#include "platform/foundation/ValueComparison.h"
#include "platform/objectstore/ManagedObject.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/ManagedObjectModel.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include "RunsInTurn.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace platform;

namespace {

constexpr int Objects = 100000;
constexpr int Groups = 100; // 1,000 objects per group

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

std::shared_ptr<const ManagedObjectModel> benchModel()
{
    static const std::shared_ptr<const ManagedObjectModel> model = [] {
        auto m = std::make_shared<ManagedObjectModel>();
        m->addEntity(QStringLiteral("Record"))
            .addAttribute({.name = QStringLiteral("name"), .type = AttributeType::String})
            .addAttribute({.name = QStringLiteral("number"), .type = AttributeType::Integer64})
            .addAttribute({.name = QStringLiteral("grp"), .type = AttributeType::Integer32, .indexed = true});
        m->finish();
        return m;
    }();
    return model;
}

QString nameFor(int i)
{
    // Some names carry accents so that CONTAINS[cd] has work to do.
    return (i % 7 == 0 ? QStringLiteral("Élan %1 café") : QStringLiteral("record %1 tea")).arg(i);
}

int counter = 0;
QString freshPath()
{
    return folder().filePath(QStringLiteral("insert-%1.db").arg(++counter));
}

void removeStore(const QString &path)
{
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

// Inserts the benchmark's objects into a context, given to the stores in
// turn when there are several (else they go to the first one).
void insertRecords(ManagedObjectContext &context, const QList<PersistentStore *> &stores)
{
    for (int i = 0; i < Objects; ++i) {
        ManagedObject *record = context.insertNewObjectForEntityForName(QStringLiteral("Record"));
        record->setValueForKey(nameFor(i), QStringLiteral("name"));
        record->setValueForKey(qint64(i), QStringLiteral("number"));
        record->setValueForKey(i % Groups, QStringLiteral("grp"));
        if (stores.size() > 1)
            context.assignObjectToPersistentStore(record, stores[i % stores.size()]);
    }
}

void BM_Insert_ObjectStore(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = freshPath();
        state.ResumeTiming();
        {
            auto coordinator = std::make_shared<PersistentStoreCoordinator>(benchModel());
            coordinator->addPersistentStore(PersistentStore::Type::SQLite, path);
            ManagedObjectContext context(coordinator);
            insertRecords(context, {});
            if (!context.save())
                state.SkipWithError("save failed");
            state.PauseTiming();
        }
        removeStore(path);
        state.ResumeTiming();
    }
}

// The same objects split between two files in one save: what making a save
// over several files whole costs beside the save into one.
void BM_Insert_ObjectStoreTwoFiles(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const QStringList paths{freshPath(), freshPath()};
        state.ResumeTiming();
        {
            auto coordinator = std::make_shared<PersistentStoreCoordinator>(benchModel());
            PersistentStore *stores[] = {coordinator->addPersistentStore(PersistentStore::Type::SQLite, paths[0]),
                                         coordinator->addPersistentStore(PersistentStore::Type::SQLite, paths[1])};
            ManagedObjectContext context(coordinator);
            insertRecords(context, {stores[0], stores[1]});
            if (!context.save())
                state.SkipWithError("save failed");
            state.PauseTiming();
        }
        for (const QString &path : paths)
            removeStore(path);
        state.ResumeTiming();
    }
}

// The raw side of the inserts: the same rows given to the files in turn,
// each file made with its table and indexes in the store's journal and sync
// modes, and written in a transaction of its own, as the object store writes
// each file of a save.
void insertRaw(const QList<QByteArray> &paths)
{
    QList<sqlite3 *> dbs;
    QList<sqlite3_stmt *> inserts;
    for (const QByteArray &path : paths) {
        sqlite3 *db = nullptr;
        sqlite3_open(path.constData(), &db);
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                         "CREATE TABLE t (pk INTEGER PRIMARY KEY, ent TEXT, name TEXT, number INTEGER, grp INTEGER);"
                         "CREATE INDEX t_grp ON t (grp); CREATE INDEX t_ent ON t (ent); BEGIN",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt *insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO t (pk, ent, name, number, grp) VALUES (?, ?, ?, ?, ?)", -1, &insert, nullptr);
        dbs.append(db);
        inserts.append(insert);
    }
    for (int i = 0; i < Objects; ++i) {
        sqlite3_stmt *insert = inserts.at(i % inserts.size());
        const QByteArray name = nameFor(i).toUtf8();
        sqlite3_bind_int64(insert, 1, i + 1);
        sqlite3_bind_text(insert, 2, "Record", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 3, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 4, i);
        sqlite3_bind_int(insert, 5, i % Groups);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    for (qsizetype f = 0; f < dbs.size(); ++f) {
        sqlite3_finalize(inserts.at(f));
        sqlite3_exec(dbs.at(f), "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(dbs.at(f));
    }
}

void BM_Insert_RawSqlite(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const QByteArray path = freshPath().toUtf8();
        state.ResumeTiming();
        insertRaw({path});
        state.PauseTiming();
        removeStore(QString::fromUtf8(path));
        state.ResumeTiming();
    }
}

// The floor of the save into two files: two files made and written, each
// committing its half of the rows.
void BM_Insert_RawSqliteTwoFiles(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const QList<QByteArray> paths{freshPath().toUtf8(), freshPath().toUtf8()};
        state.ResumeTiming();
        insertRaw(paths);
        state.PauseTiming();
        for (const QByteArray &path : paths)
            removeStore(QString::fromUtf8(path));
        state.ResumeTiming();
    }
}

// One store with the 100,000 records, shared by the fetch benchmarks.
const QString &seededPath()
{
    static const QString path = [] {
        const QString p = folder().filePath(QStringLiteral("seeded.db"));
        auto coordinator = std::make_shared<PersistentStoreCoordinator>(benchModel());
        coordinator->addPersistentStore(PersistentStore::Type::SQLite, p);
        ManagedObjectContext context(coordinator);
        for (int i = 0; i < Objects; ++i) {
            ManagedObject *record = context.insertNewObjectForEntityForName(QStringLiteral("Record"));
            record->setValueForKey(nameFor(i), QStringLiteral("name"));
            record->setValueForKey(qint64(i), QStringLiteral("number"));
            record->setValueForKey(i % Groups, QStringLiteral("grp"));
        }
        context.save();
        return p;
    }();
    return path;
}

void fetchWithObjectStore(benchmark::State &state, const Predicate &predicate, int expected)
{
    auto coordinator = std::make_shared<PersistentStoreCoordinator>(benchModel());
    coordinator->addPersistentStore(PersistentStore::Type::SQLite, seededPath());
    for (auto _ : state) {
        // A fresh context each time: every object is made from its row.
        ManagedObjectContext context(coordinator);
        const auto records = context.executeFetchRequest(FetchRequest(QStringLiteral("Record"), predicate));
        qint64 sum = 0;
        for (ManagedObject *record : records)
            sum += record->valueForKey(QStringLiteral("number")).toLongLong();
        benchmark::DoNotOptimize(sum);
        if (records.size() != expected)
            state.SkipWithError("wrong count");
    }
}

struct RawRecord
{
    qint64 pk;
    std::string ent;
    std::string name;
    qint64 number;
    int grp;
};

void fetchWithRawSqlite(benchmark::State &state, const char *sql, const std::function<void(sqlite3_stmt *)> &bind,
                        int expected)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(seededPath().toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_create_function_v2(
        db, "fold", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
        [](sqlite3_context *context, int, sqlite3_value **argv) {
            const QByteArray folded = foldString(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[0])),
                                                                   sqlite3_value_bytes(argv[0])),
                                                 ComparisonOptions::fromInt(sqlite3_value_int(argv[1])))
                                          .toUtf8();
            sqlite3_result_text(context, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
        },
        nullptr, nullptr, nullptr);
    sqlite3_stmt *select = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &select, nullptr);
    for (auto _ : state) {
        bind(select);
        std::vector<RawRecord> records;
        while (sqlite3_step(select) == SQLITE_ROW) {
            records.push_back({sqlite3_column_int64(select, 0), reinterpret_cast<const char *>(sqlite3_column_text(select, 1)),
                               reinterpret_cast<const char *>(sqlite3_column_text(select, 2)),
                               sqlite3_column_int64(select, 3), sqlite3_column_int(select, 4)});
        }
        sqlite3_reset(select);
        qint64 sum = 0;
        for (const RawRecord &record : records)
            sum += record.number;
        benchmark::DoNotOptimize(sum);
        if (int(records.size()) != expected)
            state.SkipWithError("wrong count");
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
}

void BM_IndexedFetch_ObjectStore(benchmark::State &state)
{
    fetchWithObjectStore(state, Predicate::predicateWithFormat(QStringLiteral("grp == %@"), {42}), Objects / Groups);
}

void BM_IndexedFetch_RawSqlite(benchmark::State &state)
{
    fetchWithRawSqlite(
        state, "SELECT pk, ent, a_name, a_number, a_grp FROM t_Record WHERE a_grp = ?",
        [](sqlite3_stmt *s) { sqlite3_bind_int(s, 1, 42); }, Objects / Groups);
}

int containsExpected()
{
    int count = 0;
    for (int i = 0; i < Objects; ++i)
        count += foldString(nameFor(i), ComparisonOption::CaseInsensitive | ComparisonOption::DiacriticInsensitive)
                     .contains(QStringLiteral("cafe"));
    return count;
}

void BM_ContainsCD_ObjectStore(benchmark::State &state)
{
    static const int expected = containsExpected();
    fetchWithObjectStore(state, Predicate::predicateWithFormat(QStringLiteral("name CONTAINS[cd] %@"), {QStringLiteral("CAFÉ")}),
                         expected);
}

void BM_ContainsCD_RawSqlite(benchmark::State &state)
{
    static const int expected = containsExpected();
    fetchWithRawSqlite(
        state, "SELECT pk, ent, a_name, a_number, a_grp FROM t_Record WHERE fold(a_name, 3) LIKE ?",
        [](sqlite3_stmt *s) { sqlite3_bind_text(s, 1, "%cafe%", -1, SQLITE_STATIC); }, expected);
}

// The inserts make and sync new files: their times swing with the machine's
// disk, and more iterations (the same on both sides) steady each run's figure.
constexpr int InsertIterations = 6;
BENCHMARK(BM_Insert_ObjectStore)->Unit(benchmark::kMillisecond)->Iterations(InsertIterations);
BENCHMARK(BM_Insert_ObjectStoreTwoFiles)->Unit(benchmark::kMillisecond)->Iterations(InsertIterations);
BENCHMARK(BM_Insert_RawSqlite)->Unit(benchmark::kMillisecond)->Iterations(InsertIterations);
BENCHMARK(BM_Insert_RawSqliteTwoFiles)->Unit(benchmark::kMillisecond)->Iterations(InsertIterations);
BENCHMARK(BM_IndexedFetch_ObjectStore)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IndexedFetch_RawSqlite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ContainsCD_ObjectStore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContainsCD_RawSqlite)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Each benchmark of the object store right before the raw one of the same
    // work, round after round, each read by its median: a burst of load on a
    // shared machine then falls on both sides of a ratio or on neither.
    std::vector<std::string> inTurn;
    for (const auto &[work, rest] : {std::pair{"Insert", ""}, std::pair{"Insert", "TwoFiles"},
                                     std::pair{"IndexedFetch", ""}, std::pair{"ContainsCD", ""}})
        for (const char *side : {"_ObjectStore", "_RawSqlite"})
            inTurn.push_back("^BM_" + std::string(work) + side + rest + "(/|$)");
    const std::map<std::string, double> times = medianTimesInTurn(inTurn, 5);
    // Each benchmark of the object store against the raw one of the same
    // name: BM_<work>_ObjectStore<rest> against BM_<work>_RawSqlite<rest>.
    const std::string ours = "_ObjectStore";
    for (const auto &[name, time] : times) {
        const size_t at = name.find(ours);
        if (at == std::string::npos)
            continue;
        const std::string rawName = name.substr(0, at) + "_RawSqlite" + name.substr(at + ours.size());
        const auto raw = times.find(rawName);
        if (raw != times.end() && raw->second > 0)
            std::printf("%-40s object store / raw SQLite = %.2fx\n", name.c_str(), time / raw->second);
    }
    return 0;
}
