#include "MapCoordinateCache.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"

#include <QFile>
#include <QHash>
#include <QMutexLocker>

using namespace platform;

std::shared_ptr<MapCoordinateCache> MapCoordinateCache::cacheForPath(const QString &path)
{
    static QMutex registryLock;
    static QHash<QString, std::weak_ptr<MapCoordinateCache>> registry;
    QMutexLocker lock(&registryLock);
    if (auto existing = registry.value(path).lock())
        return existing;
    auto cache = std::make_shared<MapCoordinateCache>(path);
    registry.insert(path, cache);
    return cache;
}

MapCoordinateCache::MapCoordinateCache(const QString &path) : m_path(path)
{
    if (!QFile::exists(path))
        return;
    // A file that cannot be read starts an empty cache.
    for (const QVariant &item : PropertyList::readFile(path).toList()) {
        const QVariantMap entry = item.toMap();
        if (!entry.value(QStringLiteral("address")).canConvert<QVariantMap>())
            continue;
        m_entries.append({{entry.value(QStringLiteral("uid")).toString(), entry.value(QStringLiteral("address")).toMap()},
                          {entry.value(QStringLiteral("latitude")).toString(),
                           entry.value(QStringLiteral("longitude")).toString()}});
    }
}

std::optional<MapCoordinates> MapCoordinateCache::coordinates(const MapCoordinateKey &key) const
{
    QMutexLocker lock(&m_lock);
    for (const MapCoordinateEntry &entry : m_entries)
        if (entry.key == key)
            return entry.coordinates;
    return std::nullopt;
}

bool MapCoordinateCache::save(const MapCoordinateKey &key, const MapCoordinates &coordinates)
{
    QMutexLocker lock(&m_lock);
    MapCoordinates stored = coordinates;
    if (stored.latitude.isEmpty())
        stored.latitude = QStringLiteral("0");
    if (stored.longitude.isEmpty())
        stored.longitude = QStringLiteral("0");
    bool replaced = false;
    for (MapCoordinateEntry &entry : m_entries)
        if (entry.key == key) {
            entry.coordinates = stored;
            replaced = true;
        }
    if (!replaced)
        m_entries.append({key, stored});
    return writeLocked();
}

QList<MapCoordinateEntry> MapCoordinateCache::entries() const
{
    QMutexLocker lock(&m_lock);
    return m_entries;
}

void MapCoordinateCache::removeKeys(const QList<MapCoordinateKey> &keys)
{
    QMutexLocker lock(&m_lock);
    m_entries.removeIf([&](const MapCoordinateEntry &entry) { return keys.contains(entry.key); });
}

bool MapCoordinateCache::empty()
{
    QMutexLocker lock(&m_lock);
    m_entries.clear();
    return !QFile::exists(m_path) || QFile::remove(m_path);
}

bool MapCoordinateCache::writeLocked()
{
    QVariantList list;
    for (const MapCoordinateEntry &entry : m_entries)
        list.append(QVariantMap{{QStringLiteral("uid"), entry.key.uid},
                                {QStringLiteral("address"), entry.key.address},
                                {QStringLiteral("latitude"), entry.coordinates.latitude},
                                {QStringLiteral("longitude"), entry.coordinates.longitude}});
    QString error;
    if (PropertyList::writeFile(m_path, list, PlistFormat::Binary, &error))
        return true;
    log(QStringLiteral("MapCoordinateCache: can't write the coordinate cache: %1").arg(error));
    return false;
}
