#pragma once

// The SQLite side of a persistent store: schema, rows, keys, metadata.
// Internal to the object store; every call happens under the coordinator's
// lock. Values reach SQL only as bound parameters; table and column names
// come from the model, whose names are checked to be plain identifiers.

#include "platform/objectstore/AttributeValues.h"
#include "platform/objectstore/ObjectStoreError.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_session;
struct sqlite3_stmt;
struct sqlite3_value;

namespace platform {

class EntityDescription;
class ManagedObjectModel;
struct AttributeDescription;

namespace sqlnames {
QString table(const EntityDescription *entity); // the root's table, quoted
QString attributeColumn(const QString &name);    // quoted
QString relationshipColumn(const QString &name); // quoted
// How a to-many relationship without a to-one inverse is kept: a join table
// (quoted name) and whether this side is its "src" column.
struct Join
{
    QString table;
    bool ownerSide = true;
};
Join joinFor(const EntityDescription *entity, int relationshipIndex);
} // namespace sqlnames

// Binds a value of an attribute's type (nil binds NULL).
void bindAttributeValue(sqlite3_stmt *statement, int index, const QVariant &value, const AttributeDescription &attribute);
QVariant columnAttributeValue(sqlite3_stmt *statement, int index, const AttributeDescription &attribute);
// The form a value of that type takes in SQL, for predicate parameters.
QVariant sqlValueForAttribute(const QVariant &value, const AttributeDescription &attribute);
// Binds a plain value (numbers, text, bytes, nil) as it is.
void bindPlainValue(sqlite3_stmt *statement, int index, const QVariant &value);

class StoreBackend
{
public:
    struct Row
    {
        qint64 primaryKey = 0;
        const EntityDescription *entity = nullptr;
        AttributeValues attributes; // by the entity's attribute index
        QList<qint64> toOneKeys;    // by relationship index, 0 = none (read with value(): empty when none)
    };
    struct Key
    {
        qint64 primaryKey = 0;
        const EntityDescription *entity = nullptr;
    };
    // SELECT over one root table, limited to the given entities.
    struct Select
    {
        const EntityDescription *entity = nullptr; // the fetched entity
        bool includesSubentities = true;
        QString where;          // SQL over alias "t0"; empty: every row
        QVariantList bindings;  // for the "?" of where
        QString orderBy;        // empty: by primary key
        int limit = 0;
        // The attribute columns read, by name; empty: every one. A column
        // left out reads as the attribute's default value.
        QStringList attributes;
        // When set, it is asked about each row (its entity and key), once and
        // in the rows' order; only the rows it answers true for come back, in
        // that order.
        std::function<bool(const EntityDescription *, qint64)> needsValues;
    };

    explicit StoreBackend(const ManagedObjectModel &model);
    ~StoreBackend();

    bool open(const QString &path, ObjectStoreError *error); // empty path: in memory
    QString identifier() const { return m_identifier; }

    QVariantMap metadata() const;
    bool writeMetadata(const QVariantMap &metadata);
    static std::optional<QVariantMap> readMetadataAt(const QString &path, ObjectStoreError *error);
    static bool writeMetadataAt(const QVariantMap &metadata, const QString &path, ObjectStoreError *error);
    // Whether the file already holds a table for every root entity and every
    // join table of the model; read only, the file is never changed.
    static bool holdsSchemaAt(const QString &path, const ManagedObjectModel &model);

    bool begin();
    bool commit();
    void rollback();
    // Unmaps the pages of the file that reads mapped into the process (a
    // mapped read keeps each page it touched resident); later reads map
    // them again. Nothing for an in-memory database.
    void releaseMappedPages();
    // Reserves count keys of the root's table; answers the first (0 on failure).
    qint64 reserveKeys(const EntityDescription *root, int count);
    // An in-memory database is seen by this connection alone: its keys are
    // counted here, without SQL, and need no transaction of their own.
    bool isPrivate() const { return m_private; }
    // For an in-memory database: a number that changes with every row this
    // connection writes and differs between connections, so that an equal
    // number means its rows are as they were when it was taken. 0 for a
    // file, which other connections may write unseen.
    quint64 writeGeneration() const;

