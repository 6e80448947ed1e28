#include "platform/objectstore/StoreBackend.h"

#include "platform/foundation/ValueComparison.h"
#include "platform/objectstore/EmptyStoreImages_p.h"
#include "platform/objectstore/EntityDescription.h"
#include "platform/objectstore/EntityLayouts_p.h"
#include "platform/objectstore/ManagedObjectModel.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDateTime>
#include <QFileInfo>
#include <QIODevice>
#include <QMutex>
#include <QSet>

#include <atomic>
#include <QTimeZone>
#include <QUuid>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

namespace {

const QString StoreUUIDKey = QStringLiteral("NSStoreUUID");

// How much of a store's file reads go through a mapping of it (256 MiB).
QString mappedSizePragma()
{
    return QStringLiteral("PRAGMA mmap_size=268435456");
}

QString quoted(const QString &identifier)
{
    // Names are checked identifiers; quoting keeps keywords ("order") usable.
    return QLatin1Char('"') + identifier + QLatin1Char('"');
}

QByteArray archiveVariant(const QVariant &value)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << value;
    return bytes;
}

QVariant unarchiveVariant(const QByteArray &bytes)
{
    QVariant value;
    QDataStream stream(bytes);
    stream >> value;
    return stream.status() == QDataStream::Ok ? value : QVariant();
}

// The entity that first declares the relationship, so that a relationship
// inherited by several entities maps to one join table.
const EntityDescription *declaringEntity(const EntityDescription *entity, const QString &relationship)
{
    while (entity->superentity() && entity->superentity()->relationship(relationship))
        entity = entity->superentity();
    return entity;
}

// pm_owner(key): whether the key is one of the sorted owner keys the
// function was registered with (a read of destinations sets them).
void ownerFunction(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    const auto *owners = static_cast<const std::vector<qint64> *>(sqlite3_user_data(context));
    const bool owner = argc == 1 && sqlite3_value_type(argv[0]) == SQLITE_INTEGER
        && std::binary_search(owners->cbegin(), owners->cend(), sqlite3_value_int64(argv[0]));
    sqlite3_result_int(context, owner ? 1 : 0);
}

