#include "platform/objectstore/CrossStoreCommit_p.h"

#include "platform/foundation/Log.h"
#include "platform/objectstore/InsertedRowsUndo_p.h"
#include "platform/objectstore/ManagedObjectContext_p.h"
#include "platform/objectstore/PersistentStore.h"
#include "platform/objectstore/SqlStatement_p.h"
#include "platform/objectstore/StoreBackend.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QUuid>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// Kept in a store file that committed early in a save over several files:
// what takes its part back, and the file whose commit decides the save.
const char CreatePendingTable[] = "CREATE TABLE IF NOT EXISTS pm_pending_save (save TEXT PRIMARY KEY, "
                                  "decider TEXT NOT NULL, decider_id TEXT NOT NULL, undo BLOB NOT NULL)";
// Kept in the deciding file, in the transaction of the save itself.
const char CreateDecisionTable[] = "CREATE TABLE IF NOT EXISTS pm_save_decision (save TEXT PRIMARY KEY, "
                                   "participants TEXT NOT NULL)";

bool exec(sqlite3 *db, const char *sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

QString lastErrorOf(sqlite3 *db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

bool hasTable(sqlite3 *db, const char *name)
{
    SqlStatement query(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
    query.bind(1, QString::fromLatin1(name));
    return query.step() == SQLITE_ROW;
}

bool holdsDecision(sqlite3 *db, const QString &save)
{
    if (!hasTable(db, "pm_save_decision"))
        return false;
    SqlStatement query(db, "SELECT 1 FROM pm_save_decision WHERE save = ?");
    query.bind(1, save);
    return query.step() == SQLITE_ROW;
}

bool holdsPendingSave(sqlite3 *db, const QString &save)
{
    SqlStatement query(db, "SELECT 1 FROM pm_pending_save WHERE save = ?");
    query.bind(1, save);
    return query.step() == SQLITE_ROW;
}

bool forgetPendingSave(sqlite3 *db, const QString &save)
{
    SqlStatement remove(db, "DELETE FROM pm_pending_save WHERE save = ?");
    remove.bind(1, save);
    return remove.run();
}

// The records of the save protocol are not part of what a save takes back.
int isRecordedTable(void *, const char *table)
{
    return std::strncmp(table, "pm_", 3) != 0;
}

// The changes that take back what the session saw and the rows the store
// inserted apart from it, or nothing on failure.
std::optional<QByteArray> undoOf(sqlite3_session *session, StoreBackend *backend)
{
    QByteArray undo;
    if (!session)
        return undo;
    for (auto it = backend->insertsKeptApart().cbegin(); it != backend->insertsKeptApart().cend(); ++it) {
        if (!InsertedRowsUndo::append(backend->database(), it.key(), it.value(), &undo))
            return std::nullopt;
    }
    int size = 0;
    void *changes = nullptr;
    if (sqlite3session_changeset(session, &size, &changes) != SQLITE_OK)
        return std::nullopt;
    int invertedSize = 0;
    void *inverted = nullptr;
    const int rc = size ? sqlite3changeset_invert(size, changes, &invertedSize, &inverted) : SQLITE_OK;
    sqlite3_free(changes);
    if (rc != SQLITE_OK)
        return std::nullopt;
    undo.append(static_cast<const char *>(inverted), invertedSize);
    sqlite3_free(inverted);
    return undo;
}

// A row another writer changed since keeps its newer values: taking back
// never overwrites what this save did not write.
int keepNewerRows(void *, int, sqlite3_changeset_iter *)
{
    return SQLITE_CHANGESET_OMIT;
}

bool applyUndo(sqlite3 *db, const QByteArray &undo)
{
    if (undo.isEmpty())
        return true;
    return sqlite3changeset_apply(db, int(undo.size()), const_cast<char *>(undo.constData()), nullptr,
                                  keepNewerRows, nullptr)
        == SQLITE_OK;
}

// Whether the save holds in the deciding file at `path`, which must be the
// store `identifier`; nothing (and *problem) when that cannot be known now.
// The file's write lock is taken first: a save that is still committing
// there from another connection is waited for.
std::optional<bool> decisionAt(const QString &path, const QString &identifier, const QString &save, QString *problem)
{
    if (!QFileInfo(path).isFile()) {
        *problem = QStringLiteral("%1 is missing").arg(path);
        return std::nullopt;
    }
    ObjectStoreError error;
    const std::optional<QVariantMap> metadata = StoreBackend::readMetadataAt(path, &error);
    if (!metadata) {
        *problem = error.message;
        return std::nullopt;
    }
    if (metadata->value(QStringLiteral("NSStoreUUID")).toString() != identifier) {
        *problem = QStringLiteral("%1 is no longer the store that took part").arg(path);
        return std::nullopt;
    }
    sqlite3 *db = nullptr;
    std::optional<bool> decided;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 5000);
        if (exec(db, "BEGIN IMMEDIATE")) {
            decided = holdsDecision(db, save);
            exec(db, "ROLLBACK");
        }
    }
    if (!decided)
        *problem = QStringLiteral("cannot read %1: %2").arg(path, lastErrorOf(db));
    sqlite3_close_v2(db);
    return decided;
}

StoreBackend *backendOf(PersistentStore *store)
{
    return ManagedObjectContextPrivate::backendOf(store);
}

sqlite3 *databaseOf(PersistentStore *store)
{
    return backendOf(store)->database();
}

// The stores (by identifier) that a save left with a part it could not take
// back yet: settled before the next save to them. Kept for the process, as
// the stores themselves are shared between contexts and threads.
struct UnsettledStores
{
    QMutex mutex;
    QSet<QString> identifiers;
};

UnsettledStores &unsettledStores()
{
    static UnsettledStores stores;
    return stores;
}

QString describe(const PersistentStore *store)
{
    return store->path().isEmpty() ? QStringLiteral("an in-memory store") : store->path();
}

} // namespace