    std::optional<Row> readRow(const EntityDescription *root, qint64 primaryKey, bool *failed = nullptr);
    bool readRows(const Select &select, QList<Row> *rows);
    // The rows of the root's table with the given keys, in one query (keys
    // without a row are left out; the order is the table's). `attributes`
    // names the attribute columns read (empty: every one), as in Select.
    bool readRowsWithKeys(const EntityDescription *root, const QList<qint64> &keys, QList<Row> *rows,
                          const QStringList &attributes = {});
    bool readKeys(const Select &select, QList<Key> *keys);
    qint64 countRows(const Select &select);
    bool readToMany(const EntityDescription *entity, int relationshipIndex, qint64 primaryKey, QList<Key> *keys);
    // The to-many of many owners of one entity in one query: (owner key,
    // destination key) pairs, each owner's in the order readToMany gives.
    bool readToManyOfKeys(const EntityDescription *entity, int relationshipIndex, const QList<qint64> &ownerKeys,
                          QList<std::pair<qint64, Key>> *pairs);
    // The destinations the to-many of those owners leads to, each once and
    // in no set order: the destinations of readToManyOfKeys' pairs. Owners
    // that are most of their table are answered a row per destination (a
    // destination is passed as soon as one of its owners is among them),
    // not a row per pair.
    bool readToManyDestinationsOfKeys(const EntityDescription *entity, int relationshipIndex,
                                      const QList<qint64> &ownerKeys, QList<Key> *destinations);

    // Rows are written many to a statement: an insert may be held until its
    // batch is full, flushInserts() or commit(). A failure shows at the call
    // that writes the batch.
    bool insertRow(const EntityDescription *entity, qint64 primaryKey, const AttributeValues &attributes,
                   const QList<qint64> &toOneKeys);
    // Writes the rows held by insertRow. False when writing failed.
    bool flushInserts();
    // The values a row is expected to hold still: those of the attributes
    // and to-one relationships at the given indexes.
    struct ExpectedValues
    {
        QList<int> attributeIndexes;
        AttributeValues attributes;
        QList<int> relationshipIndexes;
        QList<qint64> toOneKeys; // by relationship index, 0 = none
    };
    // Writes the given columns of the row. With `expected`, the row is
    // written only while it holds those values, in the same statement;
    // *matched tells whether it did (false too when the row is gone). With
    // no column to write the row is only tested.
    bool updateRow(const EntityDescription *entity, qint64 primaryKey, const QList<int> &attributeIndexes,
                   const AttributeValues &attributes, const QList<int> &relationshipIndexes,
                   const QList<qint64> &toOneKeys, const ExpectedValues *expected = nullptr,
                   bool *matched = nullptr);
    bool deleteRow(const EntityDescription *entity, qint64 primaryKey);
    bool changeJoin(const EntityDescription *entity, int relationshipIndex, qint64 primaryKey, qint64 otherKey,
                    bool add);
    // While a save records on this connection what would take it back (a
    // session, see CrossStoreCommit): the rows insertRow writes are kept out
    // of the session, which would note each one as it goes and read each back
    // by its key at the end, and their keys are listed here by table instead.
    // nullptr ends it and forgets the keys.
    void keepInsertsApartFrom(sqlite3_session *session);
    // The tables (unquoted names) and keys of the rows written so since, each
    // table's keys in the order written.
    const QHash<QString, std::vector<qint64>> &insertsKeptApart() const { return m_insertsApart; }
    // sqlnames::joinFor, worked out once for each relationship.
    const sqlnames::Join &joinOf(const EntityDescription *entity, int relationshipIndex);

