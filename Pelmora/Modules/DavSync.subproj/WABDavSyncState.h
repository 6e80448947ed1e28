#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

struct sqlite3;

// What a sync engine knows between syncs, in one SQLite file: per collection
// its sync token or ctag and its local mirror; per resource its href, ETag,
// the local record it maps to and the body last synced (so what this program
// does not model is written back unchanged); and the local changes still to
// send. Each call is one transaction; values from outside only ever enter
// statements as bound parameters.
class WABDavSyncState
{
public:
    struct Resource
    {
        QString href;
        QString etag;
        QString localId;
        QByteArray body;      // the body last synced (as on the server then)
        QByteArray localBody; // the local record as exported then
    };
    enum class Change { Write = 1, Delete = 2 };
    struct PendingChange
    {
        QString localId;
        Change change = Change::Write;
        QString href; // the resource a deletion removes; empty for a record never sent
        QString etag;
        QDateTime noticed; // when the change was found here (now when queued without one)
    };

    // Opens (or makes) the file; check isOpen().
    explicit WABDavSyncState(const QString &path);
    ~WABDavSyncState();
    WABDavSyncState(const WABDavSyncState &) = delete;
    WABDavSyncState &operator=(const WABDavSyncState &) = delete;

    bool isOpen() const { return m_db != nullptr; }
    QString lastError() const { return m_lastError; }

    // The id of the collection of that account ("user@host") and path,
    // made when missing; 0 on failure.
    qint64 collectionId(const QString &account, const QString &path, int kind);
    bool forgetCollection(qint64 collection);

    QString mirror(qint64 collection) const;
    bool setMirror(qint64 collection, const QString &localId);
    // The mirrors of every collection of that kind, of any account.
    QSet<QString> mirrors(int kind) const;
    QString syncToken(qint64 collection) const;
    QString ctag(qint64 collection) const;
    bool setVersion(qint64 collection, const QString &syncToken, const QString &ctag);
    // A collection's name and colour ("#rrggbb", empty for none): as the
    // server last gave them (Seen), and as both sides last had them (Agreed).
    struct Look
    {
        QString name;
        QString color;
        friend bool operator==(const Look &, const Look &) = default;
    };
    enum class LookSide { Seen, Agreed };
    std::optional<Look> look(qint64 collection, LookSide side) const;
    bool setLook(qint64 collection, LookSide side, const Look &look);
    // When local changes were last looked for (null: never).
    QDateTime localScanTime(qint64 collection) const;
    bool setLocalScanTime(qint64 collection, const QDateTime &time);

    std::optional<Resource> resource(qint64 collection, const QString &href) const;
    std::optional<Resource> resourceForLocalId(qint64 collection, const QString &localId) const;
    // The mappings written before a local save that no confirmation
    // followed (their localBody is empty).
    QList<Resource> unconfirmedResources(qint64 collection) const;
    // Every resource's local id by href, without the bodies.
    QHash<QString, QString> localIdsByHref(qint64 collection) const;
    int resourceCount(qint64 collection) const;
    bool putResource(qint64 collection, const Resource &resource);
    bool removeResource(qint64 collection, const QString &href);

    QList<PendingChange> pendingChanges(qint64 collection) const;
    int pendingCount(qint64 collection) const;
    // A later change of the same record replaces an earlier one.
    bool queueChange(qint64 collection, const PendingChange &change);
    bool clearChange(qint64 collection, const QString &localId);

    // Records kept here only, never sent (the losing side of a conflict)
    // until the user keeps them by editing or moving them.
    QSet<QString> heldRecords(qint64 collection) const;
    bool setHeld(qint64 collection, const QString &localId, bool held);

    // Groups the calls until commit() into one transaction; a begin() inside
    // one joins it (its commit() ends nothing).
    bool begin();
    bool commit();

    class Statements;

private:
    bool exec(const char *sql);
    // Brings a file of an earlier version up to this one.
    bool upgrade();
    sqlite3 *m_db = nullptr;
    std::unique_ptr<Statements> m_statements;
    int m_depth = 0;
    mutable QString m_lastError;
};
