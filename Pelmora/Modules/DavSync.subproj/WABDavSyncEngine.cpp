#include "WABDavSyncEngine.h"

#include "WABDavContentMerge.h"
#include "WABDavLocalSide.h"
#include "WABDavSyncState.h"

#include "WDVKCollectionClient.h"
#include "WDVKSession.h"

#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QUuid>

#include <functional>

namespace {

QString account(const WDVKSession &session)
{
    const QUrl host = session.hostURL();
    return session.username() + QLatin1Char('@') + host.host().toLower() + QLatin1Char(':')
        + QString::number(host.port(host.scheme() == QLatin1String("https") ? 443 : 80));
}

WDVKCollectionClient::Kind clientKind(WABDavCollection::Kind kind)
{
    return kind == WABDavCollection::Kind::Contacts ? WDVKCollectionClient::Kind::AddressBook
                                                    : WDVKCollectionClient::Kind::Calendar;
}

// A colour as the state file keeps it: "#rrggbb", empty for none.
QString colorText(const QColor &color)
{
    return color.isValid() ? color.name(QColor::HexRgb) : QString(QLatin1String(""));
}

// Statuses that say the server does not offer sync-collection.
bool isReportRefused(const WDVKError &error)
{
    return error.domain == WDVKCalDAVErrorDomain
        && (error.code == 400 || error.code == 403 || error.code == 405 || error.code == 501);
}

} // namespace

class WABDavSyncEngine::Private
{
public:
    WABDavSyncEngine *q = nullptr;
    std::shared_ptr<WDVKSession> session;
    WABDavCollection collection;
    WABDavLocalStores stores;
    QString statePath;
    std::unique_ptr<WABDavSyncState> state;
    std::unique_ptr<WABDavLocalSide> side;
    std::unique_ptr<WDVKCollectionClient> client;
    qint64 collectionId = 0;
    QString mirror;
    // The mirror whose saves are being watched.
    QString watched;

    bool running = false;
    bool cancelled = false;
    WABDavSyncSummary summary;
    // The changes the server did not take in this sync, and the first why.
    int refusals = 0;
    WDVKError firstRefusal;
    int done = 0;
    int total = 0;
    // The records a save of the sync's own is writing: not local changes.
    QSet<QString> ownSave;
    // Whether the changes saved while no engine of this process watched the
    // store (by another process, or before this one started) were looked for.
    bool caughtUp = false;

    bool openState(WABDavSyncError *error);
    QString ensureMirror(WABDavSyncError *error);
    QString collectionPath() const;
    WABDavSyncState::Look localLook(const QString &mirrorId) const;
    QString hrefForNewRecord(const QString &uid) const;

    // Mends what a quit left half done and, the first time, compares the
    // mirror with what was synced; the changes since come from the saves.
    void scanLocalChanges();
    void compareMirror();
    void catchUp();
    void noteSaved(const WABDavLocalSide::Saved &saved);
    // Reads the collection's version, name and colour, then what changed.
    void pull();
    // Asks the collection's state (WDVKCollectionClient::StateQuestion flags)
    // and goes on by what it says.
    void askState(int questions);
    // The server's name and colour, when they changed there, to the mirror.
    void takeServerLook(const WDVKCollectionClient::CollectionState &remote);
    void pullChanges();
    void pullByEtags();
    void compareEtags(const QString &ctag);
    void applyRemoval(const QString &href);
    void fetch(QStringList hrefs, std::function<void()> then);
    void push();
    void pushNext(QList<WABDavSyncState::PendingChange> queue);
    // The mirror's name and colour, when changed here, to the server.
    void sendLook();
    void resolveRejectedWrite(const QString &localId, const QString &href, const QByteArray &mine,
                              std::function<void()> next);
    void storeWritten(const QString &localId, const QString &href, const QString &etag, const QByteArray &body);
    void confirmWritten(const QString &localId, const QString &href, const QString &etag, const QByteArray &body,
                        std::function<void()> next);
    // Saves the local store; own: the records the sync itself wrote, whose
    // save is no local change.
    bool saveLocal(const QSet<QString> &own = {});
    void step(int count = 1);
    // True (and finished) when the sync must stop here.
    bool stopped();
    // A write the server did not take: a refusal of that one change goes
    // on with the next (the sync then ends with the refusal), anything else
    // stops the sync.
    void refuseOrFail(const WDVKError &error, const std::function<void()> &next);
    // The end once every change was tried.
    void finishPushed();
    void fail(const WABDavSyncError &error);
    void failDav(const WDVKError &error) { fail(WABDavSyncError::fromDavError(error)); }
    void finish(const WABDavSyncError &error);