// fold(text, options): the [c]/[d] folding of predicates, so that SQL and
// in-memory evaluation fold strings the same way.
void foldFunction(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    if (argc != 2 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    if (!text) {
        sqlite3_result_error_nomem(context);
        return;
    }
    const int length = sqlite3_value_bytes(argv[0]);
    const auto options = ComparisonOptions::fromInt(sqlite3_value_int(argv[1]));
    // A scan folds every row's text, most of them plain ASCII: that has no
    // marks to drop, and folding its case maps A to Z onto a to z, as
    // foldString does. It is done on the bytes, without two conversions
    // through UTF-16 and the copies between.
    const auto *const begin = reinterpret_cast<const unsigned char *>(text);
    const auto *const end = begin + length;
    if (std::all_of(begin, end, [](unsigned char c) { return c < 0x80; })) {
        const auto upper = [](unsigned char c) { return c >= 'A' && c <= 'Z'; };
        const auto *const first = (options & ComparisonOption::CaseInsensitive) ? std::find_if(begin, end, upper) : end;
        if (first == end) {
            sqlite3_result_text(context, text, length, SQLITE_TRANSIENT);
            return;
        }
        auto *folded = static_cast<char *>(sqlite3_malloc(length));
        if (!folded) {
            sqlite3_result_error_nomem(context);
            return;
        }
        std::transform(begin, end, folded, [&upper](unsigned char c) { return char(upper(c) ? c + ('a' - 'A') : c); });
        sqlite3_result_text(context, folded, length, sqlite3_free);
        return;
    }
    const QByteArray folded = foldString(QString::fromUtf8(text, length), options).toUtf8();
    sqlite3_result_text(context, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
}

} // namespace

namespace sqlnames {

QString table(const EntityDescription *entity)
{
    return quoted(QStringLiteral("t_") + entity->rootEntity()->name());
}

QString attributeColumn(const QString &name)
{
    return quoted(QStringLiteral("a_") + name);
}

QString relationshipColumn(const QString &name)
{
    return quoted(QStringLiteral("r_") + name);
}

Join joinFor(const EntityDescription *entity, int relationshipIndex)
{
    const RelationshipDescription &r = entity->relationships().at(relationshipIndex);
    const QString mine = declaringEntity(entity, r.name)->name() + QLatin1Char('_') + r.name;
    const RelationshipDescription *inverse = entity->inverseOf(relationshipIndex);
    if (!inverse)
        return {quoted(QStringLiteral("j_") + mine), true};
    const QString theirs = declaringEntity(entity->destinationOf(relationshipIndex), inverse->name)->name()
        + QLatin1Char('_') + inverse->name;
    if (mine <= theirs)
        return {quoted(QStringLiteral("j_") + mine), true};
    return {quoted(QStringLiteral("j_") + theirs), false};
}

} // namespace sqlnames

QVariant sqlValueForAttribute(const QVariant &value, const AttributeDescription &attribute)
{
    if (isNil(value))
        return {};
    switch (attribute.type) {
    case AttributeType::String:
        return value.toString();
    case AttributeType::Integer16:
    case AttributeType::Integer32:
    case AttributeType::Integer64:
    case AttributeType::Boolean:
        return value.toLongLong();
    case AttributeType::Double:
        return value.toDouble();
    case AttributeType::Date: {
        // A QDateTime that is no date is nil; its toMSecsSinceEpoch() would
        // be 0, a real date once read back.
        const QDateTime date = value.toDateTime();
        return date.isValid() ? QVariant(date.toMSecsSinceEpoch()) : QVariant();
    }
    case AttributeType::Binary:
        return value.toByteArray();
    case AttributeType::Transformable:
        return attribute.archive ? attribute.archive(value) : archiveVariant(value);
    }
    return {};
}

void bindPlainValue(sqlite3_stmt *statement, int index, const QVariant &value)
{
    if (isNil(value)) {
        sqlite3_bind_null(statement, index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        sqlite3_bind_int64(statement, index, value.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(statement, index, value.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        sqlite3_bind_blob64(statement, index, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QDateTime:
        sqlite3_bind_int64(statement, index, value.toDateTime().toMSecsSinceEpoch());
        break;
    default: {
        const QByteArray text = value.toString().toUtf8();
        sqlite3_bind_text64(statement, index, text.constData(), sqlite3_uint64(text.size()), SQLITE_TRANSIENT,
                            SQLITE_UTF8);
        break;
    }
    }
}

void bindAttributeValue(sqlite3_stmt *statement, int index, const QVariant &value, const AttributeDescription &attribute)
{
    // The forms most columns take are bound at once, as sqlValueForAttribute
    // would make them, without a value in between: a save binds every
    // column of every row. Those forms are never nil but for a QDateTime
    // that is no date, and are read in place (toLongLong converts through
    // the meta-type system for any type but its own; toDateTime copies).
    const int type = value.typeId();
    switch (attribute.type) {
    case AttributeType::String:
        if (type == QMetaType::QString) {
            const QByteArray text = static_cast<const QString *>(value.constData())->toUtf8();
            sqlite3_bind_text64(statement, index, text.constData(), sqlite3_uint64(text.size()), SQLITE_TRANSIENT,
                                SQLITE_UTF8);
            return;
        }
        break;
    case AttributeType::Integer16:
    case AttributeType::Integer32:
    case AttributeType::Integer64:
    case AttributeType::Boolean:
        if (type == QMetaType::Int) {
            sqlite3_bind_int64(statement, index, *static_cast<const int *>(value.constData()));
            return;
        }
        if (type == QMetaType::Bool) {
            sqlite3_bind_int64(statement, index, *static_cast<const bool *>(value.constData()) ? 1 : 0);
            return;
        }
        break;
    case AttributeType::Date:
        if (type == QMetaType::QDateTime) {
            const auto *date = static_cast<const QDateTime *>(value.constData());
            if (date->isValid())
                sqlite3_bind_int64(statement, index, date->toMSecsSinceEpoch());
            else
                sqlite3_bind_null(statement, index);
            return;
        }
        break;
    default:
        break;
    }
    if (isNil(value)) {
        sqlite3_bind_null(statement, index);
        return;
    }
    switch (attribute.type) {
    case AttributeType::Integer16:
    case AttributeType::Integer32:
    case AttributeType::Integer64:
    case AttributeType::Boolean:
        sqlite3_bind_int64(statement, index, value.toLongLong());
        return;
    default:
        break;
    }
    bindPlainValue(statement, index, sqlValueForAttribute(value, attribute));
}

namespace {

// The value of a cell known not to be NULL. Cells are read as values: each
// sqlite3_column_* call takes and gives back the connection's mutex, where a
// value read in place of the column (under the coordinator's lock, by one
// thread) needs it once per cell.
QVariant nonNullCellValue(sqlite3_value *cell, const AttributeDescription &attribute)
{
    switch (attribute.type) {
    case AttributeType::String: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(cell));
        return QString::fromUtf8(text, sqlite3_value_bytes(cell));
    }
    case AttributeType::Integer16:
        return QVariant::fromValue(qint16(sqlite3_value_int(cell)));
    case AttributeType::Integer32:
        return QVariant::fromValue(qint32(sqlite3_value_int(cell)));
    case AttributeType::Integer64:
        return QVariant::fromValue(qint64(sqlite3_value_int64(cell)));
    case AttributeType::Boolean:
        return sqlite3_value_int(cell) != 0;
    case AttributeType::Double:
        return sqlite3_value_double(cell);
    case AttributeType::Date:
        return QDateTime::fromMSecsSinceEpoch(sqlite3_value_int64(cell), Qt::UTC);
    case AttributeType::Binary:
    case AttributeType::Transformable: {
        const auto *data = static_cast<const char *>(sqlite3_value_blob(cell));
        const QByteArray bytes(data, sqlite3_value_bytes(cell));
        if (attribute.type == AttributeType::Binary)
            return bytes;
        return attribute.unarchive ? attribute.unarchive(bytes) : unarchiveVariant(bytes);
    }
    }
    return {};
}

// Whether nonNullCellValue() (or a nil, for a NULL) would make exactly this
// value of the cell: the same type, and for a date the same instant in UTC.
// Kinds compared at a cost (texts, binaries) answer no; so does a value made
// otherwise than nonNullCellValue() makes it.
bool cellHolds(sqlite3_value *cell, const AttributeDescription &attribute, const QVariant &value)
{
    const int type = sqlite3_value_type(cell);
    if (type == SQLITE_NULL || !value.isValid())
        return type == SQLITE_NULL && !value.isValid();
    if (type != SQLITE_INTEGER)
        return false;
    const auto held = [&value]<class T>(T cellValue) {
        return value.metaType() == QMetaType::fromType<T>() && *static_cast<const T *>(value.constData()) == cellValue;
    };
    switch (attribute.type) {
    case AttributeType::Integer16:
        return held(qint16(sqlite3_value_int(cell)));
    case AttributeType::Integer32:
        return held(qint32(sqlite3_value_int(cell)));
    case AttributeType::Integer64:
        return held(qint64(sqlite3_value_int64(cell)));
    case AttributeType::Boolean:
        return held(sqlite3_value_int(cell) != 0);
    case AttributeType::Date: {
        if (value.metaType() != QMetaType::fromType<QDateTime>())
            return false;
        const auto &date = *static_cast<const QDateTime *>(value.constData());
        return date.timeSpec() == Qt::UTC && date.toMSecsSinceEpoch() == sqlite3_value_int64(cell);
    }
    default:
        return false;
    }
}

} // namespace

QVariant columnAttributeValue(sqlite3_stmt *statement, int index, const AttributeDescription &attribute)
{
    sqlite3_value *cell = sqlite3_column_value(statement, index);
    if (sqlite3_value_type(cell) == SQLITE_NULL)
        return {};
    return nonNullCellValue(cell, attribute);
}

StoreBackend::StoreBackend(const ManagedObjectModel &model) : m_model(model)
{
    static std::atomic<quint64> serials{0};
    m_serial = ++serials;
}

quint64 StoreBackend::writeGeneration() const
{
    if (!m_private || !m_db)
        return 0;
    // The rows written so far take the low 40 bits.
    return (m_serial << 40) | (quint64(sqlite3_total_changes64(m_db)) & ((quint64(1) << 40) - 1));
}

StoreBackend::~StoreBackend()
{
    for (sqlite3_stmt *statement : std::as_const(m_statements))
        sqlite3_finalize(statement);
    if (m_db)
        sqlite3_close_v2(m_db);
}

QString StoreBackend::lastError() const
{
    return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("no database");
}

sqlite3_stmt *StoreBackend::prepare(const QString &sql)
{
    sqlite3_stmt *&statement = m_statements[sql];
    if (!statement) {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v3(m_db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &statement,
                               nullptr) != SQLITE_OK) {
            m_statements.remove(sql);
            return nullptr;
        }
    } else {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    return statement;
}

void StoreBackend::releaseMappedPages()
{
    if (m_private || !m_db)
        return;
    // A mapping of no size unmaps the file; the usual size maps it again
    // lazily, page by page as reads touch them.
    exec(QStringLiteral("PRAGMA mmap_size=0"));
    exec(mappedSizePragma());
}

bool StoreBackend::exec(const QString &sql)
{
    return sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool StoreBackend::execPrepared(const QString &sql)
{
    sqlite3_stmt *statement = prepare(sql);
    if (!statement)
        return false;
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc == SQLITE_DONE;
}

namespace {
// Rows written by one INSERT statement at most.
constexpr int kRowsPerInsert = 64;
// Two parameters a row: well inside SQLite's limit on parameters.
constexpr qsizetype kJoinRowsPerInsert = 256;

// "(?,?,…)" for one row of columns.
QString valueMarks(int columns)
{
    return QLatin1Char('(') + QStringList(columns, QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
}

// Runs a prepared statement to its end; answers whether it succeeded.
bool stepDone(sqlite3_stmt *statement)
{
    if (!statement)
        return false;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    }
    sqlite3_reset(statement);
    return rc == SQLITE_DONE;
}

QString columnType(AttributeType type)
{
    switch (type) {
    case AttributeType::String:
        return QStringLiteral("TEXT");
    case AttributeType::Double:
        return QStringLiteral("REAL");
    case AttributeType::Binary:
    case AttributeType::Transformable:
        return QStringLiteral("BLOB");
    default:
        return QStringLiteral("INTEGER");
    }
}
} // namespace

bool StoreBackend::open(const QString &path, ObjectStoreError *error)
{
    m_private = path.isEmpty();
    const QByteArray file = m_private ? QByteArray(":memory:") : QFile::encodeName(path);
    if (const int opened = sqlite3_open_v2(file.constData(), &m_db,
                                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        opened != SQLITE_OK) {
        return openFailed(error, path, {m_db ? sqlite3_extended_errcode(m_db) : opened, lastError()});
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, 5000);
    // WAL with FULL sync: a save that returned survives a crash of the process
    // and of the machine.
    const bool configured = exec(QStringLiteral("PRAGMA journal_mode=WAL"))
        && exec(QStringLiteral("PRAGMA synchronous=FULL"))
        && exec(QStringLiteral("PRAGMA case_sensitive_like=ON"))
        // Statement journals in memory: an insert of many rows in one
        // statement otherwise copies each page it changes into a temporary
        // file first, a system call per page.
        && exec(QStringLiteral("PRAGMA temp_store=MEMORY"))
        // Pages are read through a mapping of the file rather than copied
        // into the page cache by a system call each: a fetch that finds its
        // rows spread over the table reads a page for nearly every row, more
        // pages than the cache holds. Writes still go through the file.
        && (m_private || exec(mappedSizePragma()))
        // A save's changed pages stay in memory until its commit writes them,
        // up to 16384 pages (64 MiB of the default 4 KiB pages): past the
        // page cache's 2 MiB, a large save (an import of many records) would
        // otherwise write pages to the log in the middle of its transaction,
        // and write most of them again as its later rows change them.
        && exec(QStringLiteral("PRAGMA cache_spill=16384"))
        && sqlite3_create_function_v2(m_db, "pm_fold", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                      foldFunction, nullptr, nullptr, nullptr) == SQLITE_OK
        && sqlite3_create_function_v2(m_db, "pm_owner", 1, SQLITE_UTF8, &m_ownerKeys, ownerFunction, nullptr,
                                      nullptr, nullptr) == SQLITE_OK;
    if (!configured)
        return openFailed(error, path, {sqlite3_extended_errcode(m_db), lastError()});
    m_failure = {};
    if (!createSchema())
        return openFailed(error, path, m_failure);
    return true;
}

bool StoreBackend::openFailed(ObjectStoreError *error, const QString &path, const Failure &failure) const
{
    setError(error, ObjectStoreError::PersistentStoreOpen,
             QStringLiteral("cannot open store %1: %2").arg(path, failure.message));
    if (error)
        error->storeResult = failure.result;
    return false;
}

namespace {

// What defineSchema gathers for a model: its script and the columns of each
// table. The same for every store of that model, and making it costs more
// than opening an in-memory store from its image, which stores emptied and
// made again open many times. Remembered per model address, valid while the
// layouts' generation is the one read before it was made (a model finished
// again or freed, and another made at its address, changes it).
struct GatheredSchema
{
    quint64 generation = 0;
    QString script;
    QHash<const EntityDescription *, QStringList> attributeColumns;
    QHash<const EntityDescription *, QStringList> relationshipColumns;
};

QMutex gatheredSchemasMutex;
QHash<const ManagedObjectModel *, GatheredSchema> &gatheredSchemas()
{
    static QHash<const ManagedObjectModel *, GatheredSchema> schemas;
    return schemas;
}

} // namespace

QString StoreBackend::gatherSchema()
{
    const quint64 generation = EntityLayouts::generation(); // read before gathering
    {
        QMutexLocker lock(&gatheredSchemasMutex);
        const auto found = gatheredSchemas().constFind(&m_model);
        if (found != gatheredSchemas().cend() && found->generation == generation) {
            m_attributeColumns = found->attributeColumns;
            m_relationshipColumns = found->relationshipColumns;
            return found->script;
        }
    }
    QString script;
    defineSchema(&script);
    QMutexLocker lock(&gatheredSchemasMutex);
    gatheredSchemas().insert(&m_model, { generation, script, m_attributeColumns, m_relationshipColumns });
    return script;
}

bool StoreBackend::createSchema()
{
    m_readLayouts.clear(); // the columns are found again below
    m_readRowQueries.clear();
    // A new store's statements are gathered into one script and run at
    // once; a store that has tables is brought up to the model statement by
    // statement, since what it needs depends on what it holds. A file last
    // brought up to this very script holds all of it: the script's digest,
    // kept in the file's header, spares it those statements.
    const QString script = gatherSchema();
    const bool fresh = holdsNoTables();
    const int digest = schemaDigest(script);
    bool ok = fresh ? createFreshSchema(script.toUtf8())
                    : begin() && (storedSchemaDigest() == digest || defineSchema(nullptr));
    if (ok && !m_private && storedSchemaDigest() != digest)
        ok = exec(QStringLiteral("PRAGMA user_version = %1").arg(digest));
    if (ok) {
        QVariantMap meta = metadata();
        m_identifier = meta.value(StoreUUIDKey).toString();
        if (m_identifier.isEmpty()) {
            m_identifier = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
            meta.insert(StoreUUIDKey, m_identifier);
            ok = writeMetadata(meta);
        }
    }
    if (!ok) {
        // Kept before the rollback, which answers for itself.
        m_failure = {sqlite3_extended_errcode(m_db), lastError()};
        rollback();
        return false;
    }
    if (!commit()) {
        m_failure = {sqlite3_extended_errcode(m_db), lastError()};
        return false;
    }
    return true;
}

int StoreBackend::schemaDigest(const QString &script)
{
    // Bumped when the statements that bring an older file up to the model
    // change while the script stays the same.
    static const QByteArray upgradeSteps = QByteArrayLiteral("upgrade steps 1;");
    const QByteArray hash = QCryptographicHash::hash(upgradeSteps + script.toUtf8(), QCryptographicHash::Sha1);
    quint32 value = 0;
    std::memcpy(&value, hash.constData(), sizeof value);
    // Positive and never 0, SQLite's value for a file that was given none.
    return int(value & 0x7fffffffu) | 1;
}

int StoreBackend::storedSchemaDigest() const
{
    sqlite3_stmt *statement = nullptr;
    int value = 0;
    if (sqlite3_prepare_v2(m_db, "PRAGMA user_version", -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        value = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    return value;
}

bool StoreBackend::defineSchema(QString *script)
{
    // With a script the statements are gathered into it, else run one by
    // one along with the steps that bring an older file up to the model.
    const bool gathering = script != nullptr;
    const auto run = [this, script](const QString &sql) {
        if (!script)
            return exec(sql);
        *script += sql;
        *script += QLatin1Char(';');
        return true;
    };
    bool ok = run(QStringLiteral("CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value BLOB)"))
        && run(QStringLiteral("CREATE TABLE IF NOT EXISTS pkseq (root TEXT PRIMARY KEY, next INTEGER NOT NULL)"));
    for (const EntityDescription *entity : m_model.entities()) {
        if (!ok)
            break;
        if (entity->superentity())
            continue;
        QStringList attributes;
        QStringList relationships;
        QStringList definitions{QStringLiteral("pk INTEGER PRIMARY KEY"), QStringLiteral("ent TEXT NOT NULL")};
        // The kind column is only ever filtered on in a table several kinds
        // share: a table of one kind keeps no index on it (each insert would
        // pay for it), and loses the one an earlier file may have.
        const bool sharedTable = !entity->subentities().isEmpty();
        QStringList indexes;
        if (sharedTable)
            indexes << QStringLiteral("ent");
        // Indexed attributes and to-one relationships are left empty by many
        // rows (a task's end, an event's parent): their indexes hold only the
        // rows that set them. Every comparison with a value can use such an
        // index, and an insert that leaves the column empty does not touch it.
        QStringList setIndexes;
        // An indexed flag is looked up for the few rows that raise it (the
        // invitations, the tasks that repeat), while every row holds a 0 or
        // a 1: its index holds the rows where it is 1.
        QStringList flagIndexes;
        for (const EntityDescription *kind : entity->selfAndSubentities()) {
            for (const AttributeDescription &a : kind->attributes()) {
                if (a.transient || attributes.contains(a.name))
                    continue;
                attributes << a.name;
                definitions << sqlnames::attributeColumn(a.name) + QLatin1Char(' ') + columnType(a.type);
                if (a.indexed)
                    (a.type == AttributeType::Boolean ? flagIndexes : setIndexes) << sqlnames::attributeColumn(a.name);
            }
            for (int i = 0; i < kind->relationships().size(); ++i) {
                const RelationshipDescription &r = kind->relationships().at(i);
                if (r.toMany) {
                    const RelationshipDescription *inverse = kind->inverseOf(i);
                    if (!inverse || inverse->toMany) {
                        const sqlnames::Join join = sqlnames::joinFor(kind, i);
                        ok = ok && run(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (src INTEGER NOT NULL, dst INTEGER NOT NULL, PRIMARY KEY (src, dst))").arg(join.table))
                            && run(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (dst)")
                                        .arg(quoted(join.table.mid(1, join.table.size() - 2) + QStringLiteral("_dst")), join.table));
                    }
                    continue;
                }
                if (relationships.contains(r.name))
                    continue;
                relationships << r.name;
                definitions << sqlnames::relationshipColumn(r.name) + QStringLiteral(" INTEGER");
                setIndexes << sqlnames::relationshipColumn(r.name);
            }
        }
        m_attributeColumns.insert(entity, attributes);
        m_relationshipColumns.insert(entity, relationships);
        const QString table = sqlnames::table(entity);
        ok = ok && run(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(table, definitions.join(QStringLiteral(", "))));
        // Columns added to the model since the file was made.
        if (ok && !gathering) {
            QStringList existing;
            if (sqlite3_stmt *info = prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"))) {
                const QByteArray name = table.mid(1, table.size() - 2).toUtf8();
                sqlite3_bind_text(info, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
                while (sqlite3_step(info) == SQLITE_ROW)
                    existing << QLatin1Char('"') + QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(info, 0))) + QLatin1Char('"');
                sqlite3_reset(info);
            }
            for (const QString &definition : definitions.mid(2)) {
                const QString column = definition.section(QLatin1Char(' '), 0, 0);
                if (!existing.contains(column))
                    ok = ok && exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(table, definition));
            }
        }
        const auto indexName = [&table](const QString &column) {
            return quoted(table.mid(1, table.size() - 2) + QLatin1Char('_') + column.mid(1, column.size() - 2));
        };
        // Tables are named "t_…": the prefix keeps these names apart from the full indexes'.
        const auto setIndexName = [&table](const QString &column) {
            return quoted(QStringLiteral("p_") + table.mid(1, table.size() - 2) + QLatin1Char('_')
                          + column.mid(1, column.size() - 2));
        };
        const auto flagIndexName = [&table](const QString &column) {
            return quoted(QStringLiteral("f_") + table.mid(1, table.size() - 2) + QLatin1Char('_')
                          + column.mid(1, column.size() - 2));
        };
        for (const QString &column : indexes)
            ok = ok && run(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)").arg(indexName(column), table, column));
        // Files made before indexed flags in full, or every row that set them.
        for (const QString &column : flagIndexes) {
            ok = ok
                && (gathering
                    || exec(QStringLiteral("DROP INDEX IF EXISTS %1; DROP INDEX IF EXISTS %2")
                                .arg(indexName(column), setIndexName(column))))
                && run(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3) WHERE %3 = 1")
                            .arg(flagIndexName(column), table, column));
        }
        // Files made before kept a full index of these columns under the
        // plain name: it gives way to the index of the rows that set them.
        for (const QString &column : setIndexes) {
            ok = ok && (gathering || exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(indexName(column))))
                && run(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3) WHERE %3 IS NOT NULL")
                            .arg(setIndexName(column), table, column));
        }
        if (!sharedTable && !gathering)
            ok = ok && exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(indexName(QStringLiteral("ent"))));
    }
    return ok;
}

bool StoreBackend::holdsNoTables() const
{
    sqlite3_stmt *statement = nullptr;
    bool empty = false;
    if (sqlite3_prepare_v2(m_db, "SELECT 1 FROM sqlite_schema LIMIT 1", -1, &statement, nullptr) == SQLITE_OK)
        empty = sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_finalize(statement);
    return empty;
}

bool StoreBackend::createFreshSchema(const QByteArray &script)
{
    const auto runScript = [this, &script] {
        return begin() && sqlite3_exec(m_db, script.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    };
    if (!m_private)
        return runScript();
    // In-memory stores are opened often: they start from a copy of an empty
    // store made with the same script, whose schema is read once.
    EmptyStoreImages &images = EmptyStoreImages::shared();
    QByteArray image = images.find(script);
    if (image.isEmpty()) {
        if (!runScript() || !commit())
            return false;
        sqlite3_int64 size = 0;
        unsigned char *bytes = sqlite3_serialize(m_db, "main", &size, 0);
        if (!bytes)
            return false;
        image = QByteArray(reinterpret_cast<const char *>(bytes), qsizetype(size));
        sqlite3_free(bytes);
        images.keep(script, image);
    }
    // Every in-memory store, the first included, runs on such a copy, so
    // that they all behave alike. The copy is made page by page into this
    // connection's own in-memory database rather than handed to SQLite as
    // the database's bytes: a database on bytes keeps a second copy of every
    // page it writes, grown by reallocation as it fills.
    sqlite3 *source = nullptr;
    bool copied = sqlite3_open_v2(":memory:", &source, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK
        && sqlite3_deserialize(source, "main",
                               reinterpret_cast<unsigned char *>(const_cast<char *>(image.constData())),
                               image.size(), image.size(), SQLITE_DESERIALIZE_READONLY)
            == SQLITE_OK;
    if (copied) {
        sqlite3_backup *backup = sqlite3_backup_init(m_db, "main", source, "main");
        copied = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
        copied = sqlite3_backup_finish(backup) == SQLITE_OK && copied;
    }
    sqlite3_close(source);
    if (!copied)
        return false;
    return begin();
}

QVariantMap StoreBackend::metadata() const
{
    QVariantMap map;
    sqlite3_stmt *statement = const_cast<StoreBackend *>(this)->prepare(QStringLiteral("SELECT key, value FROM meta"));
    if (!statement)
        return map;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const QString key = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        const QByteArray bytes(static_cast<const char *>(sqlite3_column_blob(statement, 1)), sqlite3_column_bytes(statement, 1));
        map.insert(key, unarchiveVariant(bytes));
    }
    sqlite3_reset(statement);
    return map;
}

bool StoreBackend::writeMetadata(const QVariantMap &metadata)
{
    QVariantMap map = metadata;
    map.insert(StoreUUIDKey, m_identifier); // the identity of a store never changes
    if (!exec(QStringLiteral("DELETE FROM meta")))
        return false;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        sqlite3_stmt *statement = prepare(QStringLiteral("INSERT INTO meta (key, value) VALUES (?, ?)"));
        if (!statement)
            return false;
        bindPlainValue(statement, 1, it.key());
        bindPlainValue(statement, 2, archiveVariant(it.value()));
        if (!stepDone(statement))
            return false;
    }
    return true;
}

std::optional<QVariantMap> StoreBackend::readMetadataAt(const QString &path, ObjectStoreError *error)
{
    if (!QFileInfo(path).isFile()) {
        setError(error, ObjectStoreError::PersistentStoreOpen, QStringLiteral("no store at %1").arg(path));
        return std::nullopt;
    }
    sqlite3 *db = nullptr;
    std::optional<QVariantMap> result;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM meta", -1, &statement, nullptr) == SQLITE_OK) {
            QVariantMap map;
            int rc;
            while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
                const QString key = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
                const QByteArray bytes(static_cast<const char *>(sqlite3_column_blob(statement, 1)),
                                       sqlite3_column_bytes(statement, 1));
                map.insert(key, unarchiveVariant(bytes));
            }
            if (rc == SQLITE_DONE)
                result = map;
        }
        sqlite3_finalize(statement);
    }
    if (!result) {
        setError(error, ObjectStoreError::PersistentStoreOpen,
                 QStringLiteral("cannot read the metadata of %1: %2").arg(path, QString::fromUtf8(sqlite3_errmsg(db))));
    }
    sqlite3_close_v2(db);
    return result;
}

