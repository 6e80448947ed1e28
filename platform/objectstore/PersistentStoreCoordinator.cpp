#include "platform/objectstore/PersistentStoreCoordinator.h"

#include "platform/foundation/Log.h"
#include "platform/objectstore/CrossStoreCommit_p.h"
#include "platform/objectstore/EntityDescription.h"
#include "platform/objectstore/ManagedObjectModel.h"
#include "platform/objectstore/StoreBackend.h"

#include <QFileInfo>
#include <QMutexLocker>
#include <QRecursiveMutex>
#include <QRegularExpression>

#include <vector>

namespace platform {

struct PersistentStoreCoordinator::Private
{
    std::shared_ptr<const ManagedObjectModel> model;
    std::vector<std::unique_ptr<PersistentStore>> stores;
    mutable QRecursiveMutex mutex;
};

PersistentStoreCoordinator::PersistentStoreCoordinator(std::shared_ptr<const ManagedObjectModel> model)
    : d(std::make_unique<Private>())
{
    d->model = std::move(model);
    Q_ASSERT(d->model && d->model->isFinished());
}

PersistentStoreCoordinator::~PersistentStoreCoordinator() = default;

const std::shared_ptr<const ManagedObjectModel> &PersistentStoreCoordinator::managedObjectModel() const
{
    return d->model;
}

QRecursiveMutex &PersistentStoreCoordinator::mutex() const
{
    return d->mutex;
}

PersistentStore *PersistentStoreCoordinator::addPersistentStore(PersistentStore::Type type, const QString &path,
                                                                ObjectStoreError *error)
{
    QMutexLocker lock(&d->mutex);
    if (type == PersistentStore::Type::SQLite) {
        if (path.isEmpty()) {
            setError(error, ObjectStoreError::PersistentStoreOpen, QStringLiteral("an SQLite store needs a path"));
            return nullptr;
        }
        for (const auto &store : d->stores) {
            if (store->m_path == QFileInfo(path).absoluteFilePath()) {
                setError(error, ObjectStoreError::PersistentStoreOpen, QStringLiteral("store %1 already added").arg(path));
                return nullptr;
            }
        }
    }
    std::unique_ptr<PersistentStore> store(new PersistentStore);
    store->m_type = type;
    store->m_path = type == PersistentStore::Type::SQLite ? QFileInfo(path).absoluteFilePath() : QString();
    store->m_backend = std::make_unique<StoreBackend>(*d->model);
    if (!store->m_backend->open(store->m_path, error))
        return nullptr;
    // A save over several files that stopped between their commits is made
    // whole before anything reads this one.
    if (type == PersistentStore::Type::SQLite) {
        QString problem;
        const bool settled
            = CrossStoreCommit::settleUnfinishedSaves(store->m_backend->database(), store->m_path, &problem);
        if (!settled) {
            log(QStringLiteral("object store: a save over several stores is still unsettled in %1: %2")
                    .arg(store->m_path, problem));
        }
        CrossStoreCommit::setUnsettled(store.get(), !settled);
    }
    store->m_metadata = store->m_backend->metadata();
    d->stores.push_back(std::move(store));
    return d->stores.back().get();
}

bool PersistentStoreCoordinator::removePersistentStore(PersistentStore *store, ObjectStoreError *error)
{
    QMutexLocker lock(&d->mutex);
    for (auto it = d->stores.begin(); it != d->stores.end(); ++it) {
        if (it->get() == store) {
            d->stores.erase(it);
            return true;
        }
    }
    return setError(error, ObjectStoreError::PersistentStoreOperation, QStringLiteral("not a store of this coordinator"));
}

QList<PersistentStore *> PersistentStoreCoordinator::persistentStores() const
{
    QMutexLocker lock(&d->mutex);
    QList<PersistentStore *> stores;
    for (const auto &store : d->stores)
        stores.append(store.get());
    return stores;
}

PersistentStore *PersistentStoreCoordinator::persistentStoreForIdentifier(const QString &identifier) const
{
    QMutexLocker lock(&d->mutex);
    for (const auto &store : d->stores) {
        if (store->identifier() == identifier)
            return store.get();
    }
    return nullptr;
}

namespace {

// Whether `host` upper-cased is `identifier`. ASCII (every host we write) is
// compared in place, stopping at the first difference; from the first other
// character on, the host is upper-cased the long way, since that may change
// its length.
bool hostNamesIdentifier(QStringView host, const QString &identifier)
{
    for (qsizetype i = 0; i < host.size(); ++i) {
        char16_t c = host[i].unicode();
        if (c >= 0x80)
            return host.toString().toUpper() == identifier;
        if (c >= u'a' && c <= u'z')
            c -= u'a' - u'A';
        if (i >= identifier.size() || c != identifier[i].unicode())
            return false;
    }
    return host.size() == identifier.size();
}

} // namespace

PersistentStore *PersistentStoreCoordinator::persistentStoreForURIHost(QStringView host) const
{
    QMutexLocker lock(&d->mutex);
    for (const auto &store : d->stores) {
        if (hostNamesIdentifier(host, store->identifier()))
            return store.get();
    }
    return nullptr;
}

QVariantMap PersistentStoreCoordinator::metadataForPersistentStore(PersistentStore *store) const
{
    QMutexLocker lock(&d->mutex);
    return store ? store->m_metadata : QVariantMap();
}

void PersistentStoreCoordinator::setMetadata(const QVariantMap &metadata, PersistentStore *store)
{
    QMutexLocker lock(&d->mutex);
    if (!store)
        return;
    store->m_metadata = metadata;
    store->m_metadata.insert(QStringLiteral("NSStoreUUID"), store->identifier());
    store->m_metadataDirty = true;
}

QVariantMap PersistentStoreCoordinator::metadataForPersistentStoreAtPath(const QString &path, ObjectStoreError *error)
{
    return StoreBackend::readMetadataAt(path, error).value_or(QVariantMap());
}

bool PersistentStoreCoordinator::setMetadataForPersistentStoreAtPath(const QVariantMap &metadata, const QString &path,
                                                                     ObjectStoreError *error)
{
    return StoreBackend::writeMetadataAt(metadata, path, error);
}

ManagedObjectID PersistentStoreCoordinator::managedObjectIDForURIRepresentation(const QUrl &uri) const
{
    static const QRegularExpression pathForm(QStringLiteral("^/([A-Za-z_][A-Za-z0-9_]*)/p([1-9][0-9]{0,17})$"));
    if (uri.scheme() != QLatin1String("x-coredata"))
        return {};
    const QRegularExpressionMatch match = pathForm.match(uri.path());
    if (!match.hasMatch())
        return {};
    PersistentStore *store = persistentStoreForURIHost(uri.host(QUrl::FullyDecoded));
    const EntityDescription *entity = d->model->entity(match.captured(1));
    if (!store || !entity)
        return {};
    return ManagedObjectID::permanentID(store->identifier(), entity->name(), entity->rootEntity()->name(),
                                        match.captured(2).toLongLong());
}

} // namespace platform
