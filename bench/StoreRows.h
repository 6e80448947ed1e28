#pragma once

// The rows an import adds to one of the program's stores, learnt once and
// written again by raw SQLite prepared INSERTs in one transaction into a
// fresh copy of an empty store file (the store's own tables and indexes), in
// the journal and sync modes the object store opens its files with (WAL,
// synchronous=FULL): the store side of an import's floor.
//
// Which rows those are is learnt once, untimed: the program imports into a
// store of its own, and every row that store holds beyond an empty store is
// captured (StoreRows::capture). Text cells equal to a field of the input
// record ("line") they come from are bound from what the floor's reader
// read, the other cells (dates as numbers, identifiers, flags) as captured.

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <sqlite3.h>

#include <cstdio>
#include <optional>

class StoreRows
{
public:
    // emptyStore: a store file the program made and closed with nothing in
    // it; importedStore: one it made and closed after importing `lines`, the
    // input records as the floor's reader reads them (one list of text fields
    // each), in the order the import stores them. Answers nothing when a file
    // cannot be read.
    static std::optional<StoreRows> capture(const QString &emptyStore, const QString &importedStore,
                                            const QList<QStringList> &lines)
    {
        // Everything in the main file, so a copy of it alone has the tables.
        sqlite3 *emptyDb = nullptr;
        const bool checkpointed = sqlite3_open_v2(QFile::encodeName(emptyStore).constData(), &emptyDb,
                                                  SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
            && sqlite3_exec(emptyDb, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(emptyDb);
        QFile empty(emptyStore);
        if (!checkpointed || !empty.open(QIODevice::ReadOnly))
            return std::nullopt;
        StoreRows rows;
        rows.m_emptyFile = empty.readAll();
        rows.m_lines = int(lines.size());

        sqlite3 *db = nullptr;
        if (sqlite3_open_v2(QFile::encodeName(importedStore).constData(), &db, SQLITE_OPEN_READWRITE, nullptr)
            != SQLITE_OK) {
            sqlite3_close(db);
            return std::nullopt;
        }
        const QByteArray attach = "ATTACH DATABASE '" + QFile::encodeName(emptyStore).replace('\'', "''") + "' AS e";
        bool ok = sqlite3_exec(db, attach.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
        QStringList names;
        forEachRow(db, "SELECT name FROM main.sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                       "ORDER BY rowid",
                   [&names](sqlite3_stmt *s) { names.append(text(s, 0)); });
        for (const QString &name : std::as_const(names)) {
            Table table;
            table.name = name;
            const QByteArray quoted = '"' + name.toUtf8() + '"';
            // What the import added or changed; EXCEPT keeps the rows in the
            // order of their first column, the primary key of the store's
            // tables, so in the order of the lines.
            ok = forEachRow(db, "SELECT * FROM main." + quoted + " EXCEPT SELECT * FROM e." + quoted,
                            [&table](sqlite3_stmt *s) {
                                QList<QVariant> row;
                                for (int c = 0; c < sqlite3_column_count(s); ++c)
                                    row.append(cell(s, c));
                                table.rows.append(row);
                            }) && ok;
            if (table.rows.isEmpty())
                continue;
            table.columns = int(table.rows.first().size());
            if (rows.m_lines > 0 && table.rows.size() % rows.m_lines == 0)
                table.perLine = int(table.rows.size() / rows.m_lines);
            table.fieldOf.fill(-1, table.columns);
            if (table.perLine == 1)
                table.fieldOf = fieldsOf(table.rows, lines);
            rows.m_tables.append(table);
        }
        sqlite3_close(db);
        if (!ok)
            return std::nullopt;
        rows.compact();
        return rows;
    }

    // The rows learnt from stores a run of this program of its own made, so
    // that the heap the learning import leaves behind slows none of the
    // timed runs: the program is run again with `arguments` and answers 0
    // once it made emptyStore and importedStore (see capture). What the
    // floor writes is printed after `label`, for a look.
    static std::optional<StoreRows> learnFromRun(const QStringList &arguments, const QString &emptyStore,
                                                 const QString &importedStore, const QList<QStringList> &lines,
                                                 const QString &label = QString())
    {
        if (QProcess::execute(QCoreApplication::applicationFilePath(), arguments) != 0)
            return std::nullopt;
        std::optional<StoreRows> rows = capture(emptyStore, importedStore, lines);
        if (rows)
            for (const QString &line : rows->summary())
                std::printf("%sfloor writes %s\n", qPrintable(label), qPrintable(line));
        return rows;
    }

    // Rows per table, for a look at what the floor writes.
    QStringList summary() const
    {
        QStringList lines;
        for (const Table &t : m_tables) {
            int fromCsv = 0;
            for (int f : t.fieldOf)
                fromCsv += f >= 0;
            lines.append(QStringLiteral("%1: %2 rows of %3 columns, %4 bound from the read fields")
                             .arg(t.name)
                             .arg(t.rows.size())
                             .arg(t.columns)
                             .arg(fromCsv));
        }
        return lines;
    }

    // Untimed: the empty store's tables and indexes at path.
    bool prepareFile(const QString &path) const
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(m_emptyFile) == m_emptyFile.size();
    }

    // Timed: the captured rows written into the file prepareFile made, line
    // by line, text fields taken from `lines` (what the reader read now).
    bool insert(const QString &path, const QList<QStringList> &lines) const
    {
        if (lines.size() != m_lines)
            return false;
        sqlite3 *db = nullptr;
        bool ok = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr)
            == SQLITE_OK;
        ok = ok && sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA temp_store=MEMORY",
                                nullptr, nullptr, nullptr) == SQLITE_OK;
        QList<sqlite3_stmt *> statements;
        for (const Table &t : m_tables) {
            QByteArray sql = (t.perLine ? "INSERT INTO \"" : "INSERT OR REPLACE INTO \"") + t.name.toUtf8()
                + "\" VALUES(";
            for (int c = 0; c < t.columns; ++c)
                sql += c ? ",?" : "?";
            sqlite3_stmt *statement = nullptr;
            ok = ok && sqlite3_prepare_v2(db, sql + ')', -1, &statement, nullptr) == SQLITE_OK;
            statements.append(statement);
        }
        ok = ok && sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
        for (int line = 0; ok && line < m_lines; ++line) {
            for (int t = 0; ok && t < m_tables.size(); ++t) {
                const Table &table = m_tables.at(t);
                for (int r = line * table.perLine; ok && r < (line + 1) * table.perLine; ++r)
                    ok = step(statements.at(t), table, table.rows.at(r), &lines.at(line));
            }
        }
        for (int t = 0; ok && t < m_tables.size(); ++t) {
            const Table &table = m_tables.at(t);
            if (table.perLine == 0)
                for (const QList<QVariant> &row : table.rows)
                    ok = ok && step(statements.at(t), table, row, nullptr);
        }
        ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        for (sqlite3_stmt *statement : std::as_const(statements))
            sqlite3_finalize(statement);
        sqlite3_close(db);
        return ok;
    }

private:
    struct Table
    {
        QString name;
        int columns = 0;
        int perLine = 0; // rows each line adds; 0: rows written once, after the lines
        QList<QList<QVariant>> rows;
        QList<int> fieldOf; // the field of its line each column holds, or -1
    };

