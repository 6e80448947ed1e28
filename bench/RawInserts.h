#pragma once

// The floor of the CSV imports: rows written into a new SQLite file by one
// prepared INSERT in one transaction, in the journal and sync modes the
// object store opens its files with (WAL, synchronous=FULL), as text
// columns of a table without indexes.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <sqlite3.h>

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

// Rows read already (by the program's reader), written as above.
inline void insertRowsRaw(const QString &path, const QList<QStringList> &rows, int columns)
{
    RawInserter inserter(path, columns);
    for (const QStringList &row : rows)
        inserter.insert([&row](int c) { return row.value(c).toUtf8(); });
}
