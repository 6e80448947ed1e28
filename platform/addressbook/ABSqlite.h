#pragma once

// A thin RAII layer over the SQLite C API: one connection, statements with
// bound parameters only (values never become SQL text).

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <sqlite3.h>

namespace platform {

class ABSqliteStatement
{
public:
    ABSqliteStatement(sqlite3 *db, const char *sql);
    ~ABSqliteStatement();
    ABSqliteStatement(const ABSqliteStatement &) = delete;
    ABSqliteStatement &operator=(const ABSqliteStatement &) = delete;

    bool isValid() const { return m_stmt != nullptr; }
    ABSqliteStatement &bind(int index, const QString &text);
    // Text already in UTF-8 (copied by SQLite).
    ABSqliteStatement &bindText(int index, QByteArrayView utf8);
    ABSqliteStatement &bind(int index, const QByteArray &blob);
    ABSqliteStatement &bind(int index, qint64 number);
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step();
    bool exec(); // steps to the end; true on SQLITE_DONE
    void reset();

    QString text(int column) const;
    QByteArray blob(int column) const;
    // The column's bytes as SQLite holds them, valid until the next step or reset.
    QByteArrayView bytes(int column) const;
    qint64 integer(int column) const;

private:
    sqlite3_stmt *m_stmt = nullptr;
};

// Inserts rows many at a time: one run of "<head> VALUES (...), (...), ..."
// per batch of rows. Most of what a one-row insert costs is the statement's
// own (starting, halting, resetting): a batch pays it once. Values are held
// (implicitly shared, not copied) until their batch is written; rows are
// written in the order they were given.
class ABSqliteBatchInsert
{
public:
    // head: "INSERT ... INTO table(columns)"; columns: values per row.
    // retryHead, when given: when head (one that ignores conflicts) left out
    // rows of a batch, all the batch's rows are written again, one to a
    // statement, in their order, with it (one that replaces).
    ABSqliteBatchInsert(sqlite3 *db, const char *head, int columns, int rowsPerBatch = 64,
                        const char *retryHead = nullptr);
    ~ABSqliteBatchInsert();
    ABSqliteBatchInsert(const ABSqliteBatchInsert &) = delete;
    ABSqliteBatchInsert &operator=(const ABSqliteBatchInsert &) = delete;

    // The next value of the row being given.
    ABSqliteBatchInsert &text(const QByteArray &utf8);
    ABSqliteBatchInsert &blob(const QByteArray &bytes);
    ABSqliteBatchInsert &integer(qint64 number);
    // Ends a row; writes the batch once it is full. False when writing failed.
    bool endRow();
    // Writes the rows given and not yet written. False when writing failed.
    bool flush();

private:
    struct Value
    {
        QByteArray bytes;
        qint64 number = 0;
        enum Kind : char { Text, Blob, Integer } kind = Integer;
    };
    bool write(sqlite3_stmt *statement, qsizetype rows);
    // Binds the values of rows [first, first + rows) to the statement's parameters.
    void bind(sqlite3_stmt *statement, qsizetype first, qsizetype rows) const;
    bool retry(qsizetype rows);
    sqlite3_stmt *prepare(const QByteArray &head, qsizetype rows) const;

    sqlite3 *m_db;
    QByteArray m_head;
    QByteArray m_retryHead;
    int m_columns;
    int m_rowsPerBatch;
    sqlite3_stmt *m_full = nullptr; // prepared on first need, run again for each full batch
    QList<Value> m_values;
};

// Runs SQL without parameters (schema, transactions).
bool abSqliteExec(sqlite3 *db, const char *sql);

} // namespace platform
