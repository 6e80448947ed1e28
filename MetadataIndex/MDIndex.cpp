#include "MDIndex.h"

#include <QDataStream>
#include <QDateTime>
#include <QHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QtEndian>

#include <algorithm>
#include <cstring>

#include <sqlite3.h>

namespace {

// The statements of an index, prepared once and kept (the text of each is a
// literal, so its address names it).
class StatementCache
{
public:
    ~StatementCache()
    {
        for (sqlite3_stmt *statement : std::as_const(m_statements))
            sqlite3_finalize(statement);
    }
    sqlite3_stmt *get(sqlite3 *db, const char *sql)
    {
        sqlite3_stmt *&statement = m_statements[sql];
        if (!statement)
            sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        return statement;
    }

private:
    QHash<const char *, sqlite3_stmt *> m_statements;
};

// One use of a kept statement: reset and unbound when it goes out of use.
class Statement
{
public:
    Statement(StatementCache &cache, sqlite3 *db, const char *sql) : m_statement(cache.get(db, sql)) {}
    ~Statement()
    {
        if (m_statement) {
            sqlite3_reset(m_statement);
            sqlite3_clear_bindings(m_statement);
        }
    }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    bool isValid() const { return m_statement; }
    void bind(int index, const QString &text)
    {
        const QByteArray utf8 = text.toUtf8();
        sqlite3_bind_text(m_statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    void bind(int index, qint64 value) { sqlite3_bind_int64(m_statement, index, value); }
    void bindBlob(int index, const QByteArray &data)
    {
        sqlite3_bind_blob(m_statement, index, data.constData(), int(data.size()), SQLITE_TRANSIENT);
    }
    int step() { return m_statement ? sqlite3_step(m_statement) : SQLITE_ERROR; }
    QString text(int column) const
    {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column)));
    }
    qint64 integer(int column) const { return sqlite3_column_int64(m_statement, column); }
    QByteArray blob(int column) const
    {
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(m_statement, column)),
                          sqlite3_column_bytes(m_statement, column));
    }

private:
    sqlite3_stmt *m_statement = nullptr;
};

// Appends each text of a value, a line break between two texts.
void appendText(const QVariant &value, QString *out, bool *any)
{
    const auto add = [out, any](const QString &text) {
        if (*any)
            out->append(QLatin1Char('\n'));
        out->append(text);
        *any = true;
    };
    switch (value.typeId()) {
    case QMetaType::QString:
        add(value.toString());
        break;
    case QMetaType::QStringList:
        for (const QString &text : value.toStringList())
            add(text);
        break;
    case QMetaType::QVariantList:
        for (const QVariant &item : value.toList())
            appendText(item, out, any);
        break;
    default:
        break;
    }
}

// Attributes as stored: the count, then each key and a tagged value. Texts
// are UTF-8 with a 32-bit length, numbers little-endian; the types the
// importers give (texts, lists, 64-bit integers, reals, booleans, UTC
// moments) have a tag of their own, any other value keeps its QDataStream
// form. Written and read without a stream device: an index is filled with
// tens of thousands of these at a time.
enum Tag : char {
    TagString = 's',
    TagStringList = 'l',
    TagList = 'v',
    TagInt64 = 'i',
    TagDouble = 'd',
    TagBool = 'b',
    TagUtcDate = 't',
    TagOther = 'x',
};

constexpr int kMaxListDepth = 32;

class AttributeWriter
{
public:
    QByteArray data;

    void map(const QVariantMap &attributes)
    {
        data.reserve(512);
        count(attributes.size());
        for (auto it = attributes.cbegin(); it != attributes.cend(); ++it) {
            text(it.key());
            value(it.value(), 0);
        }
    }

private:
    void count(qsizetype n) { number(quint32(n)); }

    template <typename T>
    void number(T v)
    {
        char bytes[sizeof(T)];
        qToLittleEndian(v, bytes);
        data.append(bytes, sizeof(T));
    }

    // Encoded straight into the output, its length written in front after.
    void text(const QString &s)
    {
        const qsizetype lengthAt = data.size();
        data.resize(lengthAt + 4 + m_utf8.requiredSpace(s.size()));
        char *start = data.data() + lengthAt + 4;
        const char *end = m_utf8.appendToBuffer(start, s);
        data.resize(end - data.constData());
        qToLittleEndian(quint32(end - start), data.data() + lengthAt);
    }

