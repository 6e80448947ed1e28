#pragma once

// Geocoded coordinates per contact address, one cache per engine file shared
// by every map pane of the process: keys are (contact unique id, address
// dictionary), or the address alone for an address without contact; values
// the latitude and longitude texts the geocoder gave ("0" for a missing one).
//
// The file is a binary property list: an array of {"uid", "address",
// "latitude", "longitude"} entries, written atomically after each change.
// Thread-safe: engines use it from their request threads.

#include <QList>
#include <QMutex>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

struct MapCoordinateKey
{
    QString uid; // empty for an address without contact
    QVariantMap address;
    bool operator==(const MapCoordinateKey &other) const { return uid == other.uid && address == other.address; }
};

struct MapCoordinates
{
    QString latitude;
    QString longitude;
};

struct MapCoordinateEntry
{
    MapCoordinateKey key;
    MapCoordinates coordinates;
};

class MapCoordinateCache
{
public:
    // The cache of a file: the same object for every caller in the process.
    static std::shared_ptr<MapCoordinateCache> cacheForPath(const QString &path);

    explicit MapCoordinateCache(const QString &path);

    QString path() const { return m_path; }
    std::optional<MapCoordinates> coordinates(const MapCoordinateKey &key) const;
    // Stores and writes the file; false when the file could not be written
    // (the entry stays in memory, the old file stays whole).
    bool save(const MapCoordinateKey &key, const MapCoordinates &coordinates);
    QList<MapCoordinateEntry> entries() const;
    // Drops the keys in memory; the file follows at the next save.
    void removeKeys(const QList<MapCoordinateKey> &keys);
    // Drops every entry and deletes the file; false when the file stays.
    bool empty();

private:
    bool writeLocked();

    mutable QMutex m_lock;
    QString m_path;
    QList<MapCoordinateEntry> m_entries;
};