bool StoreBackend::holdsSchemaAt(const QString &path, const ManagedObjectModel &model)
{
    if (!QFileInfo(path).isFile())
        return false;
    QStringList tables;
    for (const EntityDescription *entity : model.entities()) {
        if (!entity->superentity())
            tables << sqlnames::table(entity);
        for (int i = 0; i < entity->relationships().size(); ++i) {
            const RelationshipDescription *inverse = entity->inverseOf(i);
            if (entity->relationships().at(i).toMany && (!inverse || inverse->toMany))
                tables << sqlnames::joinFor(entity, i).table;
        }
    }
    sqlite3 *db = nullptr;
    bool holds = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    sqlite3_stmt *statement = nullptr;
    holds = holds
        && sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?", -1, &statement,
                              nullptr) == SQLITE_OK;
    for (const QString &quotedName : std::as_const(tables)) {
        if (!holds)
            break;
        const QByteArray name = quotedName.mid(1, quotedName.size() - 2).toUtf8();
        sqlite3_bind_text(statement, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        holds = sqlite3_step(statement) == SQLITE_ROW;
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
    sqlite3_close_v2(db);
    return holds;
}

bool StoreBackend::writeMetadataAt(const QVariantMap &metadata, const QString &path, ObjectStoreError *error)
{
    if (!QFileInfo(path).isFile())
        return setError(error, ObjectStoreError::PersistentStoreOpen, QStringLiteral("no store at %1").arg(path));
    ManagedObjectModel empty;
    empty.finish();
    StoreBackend backend(empty);
    if (!backend.open(path, error))
        return false;
    if (!backend.begin() || !backend.writeMetadata(metadata) || !backend.commit()) {
        backend.rollback();
        return setError(error, ObjectStoreError::PersistentStoreSave, backend.lastError());
    }
    return true;
}

bool StoreBackend::begin()
{
    // Rows held from a transaction that ended without commit() never join a new one.
    for (InsertPlan &plan : m_insertPlans)
        plan.pending.clear();
    dropJoinAdds();
    return exec(QStringLiteral("BEGIN IMMEDIATE"));
}

bool StoreBackend::commit()
{
    return flushInserts() && exec(QStringLiteral("COMMIT"));
}

void StoreBackend::rollback()
{
    for (InsertPlan &plan : m_insertPlans)
        plan.pending.clear();
    dropJoinAdds();
    if (!sqlite3_get_autocommit(m_db))
        exec(QStringLiteral("ROLLBACK"));
}

qint64 StoreBackend::reserveKeys(const EntityDescription *root, int count)
{
    if (m_private) {
        // Keys are never reused, even those of a save that was rolled back.
        qint64 &next = m_nextPrivateKeys[root];
        const qint64 first = next ? next : 1;
        next = first + count;
        return first;
    }
    sqlite3_stmt *statement = prepare(QStringLiteral(
        "INSERT INTO pkseq (root, next) VALUES (?1, 1 + ?2) "
        "ON CONFLICT(root) DO UPDATE SET next = next + ?2 RETURNING next - ?2"));
    if (!statement)
        return 0;
    bindPlainValue(statement, 1, root->name());
    sqlite3_bind_int64(statement, 2, count);
    qint64 first = 0;
    if (sqlite3_step(statement) == SQLITE_ROW)
        first = sqlite3_column_int64(statement, 0);
    if (!stepDone(statement))
        return 0;
    return first;
}

const StoreBackend::ReadLayout &StoreBackend::readLayout(const EntityDescription *root,
                                                         const QList<const EntityDescription *> &kinds,
                                                         const QStringList &attributes) const
{
    // The key names the root too: a read of every column has no kinds.
    std::pair<QList<const EntityDescription *>, QStringList> key{{root}, attributes};
    key.first += kinds;
    const auto found = m_readLayouts.constFind(key);
    if (found != m_readLayouts.cend())
        return *found;
    ReadLayout layout;
    layout.attributes = m_attributeColumns.value(root);
    layout.relationships = m_relationshipColumns.value(root);
    if (!kinds.isEmpty()) {
        // The root's order is kept; only the kinds' own columns stay.
        QSet<QString> kindAttributes;
        QSet<QString> relationships;
        for (const EntityDescription *kind : kinds) {
            for (const AttributeDescription &attribute : kind->attributes())
                kindAttributes.insert(attribute.name);
            for (const RelationshipDescription &relationship : kind->relationships())
                if (!relationship.toMany)
                    relationships.insert(relationship.name);
        }
        layout.attributes.removeIf([&](const QString &name) { return !kindAttributes.contains(name); });
        layout.relationships.removeIf([&](const QString &name) { return !relationships.contains(name); });
    }
    if (!attributes.isEmpty())
        layout.attributes.removeIf([&](const QString &name) { return !attributes.contains(name); });
    QStringList columns{QStringLiteral("t0.pk"), QStringLiteral("t0.ent")};
    for (const QString &name : std::as_const(layout.attributes))
        columns << QStringLiteral("t0.") + sqlnames::attributeColumn(name);
    for (const QString &name : std::as_const(layout.relationships))
        columns << QStringLiteral("t0.") + sqlnames::relationshipColumn(name);
    layout.columns = columns.join(QStringLiteral(", "));
    return *m_readLayouts.insert(key, std::move(layout));
}

const StoreBackend::ReadPlan &StoreBackend::ReadLayout::planFor(const EntityDescription *entity) const
{
    const auto found = plans.constFind(entity);
    if (found != plans.cend())
        return *found;
    ReadPlan plan;
    for (const auto &attribute : entity->attributes()) {
        const int column = int(attributes.indexOf(attribute.name));
        plan.attributeColumns.append(column >= 0 ? 2 + column : -1);
    }
    for (const auto &relationship : entity->relationships()) {
        const int column = relationship.toMany ? -1 : int(relationships.indexOf(relationship.name));
        plan.relationshipColumns.append(column >= 0 ? 2 + int(attributes.size()) + column : -1);
    }
    return *plans.insert(entity, std::move(plan));
}

const EntityDescription *StoreBackend::entityInColumn(sqlite3_stmt *statement, int column) const
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    const QByteArrayView name(text, text ? sqlite3_column_bytes(statement, column) : 0);
    if (!m_lastEntityNamed || name != m_lastEntityName) {
        m_lastEntityName = name.toByteArray();
        m_lastEntity = m_model.entity(QString::fromUtf8(name));
        m_lastEntityNamed = true;
    }
    return m_lastEntity;
}