bool CrossStoreCommit::isUnsettled(const PersistentStore *store)
{
    UnsettledStores &unsettled = unsettledStores();
    QMutexLocker lock(&unsettled.mutex);
    return !unsettled.identifiers.isEmpty() && unsettled.identifiers.contains(store->identifier());
}

void CrossStoreCommit::setUnsettled(const PersistentStore *store, bool unsettled)
{
    UnsettledStores &stores = unsettledStores();
    QMutexLocker lock(&stores.mutex);
    if (unsettled)
        stores.identifiers.insert(store->identifier());
    else
        stores.identifiers.remove(store->identifier());
}

CrossStoreCommit::CrossStoreCommit(const QList<PersistentStore *> &stores)
{
    // In-memory stores first: they do not outlive the process, so nothing
    // but this process needs to take them back. Files next, the deciding one
    // last: its commit is the one that makes the save hold.
    QList<PersistentStore *> files;
    for (PersistentStore *store : stores) {
        if (store->type() == PersistentStore::Type::SQLite)
            files.append(store);
        else
            m_members.append(Member{store});
    }
    if (files.size() >= 2)
        m_decider = files.first();
    for (qsizetype i = 1; i < files.size(); ++i)
        m_members.append(Member{files[i]});
    if (!files.isEmpty())
        m_members.append(Member{files.first()});
    m_undo.resize(m_members.size());
}

CrossStoreCommit::~CrossStoreCommit()
{
    rollback();
    for (Member &member : m_members)
        endSession(member);
}

bool CrossStoreCommit::isFile(const Member &member) const
{
    return member.store->type() == PersistentStore::Type::SQLite;
}

bool CrossStoreCommit::recordsPendingSave(const Member &member) const
{
    return m_decider && isFile(member) && member.store != m_decider;
}

void CrossStoreCommit::endSession(Member &member)
{
    if (!member.session)
        return;
    backendOf(member.store)->keepInsertsApartFrom(nullptr);
    sqlite3session_delete(member.session);
    member.session = nullptr;
}

bool CrossStoreCommit::begin(QString *failure)
{
    for (Member &member : m_members) {
        PersistentStore *store = member.store;
        if (!isUnsettled(store))
            continue;
        QString problem;
        if (settleUnfinishedSaves(databaseOf(store), store->path(), &problem))
            setUnsettled(store, false);
        else
            log(QStringLiteral("object store: an earlier save to %1 is still unsettled: %2").arg(store->path(), problem));
    }
    for (Member &member : m_members) {
        if (!backendOf(member.store)->begin()) {
            *failure = backendOf(member.store)->lastError();
            rollback();
            return false;
        }
        member.begun = true;
    }
    if (m_decider && (!openRecords(failure) || !tidyEarlierSaves(failure))) {
        rollback();
        return false;
    }
    // Every store but the last may have to be taken back after its commit.
    for (qsizetype i = 0; i + 1 < m_members.size(); ++i) {
        Member &member = m_members[i];
        sqlite3 *db = databaseOf(member.store);
        if (sqlite3session_create(db, "main", &member.session) != SQLITE_OK
            || sqlite3session_attach(member.session, nullptr) != SQLITE_OK) {
            *failure = QStringLiteral("cannot record the save: %1").arg(lastErrorOf(db));
            rollback();
            return false;
        }
        sqlite3session_table_filter(member.session, isRecordedTable, nullptr);
        backendOf(member.store)->keepInsertsApartFrom(member.session);
    }
    return true;
}

