#pragma once

// A thin RAII layer over the SQLite C API: one connection, statements with
// bound parameters only (values never become SQL text).

#include <QByteArray>
#include <QByteArrayView>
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

// Runs SQL without parameters (schema, transactions).
bool abSqliteExec(sqlite3 *db, const char *sql);

} // namespace platform