StoreBackend::Row StoreBackend::readRowKey(sqlite3_stmt *statement, const EntityDescription *root) const
{
    Row row;
    row.primaryKey = sqlite3_column_int64(statement, 0);
    row.entity = entityInColumn(statement, 1);
    if (!row.entity || row.entity->rootEntity() != root)
        row.entity = root;
    return row;
}

QString StoreBackend::recentText(sqlite3_value *cell, qsizetype attribute) const
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(cell));
    const int bytes = sqlite3_value_bytes(cell);
    if (std::size_t(attribute) >= m_recentTexts.size())
        m_recentTexts.resize(std::size_t(attribute) + 1);
    RecentTexts &recent = m_recentTexts[std::size_t(attribute)];
    // A column whose texts seldom come again (titles, unique ids) is read
    // plainly once that shows.
    constexpr int trial = 64;
    if (bytes == 0 || bytes > RecentTexts::longest
        || (recent.lookups >= trial && recent.found * 4 < recent.lookups))
        return QString::fromUtf8(text, bytes);
    ++recent.lookups;
    for (const RecentTexts::Slot &slot : recent.entries) {
        if (slot.bytes == bytes && std::memcmp(slot.utf8.data(), text, std::size_t(bytes)) == 0) {
            ++recent.found;
            return slot.text;
        }
    }
    QString made = QString::fromUtf8(text, bytes);
    RecentTexts::Slot &slot = recent.entries[std::size_t(recent.next)];
    slot.bytes = bytes;
    std::memcpy(slot.utf8.data(), text, std::size_t(bytes));
    slot.text = made;
    recent.next = (recent.next + 1) % RecentTexts::size;
    return made;
}

StoreBackend::Row StoreBackend::readRowColumns(sqlite3_stmt *statement, const EntityDescription *root,
                                               const ReadLayout &layout, const Row *previous) const
{
    Row row = readRowKey(statement, root);
    const ReadPlan &plan = layout.planFor(row.entity);
    const auto &attributes = row.entity->attributes();
    // A read's first row starts its texts afresh.
    if (!previous)
        m_recentTexts.clear();
    const auto read = [&](qsizetype i, QVariant &value) {
        const int column = plan.attributeColumns[i];
        if (column < 0) {
            value = attributes[i].defaultValue;
            return;
        }
        sqlite3_value *cell = sqlite3_column_value(statement, column);
        if (sqlite3_value_type(cell) == SQLITE_NULL)
            return; // nil
        // The value is made where it is kept (in place of the nil there),
        // not made aside, moved in and the two left behind destroyed.
        std::destroy_at(&value);
        if (attributes[i].type == AttributeType::String)
            new (&value) QVariant(recentText(cell, i));
        else
            new (&value) QVariant(nonNullCellValue(cell, attributes[i]));
    };
    if (previous && previous->entity == row.entity) {
        // A column the layout leaves out holds its default in both rows.
        row.attributes.assignSharing(previous->attributes, attributes.size(), [&](qsizetype i, const QVariant &value) {
            const int column = plan.attributeColumns[i];
            return column < 0 || cellHolds(sqlite3_column_value(statement, column), attributes[i], value);
        }, read);
    } else {
        row.attributes.assign(attributes.size(), read);
    }
    // Most rows name no object in their to-ones: the list of keys is made
    // for the first one named.
    const auto &relationships = row.entity->relationships();
    for (int i = 0; i < relationships.size(); ++i) {
        const int column = plan.relationshipColumns[i];
        if (column < 0)
            continue;
        if (const qint64 key = sqlite3_column_int64(statement, column)) {
            if (row.toOneKeys.isEmpty())
                row.toOneKeys.resize(relationships.size());
            row.toOneKeys[i] = key;
        }
    }
    return row;
}

