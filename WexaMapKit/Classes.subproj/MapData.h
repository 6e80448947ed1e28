#pragma once

// One postal address to map: the contact it belongs to, the address as the
// contact store gives it, its normalised form and the map files drawn for it
// per engine. The node data (a map) carries the engine chosen in the zoomed
// pane under "Engine".
//
// The map pane changes a MapData on the main thread; engines read its person
// and geocoding address from their request threads, so every field is read
// and written under the object's own lock.

#include "WFKNode.h"

#include "platform/addressbook/ABPerson.h"

#include <QMetaType>
#include <QMutex>
#include <QVariantMap>

#include <memory>

class MapData;
using MapDataPtr = std::shared_ptr<MapData>;

class MapData : public WFKNode
{
public:
    MapData();
    explicit MapData(const QVariant &data);
    static MapDataPtr create();

    platform::ABPersonPtr person() const;
    void setPerson(const platform::ABPersonPtr &person);
    QVariantMap googleAddressDictionary() const;
    void setGoogleAddressDictionary(const QVariantMap &address);
    QVariantMap mapAddress() const;
    void setMapAddress(const QVariantMap &address);

    // The address as handed in, and its normalised form.
    QVariantMap addressDictionary() const;
    QVariantMap formatedAddressDictionary() const { return mapAddress(); }
    // Keeps the address and normalises it: street, city and state with runs
    // of spaces collapsed and spaces turned into "+", ZIP and country code
    // copied (empty when absent), the country code corrected from the
    // country-name table; then takes the map files already recorded for it.
    void setAddressDictionary(const QVariantMap &address);

    // Map files per "<index>-<engine>"; each change is recorded in the
    // shared map-path table under the normalised address.
    void addMap(const QString &path, uint index, const QString &engine);
    void removeMapAtIndex(uint index, const QString &engine);
    QString mapPathAtIndex(uint index, const QString &engine) const;
    QVariantMap mapDictionary() const;

    static QString mapKey(uint index, const QString &engine);

private:
    mutable QMutex m_lock;
    platform::ABPersonPtr m_person;
    QVariantMap m_internalAddress;
    QVariantMap m_mapAddress;
    QVariantMap m_googleAddressDictionary;
    QVariantMap m_mapDictionary;
};

Q_DECLARE_METATYPE(MapDataPtr)
