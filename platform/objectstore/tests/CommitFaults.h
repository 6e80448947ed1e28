#pragma once

// Real commit failures for tests: while a CommitFaults lives, every SQLite
// connection opened in the process gets a commit hook. Chosen commits fail
// (SQLite rolls their transaction back and COMMIT answers an error, as with
// a full disk), and a callback sees each commit as it starts, before
// anything of it is written (a test may stop the process there).

#include <QSet>
#include <QString>
#include <QStringList>

#include <sqlite3.h>

#include <functional>

class CommitFaults
{
public:
    CommitFaults()
    {
        current() = this;
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&install));
    }
    ~CommitFaults()
    {
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&install));
        current() = nullptr;
    }
    CommitFaults(const CommitFaults &) = delete;
    CommitFaults &operator=(const CommitFaults &) = delete;

    // Counting the commits that write from now on (1 is the next one), those
    // numbered here fail.
    void failCommits(const QSet<int> &numbers)
    {
        m_seen = 0;
        m_failing = numbers;
    }
    int commitsSeen() const { return m_seen; }

    // Called as each counted commit starts, with its number.
    std::function<void(int number)> onCommit;

private:
    static CommitFaults *&current()
    {
        static CommitFaults *faults = nullptr;
        return faults;
    }
    static int install(sqlite3 *db, const char **, const sqlite3_api_routines *)
    {
        sqlite3_commit_hook(db, &hook, nullptr);
        return SQLITE_OK;
    }
    static int hook(void *)
    {
        CommitFaults *faults = current();
        if (!faults)
            return 0;
        const int number = ++faults->m_seen;
        if (faults->onCommit)
            faults->onCommit(number);
        return faults->m_failing.contains(number) ? 1 : 0;
    }

    int m_seen = 0;
    QSet<int> m_failing;
};

// Every row of every table of a store file but the save records, one line a
// row, sorted: two dumps are equal when the stores hold the same.
inline QStringList dumpStore(const QString &path)
{
    QStringList lines;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return {QStringLiteral("cannot open %1").arg(path)};
    }
    QStringList tables;
    sqlite3_stmt *query = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'pm\\_%' ESCAPE '\\'",
                       -1, &query, nullptr);
    while (sqlite3_step(query) == SQLITE_ROW)
        tables << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(query, 0)));
    sqlite3_finalize(query);
    for (const QString &table : std::as_const(tables)) {
        // Names read from the file's own schema, quoted.
        const QByteArray sql = QStringLiteral("SELECT * FROM \"%1\"").arg(table).toUtf8();
        sqlite3_prepare_v2(db, sql.constData(), -1, &query, nullptr);
        while (sqlite3_step(query) == SQLITE_ROW) {
            QStringList cells{table};
            for (int i = 0; i < sqlite3_column_count(query); ++i) {
                const QByteArray bytes(static_cast<const char *>(sqlite3_column_blob(query, i)),
                                       sqlite3_column_bytes(query, i));
                cells << (sqlite3_column_type(query, i) == SQLITE_NULL ? QStringLiteral("NULL")
                                                                       : QString::fromLatin1(bytes.toHex()));
            }
            lines << cells.join(QLatin1Char('|'));
        }
        sqlite3_finalize(query);
    }
    sqlite3_close(db);
    lines.sort();
    return lines;
}

// How many rows a table of a store file holds (0 when it has no such table).
inline int countRows(const QString &path, const char *table)
{
    sqlite3 *db = nullptr;
    int count = 0;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *query = nullptr;
        const QByteArray sql = QByteArray("SELECT count(*) FROM ") + table;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &query, nullptr) == SQLITE_OK && sqlite3_step(query) == SQLITE_ROW)
            count = sqlite3_column_int(query, 0);
        sqlite3_finalize(query);
    }
    sqlite3_close(db);
    return count;
}