void StoreBackend::appendRowColumns(sqlite3_stmt *statement, const EntityDescription *root, const ReadLayout &layout,
                                    QList<Row> *rows) const
{
    // Thousands of rows read together fill no memory with the values they
    // have in common with the row before.
    rows->append(readRowColumns(statement, root, layout, rows->isEmpty() ? nullptr : &rows->constLast()));
}

std::optional<StoreBackend::Row> StoreBackend::readRow(const EntityDescription *root, qint64 primaryKey, bool *failed)
{
    if (failed)
        *failed = false;
    auto query = m_readRowQueries.constFind(root);
    if (query == m_readRowQueries.cend())
        query = m_readRowQueries.insert(root, QStringLiteral("SELECT %1 FROM %2 t0 WHERE t0.pk = ?")
                                                  .arg(readLayout(root, {}).columns, sqlnames::table(root)));
    sqlite3_stmt *statement = prepare(*query);
    if (!statement) {
        if (failed)
            *failed = true;
        return std::nullopt;
    }
    sqlite3_bind_int64(statement, 1, primaryKey);
    std::optional<Row> row;
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW)
        row = readRowColumns(statement, root, readLayout(root, {}));
    else if (rc != SQLITE_DONE && failed)
        *failed = true;
    sqlite3_reset(statement);
    return row;
}

QString StoreBackend::entityFilter(const Select &select, QVariantList *bindings, bool counting) const
{
    const EntityDescription *root = select.entity->rootEntity();
    QList<const EntityDescription *> kinds = select.includesSubentities ? select.entity->selfAndSubentities()
                                                                        : QList<const EntityDescription *>{select.entity};
    if (kinds.size() == root->selfAndSubentities().size())
        return {};
    QStringList marks;
    for (const EntityDescription *kind : kinds) {
        marks << QStringLiteral("?");
        bindings->append(kind->name());
    }
    const QString test = QStringLiteral("t0.ent IN (%1)").arg(marks.join(QLatin1Char(',')));
    // Without statistics SQLite takes an index answering an equality for the
    // narrowest way to the rows: it would read every row of the kinds through
    // the index of kinds (each looked up in the table, then sorted back into
    // key order) where they fill the table, and leave an index of the
    // condition that finds a handful unused. "+" keeps the index of kinds for
    // kinds that are few, and for counting them alone (the index then answers
    // without the table).
    if ((counting && select.where.isEmpty()) || kindsAreFew(root, kinds))
        return test;
    return QLatin1Char('+') + test;
}

bool StoreBackend::kindsAreFew(const EntityDescription *root, const QList<const EntityDescription *> &kinds) const
{
    QList<const EntityDescription *> key{root};
    key += kinds;
    const auto found = m_kindsAreFew.constFind(key);
    if (found != m_kindsAreFew.cend())
        return *found;
    // Counted once while the store is open: the rows of one store are mostly
    // of the kinds it was made for, and that does not change as it grows.
    const auto count = [this](const QString &sql, const QList<const EntityDescription *> &names) -> qint64 {
        sqlite3_stmt *statement = nullptr;
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK)
            return -1;
        for (int i = 0; i < names.size(); ++i)
            bindPlainValue(statement, i + 1, names[i]->name());
        const qint64 rows = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
        sqlite3_finalize(statement);
        return rows;
    };
    const QString table = sqlnames::table(root);
    const qint64 all = count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table), {});
    const qint64 theirs = count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ent IN (%2)")
                                    .arg(table, QStringList(kinds.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                                kinds);
    // Unknown counts keep the index in play, as it always was.
    const bool few = all < 0 || theirs < 0 || theirs * 4 < all;
    m_kindsAreFew.insert(key, few);
    return few;
}

namespace {
QString composeSelect(const QString &columns, const QString &table, const QString &filter, const QString &where,
                      const QString &orderBy, int limit)
{
    QString sql = QStringLiteral("SELECT %1 FROM %2 t0").arg(columns, table);
    QStringList conditions;
    if (!filter.isEmpty())
        conditions << filter;
    if (!where.isEmpty())
        conditions << QLatin1Char('(') + where + QLatin1Char(')');
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    if (!orderBy.isNull())
        sql += QStringLiteral(" ORDER BY ") + (orderBy.isEmpty() ? QStringLiteral("t0.pk") : orderBy + QStringLiteral(", t0.pk"));
    if (limit > 0)
        sql += QStringLiteral(" LIMIT %1").arg(limit);
    return sql;
}
} // namespace

bool StoreBackend::readRows(const Select &select, QList<Row> *rows)
{
    const EntityDescription *root = select.entity->rootEntity();
    QVariantList bindings;
    const QString filter = entityFilter(select, &bindings);
    bindings += select.bindings;
    // A read kept to some kinds of a shared table reads only their columns.
    QList<const EntityDescription *> kinds;
    if (!filter.isEmpty())
        kinds = select.includesSubentities ? select.entity->selfAndSubentities()
                                           : QList<const EntityDescription *>{select.entity};
    const ReadLayout &layout = readLayout(root, kinds, select.attributes);
    const auto run = [&](const QString &columns) {
        sqlite3_stmt *statement = prepare(composeSelect(columns, sqlnames::table(root), filter, select.where,
                                                        select.orderBy.isNull() ? QStringLiteral("") : select.orderBy,
                                                        select.limit));
        for (int i = 0; statement && i < bindings.size(); ++i)
            bindPlainValue(statement, i + 1, bindings[i]);
        return statement;
    };
    // The rows' keys are read first, and the caller asked which rows need
    // their values, until the first that does: when none does (its objects
    // are all in hand), no row is read whole. SQLite makes every column of a
    // result row at each step, and a row's fifty-odd columns cost more than
    // the rest of a fetch. From the first row wanted on, the rows are read
    // whole in one pass, each asked about as it comes, so that a fetch of
    // rows mostly not in hand does not run its query twice.
    std::vector<qint64> skipped;
    // A whole read records how many rows it found, for a count of the same
    // rows made next (taken first: a commit landing meanwhile only makes the
    // count read again).
    const std::optional<std::pair<qint64, qint64>> stateBefore
        = select.limit > 0 ? std::nullopt : fileState();
    qint64 found = 0;
    const auto recordFound = [&](qint64 rowCount) {
        if (stateBefore)
            m_rowsRead = RowsRead{select.entity, select.includesSubentities, select.where, select.bindings,
                                  *stateBefore, rowCount};
    };
    // Both reads see one state of a file that other connections may write
    // between them (an in-memory store is this connection's alone).
    const bool snapshot = select.needsValues && !m_private && sqlite3_get_autocommit(m_db);
    if (snapshot && !execPrepared(QStringLiteral("BEGIN")))
        return false;
    const auto done = [&](bool read) {
        if (snapshot)
            execPrepared(QStringLiteral("COMMIT"));
        return read;
    };
    // The first row wanted, found by the key read and asked about already.
    std::optional<qint64> firstWanted;
    if (select.needsValues) {
        sqlite3_stmt *keys = run(QStringLiteral("t0.pk, t0.ent"));
        if (!keys)
            return done(false);
        int rc;
        while ((rc = sqlite3_step(keys)) == SQLITE_ROW) {
            const Row key = readRowKey(keys, root);
            if (select.needsValues(key.entity, key.primaryKey)) {
                firstWanted = key.primaryKey;
                break;
            }
            skipped.push_back(key.primaryKey);
        }
        sqlite3_reset(keys);
        if (rc != SQLITE_ROW) {
            if (rc == SQLITE_DONE)
                recordFound(qint64(skipped.size()));
            return done(rc == SQLITE_DONE);
        }
    }
    sqlite3_stmt *statement = run(layout.columns);
    if (!statement)
        return done(false);
    int rc;
    std::size_t i = 0;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        ++found;
        if (!select.needsValues) {
            appendRowColumns(statement, root, layout, rows);
            continue;
        }
        // The same rows come in the same order (the order ends with the key):
        // those the key read passed over, then the one it stopped at.
        const qint64 key = sqlite3_column_int64(statement, 0);
        if (i < skipped.size()) {
            if (key != skipped[i++]) {
                rc = SQLITE_ERROR;
                break;
            }
            continue;
        }
        if (firstWanted) {
            if (key != *std::exchange(firstWanted, std::nullopt)) {
                rc = SQLITE_ERROR;
                break;
            }
            appendRowColumns(statement, root, layout, rows);
            continue;
        }
        const Row row = readRowKey(statement, root);
        if (select.needsValues(row.entity, row.primaryKey))
            appendRowColumns(statement, root, layout, rows);
    }
    sqlite3_reset(statement);
    const bool complete = rc == SQLITE_DONE && i == skipped.size() && !firstWanted;
    if (complete)
        recordFound(found);
    return done(complete);
}

std::optional<std::pair<qint64, qint64>> StoreBackend::fileState()
{
    // Inside a transaction this connection's changes may yet be rolled
    // back, which would leave the count of its changes as it is.
    if (!m_db || !sqlite3_get_autocommit(m_db))
        return std::nullopt;
    sqlite3_stmt *statement = prepare(QStringLiteral("PRAGMA data_version"));
    if (!statement)
        return std::nullopt;
    std::optional<std::pair<qint64, qint64>> state;
    if (sqlite3_step(statement) == SQLITE_ROW)
        state = std::pair<qint64, qint64>(sqlite3_total_changes64(m_db), sqlite3_column_int64(statement, 0));
    sqlite3_reset(statement);
    return state;
}

