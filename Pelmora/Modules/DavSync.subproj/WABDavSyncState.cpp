#include "WABDavSyncState.h"

#include "platform/foundation/Log.h"

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

namespace {

const char *const kSchema =
    "PRAGMA journal_mode=WAL;"
    "CREATE TABLE IF NOT EXISTS collections(id INTEGER PRIMARY KEY, account TEXT NOT NULL, path TEXT NOT NULL,"
    " kind INTEGER NOT NULL, mirror TEXT, sync_token TEXT, ctag TEXT, scanned TEXT, UNIQUE(account, path));"
    "CREATE TABLE IF NOT EXISTS resources(collection INTEGER NOT NULL, href TEXT NOT NULL, etag TEXT,"
    " local_id TEXT, body BLOB, local_body BLOB, PRIMARY KEY(collection, href));"
    "CREATE INDEX IF NOT EXISTS resources_local ON resources(collection, local_id);"
    // The mappings written before a local save and not yet confirmed after
    // it: found without reading the whole table.
    "CREATE INDEX IF NOT EXISTS resources_unconfirmed ON resources(collection) WHERE local_body IS NULL;"
    "CREATE TABLE IF NOT EXISTS pending(collection INTEGER NOT NULL, local_id TEXT NOT NULL, change INTEGER NOT NULL,"
    " href TEXT, etag TEXT, seq INTEGER, noticed TEXT, PRIMARY KEY(collection, local_id));"
    // Records kept here only (the losing side of a conflict) until the user
    // edits or moves them.
    "CREATE TABLE IF NOT EXISTS held(collection INTEGER NOT NULL, local_id TEXT NOT NULL,"
    " PRIMARY KEY(collection, local_id));";

} // namespace

// The statements of a state file, each prepared once and used again: a sync
// asks the file a few questions per resource, and preparing them each time
// cost more than running them. A statement is taken out while in use, so a
// second use of the same text at the same time prepares its own.
class WABDavSyncState::Statements
{
public:
    explicit Statements(sqlite3 *db) : m_db(db) { }
    ~Statements()
    {
        for (sqlite3_stmt *statement : std::as_const(m_idle))
            sqlite3_finalize(statement);
    }
    Statements(const Statements &) = delete;
    Statements &operator=(const Statements &) = delete;

    sqlite3_stmt *take(const QByteArray &sql)
    {
        if (const auto found = m_idle.find(sql); found != m_idle.end()) {
            sqlite3_stmt *statement = found.value();
            m_idle.erase(found);
            return statement;
        }
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v3(m_db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement, nullptr)
            != SQLITE_OK) {
            sqlite3_finalize(statement);
            return nullptr;
        }
        return statement;
    }
    void giveBack(const QByteArray &sql, sqlite3_stmt *statement)
    {
        if (!statement)
            return;
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        if (m_idle.contains(sql))
            sqlite3_finalize(statement);
        else
            m_idle.insert(sql, statement);
    }

private:
    sqlite3 *m_db;
    QHash<QByteArray, sqlite3_stmt *> m_idle;
};