bool CrossStoreCommit::openRecords(QString *failure)
{
    for (const Member &member : std::as_const(m_members)) {
        if (!isFile(member))
            continue;
        sqlite3 *db = databaseOf(member.store);
        const char *create = member.store == m_decider ? CreateDecisionTable : CreatePendingTable;
        if (!exec(db, create)) {
            *failure = lastErrorOf(db);
            return false;
        }
    }
    return true;
}

bool CrossStoreCommit::tidyEarlierSaves(QString *failure)
{
    // Every store of the save is locked: what earlier saves between them
    // left behind can be judged now. A record of a save the decider holds is
    // done with; a decision whose stores have all let go of their records is
    // done with too. The stores commit before the decider, so a decision
    // never goes while a record of it stays.
    sqlite3 *decider = databaseOf(m_decider);
    QHash<QString, sqlite3 *> others;
    for (const Member &member : std::as_const(m_members)) {
        if (!recordsPendingSave(member))
            continue;
        sqlite3 *db = databaseOf(member.store);
        others.insert(member.store->identifier(), db);
        QStringList done;
        {
            SqlStatement pending(db, "SELECT save FROM pm_pending_save WHERE decider_id = ?");
            pending.bind(1, m_decider->identifier());
            while (pending.step() == SQLITE_ROW) {
                const QString save = pending.text(0);
                if (holdsDecision(decider, save))
                    done.append(save);
            }
        }
        for (const QString &save : std::as_const(done)) {
            if (!forgetPendingSave(db, save)) {
                *failure = lastErrorOf(db);
                return false;
            }
        }
    }
    QStringList finished;
    {
        SqlStatement decisions(decider, "SELECT save, participants FROM pm_save_decision");
        while (decisions.step() == SQLITE_ROW) {
            const QString save = decisions.text(0);
            const QStringList participants = decisions.text(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            const bool letGo = std::all_of(participants.cbegin(), participants.cend(), [&](const QString &id) {
                sqlite3 *db = others.value(id);
                return db && !holdsPendingSave(db, save);
            });
            if (letGo)
                finished.append(save);
        }
    }
    for (const QString &save : std::as_const(finished)) {
        SqlStatement remove(decider, "DELETE FROM pm_save_decision WHERE save = ?");
        remove.bind(1, save);
        if (!remove.run()) {
            *failure = lastErrorOf(decider);
            return false;
        }
    }
    return true;
}

bool CrossStoreCommit::writeRecords(QString *failure)
{
    m_saveId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QStringList participants;
    for (qsizetype i = 0; i < m_members.size(); ++i) {
        const Member &member = m_members[i];
        if (!recordsPendingSave(member))
            continue;
        sqlite3 *db = databaseOf(member.store);
        m_undo[i] = undoOf(member.session, backendOf(member.store));
        if (!m_undo[i]) {
            *failure = QStringLiteral("cannot record the save: %1").arg(lastErrorOf(db));
            return false;
        }
        SqlStatement record(db, "INSERT INTO pm_pending_save (save, decider, decider_id, undo) VALUES (?, ?, ?, ?)");
        record.bind(1, m_saveId);
        record.bind(2, QFileInfo(member.store->path()).dir().relativeFilePath(m_decider->path()));
        record.bind(3, m_decider->identifier());
        record.bind(4, *m_undo[i]);
        if (!record.run()) {
            *failure = lastErrorOf(db);
            return false;
        }
        participants.append(member.store->identifier());
    }
    sqlite3 *decider = databaseOf(m_decider);
    SqlStatement decision(decider, "INSERT INTO pm_save_decision (save, participants) VALUES (?, ?)");
    decision.bind(1, m_saveId);
    decision.bind(2, participants.join(QLatin1Char(' ')));
    if (!decision.run()) {
        *failure = lastErrorOf(decider);
        return false;
    }
    return true;
}

bool CrossStoreCommit::commit(QString *failure)
{
    if (m_decider && !writeRecords(failure)) {
        rollback();
        return false;
    }
    for (Member &member : m_members) {
        if (backendOf(member.store)->commit()) {
            member.committed = true;
            continue;
        }
        *failure = backendOf(member.store)->lastError();
        rollback();
        const bool anyCommitted = m_members.first().committed;
        const QStringList unsettled = takeBack();
        if (!unsettled.isEmpty()) {
            *failure += QStringLiteral("; the part of the save already in %1 could not be taken back yet "
                                       "(files: at their next opening)")
                            .arg(unsettled.join(QStringLiteral(", ")));
        } else if (anyCommitted) {
            *failure += QStringLiteral("; the stores that had committed were taken back");
        }
        return false;
    }
    for (Member &member : m_members)
        endSession(member);
    return true;
}

void CrossStoreCommit::rollback()
{
    for (Member &member : m_members) {
        if (!member.begun || member.committed)
            continue;
        backendOf(member.store)->rollback();
        member.begun = false;
        endSession(member);
    }
}

QStringList CrossStoreCommit::takeBack()
{
    QStringList unsettled;
    for (qsizetype i = m_members.size() - 1; i >= 0; --i) {
        Member &member = m_members[i];
        if (!member.committed)
            continue;
        member.committed = false;
        member.begun = false;
        const std::optional<QByteArray> undo = m_undo[i] ? m_undo[i] : undoOf(member.session, backendOf(member.store));
        endSession(member);
        StoreBackend *backend = backendOf(member.store);
        sqlite3 *db = backend->database();
        bool undone = undo && backend->begin();
        undone = undone && applyUndo(db, *undo);
        if (undone && recordsPendingSave(member))
            undone = forgetPendingSave(db, m_saveId);
        undone = undone && backend->commit();
        if (undone)
            continue;
        log(QStringLiteral("object store: cannot take back a save in %1: %2")
                .arg(describe(member.store), backend->lastError()));
        backend->rollback();
        unsettled.append(describe(member.store));
        // Its record stays: the deciding file does not hold the save, so the
        // next settling takes it back.
        if (recordsPendingSave(member))
            setUnsettled(member.store, true);
    }
    return unsettled;
}

bool CrossStoreCommit::settleUnfinishedSaves(sqlite3 *db, const QString &path, QString *problem)
{
    if (!hasTable(db, "pm_pending_save"))
        return true;
    {
        SqlStatement any(db, "SELECT 1 FROM pm_pending_save LIMIT 1");
        if (any.step() != SQLITE_ROW)
            return true;
    }
    // This file's write lock first, then the decider's: the order a save
    // takes them in, so that settling and a save under way elsewhere wait
    // for each other rather than lock each other out.
    if (!exec(db, "BEGIN IMMEDIATE")) {
        *problem = lastErrorOf(db);
        return false;
    }
    struct Pending
    {
        QString save;
        QString deciderPath;
        QString deciderId;
    };
    QList<Pending> pending;
    {
        SqlStatement query(db, "SELECT save, decider, decider_id FROM pm_pending_save");
        while (query.step() == SQLITE_ROW) {
            pending.append({query.text(0), QDir::cleanPath(QFileInfo(path).dir().absoluteFilePath(query.text(1))),
                            query.text(2)});
        }
    }
    bool settled = true;
    for (const Pending &save : std::as_const(pending)) {
        QString why;
        const std::optional<bool> decided = save.deciderPath == QDir::cleanPath(path)
            ? std::nullopt
            : decisionAt(save.deciderPath, save.deciderId, save.save, &why);
        if (!decided) {
            settled = false;
            *problem = why.isEmpty() ? QStringLiteral("a save names this store as its decider") : why;
            continue;
        }
        // Held: the record is only done with. Not held: its part here goes.
        bool ok = true;
        if (!*decided) {
            SqlStatement undo(db, "SELECT undo FROM pm_pending_save WHERE save = ?");
            undo.bind(1, save.save);
            ok = undo.step() == SQLITE_ROW && applyUndo(db, undo.blob(0));
            if (ok)
                log(QStringLiteral("object store: took back from %1 the part of a save over several stores "
                                   "that stopped before it was whole")
                        .arg(path));
        }
        if (!ok || !forgetPendingSave(db, save.save)) {
            *problem = lastErrorOf(db);
            exec(db, "ROLLBACK");
            return false;
        }
    }
    if (!exec(db, "COMMIT")) {
        *problem = lastErrorOf(db);
        exec(db, "ROLLBACK");
        return false;
    }
    return settled;
}

} // namespace platform