    QString lastError() const;
    sqlite3 *database() const { return m_db; }

private:
    sqlite3_stmt *prepare(const QString &sql);
    static QString toManySql(const EntityDescription *entity, int relationshipIndex, const QString &owners);
    // Whether the owners are at least half as many as the largest key of
    // their table, which it answers too; nullopt when it could not be read.
    std::optional<bool> ownersFillTable(const EntityDescription *entity, const QList<qint64> &ownerKeys,
                                        qint64 *maxKey);
    bool readToManyPairs(sqlite3_stmt *statement, const EntityDescription *destination,
                         QList<std::pair<qint64, Key>> *pairs);
    bool exec(const QString &sql);
    // The same for a statement run again and again (a read's BEGIN and
    // COMMIT): kept prepared rather than parsed at each run.
    bool execPrepared(const QString &sql);
    bool createSchema();
    // What made an open fail: SQLite's extended result and its text.
    struct Failure
    {
        int result = 0;
        QString message;
    };
    bool openFailed(ObjectStoreError *error, const QString &path, const Failure &failure) const;
    // The model's tables and indexes: gathered into script when given (as a
    // new store runs them), else run against the file's own.
    bool defineSchema(QString *script);
    // defineSchema's script, gathered once per model.
    QString gatherSchema();
    // A digest of a schema script, kept in the file's header (SQLite's user
    // version) once the file holds that schema; 0 when none is kept.
    static int schemaDigest(const QString &script);
    int storedSchemaDigest() const;
    // Whether the database holds no table yet.
    bool holdsNoTables() const;
    // Runs the schema script of a new store and leaves a transaction open.
    bool createFreshSchema(const QByteArray &script);
    Row readRowKey(sqlite3_stmt *statement, const EntityDescription *root) const;
    // The entity a row's kind column names (nil when the model has none of
    // that name). The rows of one read are mostly of one kind: the last name
    // is compared as it stands in the row before the model is asked.
    const EntityDescription *entityInColumn(sqlite3_stmt *statement, int column) const;
    struct ReadLayout;
    // Where `previous` is of the same kind, the blocks of values the row has
    // in common with it are shared with it.
    Row readRowColumns(sqlite3_stmt *statement, const EntityDescription *root, const ReadLayout &layout,
                       const Row *previous = nullptr) const;
    // The rows of the wanted keys (sorted, each once) read by one walk over
    // their range.
    bool readRowsInKeyRange(const EntityDescription *root, const std::vector<qint64> &wanted, QList<Row> *rows,
                            const QStringList &attributes);
    // Reads the row and appends it, sharing with the row before it.
    void appendRowColumns(sqlite3_stmt *statement, const EntityDescription *root, const ReadLayout &layout,
                          QList<Row> *rows) const;
    // The test of the kinds a select reads ("t0.ent IN (…)"); empty when
    // they are every kind of the table.
    QString entityFilter(const Select &select, QVariantList *bindings, bool counting = false) const;
    // Whether the rows of these kinds are under a quarter of the root's table.
    bool kindsAreFew(const EntityDescription *root, const QList<const EntityDescription *> &kinds) const;
    mutable QHash<QList<const EntityDescription *>, bool> m_kindsAreFew;
    // What the file holds, told apart: this connection's changes so far and
    // PRAGMA data_version (other connections' commits). Nothing when it
    // cannot be told (a transaction is open, or the pragma failed).
    std::optional<std::pair<qint64, qint64>> fileState();
    // How many rows the last whole read (no limit) of a select found, with
    // the file's state before it: a count of the same select while the file
    // is unchanged is that number (a list counts what it has just fetched).
    struct RowsRead
    {
        const EntityDescription *entity = nullptr;
        bool includesSubentities = true;
        QString where;
        QVariantList bindings;
        std::pair<qint64, qint64> state;
        qint64 rows = 0;
    };
    std::optional<RowsRead> m_rowsRead;

    const ManagedObjectModel &m_model;
    sqlite3 *m_db = nullptr;
    bool m_private = false;
    // Tells this connection's write generations from another's.
    quint64 m_serial = 0;
    QHash<const EntityDescription *, qint64> m_nextPrivateKeys; // root -> next key, in memory only
    Failure m_failure; // the schema's, when it could not be made
    QString m_identifier;
    QHash<QString, sqlite3_stmt *> m_statements;
    // The owners pm_owner(key) tells apart while a read of destinations
    // runs (sorted); empty otherwise.
    std::vector<qint64> m_ownerKeys;
    // How rows of each entity are inserted, planned once: saves insert many
    // rows. Most of what a one-row insert costs is the statement's own
    // (opening a cursor on the table and on each of its indexes, halting,
    // resetting): rows are held and written a batch to a statement, which
    // pays it once. A column every row of a batch leaves nil (a new record's
    // unset values, its empty to-ones) is left out of the statement: the
    // table fills it with NULL without a value bound or copied for it.
    struct PendingRow
    {
        qint64 primaryKey = 0;
        AttributeValues attributes;
        QList<qint64> toOneKeys;
    };
    struct InsertPlan
    {
        bool planned = false;
        int rowsPerBatch = 1;
        QString table; // quoted
        // The attribute columns, then the to-one columns, after pk and ent.
        QStringList columns;
        QByteArray entityName;
        QList<int> attributeIndexes;
        QList<int> relationshipIndexes;
        std::vector<PendingRow> pending;
        // The texts of the rows being written, bound in place: kept until the next write.
        QList<QByteArray> texts;
        // Plain ASCII texts (most of them) are copied here instead, a byte per
        // character, sparing each its own allocation; the chunks are reused
        // from one write to the next.
        struct AsciiTexts
        {
            // The copy of `text`, or null when it holds a character past ASCII.
            const char *add(QStringView text);
            void clear() { m_chunk = 0, m_used = 0; }

