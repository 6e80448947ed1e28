#include "platform/objectstore/InsertedRowsUndo_p.h"

#include "platform/objectstore/SqlStatement_p.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// SQLite's variable-length integer, which change sets use for lengths and
// column counts.
void appendVarint(QByteArray &out, quint64 value)
{
    if (value & (quint64(0xff000000) << 32)) {
        char bytes[9];
        bytes[8] = char(value & 0xff);
        value >>= 8;
        for (int i = 7; i >= 0; --i) {
            bytes[i] = char((value & 0x7f) | 0x80);
            value >>= 7;
        }
        out.append(bytes, 9);
        return;
    }
    char reversed[9];
    int n = 0;
    do {
        reversed[n++] = char((value & 0x7f) | 0x80);
        value >>= 7;
    } while (value);
    reversed[0] = char(reversed[0] & 0x7f);
    while (n)
        out.append(reversed[--n]);
}

void appendBigEndian(QByteArray &out, quint64 value)
{
    char bytes[8];
    for (int i = 7; i >= 0; --i) {
        bytes[i] = char(value & 0xff);
        value >>= 8;
    }
    out.append(bytes, 8);
}

// One column of the current row, typed as SQLite holds it.
void appendValue(QByteArray &out, sqlite3_stmt *statement, int column)
{
    const int type = sqlite3_column_type(statement, column);
    out.append(char(type));
    switch (type) {
    case SQLITE_INTEGER:
        appendBigEndian(out, quint64(sqlite3_column_int64(statement, column)));
        break;
    case SQLITE_FLOAT: {
        const double real = sqlite3_column_double(statement, column);
        quint64 bits = 0;
        std::memcpy(&bits, &real, sizeof bits);
        appendBigEndian(out, bits);
        break;
    }
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        const void *bytes = type == SQLITE_TEXT ? static_cast<const void *>(sqlite3_column_text(statement, column))
                                                : sqlite3_column_blob(statement, column);
        const int size = sqlite3_column_bytes(statement, column);
        appendVarint(out, quint64(size));
        if (size > 0)
            out.append(static_cast<const char *>(bytes), size);
        break;
    }
    default: // NULL: the type alone
        break;
    }
}

} // namespace

bool InsertedRowsUndo::append(sqlite3 *db, const QString &table, std::vector<qint64> keys, QByteArray *undo)
{
    if (keys.empty())
        return true;
    const QByteArray name = table.toUtf8();
    // The table's header: its columns, which of them make its primary key
    // (by their place in it), and its name.
    QByteArray primaryKey;
    {
        SqlStatement info(db, "SELECT pk FROM pragma_table_info(?1) ORDER BY cid");
        if (!info.isValid())
            return false;
        info.bind(1, table);
        int rc;
        while ((rc = info.step()) == SQLITE_ROW)
            primaryKey.append(char(sqlite3_column_int(info.get(), 0)));
        if (rc != SQLITE_DONE || primaryKey.isEmpty())
            return false;
    }
    QByteArray quotedName = name;
    quotedName.replace('"', "\"\"");
    const QByteArray sql = "SELECT * FROM main.\"" + quotedName + "\" WHERE rowid BETWEEN ?1 AND ?2 ORDER BY rowid";
    SqlStatement select(db, sql.constData());
    if (!select.isValid() || sqlite3_column_count(select.get()) != primaryKey.size())
        return false;

    QByteArray changes;
    changes.append('T');
    appendVarint(changes, quint64(primaryKey.size()));
    changes.append(primaryKey);
    changes.append(name.constData(), name.size() + 1); // with its terminating zero
    const qsizetype header = changes.size();

    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    const int columns = int(primaryKey.size());
    for (size_t first = 0; first < keys.size();) {
        size_t last = first;
        while (last + 1 < keys.size() && keys[last + 1] == keys[last] + 1)
            ++last;
        sqlite3_stmt *rows = select.get();
        sqlite3_reset(rows);
        select.bind(1, keys[first]);
        select.bind(2, keys[last]);
        int rc;
        while ((rc = select.step()) == SQLITE_ROW) {
            changes.append(char(SQLITE_DELETE));
            changes.append('\0'); // a direct change
            for (int c = 0; c < columns; ++c)
                appendValue(changes, rows, c);
        }
        if (rc != SQLITE_DONE)
            return false;
        first = last + 1;
    }
    if (changes.size() > header)
        undo->append(changes);
    return true;
}

} // namespace platform