namespace {

// The keys travel as one JSON array: a single statement serves any number of
// them, where "IN (?, ?, ...)" would need one per count.
QByteArray keyList(const QList<qint64> &keys)
{
    QByteArray list;
    list.reserve(keys.size() * 8 + 2);
    list += '[';
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (i)
            list += ',';
        list += QByteArray::number(keys[i]);
    }
    list += ']';
    return list;
}

} // namespace

bool StoreBackend::readRowsWithKeys(const EntityDescription *root, const QList<qint64> &keys, QList<Row> *rows,
                                    const QStringList &attributes)
{
    if (keys.isEmpty())
        return true;
    std::vector<qint64> wanted(keys.cbegin(), keys.cend());
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    // Keys that fill much of their range (the owners of thousands of rows)
    // are read by walking the range in key order, passing over the rows not
    // asked for: a step to the next row costs a fraction of looking a key up.
    if (const quint64 span = quint64(wanted.back()) - quint64(wanted.front()); span / 4 < wanted.size())
        return readRowsInKeyRange(root, wanted, rows, attributes);
    const QByteArray list = keyList(keys);
    const ReadLayout &layout = readLayout(root, {}, attributes);
    sqlite3_stmt *statement = prepare(QStringLiteral("SELECT %1 FROM %2 t0 WHERE t0.pk IN (SELECT value FROM json_each(?))")
                                          .arg(layout.columns, sqlnames::table(root)));
    if (!statement)
        return false;
    sqlite3_bind_text(statement, 1, list.constData(), int(list.size()), SQLITE_STATIC);
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        appendRowColumns(statement, root, layout, rows);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE;
}

bool StoreBackend::readRowsInKeyRange(const EntityDescription *root, const std::vector<qint64> &wanted,
                                      QList<Row> *rows, const QStringList &attributes)
{
    const ReadLayout &layout = readLayout(root, {}, attributes);
    sqlite3_stmt *statement = prepare(QStringLiteral("SELECT %1 FROM %2 t0 WHERE t0.pk BETWEEN ? AND ? ORDER BY t0.pk")
                                          .arg(layout.columns, sqlnames::table(root)));
    if (!statement)
        return false;
    sqlite3_bind_int64(statement, 1, wanted.front());
    sqlite3_bind_int64(statement, 2, wanted.back());
    auto next = wanted.cbegin();
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const qint64 key = sqlite3_column_int64(statement, 0);
        next = std::lower_bound(next, wanted.cend(), key);
        if (next == wanted.cend())
            break;
        if (*next == key)
            appendRowColumns(statement, root, layout, rows);
    }
    sqlite3_reset(statement);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

bool StoreBackend::readKeys(const Select &select, QList<Key> *keys)
{
    const EntityDescription *root = select.entity->rootEntity();
    QVariantList bindings;
    const QString filter = entityFilter(select, &bindings);
    bindings += select.bindings;
    sqlite3_stmt *statement = prepare(composeSelect(QStringLiteral("t0.pk, t0.ent"), sqlnames::table(root), filter,
                                                    select.where,
                                                    select.orderBy.isNull() ? QStringLiteral("") : select.orderBy,
                                                    select.limit));
    if (!statement)
        return false;
    for (int i = 0; i < bindings.size(); ++i)
        bindPlainValue(statement, i + 1, bindings[i]);
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const EntityDescription *entity = entityInColumn(statement, 1);
        keys->append({sqlite3_column_int64(statement, 0), entity ? entity : root});
    }
    sqlite3_reset(statement);
    return rc == SQLITE_DONE;
}

namespace {

// Whether two lists bind the same values: of the same types too, since SQL
// tells a text from bytes and 1 from "1".
bool sameBindings(const QVariantList &a, const QVariantList &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].metaType() != b[i].metaType() || a[i] != b[i])
            return false;
    return true;
}

} // namespace

qint64 StoreBackend::countRows(const Select &select)
{
    if (m_rowsRead && m_rowsRead->entity == select.entity
        && m_rowsRead->includesSubentities == select.includesSubentities && m_rowsRead->where == select.where
        && sameBindings(m_rowsRead->bindings, select.bindings) && fileState() == m_rowsRead->state)
        return m_rowsRead->rows;
    const EntityDescription *root = select.entity->rootEntity();
    QVariantList bindings;
    const QString filter = entityFilter(select, &bindings, true);
    bindings += select.bindings;
    sqlite3_stmt *statement = prepare(composeSelect(QStringLiteral("COUNT(*)"), sqlnames::table(root), filter,
                                                    select.where, QString(), 0));
    if (!statement)
        return -1;
    for (int i = 0; i < bindings.size(); ++i)
        bindPlainValue(statement, i + 1, bindings[i]);
    qint64 count = -1;
    if (sqlite3_step(statement) == SQLITE_ROW)
        count = sqlite3_column_int64(statement, 0);
    sqlite3_reset(statement);
    return count;
}

namespace {

// The destination's kinds as SQL strings ("'A','B'"), for the rows of a
// to-many kept by the destination's to-one: sibling entities of one table
// may each have a to-one of the same name (and so share its column).
QString kindNames(const EntityDescription *destination)
{
    QStringList kinds;
    for (const EntityDescription *kind : destination->selfAndSubentities())
        kinds << QLatin1Char('\'') + kind->name() + QLatin1Char('\'');
    return kinds.join(QLatin1Char(','));
}

} // namespace

QString StoreBackend::toManySql(const EntityDescription *entity, int relationshipIndex, const QString &owners)
{
    // Columns: the owner's key, the destination's key and kind; by
    // destination key. `owners` tests the owner column, named "%1".
    const EntityDescription *destination = entity->destinationOf(relationshipIndex);
    const RelationshipDescription *inverse = entity->inverseOf(relationshipIndex);
    if (inverse && !inverse->toMany) {
        const QString owner = QStringLiteral("t0.") + sqlnames::relationshipColumn(inverse->name);
        return QStringLiteral("SELECT %1, t0.pk, t0.ent FROM %2 t0 WHERE %3 AND t0.ent IN (%4) ORDER BY t0.pk")
            .arg(owner, sqlnames::table(destination), owners.arg(owner), kindNames(destination));
    }
    const sqlnames::Join join = sqlnames::joinFor(entity, relationshipIndex);
    const QString owner = join.ownerSide ? QStringLiteral("j.src") : QStringLiteral("j.dst");
    const QString theirs = join.ownerSide ? QStringLiteral("dst") : QStringLiteral("src");
    // Ordered by the join's column that holds the destination key (equal to
    // t0.pk): for an owner on the src side SQLite then reads the (src, dst)
    // key in order, where ordering by t0.pk sorts each result in a temporary tree.
    return QStringLiteral("SELECT %1, t0.pk, t0.ent FROM %2 j JOIN %3 t0 ON t0.pk = j.%4 WHERE %5 ORDER BY j.%4")
        .arg(owner, join.table, sqlnames::table(destination), theirs, owners.arg(owner));
}

bool StoreBackend::readToManyPairs(sqlite3_stmt *statement, const EntityDescription *destination,
                                   QList<std::pair<qint64, Key>> *pairs)
{
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const EntityDescription *kind = entityInColumn(statement, 2);
        pairs->append({sqlite3_column_int64(statement, 0),
                       Key{sqlite3_column_int64(statement, 1), kind ? kind : destination}});
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE;
}

bool StoreBackend::readToMany(const EntityDescription *entity, int relationshipIndex, qint64 primaryKey, QList<Key> *keys)
{
    if (!flushJoinAdds())
        return false;
    QString &sql = m_toManyOfOneSql[{entity, relationshipIndex}];
    if (sql.isEmpty())
        sql = toManySql(entity, relationshipIndex, QStringLiteral("%1 = ?"));
    sqlite3_stmt *statement = prepare(sql);
    if (!statement)
        return false;
    sqlite3_bind_int64(statement, 1, primaryKey);
    QList<std::pair<qint64, Key>> pairs;
    const bool done = readToManyPairs(statement, entity->destinationOf(relationshipIndex), &pairs);
    for (const auto &[owner, key] : std::as_const(pairs))
        keys->append(key);
    return done;
}

bool StoreBackend::readToManyOfKeys(const EntityDescription *entity, int relationshipIndex,
                                    const QList<qint64> &ownerKeys, QList<std::pair<qint64, Key>> *pairs)
{
    if (ownerKeys.isEmpty())
        return true;
    if (!flushJoinAdds())
        return false;
    const EntityDescription *destination = entity->destinationOf(relationshipIndex);
    // When the owners are most of their table (a list showing every row),
    // the whole relationship is read in key order and the other owners'
    // pairs dropped: looking each owner up and sorting the result costs
    // several times more.
    qint64 maxKey = 0;
    const std::optional<bool> fill = ownersFillTable(entity, ownerKeys, &maxKey);
    if (!fill)
        return false;
    if (*fill) {
        sqlite3_stmt *statement = prepare(toManySql(entity, relationshipIndex, QStringLiteral("%1 IS NOT NULL")));
        if (!statement)
            return false;
        // The owners are at least half as many as the largest key: one bit
        // per key up to it tells an owner at once (an owner whose row is
        // gone may have a larger one).
        std::vector<bool> owners(std::size_t(std::max<qint64>(maxKey, 0)) + 1);
        QSet<qint64> beyond;
        for (const qint64 key : ownerKeys) {
            if (key >= 0 && key <= maxKey)
                owners[std::size_t(key)] = true;
            else
                beyond.insert(key);
        }
        const auto isOwner = [&](qint64 key) {
            return key >= 0 && key <= maxKey ? bool(owners[std::size_t(key)]) : beyond.contains(key);
        };
        QList<std::pair<qint64, Key>> every;
        if (!readToManyPairs(statement, destination, &every))
            return false;
        pairs->reserve(pairs->size() + every.size());
        for (const auto &pair : std::as_const(every))
            if (isOwner(pair.first))
                pairs->append(pair);
        return true;
    }
    sqlite3_stmt *statement =
        prepare(toManySql(entity, relationshipIndex, QStringLiteral("%1 IN (SELECT value FROM json_each(?))")));
    if (!statement)
        return false;
    const QByteArray list = keyList(ownerKeys);
    sqlite3_bind_text(statement, 1, list.constData(), int(list.size()), SQLITE_STATIC);
    return readToManyPairs(statement, destination, pairs);
}

