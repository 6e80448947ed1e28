#include "MapCache.h"

#include "MappingRequest.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QMutexLocker>

using namespace platform;

MapCache &MapCache::sharedInstance()
{
    static MapCache instance(paths::applicationSupportFolder() + QStringLiteral("/MapCache"));
    return instance;
}

MapCache::MapCache(const QString &directory) : m_directory(directory)
{
    if (!QDir().mkpath(directory))
        log(QStringLiteral("MapCache: error creating cache directory: %1, hard disk cache not available...").arg(directory));
    if (QFile::exists(itemFilePath()))
        m_items = PropertyList::readFile(itemFilePath()).toMap();
}

QString MapCache::itemFilePath() const
{
    return m_directory + QStringLiteral("/mapCache.plist");
}

QVariant MapCache::itemForName(const QString &name) const
{
    if (name.isNull()) {
        log(QStringLiteral("MapCache: itemForName: : anItemName is nil !"));
        return {};
    }
    QMutexLocker lock(&m_lock);
    return m_items.value(name.toLower());
}

void MapCache::setItem(const QVariant &item, const QString &name)
{
    if (name.isNull()) {
        log(QStringLiteral("MapCache: setItem:forName : anItemName is nil !"));
        return;
    }
    const QString key = name.toLower();
    QMutexLocker lock(&m_lock);
    if (m_items.contains(key))
        log(QStringLiteral("MapCache: setItem:forName: : this name (%1) already exists, updating internal tables...").arg(key));
    m_items.insert(key, item);
}

QVariant MapCache::itemForMappingRequest(const MappingRequest *request) const
{
    if (!request) {
        log(QStringLiteral("MapCache: itemForMappingRequest: : aMappingRequest is nil !"));
        return {};
    }
    return itemForName(request->mapCacheHumanReadableKey());
}

void MapCache::setItem(const QVariant &item, const MappingRequest &request)
{
    if (!item.isValid()) {
        log(QStringLiteral("MapCache error: setItem:ForMappingRequest: aItem is nil !"));
        return;
    }
    setItem(item, request.mapCacheHumanReadableKey());
}

void MapCache::flush()
{
    QMutexLocker lock(&m_lock);
    m_items.clear();
    if (QDir(m_directory).exists() && !QDir(m_directory).removeRecursively())
        log(QStringLiteral("MapCache: error when flushing mapCache, can't remove directory: %1").arg(m_directory));
    if (!QDir().mkpath(m_directory))
        log(QStringLiteral("MapCache: error creating cache directory: %1, hard disk cache not available...").arg(m_directory));
}

bool MapCache::synchronize()
{
    QMutexLocker lock(&m_lock);
    QString error;
    if (PropertyList::writeFile(itemFilePath(), m_items, PlistFormat::Xml, &error))
        return true;
    log(QStringLiteral("MapCache: can't write %1: %2").arg(itemFilePath(), error));
    return false;
}

QString MapCache::description() const
{
    QMutexLocker lock(&m_lock);
    QString text;
    QDebug(&text) << m_items;
    return QStringLiteral("humanReadableToRequestIdentifier = %1").arg(text);
}
