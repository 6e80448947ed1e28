#pragma once

#include "WABDavCollection.h"
#include "WABDavSyncError.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class QObject;
class WABCategoryController;
class WBRKEventManager;
class WDVKSession;
namespace platform {
class ABAddressBook;
}

// The local stores a sync writes into; the engine owns none of them. Only
// the store of the collection's kind is needed.
struct WABDavLocalStores
{
    WBRKEventManager *events = nullptr;
    QObject *tasks = nullptr; // the task store (WBRKTodoManager)
    platform::ABAddressBook *contacts = nullptr;
    // Calendars and task sources are categories: this store makes and finds them.
    WABCategoryController *categories = nullptr;
};

// What a finished sync did.
struct WABDavSyncSummary
{
    int received = 0;        // resources added or changed locally from the server
    int sent = 0;            // local changes written to the server
    int deletedLocally = 0;  // records removed because the server removed them
    int deletedOnServer = 0; // resources removed because they were removed here
    int merged = 0;          // rejected writes merged with the server's version
    int conflictsKept = 0;   // conflicts where the losing version was kept as a copy
    // The titles of those copies, kept here only until the user edits or
    // moves one (then it is synced like any other record).
    QStringList keptCopies;
    int requests = 0;        // requests sent to the server
};

// Keeps one server collection and its local mirror in step, both ways.
//
// A sync reads what changed on the server since the last one (sync-collection
// where offered, else the collection's ctag and each resource's ETag), fetches
// the changed bodies in batches, applies them to the local store, then sends
// the local changes (new records, changes, deletions) with If-None-Match /
// If-Match, so nothing on the server is overwritten blindly. A write the
// server refuses because its copy changed is merged property by property;
// when both sides changed the same property the later change wins and the
// other version is kept as a copy in the same calendar, group or list, on
// this computer only until the user edits or moves it (other clients of the
// account would show the record twice).
//
// What the engine knows between syncs (tokens, ETags, the bodies last synced,
// the local changes still to send) lives in a state file, written as each
// step completes: an engine destroyed in the middle of a sync loses nothing,
// and the next sync carries on. Local changes made while the server cannot be
// reached are sent by the next sync that reaches it.
//
// The engine works on the thread that makes it, which must run an event loop;
// everything it reports comes on that thread. One sync runs at a time.
class WABDavSyncEngine : public QObject
{
    Q_OBJECT

public:
    // statePath: the SQLite file of the sync state (made when missing); one
    // file may hold the state of many collections and accounts.
    WABDavSyncEngine(std::shared_ptr<WDVKSession> session, const WABDavCollection &collection,
                     const WABDavLocalStores &stores, const QString &statePath, QObject *parent = nullptr);
    ~WABDavSyncEngine() override;

    const WABDavCollection &collection() const;
    // The default state file: "DavSync.sqlite" in the program's data folder.
    static QString defaultStatePath();
    // The local mirrors (category or group unique ids) of every collection of
    // that kind the state file knows, of any account; none without the file.
    static QSet<QString> localMirrors(WABDavCollection::Kind kind, const QString &statePath = defaultStatePath());

    // The local calendar or task source (a category unique id), or the
    // contact group (an ABGroup unique id) that mirrors the collection: the
    // one made before for it, else a new one named and coloured as the
    // server's collection. Empty, with the error set, when it cannot be made.
    QString findOrCreateLocalMirror(WABDavSyncError *error = nullptr);

    // Starts a sync; false when one is running already. Progress and the end
    // come as signals.
    bool start();
    bool isRunning() const;
    // Stops a running sync after the step it is in; finished() then reports
    // Cancelled. What was done stays done.
    void cancel();

    // Forgets the link to the collection (its tokens, ETags and queue); the
    // local mirror and its records stay. Used when the user stops syncing it.
    bool forgetCollection(WABDavSyncError *error = nullptr);

    // The number of local changes waiting to be sent.
    int pendingLocalChanges() const;

Q_SIGNALS:
    // done of total steps (resources to fetch, then changes to send); total
    // may grow while a sync learns what changed.
    void progress(int done, int total);
    // Once per start(), on success or failure.
    void finished(const WABDavSyncSummary &summary, const WABDavSyncError &error);
    // The server's collection was renamed or recoloured there; the mirror
    // took the new look. Comes during a sync, before finished().
    void collectionChanged(const WABDavCollection &collection);

private:
    class Private;
    std::unique_ptr<Private> d;
};

Q_DECLARE_METATYPE(WABDavSyncSummary)
Q_DECLARE_METATYPE(WABDavSyncError)
