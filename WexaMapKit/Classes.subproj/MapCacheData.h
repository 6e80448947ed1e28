#pragma once

// The map files recorded per normalised address: "mapCache.data" in the
// application-support folder, a binary property list whose root maps the
// lower-case one-line address to its map dictionary ("<index>-<engine>" ->
// path). Every change rewrites the file atomically; all access is under one
// lock (request threads read it too).

#include <QMutex>
#include <QString>
#include <QVariantMap>

class MapCacheData
{
public:
    static MapCacheData &sharedInstance();

    // A table over its own file (read now when present).
    explicit MapCacheData(const QString &path);

    QString path() const { return m_path; }

    // Both answer whether the file was written; a failure is logged and the
    // file keeps its previous contents.
    bool addAddressMapDictionary(const QVariantMap &maps, const QVariantMap &address);
    bool removeAddressMapDictionaryForAddress(const QVariantMap &address);
    QVariantMap addressMapsFromAddress(const QVariantMap &address) const;

    // The key of an address: its one-line form in lower case.
    static QString addressKey(const QVariantMap &address);

private:
    bool writeLocked();

    mutable QMutex m_lock;
    QString m_path;
    QVariantMap m_addressMaps;
};
