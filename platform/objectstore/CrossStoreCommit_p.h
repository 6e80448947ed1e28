#pragma once

//
//  W A R N I N G
//  -------------
//
// This file is not part of the object store's API: it is used by the save
// of a context and by the coordinator's opening of a store, and may change
// from one version to the next.

// The commit of a save over the stores it writes to. With one store its
// transaction is the save and nothing is added. With several, each store
// commits its own transaction, in an order and with records that make the
// save whole or recoverable to whole: see the contract at the top of
// ContextSaver.cpp.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

struct sqlite3;
struct sqlite3_session;

namespace platform {

class PersistentStore;

class CrossStoreCommit
{
public:
    // The stores the save writes to, in the coordinator's order.
    explicit CrossStoreCommit(const QList<PersistentStore *> &stores);
    ~CrossStoreCommit();
    CrossStoreCommit(const CrossStoreCommit &) = delete;
    CrossStoreCommit &operator=(const CrossStoreCommit &) = delete;

    // Settles what an earlier save left unsettled in these stores, then opens
    // a write transaction in each, in commit order, and starts recording what
    // would take back the stores that commit before the last. False with
    // *failure (and nothing open) when a store refuses.
    bool begin(QString *failure);
    // Commits every store. False with *failure when the save did not hold:
    // the stores committed before the failure have been taken back, or will
    // be at their next opening when taking them back failed too (the failure
    // says which).
    bool commit(QString *failure);
    // Rolls back every store not committed yet.
    void rollback();

    // Run when a file store is opened, before anything reads it: finishes
    // or takes back the saves over several files that this file took part
    // in and that stopped between their commits. False with *problem when
    // one could not be settled (the other file missing, or busy): it is
    // tried again before the next save to this store and at its next opening.
    static bool settleUnfinishedSaves(sqlite3 *db, const QString &path, QString *problem);
    // Whether a save left the store with a part not taken back yet.
    static bool isUnsettled(const PersistentStore *store);
    static void setUnsettled(const PersistentStore *store, bool unsettled);

private:
    struct Member
    {
        PersistentStore *store = nullptr;
        sqlite3_session *session = nullptr;
        bool begun = false;
        bool committed = false;
    };
    bool isFile(const Member &member) const;
    bool recordsPendingSave(const Member &member) const;
    void endSession(Member &member);
    bool openRecords(QString *failure);
    bool tidyEarlierSaves(QString *failure);
    bool writeRecords(QString *failure);
    // Takes back the stores committed so far, last first; answers what could
    // not be taken back.
    QStringList takeBack();

    QList<Member> m_members; // in commit order
    // With two or more files: the file whose commit decides the save (it
    // commits last), and the records of the others.
    PersistentStore *m_decider = nullptr;
    QString m_saveId;
    QList<std::optional<QByteArray>> m_undo; // by member, once recorded
};

} // namespace platform