namespace {

// One statement of the file's prepared ones, given back when it goes.
class Statement
{
public:
    Statement(WABDavSyncState::Statements *statements, QByteArray sql)
        : m_statements(statements), m_sql(std::move(sql)), m_statement(statements ? statements->take(m_sql) : nullptr)
    {
    }
    ~Statement()
    {
        if (m_statements)
            m_statements->giveBack(m_sql, m_statement);
    }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    bool isValid() const { return m_statement; }
    Statement &bind(qint64 value)
    {
        sqlite3_bind_int64(m_statement, ++m_index, value);
        return *this;
    }
    Statement &bind(const QString &text)
    {
        if (text.isNull()) {
            sqlite3_bind_null(m_statement, ++m_index);
            return *this;
        }
        const QByteArray utf8 = text.toUtf8();
        sqlite3_bind_text(m_statement, ++m_index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement &bind(const QByteArray &bytes)
    {
        sqlite3_bind_blob(m_statement, ++m_index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // An empty byte array as NULL.
    Statement &bindOrNull(const QByteArray &bytes)
    {
        if (bytes.isEmpty()) {
            sqlite3_bind_null(m_statement, ++m_index);
            return *this;
        }
        return bind(bytes);
    }
    bool step() { return m_statement && sqlite3_step(m_statement) == SQLITE_ROW; }
    bool run()
    {
        if (!m_statement)
            return false;
        const int result = sqlite3_step(m_statement);
        return result == SQLITE_DONE || result == SQLITE_ROW;
    }
    QString text(int column) const
    {
        const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
        return data ? QString::fromUtf8(data, sqlite3_column_bytes(m_statement, column)) : QString();
    }
    QByteArray blob(int column) const
    {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(m_statement, column));
        return QByteArray(data, sqlite3_column_bytes(m_statement, column));
    }
    qint64 integer(int column) const { return sqlite3_column_int64(m_statement, column); }

private:
    WABDavSyncState::Statements *m_statements;
    QByteArray m_sql;
    sqlite3_stmt *m_statement;
    int m_index = 0;
};

WABDavSyncState::Resource readResource(const Statement &row)
{
    return { row.text(0), row.text(1), row.text(2), row.blob(3), row.blob(4) };
}

constexpr const char *kResourceColumns = "SELECT href, etag, local_id, body, local_body FROM resources ";

} // namespace

WABDavSyncState::WABDavSyncState(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (sqlite3_open_v2(path.toUtf8().constData(), &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK) {
        m_lastError = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("out of memory");
        sqlite3_close(m_db);
        m_db = nullptr;
        return;
    }
    sqlite3_busy_timeout(m_db, 5000);
    m_statements = std::make_unique<Statements>(m_db);
    if (!exec(kSchema) || !upgrade()) {
        platform::log(QStringLiteral("WABDavSyncState: cannot prepare %1: %2").arg(path, m_lastError));
        m_statements.reset();
        sqlite3_close(m_db);
        m_db = nullptr;
    }
}

WABDavSyncState::~WABDavSyncState()
{
    // The prepared statements go before the file they belong to.
    m_statements.reset();
    sqlite3_close(m_db);
}

bool WABDavSyncState::exec(const char *sql)
{
    char *message = nullptr;
    if (!m_db || sqlite3_exec(m_db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        m_lastError = message ? QString::fromUtf8(message) : QStringLiteral("no state file");
        sqlite3_free(message);
        return false;
    }
    return true;
}

bool WABDavSyncState::upgrade()
{
    Statement version(m_statements.get(), "PRAGMA user_version");
    if (!version.step())
        return false;
    if (version.integer(0) >= 1)
        return true;
    // Files of earlier versions marked an unconfirmed mapping with an empty
    // local body rather than none, and knew nothing of names and colours.
    if (exec("BEGIN IMMEDIATE;"
                "ALTER TABLE collections ADD COLUMN seen_look TEXT;"
                "ALTER TABLE collections ADD COLUMN agreed_look TEXT;"
                "UPDATE resources SET local_body = NULL WHERE length(local_body) = 0;"
                "PRAGMA user_version = 1;"
                "COMMIT;"))
        return true;
    exec("ROLLBACK");
    return false;
}

namespace {

// A name and a colour in one column: never null once set.
constexpr QChar kLookSeparator = QChar(0x1f);

QString lookText(const WABDavSyncState::Look &look)
{
    return look.name + kLookSeparator + look.color;
}

std::optional<WABDavSyncState::Look> lookFrom(const QString &text)
{
    if (text.isNull())
        return std::nullopt;
    return WABDavSyncState::Look{text.section(kLookSeparator, 0, 0), text.section(kLookSeparator, 1)};
}

} // namespace

std::optional<WABDavSyncState::Look> WABDavSyncState::look(qint64 collection, LookSide side) const
{
    Statement statement(m_statements.get(), side == LookSide::Seen ? "SELECT seen_look FROM collections WHERE id = ?"
                                                                   : "SELECT agreed_look FROM collections WHERE id = ?");
    statement.bind(collection);
    return statement.step() ? lookFrom(statement.text(0)) : std::nullopt;
}

bool WABDavSyncState::setLook(qint64 collection, LookSide side, const Look &look)
{
    return Statement(m_statements.get(), side == LookSide::Seen ? "UPDATE collections SET seen_look = ? WHERE id = ?"
                                                                : "UPDATE collections SET agreed_look = ? WHERE id = ?")
        .bind(lookText(look))
        .bind(collection)
        .run();
}

bool WABDavSyncState::begin()
{
    // A transaction begun inside another one joins it.
    if (m_depth++ > 0)
        return true;
    return exec("BEGIN IMMEDIATE");
}

bool WABDavSyncState::commit()
{
    Q_ASSERT(m_depth > 0);
    if (m_depth == 0 || --m_depth > 0)
        return true;
    return exec("COMMIT");
}

qint64 WABDavSyncState::collectionId(const QString &account, const QString &path, int kind)
{
    Statement insert(m_statements.get(), "INSERT OR IGNORE INTO collections(account, path, kind) VALUES(?, ?, ?)");
    if (!insert.bind(account).bind(path).bind(qint64(kind)).run())
        return 0;
    Statement find(m_statements.get(), "SELECT id FROM collections WHERE account = ? AND path = ?");
    find.bind(account).bind(path);
    return find.step() ? find.integer(0) : 0;
}

bool WABDavSyncState::forgetCollection(qint64 collection)
{
    if (m_depth > 0 || !begin())
        return false;
    for (const char *sql : { "DELETE FROM resources WHERE collection = ?", "DELETE FROM pending WHERE collection = ?",
                             "DELETE FROM held WHERE collection = ?", "DELETE FROM collections WHERE id = ?" }) {
        Statement statement(m_statements.get(), sql);
        if (!statement.bind(collection).run()) {
            exec("ROLLBACK");
            m_depth = 0;
            return false;
        }
    }
    return commit();
}

namespace {

QString collectionText(WABDavSyncState::Statements *statements, const char *sql, qint64 collection)
{
    Statement statement(statements, sql);
    statement.bind(collection);
    return statement.step() ? statement.text(0) : QString();
}

} // namespace

QString WABDavSyncState::mirror(qint64 collection) const
{
    return collectionText(m_statements.get(), "SELECT mirror FROM collections WHERE id = ?", collection);
}

QSet<QString> WABDavSyncState::mirrors(int kind) const
{
    QSet<QString> found;
    Statement statement(m_statements.get(), "SELECT mirror FROM collections WHERE kind = ? AND mirror IS NOT NULL");
    statement.bind(qint64(kind));
    while (statement.step())
        found.insert(statement.text(0));
    return found;
}

bool WABDavSyncState::setMirror(qint64 collection, const QString &localId)
{
    return Statement(m_statements.get(), "UPDATE collections SET mirror = ? WHERE id = ?").bind(localId).bind(collection).run();
}

QString WABDavSyncState::syncToken(qint64 collection) const
{
    return collectionText(m_statements.get(), "SELECT sync_token FROM collections WHERE id = ?", collection);
}

QString WABDavSyncState::ctag(qint64 collection) const
{
    return collectionText(m_statements.get(), "SELECT ctag FROM collections WHERE id = ?", collection);
}

bool WABDavSyncState::setVersion(qint64 collection, const QString &syncToken, const QString &ctag)
{
    return Statement(m_statements.get(), "UPDATE collections SET sync_token = ?, ctag = ? WHERE id = ?")
        .bind(syncToken)
        .bind(ctag)
        .bind(collection)
        .run();
}

QDateTime WABDavSyncState::localScanTime(qint64 collection) const
{
    const QString text = collectionText(m_statements.get(), "SELECT scanned FROM collections WHERE id = ?", collection);
    return text.isEmpty() ? QDateTime() : QDateTime::fromString(text, Qt::ISODateWithMs);
}

bool WABDavSyncState::setLocalScanTime(qint64 collection, const QDateTime &time)
{
    return Statement(m_statements.get(), "UPDATE collections SET scanned = ? WHERE id = ?")
        .bind(time.toUTC().toString(Qt::ISODateWithMs))
        .bind(collection)
        .run();
}

std::optional<WABDavSyncState::Resource> WABDavSyncState::resource(qint64 collection, const QString &href) const
{
    Statement statement(m_statements.get(), QByteArray(kResourceColumns) + "WHERE collection = ? AND href = ?");
    statement.bind(collection).bind(href);
    if (!statement.step())
        return std::nullopt;
    return readResource(statement);
}

std::optional<WABDavSyncState::Resource> WABDavSyncState::resourceForLocalId(qint64 collection,
                                                                             const QString &localId) const
{
    Statement statement(m_statements.get(), QByteArray(kResourceColumns) + "WHERE collection = ? AND local_id = ?");
    statement.bind(collection).bind(localId);
    if (!statement.step())
        return std::nullopt;
    return readResource(statement);
}

QList<WABDavSyncState::Resource> WABDavSyncState::unconfirmedResources(qint64 collection) const
{
    Statement statement(m_statements.get(), QByteArray(kResourceColumns) + "WHERE collection = ? AND local_body IS NULL");
    statement.bind(collection);
    QList<Resource> found;
    while (statement.step())
        found.append(readResource(statement));
    return found;
}

QHash<QString, QString> WABDavSyncState::localIdsByHref(qint64 collection) const
{
    Statement statement(m_statements.get(), "SELECT href, local_id FROM resources WHERE collection = ?");
    statement.bind(collection);
    QHash<QString, QString> found;
    while (statement.step())
        found.insert(statement.text(0), statement.text(1));
    return found;
}

int WABDavSyncState::resourceCount(qint64 collection) const
{
    Statement statement(m_statements.get(), "SELECT COUNT(*) FROM resources WHERE collection = ?");
    statement.bind(collection);
    return statement.step() ? int(statement.integer(0)) : 0;
}

bool WABDavSyncState::putResource(qint64 collection, const Resource &resource)
{
    return Statement(m_statements.get(), "INSERT OR REPLACE INTO resources(collection, href, etag, local_id, body, local_body)"
                           " VALUES(?, ?, ?, ?, ?, ?)")
        .bind(collection)
        .bind(resource.href)
        .bind(resource.etag)
        .bind(resource.localId)
        .bind(resource.body)
        .bindOrNull(resource.localBody)
        .run();
}

bool WABDavSyncState::removeResource(qint64 collection, const QString &href)
{
    return Statement(m_statements.get(), "DELETE FROM resources WHERE collection = ? AND href = ?").bind(collection).bind(href).run();
}

QList<WABDavSyncState::PendingChange> WABDavSyncState::pendingChanges(qint64 collection) const
{
    Statement statement(m_statements.get(),
        "SELECT local_id, change, href, etag, noticed FROM pending WHERE collection = ? ORDER BY seq");
    statement.bind(collection);
    QList<PendingChange> found;
    while (statement.step())
        found.append({ statement.text(0), Change(statement.integer(1)), statement.text(2), statement.text(3),
                       QDateTime::fromString(statement.text(4), Qt::ISODateWithMs) });
    return found;
}

int WABDavSyncState::pendingCount(qint64 collection) const
{
    Statement statement(m_statements.get(), "SELECT COUNT(*) FROM pending WHERE collection = ?");
    statement.bind(collection);
    return statement.step() ? int(statement.integer(0)) : 0;
}

bool WABDavSyncState::queueChange(qint64 collection, const PendingChange &change)
{
    const QDateTime noticed = change.noticed.isValid() ? change.noticed : QDateTime::currentDateTimeUtc();
    return Statement(m_statements.get(), "INSERT OR REPLACE INTO pending(collection, local_id, change, href, etag, seq, noticed)"
                           " VALUES(?, ?, ?, ?, ?, (SELECT IFNULL(MAX(seq), 0) + 1 FROM pending), ?)")
        .bind(collection)
        .bind(change.localId)
        .bind(qint64(change.change))
        .bind(change.href)
        .bind(change.etag)
        .bind(noticed.toUTC().toString(Qt::ISODateWithMs))
        .run();
}

bool WABDavSyncState::clearChange(qint64 collection, const QString &localId)
{
    return Statement(m_statements.get(), "DELETE FROM pending WHERE collection = ? AND local_id = ?")
        .bind(collection)
        .bind(localId)
        .run();
}

QSet<QString> WABDavSyncState::heldRecords(qint64 collection) const
{
    Statement statement(m_statements.get(), "SELECT local_id FROM held WHERE collection = ?");
    statement.bind(collection);
    QSet<QString> found;
    while (statement.step())
        found.insert(statement.text(0));
    return found;
}

bool WABDavSyncState::setHeld(qint64 collection, const QString &localId, bool held)
{
    return Statement(m_statements.get(), held ? "INSERT OR IGNORE INTO held(collection, local_id) VALUES(?, ?)"
                                              : "DELETE FROM held WHERE collection = ? AND local_id = ?")
        .bind(collection)
        .bind(localId)
        .run();
}