    QStringEncoder m_utf8{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};

    static bool allTexts(const QStringList &list)
    {
        return std::none_of(list.cbegin(), list.cend(), [](const QString &s) { return s.isNull(); });
    }

    void value(const QVariant &v, int depth)
    {
        switch (v.typeId()) {
        case QMetaType::QString:
            if (v.toString().isNull())
                break; // null and empty differ: the stream form keeps that
            data.append(TagString);
            text(v.toString());
            return;
        case QMetaType::QStringList: {
            const QStringList list = v.toStringList();
            if (!allTexts(list))
                break;
            data.append(TagStringList);
            count(list.size());
            for (const QString &s : list)
                text(s);
            return;
        }
        case QMetaType::QVariantList: {
            if (depth >= kMaxListDepth)
                break;
            const QVariantList list = v.toList();
            data.append(TagList);
            count(list.size());
            for (const QVariant &item : list)
                value(item, depth + 1);
            return;
        }
        case QMetaType::LongLong:
            data.append(TagInt64);
            number(v.toLongLong());
            return;
        case QMetaType::Double: {
            const double d = v.toDouble();
            quint64 bits;
            std::memcpy(&bits, &d, sizeof bits);
            data.append(TagDouble);
            number(bits);
            return;
        }
        case QMetaType::Bool:
            data.append(TagBool);
            data.append(char(v.toBool()));
            return;
        case QMetaType::QDateTime: {
            const QDateTime moment = v.toDateTime();
            if (!moment.isValid() || moment.timeSpec() != Qt::UTC)
                break;
            data.append(TagUtcDate);
            number(moment.toMSecsSinceEpoch());
            return;
        }
        default:
            break;
        }
        QByteArray streamed;
        QDataStream out(&streamed, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        out << v;
        data.append(TagOther);
        count(streamed.size());
        data.append(streamed);
    }
};

// Reads what AttributeWriter wrote; anything short or unknown fails the whole.
class AttributeReader
{
public:
    explicit AttributeReader(const QByteArray &data) : m_data(data) {}

    bool map(QVariantMap *attributes)
    {
        quint32 n = 0;
        if (!count(&n))
            return false;
        for (quint32 i = 0; i < n; ++i) {
            QString key;
            QVariant v;
            if (!text(&key) || !value(&v, 0))
                return false;
            attributes->insert(key, v);
        }
        return m_at == m_data.size();
    }

private:
    bool has(qsizetype bytes) const { return bytes >= 0 && m_data.size() - m_at >= bytes; }

    template <typename T>
    bool number(T *v)
    {
        if (!has(sizeof(T)))
            return false;
        *v = qFromLittleEndian<T>(m_data.constData() + m_at);
        m_at += sizeof(T);
        return true;
    }

    // A count is never more than the bytes left: each item takes one at least.
    bool count(quint32 *n) { return number(n) && has(*n); }

    bool text(QString *s)
    {
        quint32 length = 0;
        if (!number(&length) || !has(length))
            return false;
        *s = QString::fromUtf8(m_data.constData() + m_at, length);
        m_at += length;
        return true;
    }

    bool value(QVariant *v, int depth)
    {
        if (!has(1))
            return false;
        const char tag = m_data.at(m_at++);
        switch (tag) {
        case TagString: {
            QString s;
            if (!text(&s))
                return false;
            *v = s;
            return true;
        }
        case TagStringList: {
            quint32 n = 0;
            if (!count(&n))
                return false;
            QStringList list;
            list.reserve(n);
            for (quint32 i = 0; i < n; ++i) {
                QString s;
                if (!text(&s))
                    return false;
                list.append(s);
            }
            *v = list;
            return true;
        }
        case TagList: {
            quint32 n = 0;
            if (depth >= kMaxListDepth || !count(&n))
                return false;
            QVariantList list;
            list.reserve(n);
            for (quint32 i = 0; i < n; ++i) {
                QVariant item;
                if (!value(&item, depth + 1))
                    return false;
                list.append(item);
            }
            *v = list;
            return true;
        }
        case TagInt64: {
            qint64 n = 0;
            if (!number(&n))
                return false;
            *v = QVariant::fromValue(n);
            return true;
        }
        case TagDouble: {
            quint64 bits = 0;
            if (!number(&bits))
                return false;
            double d;
            std::memcpy(&d, &bits, sizeof d);
            *v = d;
            return true;
        }
        case TagBool:
            if (!has(1))
                return false;
            *v = m_data.at(m_at++) != 0;
            return true;
        case TagUtcDate: {
            qint64 msecs = 0;
            if (!number(&msecs))
                return false;
            *v = QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
            return true;
        }
        case TagOther: {
            quint32 length = 0;
            if (!number(&length) || !has(length))
                return false;
            QDataStream in(QByteArray::fromRawData(m_data.constData() + m_at, length));
            in.setVersion(QDataStream::Qt_6_0);
            in >> *v;
            m_at += length;
            return in.status() == QDataStream::Ok;
        }
        default:
            return false;
        }
    }

