#pragma once

// The floor of the CSV imports: the CSV reader, then the rows the program's
// store writes for the import inserted raw (StoreRows), the lines being the
// CSV rows as the reader reads them.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "StoreRows.h"
#include "WABDelimitedTextReader.h"

#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>

// The lines of a CSV file as the program's reader reads them.
inline QList<QStringList> readCsvLines(const QString &csv)
{
    return WABDelimitedTextReader::readFile(csv, std::nullopt, QStringLiteral(",")).rows;
}

// The rows an import of csv through the program adds to its store:
// makeStore(path, imports) makes a store file at path with the program's
// store class, imports csv into it when imports is true, and closes it.
// What the floor writes is printed, for a look.
template<class MakeStore>
std::optional<StoreRows> learnStoreRows(const QString &csv, MakeStore &&makeStore)
{
    QTemporaryDir dir;
    const QString empty = dir.filePath(QStringLiteral("empty.store"));
    const QString imported = dir.filePath(QStringLiteral("imported.store"));
    if (!makeStore(empty, false) || !makeStore(imported, true))
        return std::nullopt;
    std::optional<StoreRows> rows = StoreRows::capture(empty, imported, readCsvLines(csv));
    if (rows)
        for (const QString &line : rows->summary())
            std::printf("floor writes %s\n", qPrintable(line));
    return rows;
}

// The floor's timed work: the reader, then the rows inserted raw into a copy
// of an empty store made before the clock runs.
inline void runFloor(benchmark::State &state, const std::optional<StoreRows> &rows, const QString &csv)
{
    if (!rows) {
        state.SkipWithError("the rows of an import could not be learnt");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QString store = dir.filePath(QStringLiteral("floor.store"));
        const bool prepared = rows->prepareFile(store);
        state.ResumeTiming();
        if (!prepared || !rows->insert(store, readCsvLines(csv)))
            state.SkipWithError("the raw inserts failed");
    }
}

// The simpler floor the contacts figure keeps (its floor is a bare parse, not
// the program's reader): rows inserted as text columns of a table without
// indexes, in the store's journal and sync modes.
class RawInserter
{
public:
    RawInserter(const QString &path, int columns)
        : m_columns(columns)
    {
        sqlite3_open(QFile::encodeName(path).constData(), &m_db);
        sqlite3_exec(m_db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        sqlite3_exec(m_db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        QString create = QStringLiteral("CREATE TABLE t(");
        QString insert = QStringLiteral("INSERT INTO t VALUES(");
        for (int c = 0; c < columns; ++c) {
            create += QStringLiteral("%1c%2 TEXT").arg(c ? QStringLiteral(",") : QString()).arg(c);
            insert += c ? QStringLiteral(",?") : QStringLiteral("?");
        }
        sqlite3_exec(m_db, (create + QLatin1Char(')')).toUtf8().constData(), nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(m_db, (insert + QLatin1Char(')')).toUtf8().constData(), -1, &m_statement, nullptr);
        sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr);
    }

    ~RawInserter()
    {
        sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_finalize(m_statement);
        sqlite3_close(m_db);
    }

    RawInserter(const RawInserter &) = delete;
    RawInserter &operator=(const RawInserter &) = delete;

    // One row; valueAt(column) gives the UTF-8 text of each column.
    template<class ValueAt>
    void insert(ValueAt &&valueAt)
    {
        for (int c = 0; c < m_columns; ++c) {
            const QByteArray value = valueAt(c);
            sqlite3_bind_text(m_statement, c + 1, value.constData(), int(value.size()), SQLITE_TRANSIENT);
        }
        sqlite3_step(m_statement);
        sqlite3_reset(m_statement);
    }

private:
    int m_columns = 0;
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_statement = nullptr;
};