std::optional<bool> StoreBackend::ownersFillTable(const EntityDescription *entity, const QList<qint64> &ownerKeys,
                                                  qint64 *maxKey)
{
    // The largest key bounds the rows from above, so a table with gaps
    // counts as less full than it is.
    sqlite3_stmt *largest = prepare(QStringLiteral("SELECT max(pk) FROM %1").arg(sqlnames::table(entity->rootEntity())));
    if (!largest)
        return std::nullopt;
    *maxKey = 0;
    const int rc = sqlite3_step(largest);
    if (rc == SQLITE_ROW)
        *maxKey = sqlite3_column_int64(largest, 0);
    sqlite3_reset(largest);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        return std::nullopt;
    return ownerKeys.size() * 2 >= *maxKey;
}

bool StoreBackend::readToManyDestinationsOfKeys(const EntityDescription *entity, int relationshipIndex,
                                                const QList<qint64> &ownerKeys, QList<Key> *destinations)
{
    if (ownerKeys.isEmpty())
        return true;
    if (!flushJoinAdds())
        return false;
    qint64 maxKey = 0;
    const std::optional<bool> fill = ownersFillTable(entity, ownerKeys, &maxKey);
    if (!fill)
        return false;
    const EntityDescription *destination = entity->destinationOf(relationshipIndex);
    if (!*fill) {
        // A few owners: their pairs, looked up by owner, each destination kept once.
        QList<std::pair<qint64, Key>> pairs;
        if (!readToManyOfKeys(entity, relationshipIndex, ownerKeys, &pairs))
            return false;
        QSet<qint64> seen;
        for (const auto &pair : std::as_const(pairs)) {
            if (!seen.contains(pair.second.primaryKey)) {
                seen.insert(pair.second.primaryKey);
                destinations->append(pair.second);
            }
        }
        return true;
    }
    // Thousands of owners reach a handful of destinations: each destination
    // row is passed once the first of its owners is found among them.
    QString sql;
    const RelationshipDescription *inverse = entity->inverseOf(relationshipIndex);
    if (inverse && !inverse->toMany) {
        // A destination row names its one owner.
        const QString owner = QStringLiteral("t0.") + sqlnames::relationshipColumn(inverse->name);
        sql = QStringLiteral("SELECT t0.pk, t0.ent FROM %1 t0 WHERE %2 IS NOT NULL AND pm_owner(%2) AND t0.ent IN (%3)")
                  .arg(sqlnames::table(destination), owner, kindNames(destination));
    } else {
        const sqlnames::Join &join = joinOf(entity, relationshipIndex);
        const QString owner = join.ownerSide ? QStringLiteral("src") : QStringLiteral("dst");
        const QString theirs = join.ownerSide ? QStringLiteral("dst") : QStringLiteral("src");
        sql = QStringLiteral("SELECT t0.pk, t0.ent FROM %1 t0 WHERE EXISTS "
                             "(SELECT 1 FROM %2 j WHERE j.%3 = t0.pk AND pm_owner(j.%4))")
                  .arg(sqlnames::table(destination), join.table, theirs, owner);
    }
    sqlite3_stmt *statement = prepare(sql);
    if (!statement)
        return false;
    m_ownerKeys.assign(ownerKeys.cbegin(), ownerKeys.cend());
    std::sort(m_ownerKeys.begin(), m_ownerKeys.end());
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const EntityDescription *kind = entityInColumn(statement, 1);
        destinations->append(Key{sqlite3_column_int64(statement, 0), kind ? kind : destination});
    }
    sqlite3_reset(statement);
    m_ownerKeys.clear();
    return rc == SQLITE_DONE;
}

bool StoreBackend::insertRow(const EntityDescription *entity, qint64 primaryKey, const AttributeValues &attributes,
                             const QList<qint64> &toOneKeys)
{
    InsertPlan &plan = m_insertPlans[entity];
    if (!plan.planned) {
        plan.attributeIndexes.clear();
        plan.relationshipIndexes.clear();
        plan.columns.clear();
        for (int i = 0; i < entity->attributes().size(); ++i) {
            if (!entity->attributes()[i].transient) {
                plan.columns << sqlnames::attributeColumn(entity->attributes()[i].name);
                plan.attributeIndexes << i;
            }
        }
        for (int i = 0; i < entity->relationships().size(); ++i) {
            if (!entity->relationships()[i].toMany) {
                plan.columns << sqlnames::relationshipColumn(entity->relationships()[i].name);
                plan.relationshipIndexes << i;
            }
        }
        // A batch stays well inside SQLite's limit on parameters, even when
        // it writes every column.
        plan.rowsPerBatch = std::clamp(qMin(32766, sqlite3_limit(m_db, SQLITE_LIMIT_VARIABLE_NUMBER, -1)) / 2
                                           / int(2 + plan.columns.size()),
                                       1, kRowsPerInsert);
        plan.table = sqlnames::table(entity);
        plan.entityName = entity->name().toUtf8();
        plan.planned = true;
    }
    plan.pending.push_back({primaryKey, attributes, toOneKeys});
    if (qsizetype(plan.pending.size()) < plan.rowsPerBatch)
        return true;
    return writePending(entity, plan);
}

void StoreBackend::keepInsertsApartFrom(sqlite3_session *session)
{
    m_insertsApartFrom = session;
    m_insertsApart.clear();
}

bool StoreBackend::flushInserts()
{
    bool ok = true;
    for (auto it = m_insertPlans.begin(); it != m_insertPlans.end(); ++it)
        if (!it.value().pending.empty())
            ok = writePending(it.key(), it.value()) && ok;
    return flushJoinAdds() && ok;
}

bool StoreBackend::writeJoinAdds(JoinAdds &adds)
{
    // Whole batches, then what is left in halving chunks: a handful of
    // statements for each join, each prepared once and kept.
    const qsizetype count = qsizetype(adds.pending.size());
    qsizetype done = 0;
    bool ok = true;
    for (qsizetype rows = kJoinRowsPerInsert; ok && rows >= 1 && done < count; rows /= 2) {
        if (rows > 1 && count - done < rows)
            continue;
        QString sql = QStringLiteral("INSERT OR IGNORE INTO %1 (src, dst) VALUES (?, ?)").arg(adds.table);
        for (qsizetype r = 1; r < rows; ++r)
            sql += QLatin1String(", (?, ?)");
        sqlite3_stmt *statement = prepare(sql);
        if (!statement)
            return false;
        while (ok && count - done >= rows) {
            sqlite3_reset(statement);
            int parameter = 1;
            for (qsizetype r = 0; r < rows; ++r) {
                sqlite3_bind_int64(statement, parameter++, adds.pending[size_t(done + r)].first);
                sqlite3_bind_int64(statement, parameter++, adds.pending[size_t(done + r)].second);
            }
            ok = stepDone(statement);
            done += rows;
        }
    }
    adds.pending.clear();
    return ok;
}

bool StoreBackend::flushJoinAdds()
{
    bool ok = true;
    for (JoinAdds &adds : m_joinAdds)
        if (!adds.pending.empty())
            ok = writeJoinAdds(adds) && ok;
    return ok;
}

void StoreBackend::dropJoinAdds()
{
    for (JoinAdds &adds : m_joinAdds)
        adds.pending.clear();
}

const sqlnames::Join &StoreBackend::joinOf(const EntityDescription *entity, int relationshipIndex)
{
    const std::pair key{entity, relationshipIndex};
    auto it = m_joins.find(key);
    if (it == m_joins.end())
        it = m_joins.insert(key, sqlnames::joinFor(entity, relationshipIndex));
    return it.value();
}

QByteArray StoreBackend::writtenColumns(const InsertPlan &plan, qsizetype from, qsizetype rows)
{
    // Values are kept nil as invalid variants: a valid one may still bind
    // NULL (a null object), and is written as any other.
    const qsizetype attributes = plan.attributeIndexes.size();
    const qsizetype columns = plan.columns.size();
    QByteArray shape(columns, '\0');
    char *written = shape.data();
    qsizetype left = columns; // columns no row has written yet
    for (qsizetype r = from; left && r < from + rows; ++r) {
        const PendingRow &row = plan.pending[r];
        const qsizetype values = row.attributes.size();
        for (qsizetype k = 0; k < attributes; ++k) {
            if (written[k])
                continue;
            const int i = plan.attributeIndexes.at(k);
            if (i < values && row.attributes.at(i).isValid()) {
                written[k] = 1;
                --left;
            }
        }
        for (qsizetype k = attributes; k < columns; ++k) {
            if (!written[k] && row.toOneKeys.value(plan.relationshipIndexes.at(k - attributes))) {
                written[k] = 1;
                --left;
            }
        }
    }
    return shape + QByteArray::number(rows);
}

sqlite3_stmt *StoreBackend::insertStatement(InsertPlan &plan, QByteArray &shape, qsizetype rows)
{
    if (sqlite3_stmt *statement = plan.statements.value(shape))
        return statement;
    // Rows alike make few shapes; data that keeps making new ones past a
    // bound writes every column rather than keep a statement for each.
    constexpr qsizetype kShapesKept = 32;
    if (plan.statements.size() >= kShapesKept) {
        std::fill_n(shape.begin(), plan.columns.size(), char(1));
        if (sqlite3_stmt *statement = plan.statements.value(shape))
            return statement;
    }
    QStringList columns{QStringLiteral("pk"), QStringLiteral("ent")};
    for (qsizetype k = 0; k < plan.columns.size(); ++k) {
        if (shape.at(k))
            columns << plan.columns.at(k);
    }
    const QString head = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(plan.table, columns.join(QLatin1Char(',')));
    sqlite3_stmt *statement
        = prepare(head + QStringList(rows, valueMarks(int(columns.size()))).join(QLatin1Char(',')));
    if (statement)
        plan.statements.insert(shape, statement);
    return statement;
}

