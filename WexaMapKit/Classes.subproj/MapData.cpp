#include "MapData.h"

#include "MapCacheData.h"
#include "MapCountryTable.h"
#include "WFKStringAdditions.h"

#include "platform/addressbook/ABGlobals.h"

#include <QMutexLocker>

using namespace platform;

MapData::MapData() : WFKNode(QVariantMap()) {}

MapData::MapData(const QVariant &data) : WFKNode(data) {}

MapDataPtr MapData::create()
{
    return std::make_shared<MapData>();
}

ABPersonPtr MapData::person() const
{
    QMutexLocker lock(&m_lock);
    return m_person;
}

void MapData::setPerson(const ABPersonPtr &person)
{
    QMutexLocker lock(&m_lock);
    m_person = person;
}

QVariantMap MapData::googleAddressDictionary() const
{
    QMutexLocker lock(&m_lock);
    return m_googleAddressDictionary;
}

void MapData::setGoogleAddressDictionary(const QVariantMap &address)
{
    QMutexLocker lock(&m_lock);
    m_googleAddressDictionary = address;
}

QVariantMap MapData::mapAddress() const
{
    QMutexLocker lock(&m_lock);
    return m_mapAddress;
}

void MapData::setMapAddress(const QVariantMap &address)
{
    QMutexLocker lock(&m_lock);
    m_mapAddress = address;
}

QVariantMap MapData::addressDictionary() const
{
    QMutexLocker lock(&m_lock);
    return m_internalAddress;
}

QVariantMap MapData::mapDictionary() const
{
    QMutexLocker lock(&m_lock);
    return m_mapDictionary;
}

void MapData::setAddressDictionary(const QVariantMap &address)
{
    QVariantMap normalised;
    if (!address.isEmpty()) {
        for (const QString &key : {kABAddressStreetKey, kABAddressCityKey, kABAddressStateKey}) {
            QString value = address.value(key).toString();
            removeMultipleSpaceInString(value);
            replaceSpaceByPlus(value);
            normalised.insert(key, value);
        }
        const QString ownCode = address.value(kABAddressCountryCodeKey).toString();
        normalised.insert(kABAddressZIPKey, address.value(kABAddressZIPKey).toString());
        normalised.insert(kABAddressCountryCodeKey, ownCode);
        const QString tableCode = MapCountryTable::codeForCountry(address.value(kABAddressCountryKey).toString());
        if (!ownCode.isEmpty() && !tableCode.isEmpty())
            normalised.insert(kABAddressCountryCodeKey, tableCode);
    }
    {
        QMutexLocker lock(&m_lock);
        m_internalAddress = address;
        m_mapAddress = normalised;
    }
    const QVariantMap recorded = MapCacheData::sharedInstance().addressMapsFromAddress(normalised);
    if (!recorded.isEmpty()) {
        QMutexLocker lock(&m_lock);
        m_mapDictionary = recorded;
    }
}

QString MapData::mapKey(uint index, const QString &engine)
{
    return QStringLiteral("%1-%2").arg(index).arg(engine);
}

void MapData::addMap(const QString &path, uint index, const QString &engine)
{
    QVariantMap maps, address;
    {
        QMutexLocker lock(&m_lock);
        m_mapDictionary.insert(mapKey(index, engine), path);
        maps = m_mapDictionary;
        address = m_mapAddress;
    }
    MapCacheData::sharedInstance().addAddressMapDictionary(maps, address);
}

void MapData::removeMapAtIndex(uint index, const QString &engine)
{
    QVariantMap maps, address;
    {
        QMutexLocker lock(&m_lock);
        m_mapDictionary.remove(mapKey(index, engine));
        maps = m_mapDictionary;
        address = m_mapAddress;
    }
    MapCacheData::sharedInstance().addAddressMapDictionary(maps, address);
}

QString MapData::mapPathAtIndex(uint index, const QString &engine) const
{
    QMutexLocker lock(&m_lock);
    return m_mapDictionary.value(mapKey(index, engine)).toString();
}