    // A continuation that runs only while the engine lives.
    template<class F>
    auto guarded(F body)
    {
        QPointer<WABDavSyncEngine> alive(q);
        return [alive, body = std::move(body)](auto &&...args) mutable {
            if (alive)
                body(std::forward<decltype(args)>(args)...);
        };
    }
};

WABDavSyncEngine::WABDavSyncEngine(std::shared_ptr<WDVKSession> session, const WABDavCollection &collection,
                                   const WABDavLocalStores &stores, const QString &statePath, QObject *parent)
    : QObject(parent), d(std::make_unique<Private>())
{
    qRegisterMetaType<WABDavSyncSummary>();
    qRegisterMetaType<WABDavSyncError>();
    d->q = this;
    d->session = std::move(session);
    d->collection = collection;
    d->stores = stores;
    d->statePath = statePath;
}

WABDavSyncEngine::~WABDavSyncEngine() = default;

const WABDavCollection &WABDavSyncEngine::collection() const
{
    return d->collection;
}

QString WABDavSyncEngine::defaultStatePath()
{
    return QDir(platform::paths::applicationSupportFolder()).filePath(QStringLiteral("DavSync.sqlite"));
}

QSet<QString> WABDavSyncEngine::localMirrors(WABDavCollection::Kind kind, const QString &statePath)
{
    // Only read: a program that never synced makes no state file here.
    if (!QFileInfo::exists(statePath))
        return {};
    const WABDavSyncState state(statePath);
    return state.isOpen() ? state.mirrors(int(kind)) : QSet<QString>();
}

bool WABDavSyncEngine::Private::openState(WABDavSyncError *error)
{
    if (!state)
        state = std::make_unique<WABDavSyncState>(statePath);
    if (state->isOpen() && !collectionId)
        collectionId = state->collectionId(account(*session), collectionPath(), int(collection.kind));
    if (!state->isOpen() || !collectionId) {
        if (error)
            *error = WABDavSyncError::make(WABDavSyncError::Kind::LocalStore, state->lastError());
        state.reset();
        return false;
    }
    return true;
}