const char *StoreBackend::InsertPlan::AsciiTexts::add(QStringView text)
{
    const qsizetype size = text.size();
    if (m_chunk < m_chunks.size() && m_used + size > m_chunks.at(m_chunk).size()) {
        ++m_chunk;
        m_used = 0;
    }
    // A text longer than a chunk gets one of its own size, kept for later
    // writes as any other.
    while (m_chunk < m_chunks.size() && size > m_chunks.at(m_chunk).size())
        ++m_chunk;
    if (m_chunk == m_chunks.size())
        m_chunks.append(QByteArray(qMax(ChunkSize, size), Qt::Uninitialized));
    char *out = m_chunks[m_chunk].data() + m_used;
    const char16_t *in = text.utf16();
    for (qsizetype i = 0; i < size; ++i) {
        if (in[i] >= 0x80)
            return nullptr; // the room taken so far is simply used again
        out[i] = char(in[i]);
    }
    m_used += size;
    return out;
}

void StoreBackend::bindInsertRow(const EntityDescription *entity, InsertPlan &plan, sqlite3_stmt *statement,
                                 int first, const QByteArray &shape, const PendingRow &row)
{
    static const QVariant nil;
    const qsizetype attributes = plan.attributeIndexes.size();
    int column = first;
    sqlite3_bind_int64(statement, column++, row.primaryKey);
    sqlite3_bind_text(statement, column++, plan.entityName.constData(), int(plan.entityName.size()), SQLITE_STATIC);
    for (qsizetype k = 0; k < attributes; ++k) {
        if (!shape.at(k))
            continue;
        const int i = plan.attributeIndexes.at(k);
        // Read in place: a row's values are not copied to be bound.
        const QVariant &value = i < row.attributes.size() ? row.attributes.at(i) : nil;
        const AttributeDescription &attribute = entity->attributes()[i];
        if (!value.isValid()) {
            sqlite3_bind_null(statement, column);
        } else if (attribute.type == AttributeType::String && value.typeId() == QMetaType::QString) {
            const QString &string = *static_cast<const QString *>(value.constData());
            if (const char *ascii = plan.asciiTexts.add(string)) {
                sqlite3_bind_text64(statement, column, ascii, sqlite3_uint64(string.size()), SQLITE_STATIC,
                                    SQLITE_UTF8);
            } else {
                const QByteArray &text = plan.texts.emplace_back(string.toUtf8());
                sqlite3_bind_text64(statement, column, text.constData(), sqlite3_uint64(text.size()), SQLITE_STATIC,
                                    SQLITE_UTF8);
            }
        } else {
            bindAttributeValue(statement, column, value, attribute);
        }
        ++column;
    }
    for (qsizetype k = 0; k < plan.relationshipIndexes.size(); ++k) {
        if (!shape.at(attributes + k))
            continue;
        if (const qint64 key = row.toOneKeys.value(plan.relationshipIndexes.at(k)))
            sqlite3_bind_int64(statement, column, key);
        else
            sqlite3_bind_null(statement, column);
        ++column;
    }
}

bool StoreBackend::writePending(const EntityDescription *entity, InsertPlan &plan)
{
    // Every parameter of the statement is bound below, so no bindings need
    // clearing; texts are bound in place from their UTF-8 form, kept in the
    // plan until the next write.
    const auto write = [&](qsizetype from, qsizetype rows) -> std::optional<bool> {
        QByteArray shape = writtenColumns(plan, from, rows);
        sqlite3_stmt *statement = insertStatement(plan, shape, rows);
        if (!statement)
            return std::nullopt;
        sqlite3_reset(statement);
        plan.texts.clear();
        plan.asciiTexts.clear();
        const int parameters = sqlite3_bind_parameter_count(statement) / int(rows);
        for (qsizetype r = 0; r < rows; ++r)
            bindInsertRow(entity, plan, statement, int(r * parameters + 1), shape, plan.pending[from + r]);
        if (!m_insertsApartFrom)
            return stepDone(statement);
        sqlite3session_enable(m_insertsApartFrom, 0);
        const bool written = stepDone(statement);
        sqlite3session_enable(m_insertsApartFrom, 1);
        if (written) {
            std::vector<qint64> &keys = m_insertsApart[plan.table.mid(1, plan.table.size() - 2)];
            for (qsizetype r = 0; r < rows; ++r)
                keys.push_back(plan.pending[from + r].primaryKey);
        }
        return written;
    };
    const qsizetype count = qsizetype(plan.pending.size());
    qsizetype done = 0;
    bool ok = true;
    if (count == plan.rowsPerBatch && plan.rowsPerBatch > 1) {
        // A batch that cannot be prepared is written a row at a time.
        if (const std::optional<bool> written = write(0, count)) {
            ok = *written;
            done = count;
        }
    }
    // Fewer rows than a batch (the end of a save): one statement each.
    for (; ok && done < count; ++done)
        ok = write(done, 1).value_or(false);
    plan.pending.clear();
    return ok;
}

bool StoreBackend::updateRow(const EntityDescription *entity, qint64 primaryKey, const QList<int> &attributeIndexes,
                             const AttributeValues &attributes, const QList<int> &relationshipIndexes,
                             const QList<qint64> &toOneKeys, const ExpectedValues *expected, bool *matched)
{
    Q_ASSERT(!expected || matched);
    QStringList assignments;
    QList<int> written;
    for (int i : attributeIndexes) {
        if (!entity->attributes()[i].transient) {
            assignments << sqlnames::attributeColumn(entity->attributes()[i].name) + QStringLiteral(" = ?");
            written << i;
        }
    }
    for (int i : relationshipIndexes)
        assignments << sqlnames::relationshipColumn(entity->relationships()[i].name) + QStringLiteral(" = ?");
    if (assignments.isEmpty() && !expected)
        return true;
    // IS compares NULL with NULL as equal, where = would answer neither.
    QString condition = QStringLiteral("pk = ?");
    QList<int> tested;
    if (expected) {
        for (int i : expected->attributeIndexes) {
            if (!entity->attributes()[i].transient) {
                condition += QStringLiteral(" AND ") + sqlnames::attributeColumn(entity->attributes()[i].name)
                             + QStringLiteral(" IS ?");
                tested << i;
            }
        }
        for (int i : expected->relationshipIndexes)
            condition += QStringLiteral(" AND ") + sqlnames::relationshipColumn(entity->relationships()[i].name)
                         + QStringLiteral(" IS ?");
    }
    sqlite3_stmt *statement = prepare(
        assignments.isEmpty()
            ? QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(sqlnames::table(entity), condition)
            : QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                  .arg(sqlnames::table(entity), assignments.join(QLatin1Char(',')), condition));
    if (!statement)
        return false;
    int column = 1;
    for (int i : written)
        bindAttributeValue(statement, column++, attributes.value(i), entity->attributes()[i]);
    for (int i : relationshipIndexes) {
        if (toOneKeys.value(i))
            sqlite3_bind_int64(statement, column, toOneKeys.value(i));
        ++column;
    }
    sqlite3_bind_int64(statement, column++, primaryKey);
    if (expected) {
        for (int i : tested)
            bindAttributeValue(statement, column++, expected->attributes.value(i), entity->attributes()[i]);
        for (int i : expected->relationshipIndexes) {
            if (expected->toOneKeys.value(i))
                sqlite3_bind_int64(statement, column, expected->toOneKeys.value(i));
            ++column;
        }
    }
    if (assignments.isEmpty()) {
        const int rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        *matched = rc == SQLITE_ROW;
        return rc == SQLITE_ROW || rc == SQLITE_DONE;
    }
    if (!stepDone(statement))
        return false;
    if (matched)
        *matched = sqlite3_changes64(m_db) > 0;
    return true;
}

bool StoreBackend::deleteRow(const EntityDescription *entity, qint64 primaryKey)
{
    if (!flushJoinAdds())
        return false;
    sqlite3_stmt *statement = prepare(QStringLiteral("DELETE FROM %1 WHERE pk = ?").arg(sqlnames::table(entity)));
    if (!statement)
        return false;
    sqlite3_bind_int64(statement, 1, primaryKey);
    if (!stepDone(statement))
        return false;
    for (int i = 0; i < entity->relationships().size(); ++i) {
        const RelationshipDescription &r = entity->relationships()[i];
        const RelationshipDescription *inverse = entity->inverseOf(i);
        if (!r.toMany || (inverse && !inverse->toMany))
            continue;
        const sqlnames::Join &join = joinOf(entity, i);
        sqlite3_stmt *unlink = prepare(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                                           .arg(join.table, join.ownerSide ? QStringLiteral("src") : QStringLiteral("dst")));
        if (!unlink)
            return false;
        sqlite3_bind_int64(unlink, 1, primaryKey);
        if (!stepDone(unlink))
            return false;
    }
    return true;
}

bool StoreBackend::changeJoin(const EntityDescription *entity, int relationshipIndex, qint64 primaryKey,
                              qint64 otherKey, bool add)
{
    const sqlnames::Join &join = joinOf(entity, relationshipIndex);
    const qint64 src = join.ownerSide ? primaryKey : otherKey;
    const qint64 dst = join.ownerSide ? otherKey : primaryKey;
    if (add) {
        JoinAdds &adds = m_joinAdds[join.table];
        if (adds.table.isEmpty())
            adds.table = join.table;
        adds.pending.emplace_back(src, dst);
        return qsizetype(adds.pending.size()) < kJoinRowsPerInsert || writeJoinAdds(adds);
    }
    if (!flushJoinAdds())
        return false;
    sqlite3_stmt *statement = prepare(QStringLiteral("DELETE FROM %1 WHERE src = ? AND dst = ?").arg(join.table));
    if (!statement)
        return false;
    sqlite3_bind_int64(statement, 1, src);
    sqlite3_bind_int64(statement, 2, dst);
    return stepDone(statement);
}

} // namespace platform
