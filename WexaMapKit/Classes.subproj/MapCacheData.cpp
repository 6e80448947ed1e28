#include "MapCacheData.h"

#include "WCKPerson.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"

#include <QFile>
#include <QMutexLocker>

using namespace platform;

MapCacheData &MapCacheData::sharedInstance()
{
    static MapCacheData instance(paths::applicationSupportFolder() + QStringLiteral("/mapCache.data"));
    return instance;
}

MapCacheData::MapCacheData(const QString &path) : m_path(path)
{
    if (QFile::exists(path))
        m_addressMaps = PropertyList::readFile(path).toMap();
}

QString MapCacheData::addressKey(const QVariantMap &address)
{
    return WCKPerson::prettyPrintAddress(address).toLower();
}

bool MapCacheData::addAddressMapDictionary(const QVariantMap &maps, const QVariantMap &address)
{
    QMutexLocker lock(&m_lock);
    m_addressMaps.insert(addressKey(address), maps);
    return writeLocked();
}

bool MapCacheData::removeAddressMapDictionaryForAddress(const QVariantMap &address)
{
    QMutexLocker lock(&m_lock);
    m_addressMaps.remove(addressKey(address));
    return writeLocked();
}

QVariantMap MapCacheData::addressMapsFromAddress(const QVariantMap &address) const
{
    QMutexLocker lock(&m_lock);
    return m_addressMaps.value(addressKey(address)).toMap();
}

bool MapCacheData::writeLocked()
{
    QString error;
    if (PropertyList::writeFile(m_path, m_addressMaps, PlistFormat::Binary, &error))
        return true;
    log(QStringLiteral("MapCacheData: can't write the map-path table: %1").arg(error));
    return false;
}
