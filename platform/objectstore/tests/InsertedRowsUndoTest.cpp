// The take-back of inserted rows written from the rows themselves holds the
// same changes as SQLite's session makes of the inserts, inverted: the same
// tables, primary keys, and every column's value with its type as stored.

#include "platform/objectstore/InsertedRowsUndo_p.h"

#include <QStringList>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

// A change set as sorted lines, one per change: its table, primary key
// columns, operation and old values with their types.
std::vector<std::string> describe(const QByteArray &changes)
{
    QStringList lines;
    sqlite3_changeset_iter *iter = nullptr;
    if (sqlite3changeset_start(&iter, int(changes.size()), const_cast<char *>(changes.constData())) != SQLITE_OK)
        return {"unreadable"};
    while (sqlite3changeset_next(iter) == SQLITE_ROW) {
        const char *table = nullptr;
        int columns = 0;
        int op = 0;
        int indirect = 0;
        sqlite3changeset_op(iter, &table, &columns, &op, &indirect);
        unsigned char *primaryKey = nullptr;
        sqlite3changeset_pk(iter, &primaryKey, &columns);
        QString line = QStringLiteral("%1 op %2 indirect %3 |").arg(QString::fromUtf8(table)).arg(op).arg(indirect);
        for (int c = 0; c < columns; ++c) {
            sqlite3_value *value = nullptr;
            sqlite3changeset_old(iter, c, &value);
            line += QStringLiteral(" pk%1:").arg(primaryKey[c]);
            switch (value ? sqlite3_value_type(value) : 0) {
            case SQLITE_INTEGER:
                line += QStringLiteral("int %1").arg(sqlite3_value_int64(value));
                break;
            case SQLITE_FLOAT:
                line += QStringLiteral("real %1").arg(sqlite3_value_double(value), 0, 'g', 17);
                break;
            case SQLITE_TEXT:
                line += QStringLiteral("text ") + QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(value)));
                break;
            case SQLITE_BLOB:
                line += QStringLiteral("blob ")
                    + QString::fromLatin1(QByteArray(static_cast<const char *>(sqlite3_value_blob(value)),
                                                     sqlite3_value_bytes(value))
                                              .toHex());
                break;
            case SQLITE_NULL:
                line += QStringLiteral("null");
                break;
            default:
                line += QStringLiteral("missing");
            }
        }
        lines << line;
    }
    if (sqlite3changeset_finalize(iter) != SQLITE_OK)
        lines << QStringLiteral("corrupt");
    lines.sort();
    std::vector<std::string> described;
    for (const QString &line : std::as_const(lines))
        described.push_back(line.toStdString());
    return described;
}

bool exec(sqlite3 *db, const char *sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace

TEST(InsertedRowsUndo, HoldsWhatTheSessionRecordsOfTheInsertsInverted)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    // Columns of each affinity, one added later as a migration adds it; a
    // second table the inserts do not touch.
    ASSERT_TRUE(exec(db, "CREATE TABLE t_Element (pk INTEGER PRIMARY KEY, ent TEXT NOT NULL, a_count INTEGER, "
                         "a_estimate REAL, a_due NUMERIC, a_title TEXT, a_info BLOB);"
                         "ALTER TABLE t_Element ADD COLUMN r_project INTEGER;"
                         "CREATE TABLE t_Other (pk INTEGER PRIMARY KEY, a_name TEXT)"));
    sqlite3_session *session = nullptr;
    ASSERT_EQ(sqlite3session_create(db, "main", &session), SQLITE_OK);
    ASSERT_EQ(sqlite3session_attach(session, nullptr), SQLITE_OK);
    ASSERT_TRUE(exec(db, "BEGIN"));

    const QByteArray longText(300, 'x');
    const QByteArray longerText(20000, 'y');
    const struct
    {
        qint64 key;
        QByteArray values; // after pk and ent
    } rows[] = {
        {1, "42, 2.5, '12', 'plain', x'00ff00', 7"},
        {2, "NULL, NULL, NULL, NULL, NULL, NULL"},
        // A whole number in a REAL column is kept as an integer on disk and
        // read as a real; text of numeric affinity becomes a number.
        {3, "-9223372036854775808, 3.0, '2.75', 'Élan café', x'', NULL"},
        {4, "9223372036854775807, -0.5, 'not a number', '" + longText + "', zeroblob(3), 1"},
        {7, "0, 1e300, 5, '" + longerText + "', x'01', 2"},
        {8, "1, 0.0, NULL, '', 'text in a blob column', 3"},
        {10, "2, 2.0, 2, 'deleted again', NULL, NULL"},
    };
    for (const auto &row : rows) {
        const QByteArray sql = "INSERT INTO t_Element VALUES (" + QByteArray::number(row.key) + ", 'Task', " + row.values + ")";
        ASSERT_TRUE(exec(db, sql.constData())) << sqlite3_errmsg(db);
    }
    // A row inserted and removed in the same transaction leaves nothing to take back.
    ASSERT_TRUE(exec(db, "DELETE FROM t_Element WHERE pk = 10"));

    int size = 0;
    void *changes = nullptr;
    ASSERT_EQ(sqlite3session_changeset(session, &size, &changes), SQLITE_OK);
    int invertedSize = 0;
    void *inverted = nullptr;
    ASSERT_EQ(sqlite3changeset_invert(size, changes, &invertedSize, &inverted), SQLITE_OK);
    const QByteArray expected(static_cast<const char *>(inverted), invertedSize);
    sqlite3_free(changes);
    sqlite3_free(inverted);
    sqlite3session_delete(session);

    // The keys as a save lists them, with one written twice, the removed
    // one and one without a row.
    QByteArray undo;
    ASSERT_TRUE(InsertedRowsUndo::append(db, QStringLiteral("t_Element"), {8, 1, 2, 3, 3, 4, 7, 10, 20}, &undo));
    EXPECT_EQ(describe(undo), describe(expected));
    EXPECT_EQ(describe(undo).size(), 6);

    // Applied, it takes the rows back as the session's record does.
    ASSERT_EQ(sqlite3changeset_apply(db, int(undo.size()), undo.data(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_stmt *count = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM t_Element", -1, &count, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(count, 0), 0);
    sqlite3_finalize(count);

    // No rows, or a table that is not there: nothing, and the second is a failure.
    QByteArray none;
    EXPECT_TRUE(InsertedRowsUndo::append(db, QStringLiteral("t_Element"), {1, 2}, &none));
    EXPECT_TRUE(none.isEmpty());
    EXPECT_FALSE(InsertedRowsUndo::append(db, QStringLiteral("t_Missing"), {1}, &none));
    EXPECT_TRUE(none.isEmpty());
    sqlite3_close(db);
}