QString WABDavSyncEngine::Private::collectionPath() const
{
    QString path = QUrl(collection.path).path(QUrl::FullyEncoded);
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

WABDavSyncState::Look WABDavSyncEngine::Private::localLook(const QString &mirrorId) const
{
    const auto [name, color] = side->mirrorLook(mirrorId);
    return {name, colorText(color)};
}

QString WABDavSyncEngine::Private::hrefForNewRecord(const QString &uid) const
{
    return collectionPath() + QString::fromLatin1(QUrl::toPercentEncoding(uid)) + side->fileExtension();
}

QString WABDavSyncEngine::Private::ensureMirror(WABDavSyncError *error)
{
    if (!openState(error))
        return {};
    if (!side)
        side = WABDavLocalSide::make(collection.kind, stores);
    const QString known = state->mirror(collectionId);
    const QString id = side ? side->ensureMirror(known, collection.displayName, collection.color,
                                                 state->mirrors(int(collection.kind)))
                            : QString();
    if (id.isEmpty()) {
        if (error)
            *error = WABDavSyncError::make(WABDavSyncError::Kind::LocalStore,
                                           QStringLiteral("no local store for the collection %1").arg(collection.path));
        return {};
    }
    if (id != known)
        state->setMirror(collectionId, id);
    // The server's name and colour are taken when they changed there (the
    // server wins when both changed); a change here is sent by the sync.
    const WABDavSyncState::Look server{collection.displayName, colorText(collection.color)};
    if (id != known || state->look(collectionId, WABDavSyncState::LookSide::Seen) != server) {
        if (id == known)
            side->renameMirror(id, collection.displayName, collection.color);
        state->setLook(collectionId, WABDavSyncState::LookSide::Seen, server);
        state->setLook(collectionId, WABDavSyncState::LookSide::Agreed, localLook(id));
    }
    if (id != watched) {
        watched = id;
        side->watch(id, [this](const WABDavLocalSide::Saved &saved) { noteSaved(saved); });
    }
    if (error)
        *error = {};
    return id;
}

QString WABDavSyncEngine::findOrCreateLocalMirror(WABDavSyncError *error)
{
    return d->ensureMirror(error);
}

bool WABDavSyncEngine::start()
{
    if (d->running)
        return false;
    d->running = true;
    d->cancelled = false;
    d->summary = {};
    d->refusals = 0;
    d->firstRefusal = {};
    d->done = d->total = 0;
    WABDavSyncError error;
    d->mirror = d->ensureMirror(&error);
    if (d->mirror.isEmpty()) {
        // Reported from the event loop, as every other end is.
        QMetaObject::invokeMethod(this, [this, error] { d->finish(error); }, Qt::QueuedConnection);
        return true;
    }
    d->client = std::make_unique<WDVKCollectionClient>(d->session);
    d->scanLocalChanges();
    d->pull();
    return true;
}

bool WABDavSyncEngine::isRunning() const
{
    return d->running;
}

void WABDavSyncEngine::cancel()
{
    if (d->running)
        d->cancelled = true;
}

bool WABDavSyncEngine::forgetCollection(WABDavSyncError *error)
{
    if (!d->openState(error))
        return false;
    if (!d->state->forgetCollection(d->collectionId)) {
        if (error)
            *error = WABDavSyncError::make(WABDavSyncError::Kind::LocalStore, d->state->lastError());
        return false;
    }
    d->collectionId = 0;
    if (error)
        *error = {};
    return true;
}

int WABDavSyncEngine::pendingLocalChanges() const
{
    if (!d->openState(nullptr))
        return 0;
    if (!d->running)
        d->scanLocalChanges();
    return d->state->pendingCount(d->collectionId);
}

// ---- Local changes ---------------------------------------------------------

void WABDavSyncEngine::Private::scanLocalChanges()
{
    if (mirror.isEmpty())
        mirror = ensureMirror(nullptr);
    if (mirror.isEmpty())
        return;
    state->begin();
    // Written here before the local store was saved: confirmed when the
    // record made it, fetched again when it did not.
    for (const WABDavSyncState::Resource &resource : state->unconfirmedResources(collectionId)) {
        if (resource.localId.isEmpty())
            continue;
        const QByteArray local = side->exportRecord(resource.localId, side->uidOf(resource.body));
        if (!local.isEmpty()) {
            state->putResource(collectionId, { resource.href, resource.etag, resource.localId, resource.body, local });
        } else {
            state->putResource(collectionId, { resource.href, QString(), QString(), resource.body, {} });
            state->setVersion(collectionId, QString(), QString());
        }
    }
    // The changes since are queued as each save is made; the records of a
    // mirror not compared yet (a collection linked to it for the first
    // time) are compared once.
    if (!state->localScanTime(collectionId).isValid()) {
        compareMirror();
        state->setLocalScanTime(collectionId, QDateTime::currentDateTimeUtc());
        caughtUp = true;
    } else if (!caughtUp) {
        catchUp();
    }
    state->commit();
}

void WABDavSyncEngine::Private::catchUp()
{
    // Taken first: a change saved while the store is read is found next time.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Records that joined or left the mirror.
    compareMirror();
    QSet<QString> queued;
    for (const WABDavSyncState::PendingChange &change : state->pendingChanges(collectionId))
        queued.insert(change.localId);
    // Records changed since: a stamp is no proof of a change (the sync's own
    // writes carry the server's), so each is compared with what was synced.
    // A few seconds back, for stamps kept to the second.
    for (const QString &id : side->changedSince(mirror, state->localScanTime(collectionId).addSecs(-2))) {
        if (queued.contains(id))
            continue;
        const std::optional<WABDavSyncState::Resource> known = state->resourceForLocalId(collectionId, id);
        if (known && side->exportRecord(id, side->uidOf(known->body)) != known->localBody)
            state->queueChange(collectionId, { id, WABDavSyncState::Change::Write, QString(), QString(), QDateTime() });
    }
    state->setLocalScanTime(collectionId, now);
    caughtUp = true;
}

void WABDavSyncEngine::Private::compareMirror()
{
    const QSet<QString> present = side->records(mirror);
    QSet<QString> queued;
    for (const WABDavSyncState::PendingChange &change : state->pendingChanges(collectionId))
        queued.insert(change.localId);
    QSet<QString> mapped;
    state->begin();
    const QHash<QString, QString> known = state->localIdsByHref(collectionId);
    for (auto it = known.cbegin(); it != known.cend(); ++it) {
        if (it.value().isEmpty())
            continue;
        mapped.insert(it.value());
        if (!present.contains(it.value()) && !queued.contains(it.value()))
            if (const auto resource = state->resource(collectionId, it.key()); resource && !resource->localBody.isEmpty())
                state->queueChange(collectionId, { it.value(), WABDavSyncState::Change::Delete, it.key(), resource->etag, QDateTime() });
    }
    const QSet<QString> held = state->heldRecords(collectionId);
    for (const QString &id : present)
        if (!mapped.contains(id) && !queued.contains(id) && !held.contains(id))
            state->queueChange(collectionId, { id, WABDavSyncState::Change::Write, QString(), QString(), QDateTime() });
    state->commit();
}

void WABDavSyncEngine::Private::noteSaved(const WABDavLocalSide::Saved &saved)
{
    if (!state || !collectionId)
        return;
    state->begin();
    // A copy kept here only goes to the server once the user edits it; one
    // removed or moved out is no longer held.
    for (const QString &id : saved.written)
        if (!ownSave.contains(id)) {
            state->setHeld(collectionId, id, false);
            state->queueChange(collectionId, { id, WABDavSyncState::Change::Write, QString(), QString(), QDateTime() });
        }
    for (const QString &id : saved.removed) {
        if (ownSave.contains(id))
            continue;
        state->setHeld(collectionId, id, false);
        if (const auto resource = state->resourceForLocalId(collectionId, id))
            state->queueChange(collectionId, { id, WABDavSyncState::Change::Delete, resource->href, resource->etag, QDateTime() });
        else
            state->clearChange(collectionId, id); // never sent: nothing to remove there
    }
    if (saved.membersChanged)
        compareMirror();
    state->commit();
}

// ---- Server changes --------------------------------------------------------

void WABDavSyncEngine::Private::pull()
{
    // Only what decides this sync is asked (answering for a ctag or a
    // sync-token can cost the server a reading of every member): a token
    // from the last sync is compared; the ctag only when the collection was
    // last compared by ETags; with neither (a first sync), whether the server
    // offers sync-collection, which then starts from no token.
    const bool known = !state->syncToken(collectionId).isEmpty();
    const bool byEtags = !known && !state->ctag(collectionId).isEmpty();
    askState(known ? WDVKCollectionClient::AskSyncToken
                   : byEtags ? WDVKCollectionClient::AskCtag | WDVKCollectionClient::AskSyncToken
                             : WDVKCollectionClient::AskReports);
}

void WABDavSyncEngine::Private::askState(int questions)
{
    if (stopped())
        return;
    client->collectionState(collectionPath(), questions,
        guarded([this, questions](WDVKCollectionClient::CollectionState remote, const WDVKError &error) {
                if (error)
                    return failDav(error);
                takeServerLook(remote);
                if (questions & WDVKCollectionClient::AskReports) {
                    // A server that does not list the report may still
                    // give a sync-token: its versions are asked then.
                    if (remote.offersSyncCollection)
                        return pullChanges();
                    return askState(WDVKCollectionClient::AskCtag | WDVKCollectionClient::AskSyncToken);
                }
                const QString token = state->syncToken(collectionId);
                if (!token.isEmpty() && token == remote.syncToken)
                    return push(); // nothing changed there
                if (remote.syncToken.isEmpty() && token.isEmpty())
                    return compareEtags(remote.ctag); // no sync-collection offered
                pullChanges();
            }));
}

void WABDavSyncEngine::Private::takeServerLook(const WDVKCollectionClient::CollectionState &remote)
{
    // A name or colour the server does not give keeps ours: address books
    // have no colour, and some servers name no collection.
    WABDavCollection now = collection;
    if (!remote.displayName.trimmed().isEmpty())
        now.displayName = remote.displayName;
    if (const QColor color = WABDavCollection::colorFromServer(remote.color); color.isValid())
        now.color = color;
    if (now.displayName == collection.displayName && colorText(now.color) == colorText(collection.color))
        return;
    collection = now;
    // The mirror takes the server's look where it changed there since it was
    // last seen (the server wins when both changed).
    if (ensureMirror(nullptr).isEmpty())
        return;
    Q_EMIT q->collectionChanged(collection);
}

void WABDavSyncEngine::Private::pullChanges()
{
    if (stopped())
        return;
    const QString token = state->syncToken(collectionId);
    client->syncCollection(collectionPath(), token,
        guarded([this, token](WDVKCollectionClient::Changes changes, const WDVKError &error) {
                if (error) {
                    if (!token.isEmpty() && WDVKCollectionClient::isInvalidSyncToken(error)) {
                        // The server forgot the token: everything is compared again.
                        state->setVersion(collectionId, QString(), state->ctag(collectionId));
                        pullChanges();
                    } else if (token.isEmpty() && isReportRefused(error)) {
                        pullByEtags();
                    } else {
                        failDav(error);
                    }
                    return;
                }
                state->begin();
                for (const QString &href : std::as_const(changes.removed))
                    applyRemoval(href);
                state->commit();
                QStringList wanted;
                for (const WDVKCollectionClient::Member &member : std::as_const(changes.changed)) {
                    const std::optional<WABDavSyncState::Resource> known = state->resource(collectionId, member.href);
                    if (!known || known->etag.isEmpty() || known->etag != member.etag)
                        wanted.append(member.href);
                }
                const QString next = changes.syncToken;
                const bool truncated = changes.truncated;
                fetch(wanted, [this, next, truncated] {
                    state->setVersion(collectionId, next, state->ctag(collectionId));
                    if (truncated)
                        pullChanges();
                    else
                        push();
                });
            }));
}

void WABDavSyncEngine::Private::pullByEtags()
{
    client->collectionState(collectionPath(), WDVKCollectionClient::AskCtag,
        guarded([this](WDVKCollectionClient::CollectionState remote, const WDVKError &error) {
                if (error)
                    return failDav(error);
                compareEtags(remote.ctag);
            }));
}

void WABDavSyncEngine::Private::compareEtags(const QString &remoteCtag)
{
    if (stopped())
        return;
    if (!remoteCtag.isEmpty() && remoteCtag == state->ctag(collectionId))
        return push();
    client->memberEtags(collectionPath(),
        guarded(
            [this, ctag = remoteCtag](QList<WDVKCollectionClient::Member> members, const WDVKError &error) {
                if (error)
                    return failDav(error);
                QSet<QString> listed;
                QStringList wanted;
                for (const WDVKCollectionClient::Member &member : std::as_const(members)) {
                    listed.insert(member.href);
                    const auto known = state->resource(collectionId, member.href);
                    if (!known || known->etag.isEmpty() || known->etag != member.etag)
                        wanted.append(member.href);
                }
                state->begin();
                for (const QString &href : state->localIdsByHref(collectionId).keys())
                    if (!listed.contains(href))
                        applyRemoval(href);
                state->commit();
                fetch(wanted, [this, ctag] {
                    state->setVersion(collectionId, QString(), ctag);
                    push();
                });
            }));
}

void WABDavSyncEngine::Private::applyRemoval(const QString &href)
{
    const std::optional<WABDavSyncState::Resource> known = state->resource(collectionId, href);
    if (!known)
        return;
    for (const WABDavSyncState::PendingChange &change : state->pendingChanges(collectionId)) {
        if (change.localId == known->localId && change.change == WABDavSyncState::Change::Write) {
            // Changed here, removed there: the change is sent again as a new
            // resource rather than lost.
            state->removeResource(collectionId, href);
            return;
        }
    }
    if (!known->localId.isEmpty() && side->removeRecord(known->localId))
        ++summary.deletedLocally;
    state->clearChange(collectionId, known->localId);
    state->removeResource(collectionId, href);
    saveLocal({ known->localId });
}

void WABDavSyncEngine::Private::fetch(QStringList hrefs, std::function<void()> then)
{
    if (stopped())
        return;
    // Records with a local change waiting are left to the write, which meets
    // the server's version there.
    QSet<QString> waiting;
    for (const WABDavSyncState::PendingChange &change : state->pendingChanges(collectionId))
        if (change.change == WABDavSyncState::Change::Write)
            waiting.insert(change.localId);
    QStringList batch;
    while (!hrefs.isEmpty() && batch.size() < WDVKCollectionClient::kMultigetBatch) {
        const QString href = hrefs.takeFirst();
        const auto known = state->resource(collectionId, href);
        if (known && waiting.contains(known->localId))
            continue;
        batch.append(href);
    }
    if (batch.isEmpty()) {
        then();
        return;
    }
    total += int(batch.size());
    Q_EMIT q->progress(done, total + int(hrefs.size()));
    client->multiget(collectionPath(), clientKind(collection.kind), batch,
        guarded([this, hrefs, then](QList<WDVKCollectionClient::Member> members, const WDVKError &error) {
                if (error)
                    return failDav(error);
                // The mappings first, unconfirmed; then the records; then the
                // confirmation. A quit between leaves what the next scan mends.
                QList<std::pair<WDVKCollectionClient::Member, QString>> applied;
                QSet<QString> written;
                // One transaction for the batch's mappings (not one commit,
                // and one disk flush, per resource).
                state->begin();
                for (const WDVKCollectionClient::Member &member : std::as_const(members)) {
                    if (member.status != 200 || member.data.isEmpty())
                        continue;
                    const auto known = state->resource(collectionId, member.href);
                    const QString localId = known && !known->localId.isEmpty()
                        ? known->localId
                        : side->localIdForUid(side->uidOf(member.data));
                    state->putResource(collectionId, { member.href, member.etag, localId, member.data, {} });
                    applied.append({ member, localId });
                }
                state->commit();
                for (auto &[member, localId] : applied) {
                    written.insert(localId);
                    localId = side->applyBody(mirror, member.data, localId);
                    written.insert(localId);
                    if (localId.isEmpty()) {
                        platform::log(QStringLiteral("WABDavSyncEngine: unreadable resource %1").arg(member.href));
                        continue;
                    }
                    ++summary.received;
                }
                if (!saveLocal(written))
                    return;
                state->begin();
                for (const auto &[member, localId] : std::as_const(applied))
                    state->putResource(collectionId, { member.href, member.etag, localId, member.data,
                                                       localId.isEmpty() ? QByteArray()
                                                                         : side->exportRecord(localId, side->uidOf(member.data)) });
                state->commit();
                step(int(members.size()));
                fetch(hrefs, then);
            }));
}

// ---- Local changes to the server -------------------------------------------

void WABDavSyncEngine::Private::push()
{
    if (stopped())
        return;
    const QList<WABDavSyncState::PendingChange> queue = state->pendingChanges(collectionId);
    total += int(queue.size());
    Q_EMIT q->progress(done, total);
    pushNext(queue);
}

void WABDavSyncEngine::Private::pushNext(QList<WABDavSyncState::PendingChange> queue)
{
    if (stopped())
        return;
    if (queue.isEmpty())
        return sendLook();
    const WABDavSyncState::PendingChange change = queue.takeFirst();
    auto next = [this, queue] {
        step();
        pushNext(queue);
    };
    const std::optional<WABDavSyncState::Resource> known = state->resourceForLocalId(collectionId, change.localId);
    if (change.change == WABDavSyncState::Change::Delete) {
        const QString href = known ? known->href : change.href;
        const QString etag = known ? known->etag : change.etag;
        if (href.isEmpty()) {
            state->clearChange(collectionId, change.localId);
            return next();
        }
        client->remove(href, etag, guarded([this, change, href, next](WDVKCollectionClient::WriteResult, const WDVKError &error) {
                if (error && error.code == 412) {
                    // Changed on the server since: that change wins over the
                    // removal and comes back at the next sync.
                    state->begin();
                    state->putResource(collectionId, { href, QString(), QString(), {}, {} });
                    state->clearChange(collectionId, change.localId);
                    state->setVersion(collectionId, QString(), QString());
                    state->commit();
                    return next();
                }
                if (error && error.code != 404)
                    return refuseOrFail(error, next);
                state->begin();
                state->removeResource(collectionId, href);
                state->clearChange(collectionId, change.localId);
                state->commit();
                ++summary.deletedOnServer;
                next();
            }));
        return;
    }
    const QByteArray local = side->exportRecord(change.localId, known ? side->uidOf(known->body) : QString());
    if (local.isEmpty()) {
        // Gone since it was queued: a removal when the server has it.
        state->clearChange(collectionId, change.localId);
        if (known)
            state->queueChange(collectionId, { change.localId, WABDavSyncState::Change::Delete, known->href,
                                               known->etag, QDateTime() });
        if (known)
            queue.prepend(state->pendingChanges(collectionId).last());
        return pushNext(queue);
    }
    // The change made here since the last sync is made to the server's
    // version as it was then (the write below is refused if it changed
    // since), so what this program does not model is kept; the change
    // carries the time it was noticed here, which a conflict weighs against
    // the server's.
    const QByteArray body = WABDavContentMerge::asResource(WABDavContentMerge::withChangeTime(
        known && !known->localBody.isEmpty() ? WABDavContentMerge::rebase(known->localBody, local, known->body)
                                             : local,
        change.noticed));
    const QString href = known ? known->href : hrefForNewRecord(side->uidOf(local));
    const QString etag = known ? known->etag : QString();
    client->put(href, body, side->contentType(), etag, guarded([this, change, href, body, local, next](WDVKCollectionClient::WriteResult result, const WDVKError &error) {
            if (error && error.code == 412)
                return resolveRejectedWrite(change.localId, href, body, next);
            if (error)
                return refuseOrFail(error, next);
            confirmWritten(change.localId, href, result.etag, body, next);
        }));
}

void WABDavSyncEngine::Private::sendLook()
{
    if (stopped())
        return;
    const WABDavSyncState::Look here = localLook(mirror);
    if (here.name.isEmpty() || state->look(collectionId, WABDavSyncState::LookSide::Agreed) == here)
        return finishPushed();
    // The server keeps colours with their opacity.
    const QString color = here.color.isEmpty() ? QString() : here.color.toUpper() + QLatin1String("FF");
    client->setAppearance(collectionPath(), here.name, color, guarded([this, here](bool, const WDVKError &error) {
            if (error && error.domain == WDVKCalDAVErrorDomain && error.code >= 400 && error.code < 500) {
                // Refused for good (the server keeps its own name): not
                // asked again until the name or colour changes here again.
                platform::log(QStringLiteral("WABDavSyncEngine: %1 kept its name: %2")
                                  .arg(collection.path, error.description));
            } else if (error) {
                return failDav(error);
            }
            state->setLook(collectionId, WABDavSyncState::LookSide::Agreed, here);
            finishPushed();
        }));
}

void WABDavSyncEngine::Private::storeWritten(const QString &localId, const QString &href, const QString &etag,
                                             const QByteArray &body)
{
    state->begin();
    state->putResource(collectionId, { href, etag, localId, body, side->exportRecord(localId, side->uidOf(body)) });
    state->clearChange(collectionId, localId);
    state->commit();
}

void WABDavSyncEngine::Private::confirmWritten(const QString &localId, const QString &href, const QString &etag,
                                               const QByteArray &body, std::function<void()> next)
{
    ++summary.sent;
    if (!etag.isEmpty()) {
        storeWritten(localId, href, etag, body);
        return next();
    }
    // A server answers a write without an ETag when it did not keep the body
    // as sent (RFC 4791 5.3.4): its version and ETag are read back, so the
    // next change is made to what it holds and sent with If-Match. Should
    // the read fail, the write stands without an ETag and the next change
    // finds the server's version through its refusal.
    client->get(href, guarded([this, localId, href, body, next](WDVKCollectionClient::Member theirs,
                                                                const WDVKError &error) {
        const bool read = !error && theirs.status / 100 == 2 && !theirs.data.isEmpty();
        storeWritten(localId, href, read ? theirs.etag : QString(), read ? theirs.data : body);
        next();
    }));
}

void WABDavSyncEngine::Private::resolveRejectedWrite(const QString &localId, const QString &href,
                                                     const QByteArray &mine, std::function<void()> next)
{
    client->get(href, guarded([this, localId, href, mine, next](WDVKCollectionClient::Member theirs, const WDVKError &error) {
            if (error)
                return failDav(error);
            if (theirs.etag.isEmpty()) {
                // Without the server's ETag the merge could only be written
                // blindly: the change waits for a server that gives one.
                WDVKError unconfirmed = WDVKError::make(WDVKCalDAVErrorDomain, 412,
                    QStringLiteral("The server gave no ETag for %1, so the merged change was not written.").arg(href));
                return refuseOrFail(unconfirmed, next);
            }
            const std::optional<WABDavSyncState::Resource> known = state->resource(collectionId, href);
            const QByteArray base = known ? known->body : QByteArray();
            const WABDavContentMerge::Result merged = WABDavContentMerge::merge(base, mine, theirs.data);
            QString copy;
            if (merged.conflict) {
                // The version that lost is kept beside the winner, as a record
                // of its own on this computer.
                const QByteArray loser = merged.mineWon ? theirs.data : mine;
                const QString copyId = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
                const QString suffix = platform::localizedString(" (conflicting copy)", QStringLiteral("WABDavSync"));
                const QByteArray copyBody = side->withNewIdentity(loser, copyId, suffix);
                copy = side->applyBody(mirror, copyBody, QString());
                // Kept here only: other clients of the account would show
                // the record twice. An edit or a move by the user sends it.
                if (!copy.isEmpty()) {
                    state->setHeld(collectionId, copy, true);
                    const QString summaryLine = WABDavContentMerge::firstValue(copyBody, "SUMMARY");
                    summary.keptCopies.append(summaryLine.isNull() ? WABDavContentMerge::firstValue(copyBody, "FN")
                                                                   : summaryLine);
                }
                ++summary.conflictsKept;
            } else {
                ++summary.merged;
            }
            side->applyBody(mirror, merged.body, localId);
            if (!saveLocal({ localId, copy }))
                return;
            const QByteArray body = WABDavContentMerge::asResource(merged.body);
            client->put(href, body, side->contentType(), theirs.etag,
                guarded([this, localId, href, body, next](WDVKCollectionClient::WriteResult result,
                                                                     const WDVKError &error) {
                        if (error)
                            return refuseOrFail(error, next);
                        confirmWritten(localId, href, result.etag, body, next);
                    }));
        }));
}

// ---- Ends --------------------------------------------------------------------

void WABDavSyncEngine::Private::refuseOrFail(const WDVKError &error, const std::function<void()> &next)
{
    // The change stays queued either way: only a confirmed write clears it.
    if (!WABDavSyncError::refusesOneChange(error))
        return failDav(error);
    platform::log(QStringLiteral("WABDavSyncEngine: %1 kept a change the server did not take: %2 (%3)")
                      .arg(collection.path, error.description, error.request));
    if (!refusals++)
        firstRefusal = error;
    next();
}

void WABDavSyncEngine::Private::finishPushed()
{
    finish(refusals ? WABDavSyncError::refusedChanges(refusals, firstRefusal) : WABDavSyncError());
}

bool WABDavSyncEngine::Private::saveLocal(const QSet<QString> &own)
{
    QString reason;
    ownSave = own;
    const bool saved = side->save(&reason);
    ownSave.clear();
    if (saved)
        return true;
    fail(WABDavSyncError::make(WABDavSyncError::Kind::LocalStore, reason));
    return false;
}

void WABDavSyncEngine::Private::step(int count)
{
    done += count;
    Q_EMIT q->progress(done, qMax(done, total));
}

bool WABDavSyncEngine::Private::stopped()
{
    if (!running)
        return true;
    if (!cancelled)
        return false;
    finish(WABDavSyncError::make(WABDavSyncError::Kind::Cancelled));
    return true;
}

void WABDavSyncEngine::Private::fail(const WABDavSyncError &error)
{
    platform::log(QStringLiteral("WABDavSyncEngine: sync of %1 stopped: %2 (%3)")
                      .arg(collection.path, error.message, error.detail));
    finish(error);
}

void WABDavSyncEngine::Private::finish(const WABDavSyncError &error)
{
    if (!running)
        return;
    running = false;
    summary.requests = client ? client->requestCount() : 0;
    client.reset();
    const WABDavSyncSummary result = summary;
    Q_EMIT q->finished(result, error);
}
