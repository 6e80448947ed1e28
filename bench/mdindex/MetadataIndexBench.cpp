// Indexing 20,000 task metadata files (read, import, index in one batch),
// beside the floor: the same files read with libplist alone, and the same
// rows written with bare statements in one transaction: an item row (path,
// content type, time, identifier, display name, the attributes as the file's
// bytes) and an FTS5 row of the same text sharing its row id. Prints
// ours/floor; the aim is 1.5.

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
            // Written without the program's synced save: the files only need to be there.
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(platform::PropertyList::write(task, platform::PlistFormat::Binary));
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
        sqlite3 *handle = nullptr;
        sqlite3_open(db.constData(), &handle);
        sqlite3_exec(handle,
                     "PRAGMA journal_mode=WAL;"
                     "CREATE TABLE items(id INTEGER PRIMARY KEY, path TEXT UNIQUE, content_type TEXT, modified INTEGER,"
                     " identifier TEXT, display_name TEXT, attributes BLOB);"
                     "CREATE VIRTUAL TABLE item_text USING fts5(text); BEGIN",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt *item = nullptr;
        sqlite3_prepare_v2(handle, "INSERT INTO items(path, content_type, modified, identifier, display_name, attributes)"
                                   " VALUES(?, 'com.norvale.nv4task', 1, '', ?, ?)",
                           -1, &item, nullptr);
        sqlite3_stmt *insert = nullptr;
        sqlite3_prepare_v2(handle, "INSERT INTO item_text(rowid, text) VALUES(?, ?)", -1, &insert, nullptr);
        for (int i = 0; i < f.paths.size(); ++i) {
            // A libplist read of the file; its summary is the display name.
            QFile file(f.paths.at(i));
            file.open(QIODevice::ReadOnly);
            const QByteArray data = file.readAll();
            plist_t root = nullptr;
            plist_from_memory(data.constData(), uint32_t(data.size()), &root);
            uint64_t summaryLength = 0;
            const char *summary = plist_get_string_ptr(plist_dict_get_item(root, "summary"), &summaryLength);
            const QByteArray path = f.paths.at(i).toUtf8();
            const QByteArray text = f.texts.at(i).toUtf8();
            sqlite3_bind_text(item, 1, path.constData(), int(path.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(item, 2, summary, int(summaryLength), SQLITE_TRANSIENT);
            sqlite3_bind_blob(item, 3, data.constData(), int(data.size()), SQLITE_TRANSIENT);
            sqlite3_step(item);
            sqlite3_reset(item);
            plist_free(root);
            sqlite3_bind_int64(insert, 1, sqlite3_last_insert_rowid(handle));
            sqlite3_bind_text(insert, 2, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(item);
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
    std::printf("\n20000 metadata files: ours %.0f ms, floor (libplist reads + raw item and FTS5 inserts) %.0f ms, "
                "ratio %.2f (aim 1.5)\n",
                ours, floor, floor > 0 ? ours / floor : 0.0);
    benchmark::Shutdown();
    return 0;
}