    // The rows copied again, one after another, and the first copies freed:
    // the reading above leaves the rows scattered among freed chunks (SQLite's
    // pages, growing lists), a heap in which the many small allocations of a
    // floor's reader become markedly slower than in a program's run.
    void compact()
    {
        for (Table &table : m_tables) {
            QList<QList<QVariant>> copies;
            copies.reserve(table.rows.size());
            for (const QList<QVariant> &row : std::as_const(table.rows)) {
                QList<QVariant> copy;
                copy.reserve(row.size());
                for (const QVariant &cell : row) {
                    if (cell.metaType() == QMetaType::fromType<QString>()) {
                        const QString text = cell.toString();
                        copy.append(QString(text.constData(), text.size()));
                    } else if (cell.metaType() == QMetaType::fromType<QByteArray>()) {
                        const QByteArray blob = cell.toByteArray();
                        copy.append(QByteArray(blob.constData(), blob.size()));
                    } else {
                        copy.append(cell);
                    }
                }
                copies.append(copy);
            }
            table.rows = copies;
        }
    }

    template<class Each>
    static bool forEachRow(sqlite3 *db, const QByteArray &sql, Each &&each)
    {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) != SQLITE_OK)
            return false;
        int code;
        while ((code = sqlite3_step(statement)) == SQLITE_ROW)
            each(statement);
        sqlite3_finalize(statement);
        return code == SQLITE_DONE;
    }

    static QString text(sqlite3_stmt *s, int c)
    {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, c)), sqlite3_column_bytes(s, c));
    }

    static QVariant cell(sqlite3_stmt *s, int c)
    {
        switch (sqlite3_column_type(s, c)) {
        case SQLITE_INTEGER:
            return QVariant(qint64(sqlite3_column_int64(s, c)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(s, c));
        case SQLITE_TEXT:
            return QVariant(text(s, c));
        case SQLITE_BLOB:
            return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(s, c)), sqlite3_column_bytes(s, c)));
        default:
            return QVariant();
        }
    }

    // For each column, the field every line's row holds in it, or -1.
    static QList<int> fieldsOf(const QList<QList<QVariant>> &rows, const QList<QStringList> &lines)
    {
        QList<int> fields(rows.first().size(), -1);
        for (int c = 0; c < fields.size(); ++c) {
            if (rows.first().at(c).metaType() != QMetaType::fromType<QString>())
                continue;
            const int field = int(lines.first().indexOf(rows.first().at(c).toString()));
            if (field < 0)
                continue;
            bool everyLine = true;
            for (int line = 0; everyLine && line < rows.size(); ++line)
                everyLine = rows.at(line).at(c).metaType() == QMetaType::fromType<QString>()
                    && rows.at(line).at(c).toString() == lines.at(line).value(field);
            if (everyLine)
                fields[c] = field;
        }
        return fields;
    }

    static bool step(sqlite3_stmt *statement, const Table &table, const QList<QVariant> &row, const QStringList *line)
    {
        for (int c = 0; c < table.columns; ++c) {
            const QVariant &value = row.at(c);
            const int field = line ? table.fieldOf.at(c) : -1;
            if (field >= 0) {
                const QByteArray utf8 = line->value(field).toUtf8();
                sqlite3_bind_text(statement, c + 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
                continue;
            }
            switch (value.metaType().id()) {
            case QMetaType::LongLong:
                sqlite3_bind_int64(statement, c + 1, value.toLongLong());
                break;
            case QMetaType::Double:
                sqlite3_bind_double(statement, c + 1, value.toDouble());
                break;
            case QMetaType::QString: {
                const QByteArray utf8 = value.toString().toUtf8();
                sqlite3_bind_text(statement, c + 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::QByteArray: {
                const QByteArray blob = value.toByteArray();
                sqlite3_bind_blob(statement, c + 1, blob.constData(), int(blob.size()), SQLITE_TRANSIENT);
                break;
            }
            default:
                sqlite3_bind_null(statement, c + 1);
            }
        }
        const bool done = sqlite3_step(statement) == SQLITE_DONE;
        sqlite3_reset(statement);
        return done;
    }

    QByteArray m_emptyFile;
    int m_lines = 0;
    QList<Table> m_tables;
};