    const QByteArray &m_data;
    qsizetype m_at = 0;
};

QByteArray encodeAttributes(const QVariantMap &attributes)
{
    AttributeWriter writer;
    writer.map(attributes);
    return writer.data;
}

QVariantMap decodeAttributes(const QByteArray &data)
{
    QVariantMap attributes;
    AttributeReader reader(data);
    return reader.map(&attributes) ? attributes : QVariantMap();
}

// Each word as an FTS5 string (quotes doubled) with a prefix star: the words
// of the user never act as operators.
QString matchExpression(const QString &words)
{
    QStringList terms;
    for (QString word : words.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        word.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        terms.append(QLatin1Char('"') + word + QStringLiteral("\"*"));
    }
    return terms.join(QLatin1Char(' '));
}

} // namespace

struct MDIndex::Private
{
    sqlite3 *db = nullptr;
    QString error;
    StatementCache statements;

    bool exec(const char *sql)
    {
        char *message = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK)
            return true;
        error = QString::fromUtf8(message ? message : "error");
        sqlite3_free(message);
        return false;
    }

    // The index is a cache of the files: one made by an earlier version of
    // this program (other tables; attributes as a QDataStream of the map, as
    // version 2 kept them) is dropped and filled again by the next scan.
    bool createSchema()
    {
        sqlite3_stmt *version = nullptr;
        int found = -1;
        if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &version, nullptr) == SQLITE_OK
            && sqlite3_step(version) == SQLITE_ROW)
            found = sqlite3_column_int(version, 0);
        sqlite3_finalize(version);
        if (found == kSchemaVersion)
            return true;
        // The text table holds only the text: its rows share the items' ids,
        // which give the path and the rest.
        if (!exec("BEGIN IMMEDIATE"))
            return false;
        if (exec("DROP TABLE IF EXISTS item_text; DROP TABLE IF EXISTS items;"
                 "CREATE TABLE items(id INTEGER PRIMARY KEY, path TEXT UNIQUE, content_type TEXT, "
                 "modified INTEGER, identifier TEXT, display_name TEXT, attributes BLOB);"
                 "CREATE VIRTUAL TABLE item_text USING fts5(text);"
                 "PRAGMA user_version = 3")
            && exec("COMMIT"))
            return true;
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }

    static constexpr int kSchemaVersion = 3;
};

MDIndex::MDIndex(const QString &databasePath) : d(new Private)
{
    QDir().mkpath(QFileInfo(databasePath).absolutePath());
    if (sqlite3_open(QFile::encodeName(databasePath).constData(), &d->db) != SQLITE_OK) {
        d->error = QString::fromUtf8(sqlite3_errmsg(d->db));
        sqlite3_close(d->db);
        d->db = nullptr;
        return;
    }
    sqlite3_busy_timeout(d->db, 2000);
    if (!d->exec("PRAGMA journal_mode=WAL") || !d->createSchema()) {
        sqlite3_close(d->db);
        d->db = nullptr;
    }
}

MDIndex::~MDIndex()
{
    sqlite3 *db = d->db;
    d.reset(); // the kept statements first
    sqlite3_close(db);
}

bool MDIndex::isOpen() const
{
    return d->db;
}

QString MDIndex::lastError() const
{
    return d->error;
}

bool MDIndex::beginBatch()
{
    return d->db && d->exec("BEGIN");
}

bool MDIndex::commitBatch()
{
    return d->db && d->exec("COMMIT");
}

