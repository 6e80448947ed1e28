#include "platform/objectstore/ManagedObjectID.h"

#include "platform/objectstore/FixedSizePool.h"

#include <QHash>
#include <QHashFunctions>
#include <QUuid>

#include <atomic>
#include <charconv>

namespace platform {

// From a pool: a context makes one per object, and a fetch one per row.
struct ManagedObjectID::Data : QSharedData, PoolAllocated<Data>
{
    QString entity;
    QString root;
    QString store;
    qint64 primaryKey = 0;
    quint64 temporaryKey = 0; // 0 for permanent and null IDs
    size_t rootHash = 0; // of `root`, made once: IDs are hashed far more often than made
};

namespace {
// Temporary IDs are unique in the process; a process-wide prefix keeps their
// URIs distinct from another run's.
const QString &temporaryPrefix()
{
    static const QString prefix = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return prefix;
}
} // namespace

ManagedObjectID::ManagedObjectID() = default;
ManagedObjectID::ManagedObjectID(const ManagedObjectID &) = default;
ManagedObjectID &ManagedObjectID::operator=(const ManagedObjectID &) = default;
ManagedObjectID::~ManagedObjectID() = default;

ManagedObjectID ManagedObjectID::temporaryID(const QString &entityName, const QString &rootEntityName)
{
    static std::atomic<quint64> counter{0};
    ManagedObjectID id;
    id.d = new Data;
    id.d->entity = entityName;
    id.d->root = rootEntityName;
    id.d->temporaryKey = ++counter;
    return id;
}

ManagedObjectID ManagedObjectID::permanentID(const QString &storeIdentifier, const QString &entityName,
                                             const QString &rootEntityName, qint64 primaryKey)
{
    ManagedObjectID id;
    id.d = new Data;
    id.d->entity = entityName;
    id.d->root = rootEntityName;
    id.d->store = storeIdentifier;
    id.d->primaryKey = primaryKey;
    id.d->rootHash = qHash(rootEntityName);
    return id;
}

void ManagedObjectID::setPrimaryKey(qint64 primaryKey)
{
    Q_ASSERT(d && !d->temporaryKey);
    d->primaryKey = primaryKey;
}

bool ManagedObjectID::isNull() const
{
    return !d;
}

bool ManagedObjectID::isTemporaryID() const
{
    return d && d->temporaryKey != 0;
}

QString ManagedObjectID::entityName() const
{
    return d ? d->entity : QString();
}

QString ManagedObjectID::rootEntityName() const
{
    return d ? d->root : QString();
}

QString ManagedObjectID::storeIdentifier() const
{
    return d ? d->store : QString();
}

qint64 ManagedObjectID::primaryKey() const
{
    return d ? d->primaryKey : 0;
}

QUrl ManagedObjectID::URIRepresentation() const
{
    if (!d)
        return {};
    if (d->temporaryKey)
        return QUrl(QStringLiteral("x-coredata:///%1/t%2-%3").arg(d->entity, temporaryPrefix()).arg(d->temporaryKey));
    return QUrl(QStringLiteral("x-coredata://%1/%2/p%3").arg(d->store, d->entity).arg(d->primaryKey));
}

QString ManagedObjectID::URIString() const
{
    if (!d || d->temporaryKey)
        return URIRepresentation().toString();
    // The URL of a permanent ID in its written form is that of its store and
    // entity followed by the key's digits, which a URL writes as they are.
    thread_local QHash<std::pair<QString, QString>, QString> prefixes;
    auto prefix = prefixes.constFind({d->store, d->entity});
    if (prefix == prefixes.cend()) {
        const QUrl url(QStringLiteral("x-coredata://%1/%2/p").arg(d->store, d->entity));
        if (!url.isValid())
            return URIRepresentation().toString();
        if (prefixes.size() > 64)
            prefixes.clear();
        prefix = prefixes.insert({d->store, d->entity}, url.toString());
    }
    // Made in one allocation: a list asks for one URL per row.
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, d->primaryKey);
    QString uri;
    uri.reserve(prefix->size() + (written.ptr - digits));
    uri.append(*prefix).append(QLatin1StringView(digits, written.ptr - digits));
    return uri;
}

bool ManagedObjectID::operator==(const ManagedObjectID &other) const
{
    if (d == other.d)
        return true;
    if (!d || !other.d)
        return false;
    if (d->temporaryKey || other.d->temporaryKey)
        return d->temporaryKey == other.d->temporaryKey;
    return d->primaryKey == other.d->primaryKey && d->root == other.d->root && d->store == other.d->store;
}

size_t qHash(const ManagedObjectID &id, size_t seed)
{
    if (id.isNull())
        return seed;
    if (id.d->temporaryKey)
        return qHashMulti(seed, id.d->temporaryKey);
    return qHashMulti(seed, id.d->primaryKey, id.d->rootHash);
}

} // namespace platform
