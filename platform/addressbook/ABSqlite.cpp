#include "platform/addressbook/ABSqlite.h"

namespace platform {

ABSqliteStatement::ABSqliteStatement(sqlite3 *db, const char *sql)
{
    if (db && sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
        m_stmt = nullptr;
}

ABSqliteStatement::~ABSqliteStatement() { sqlite3_finalize(m_stmt); }

ABSqliteStatement &ABSqliteStatement::bind(int index, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    return *this;
}

ABSqliteStatement &ABSqliteStatement::bindText(int index, QByteArrayView utf8)
{
    sqlite3_bind_text(m_stmt, index, utf8.data(), int(utf8.size()), SQLITE_TRANSIENT);
    return *this;
}

ABSqliteStatement &ABSqliteStatement::bind(int index, const QByteArray &blob)
{
    sqlite3_bind_blob(m_stmt, index, blob.constData(), int(blob.size()), SQLITE_TRANSIENT);
    return *this;
}

ABSqliteStatement &ABSqliteStatement::bind(int index, qint64 number)
{
    sqlite3_bind_int64(m_stmt, index, number);
    return *this;
}

int ABSqliteStatement::step() { return m_stmt ? sqlite3_step(m_stmt) : SQLITE_MISUSE; }

bool ABSqliteStatement::exec()
{
    int rc;
    while ((rc = step()) == SQLITE_ROW) {
    }
    return rc == SQLITE_DONE;
}

void ABSqliteStatement::reset()
{
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

QString ABSqliteStatement::text(int column) const
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, column)) : QString();
}

QByteArray ABSqliteStatement::blob(int column) const
{
    const void *p = sqlite3_column_blob(m_stmt, column);
    return p ? QByteArray(static_cast<const char *>(p), sqlite3_column_bytes(m_stmt, column)) : QByteArray();
}

QByteArrayView ABSqliteStatement::bytes(int column) const
{
    const void *p = sqlite3_column_blob(m_stmt, column);
    return p ? QByteArrayView(static_cast<const char *>(p), sqlite3_column_bytes(m_stmt, column)) : QByteArrayView();
}

qint64 ABSqliteStatement::integer(int column) const { return sqlite3_column_int64(m_stmt, column); }

ABSqliteBatchInsert::ABSqliteBatchInsert(sqlite3 *db, const char *head, int columns, int rowsPerBatch,
                                         const char *retryHead)
    : m_db(db), m_head(head), m_retryHead(retryHead), m_columns(columns), m_rowsPerBatch(rowsPerBatch)
{
    Q_ASSERT(columns > 0 && rowsPerBatch > 0);
    m_values.reserve(qsizetype(columns) * rowsPerBatch);
}

ABSqliteBatchInsert::~ABSqliteBatchInsert() { sqlite3_finalize(m_full); }

ABSqliteBatchInsert &ABSqliteBatchInsert::text(const QByteArray &utf8)
{
    m_values.append({utf8, 0, Value::Text});
    return *this;
}

ABSqliteBatchInsert &ABSqliteBatchInsert::blob(const QByteArray &bytes)
{
    m_values.append({bytes, 0, Value::Blob});
    return *this;
}

ABSqliteBatchInsert &ABSqliteBatchInsert::integer(qint64 number)
{
    m_values.append({QByteArray(), number, Value::Integer});
    return *this;
}

sqlite3_stmt *ABSqliteBatchInsert::prepare(const QByteArray &head, qsizetype rows) const
{
    QByteArray row = "(";
    for (int c = 0; c < m_columns; ++c)
        row += c ? ",?" : "?";
    row += ')';
    QByteArray sql = head + " VALUES " + row;
    for (qsizetype r = 1; r < rows; ++r)
        sql += ',' + row;
    sqlite3_stmt *statement = nullptr;
    if (!m_db || sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    return statement;
}

void ABSqliteBatchInsert::bind(sqlite3_stmt *statement, qsizetype first, qsizetype rows) const
{
    const qsizetype from = first * m_columns;
    const qsizetype n = rows * m_columns;
    for (qsizetype i = 0; i < n; ++i) {
        const Value &v = m_values.at(from + i);
        // The values stay alive (held in m_values) until the statement is
        // reset: SQLite may read them in place.
        const int index = int(i + 1);
        if (v.kind == Value::Integer)
            sqlite3_bind_int64(statement, index, v.number);
        else if (v.kind == Value::Text)
            sqlite3_bind_text(statement, index, v.bytes.constData(), int(v.bytes.size()), SQLITE_STATIC);
        else
            sqlite3_bind_blob(statement, index, v.bytes.constData(), int(v.bytes.size()), SQLITE_STATIC);
    }
}

bool ABSqliteBatchInsert::write(sqlite3_stmt *statement, qsizetype rows)
{
    if (!statement)
        return false;
    Q_ASSERT(rows * m_columns == m_values.size());
    bind(statement, 0, rows);
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement); // nothing left pointing at values about to go
    bool ok = rc == SQLITE_DONE;
    if (ok && !m_retryHead.isEmpty() && sqlite3_changes64(m_db) < rows)
        ok = retry(rows);
    m_values.clear();
    return ok;
}

bool ABSqliteBatchInsert::retry(qsizetype rows)
{
    // Every row of the batch again, not only those left out: the rows end
    // in the order they were given, as one statement per row leaves them.
    sqlite3_stmt *one = prepare(m_retryHead, 1);
    bool ok = one != nullptr;
    for (qsizetype r = 0; ok && r < rows; ++r) {
        bind(one, r, 1);
        ok = sqlite3_step(one) == SQLITE_DONE;
        sqlite3_reset(one);
    }
    sqlite3_finalize(one);
    return ok;
}

bool ABSqliteBatchInsert::endRow()
{
    Q_ASSERT(m_values.size() % m_columns == 0);
    if (m_values.size() < qsizetype(m_columns) * m_rowsPerBatch)
        return true;
    if (!m_full)
        m_full = prepare(m_head, m_rowsPerBatch);
    return write(m_full, m_rowsPerBatch);
}

bool ABSqliteBatchInsert::flush()
{
    Q_ASSERT(m_values.size() % m_columns == 0);
    const qsizetype rows = m_values.size() / m_columns;
    if (rows == 0)
        return true;
    sqlite3_stmt *statement = rows == m_rowsPerBatch && m_full ? m_full : prepare(m_head, rows);
    const bool ok = write(statement, rows);
    if (statement != m_full)
        sqlite3_finalize(statement);
    return ok;
}

bool abSqliteExec(sqlite3 *db, const char *sql)
{
    return db && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace platform