        private:
            static constexpr qsizetype ChunkSize = 64 * 1024;
            QList<QByteArray> m_chunks;
            qsizetype m_chunk = 0;
            qsizetype m_used = 0; // in m_chunks[m_chunk]
        } asciiTexts;
        // Statements by the columns they write (see writtenColumns) and their count of rows.
        QHash<QByteArray, sqlite3_stmt *> statements;
    };
    // One byte per column of the plan, 1 when some of the rows [from,
    // from + rows) has a value for it, then the count of rows.
    static QByteArray writtenColumns(const InsertPlan &plan, qsizetype from, qsizetype rows);
    // The statement writing rows of that shape; past a bound of shapes kept,
    // the shape becomes every column.
    sqlite3_stmt *insertStatement(InsertPlan &plan, QByteArray &shape, qsizetype rows);
    bool writePending(const EntityDescription *entity, InsertPlan &plan);
    void bindInsertRow(const EntityDescription *entity, InsertPlan &plan, sqlite3_stmt *statement, int first,
                       const QByteArray &shape, const PendingRow &row);
    QHash<const EntityDescription *, InsertPlan> m_insertPlans;
    sqlite3_session *m_insertsApartFrom = nullptr;
    QHash<QString, std::vector<qint64>> m_insertsApart;
    // Join rows added in a transaction, held like inserted rows and written
    // many to a statement: a save links thousands of objects at a time. A
    // removal from a join, a deleted row or a read of a join writes them first.
    struct JoinAdds
    {
        QString table; // quoted
        std::vector<std::pair<qint64, qint64>> pending; // (src, dst)
    };
    bool writeJoinAdds(JoinAdds &adds);
    bool flushJoinAdds();
    void dropJoinAdds();
    QHash<QString, JoinAdds> m_joinAdds; // by table
    QHash<std::pair<const EntityDescription *, int>, sqlnames::Join> m_joins;
    // The text reading one owner's to-many, made once per relationship: a
    // list of records asks for it row after row.
    QHash<std::pair<const EntityDescription *, int>, QString> m_toManyOfOneSql;
    // Root entity -> its columns in SELECT order (attribute names, then
    // to-one relationship names), shared by every entity below it.
    QHash<const EntityDescription *, QStringList> m_attributeColumns;
    QHash<const EntityDescription *, QStringList> m_relationshipColumns;
    // Per entity, the SELECT column of each of its attributes and to-one
    // relationships (-1 where the read has none), found once rather than
    // once per row read.
    struct ReadPlan
    {
        QList<int> attributeColumns;
        QList<int> relationshipColumns;
    };
    // The columns a read selects: those of the root's table that some of the
    // kinds read has (a table several kinds share holds columns the others
    // leave empty), with each entity's plan over them.
    struct ReadLayout
    {
        QString columns; // "t0.pk, t0.ent, …"
        QStringList attributes;
        QStringList relationships;
        mutable QHash<const EntityDescription *, ReadPlan> plans;
        const ReadPlan &planFor(const EntityDescription *entity) const;
    };
    // The layout of every column of the root's table (kinds empty), or of the
    // columns of the given kinds; of their attribute columns, only those
    // named in `attributes` unless it is empty.
    const ReadLayout &readLayout(const EntityDescription *root, const QList<const EntityDescription *> &kinds,
                                 const QStringList &attributes = {}) const;
    mutable QHash<std::pair<QList<const EntityDescription *>, QStringList>, ReadLayout> m_readLayouts;
    // A text read again and again by one read (a category's id on thousands
    // of rows) is made once and shared: each text column keeps its last few
    // texts while a read runs, and gives up when they rarely come again.
    struct RecentTexts
    {
        static constexpr int size = 16;
        static constexpr int longest = 32; // bytes of UTF-8: longer texts are not kept
        struct Slot
        {
            int bytes = 0; // 0: empty
            std::array<char, longest> utf8;
            QString text;
        };
        std::array<Slot, size> entries;
        int next = 0;
        int lookups = 0;
        int found = 0;
    };
    mutable std::vector<RecentTexts> m_recentTexts; // by attribute index, for the read running
    QString recentText(sqlite3_value *cell, qsizetype attribute) const;
    mutable QByteArray m_lastEntityName;
    mutable const EntityDescription *m_lastEntity = nullptr;
    mutable bool m_lastEntityNamed = false;
    // The query reading one row by key, per root entity: faulting objects
    // in one by one would otherwise build the same text for every row.
    QHash<const EntityDescription *, QString> m_readRowQueries;
};

} // namespace platform

// Rows move as their bytes: a fetch of thousands grows its list of rows by
// copying memory, not by moving each row's values one by one.
Q_DECLARE_TYPEINFO(platform::StoreBackend::Row, Q_RELOCATABLE_TYPE);