QString MDIndex::searchableText(const QVariantMap &attributes)
{
    QString text;
    text.reserve(256);
    bool any = false;
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
        appendText(it.value(), &text, &any);
    return text;
}

bool MDIndex::setItem(const QString &path, const QString &contentType, qint64 modified, const QVariantMap &attributes)
{
    if (!d->db)
        return false;
    // A new path (every file of a first scan) is inserted at once; a path
    // already indexed leaves the insert undone and goes first, words and all.
    const QByteArray encoded = encodeAttributes(attributes);
    for (int attempt = 0;; ++attempt) {
        Statement item(d->statements, d->db,
                       "INSERT INTO items(path, content_type, modified, identifier, display_name, attributes) "
                       "VALUES(?, ?, ?, ?, ?, ?) ON CONFLICT(path) DO NOTHING");
        item.bind(1, path);
        item.bind(2, contentType);
        item.bind(3, modified);
        item.bind(4, attributes.value(QStringLiteral("kMDItemIdentifier")).toString());
        item.bind(5, attributes.value(QStringLiteral("kMDItemDisplayName")).toString());
        item.bindBlob(6, encoded);
        if (item.step() != SQLITE_DONE) {
            d->error = QString::fromUtf8(sqlite3_errmsg(d->db));
            return false;
        }
        if (sqlite3_changes(d->db) == 1)
            break;
        if (attempt > 0 || !removeItem(path))
            return false;
    }
    // The text row shares the item's row id: found again without a scan.
    Statement text(d->statements, d->db, "INSERT INTO item_text(rowid, text) VALUES(?, ?)");
    text.bind(1, qint64(sqlite3_last_insert_rowid(d->db)));
    text.bind(2, searchableText(attributes));
    if (text.step() != SQLITE_DONE) {
        d->error = QString::fromUtf8(sqlite3_errmsg(d->db));
        return false;
    }
    return true;
}

bool MDIndex::removeItem(const QString &path)
{
    if (!d->db)
        return false;
    // One look-up by path; a path not indexed (every file of a first scan)
    // costs nothing more.
    qint64 id = 0;
    {
        Statement query(d->statements, d->db, "SELECT id FROM items WHERE path = ?");
        query.bind(1, path);
        const int found = query.step();
        if (found == SQLITE_ROW)
            id = query.integer(0);
        else if (found != SQLITE_DONE)
            return false;
    }
    if (!id)
        return true;
    Statement text(d->statements, d->db, "DELETE FROM item_text WHERE rowid = ?");
    text.bind(1, id);
    Statement item(d->statements, d->db, "DELETE FROM items WHERE id = ?");
    item.bind(1, id);
    return text.step() == SQLITE_DONE && item.step() == SQLITE_DONE;
}

qint64 MDIndex::modifiedTime(const QString &path) const
{
    if (!d->db)
        return -1;
    Statement query(d->statements, d->db, "SELECT modified FROM items WHERE path = ?");
    query.bind(1, path);
    return query.step() == SQLITE_ROW ? query.integer(0) : -1;
}

QStringList MDIndex::paths() const
{
    QStringList out;
    if (!d->db)
        return out;
    Statement query(d->statements, d->db, "SELECT path FROM items ORDER BY path");
    while (query.step() == SQLITE_ROW)
        out.append(query.text(0));
    return out;
}

QVariantMap MDIndex::attributes(const QString &path) const
{
    if (!d->db)
        return {};
    Statement query(d->statements, d->db, "SELECT attributes FROM items WHERE path = ?");
    query.bind(1, path);
    return query.step() == SQLITE_ROW ? decodeAttributes(query.blob(0)) : QVariantMap();
}

QList<MDIndex::Hit> MDIndex::search(const QString &words, int limit) const
{
    QList<Hit> hits;
    const QString match = matchExpression(words);
    if (!d->db || match.isEmpty())
        return hits;
    Statement query(d->statements, d->db, "SELECT i.path, i.identifier, i.display_name, i.content_type FROM item_text t "
                           "JOIN items i ON i.id = t.rowid WHERE item_text MATCH ? ORDER BY rank LIMIT ?");
    query.bind(1, match);
    query.bind(2, qint64(limit));
    while (query.step() == SQLITE_ROW)
        hits.append({query.text(0), query.text(1), query.text(2), query.text(3)});
    return hits;
}
