// Indexing 20,000 task metadata files (read, import, index in one batch),
// beside the floor: the same files read with libplist alone plus the same
// texts inserted into a bare FTS5 table. Prints ours/floor; the aim is 1.5.

#include "MDIndex.h"
#include "RecordImporter.h"
#include "TimesReporter.h"

#include "platform/foundation/PropertyList.h"

#include <QDateTime>
#include <QTimeZone>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <plist/plist.h>
#include <sqlite3.h>

#include <cstdio>

namespace {

constexpr int fileCount = 20000;

struct Fixture
{
    QTemporaryDir dir;
    QStringList paths;
    QStringList texts;

    Fixture()
    {
        const QDateTime start(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC);
        for (int i = 0; i < fileCount; ++i) {
            const QVariantMap task{{"summary", QStringLiteral("Task %1 call supplier about order %2").arg(i).arg(i * 7)},
                                   {"priority", i % 5},
                                   {"dtstart", start.addSecs(i * 600)},
                                   {"status", QStringLiteral("Needs Action")},
                                   {"location", QStringLiteral("Office %1").arg(i % 40)},
                                   {"attendees", QStringList{QStringLiteral("Ann Archer"), QStringLiteral("Bob %1").arg(i)}},
                                   {"note", QStringLiteral("Remember the invoice number %1 and the delivery date").arg(i)}};
            const QString path = dir.filePath(QStringLiteral("%1.nv4task").arg(i));
            platform::PropertyList::writeFile(path, task, platform::PlistFormat::Binary);
            paths.append(path);
            QVariantMap attributes;
            RecordImporter::importDictionary(RecordImporter::Kind::Task, task, &attributes);
            texts.append(MDIndex::searchableText(attributes));
        }
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_IndexFiles(benchmark::State &state)
{
    Fixture &f = fixture();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString db = f.dir.filePath(QStringLiteral("ours%1.sqlite").arg(round++));
        state.ResumeTiming();
        MDIndex index(db);
        index.beginBatch();
        for (const QString &path : f.paths) {
            QVariantMap attributes;
            RecordImporter::importFile(RecordImporter::Kind::Task, path, &attributes);
            index.setItem(path, QStringLiteral("com.norvale.nv4task"), 1, attributes);
        }
        index.commitBatch();
    }
}

void BM_Floor(benchmark::State &state)
{
    Fixture &f = fixture();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QByteArray db = QFile::encodeName(f.dir.filePath(QStringLiteral("floor%1.sqlite").arg(round++)));
        state.ResumeTiming();
        // libplist reads of every file.
        for (const QString &path : f.paths) {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            const QByteArray data = file.readAll();
            plist_t root = nullptr;
            plist_from_memory(data.constData(), uint32_t(data.size()), &root);
            benchmark::DoNotOptimize(root);
            plist_free(root);
        }
        // Bare FTS5 inserts of the same texts.
        sqlite3 *handle = nullptr;
        sqlite3_open(db.constData(), &handle);
        sqlite3_exec(handle, "PRAGMA journal_mode=WAL; CREATE VIRTUAL TABLE t USING fts5(path UNINDEXED, text); BEGIN",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt *insert = nullptr;
        sqlite3_prepare_v2(handle, "INSERT INTO t VALUES(?, ?)", -1, &insert, nullptr);
        for (int i = 0; i < f.paths.size(); ++i) {
            const QByteArray path = f.paths.at(i).toUtf8();
            const QByteArray text = f.texts.at(i).toUtf8();
            sqlite3_bind_text(insert, 1, path.constData(), int(path.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(handle);
    }
}

BENCHMARK(BM_IndexFiles)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    fixture();
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ours = reporter.times["BM_IndexFiles/iterations:2"];
    const double floor = reporter.times["BM_Floor/iterations:2"];
    std::printf("\n20000 metadata files: ours %.0f ms, floor (libplist reads + raw FTS5 inserts) %.0f ms, "
                "ratio %.2f (aim 1.5)\n",
                ours, floor, floor > 0 ? ours / floor : 0.0);
    benchmark::Shutdown();
    return 0;
}
