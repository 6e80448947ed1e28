// The pairing store against the same rows kept with raw SQLite statements:
// 100,000 master-side recordings on one pairing (a creation, then an update
// that merges its attribute names, for each of 50,000 records), the id
// queries by kind, 1,000 look-ups of one change, and the save. Prints the ratio.

#include "KQPairing.h"
#include "KQPairingManager.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

#include "TimesReporter.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>

namespace {

constexpr int Records = 50000; // two recordings each
constexpr int Lookups = 1000;

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

int counter = 0;
QString freshPath()
{
    return folder().filePath(QStringLiteral("pairing-%1.sqlite").arg(++counter));
}

QString recordId(int i)
{
    return QStringLiteral("REC-%1").arg(i, 8, 10, QLatin1Char('0'));
}

const QDateTime &base()
{
    static const QDateTime moment = QDateTime::currentDateTimeUtc();
    return moment;
}

void BM_Record_PairingStore(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto manager = KQPairingManager::initWithContentsOfFile(freshPath());
        KQPairing *pairing = manager->createNewPairing();
        state.ResumeTiming();
        for (int i = 0; i < Records; ++i)
            pairing->createMasterChangeWithDictionary({ { QStringLiteral("kqUniqueId"), recordId(i) },
                { QStringLiteral("kqEntity"), QStringLiteral("Todo") }, { QStringLiteral("kqDate"), base() },
                { QStringLiteral("kqAttribute"), QStringLiteral("summary") } });
        for (int i = 0; i < Records; ++i)
            pairing->updateMasterChangeWithDictionary({ { QStringLiteral("kqUniqueId"), recordId(i) },
                { QStringLiteral("kqEntity"), QStringLiteral("Todo") }, { QStringLiteral("kqDate"), base().addSecs(1) },
                { QStringLiteral("kqAttribute"), QStringLiteral("due,summary") } });
        qsizetype found = pairing->masterChangesUniqueIdForChangeProperty(-1).size()
            + pairing->masterChangesUniqueIdForChangeProperty(0).size()
            + pairing->masterChangesUniqueIdForChangeProperty(1).size();
        for (int i = 0; i < Lookups; ++i)
            found += pairing->masterChangeForKqUniqueId(recordId(i * (Records / Lookups))) != nullptr;
        if (found != 2 * Records + Lookups || !manager->savePairingManager())
            state.SkipWithError("wrong result");
        state.PauseTiming();
        manager.reset();
        state.ResumeTiming();
    }
}

void exec(sqlite3 *db, const char *sql)
{
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// The same rows, one table, with the merge done by a read and a write.
void BM_Record_RawSqlite(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3 *db = nullptr;
        sqlite3_open(freshPath().toUtf8().constData(), &db);
        exec(db, "PRAGMA journal_mode=WAL");
        exec(db, "CREATE TABLE change (id INTEGER PRIMARY KEY, uid TEXT, entity TEXT, date REAL, attribute TEXT,"
                 " kind INTEGER, master INTEGER)");
        exec(db, "CREATE INDEX change_uid ON change (uid)");
        state.ResumeTiming();
        exec(db, "BEGIN");
        sqlite3_stmt *insert = nullptr, *select = nullptr, *update = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO change (uid, entity, date, attribute, kind, master) VALUES (?, ?, ?, ?, 0, 1)",
                           -1, &insert, nullptr);
        sqlite3_prepare_v2(db, "SELECT id, attribute FROM change WHERE master = 1 AND uid = ?", -1, &select, nullptr);
        sqlite3_prepare_v2(db, "UPDATE change SET attribute = ?, date = ? WHERE id = ?", -1, &update, nullptr);
        const double when = base().toMSecsSinceEpoch() / 1000.0;
        for (int i = 0; i < Records; ++i) {
            const QByteArray id = recordId(i).toUtf8();
            sqlite3_bind_text(insert, 1, id.constData(), int(id.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, "Todo", -1, SQLITE_STATIC);
            sqlite3_bind_double(insert, 3, when);
            sqlite3_bind_text(insert, 4, "summary", -1, SQLITE_STATIC);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        for (int i = 0; i < Records; ++i) {
            const QByteArray id = recordId(i).toUtf8();
            sqlite3_bind_text(select, 1, id.constData(), int(id.size()), SQLITE_TRANSIENT);
            while (sqlite3_step(select) == SQLITE_ROW) {
                QStringList names = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(select, 1)))
                                        .split(QLatin1Char(','), Qt::SkipEmptyParts);
                for (const QString &name : { QStringLiteral("due"), QStringLiteral("summary") })
                    if (!names.contains(name))
                        names.append(name);
                const QByteArray joined = names.join(QLatin1Char(',')).toUtf8();
                sqlite3_bind_text(update, 1, joined.constData(), int(joined.size()), SQLITE_TRANSIENT);
                sqlite3_bind_double(update, 2, when + 1);
                sqlite3_bind_int64(update, 3, sqlite3_column_int64(select, 0));
                sqlite3_step(update);
                sqlite3_reset(update);
            }
            sqlite3_reset(select);
        }
        qsizetype found = 0;
        for (const char *sql : { "SELECT DISTINCT uid FROM change WHERE master = 1",
                                 "SELECT DISTINCT uid FROM change WHERE master = 1 AND kind = 0",
                                 "SELECT DISTINCT uid FROM change WHERE master = 1 AND kind = 1" }) {
            sqlite3_stmt *query = nullptr;
            sqlite3_prepare_v2(db, sql, -1, &query, nullptr);
            QSet<QString> ids;
            while (sqlite3_step(query) == SQLITE_ROW)
                ids.insert(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(query, 0))));
            found += ids.size();
            sqlite3_finalize(query);
        }
        for (int i = 0; i < Lookups; ++i) {
            const QByteArray id = recordId(i * (Records / Lookups)).toUtf8();
            sqlite3_bind_text(select, 1, id.constData(), int(id.size()), SQLITE_TRANSIENT);
            found += sqlite3_step(select) == SQLITE_ROW;
            sqlite3_reset(select);
        }
        sqlite3_finalize(insert);
        sqlite3_finalize(select);
        sqlite3_finalize(update);
        exec(db, "COMMIT");
        if (found != 2 * Records + Lookups)
            state.SkipWithError("wrong result");
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
}

BENCHMARK(BM_Record_PairingStore)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Record_RawSqlite)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double ours = 0, raw = 0;
    for (const auto &[name, time] : reporter.times) {
        if (name.rfind("BM_Record_PairingStore", 0) == 0)
            ours = time;
        else if (name.rfind("BM_Record_RawSqlite", 0) == 0)
            raw = time;
    }
    if (raw > 0)
        std::printf("100,000 recordings, queries and save: pairing store / raw SQLite = %.2fx (aim: within 3x)\n",
                    ours / raw);
    return 0;
}
