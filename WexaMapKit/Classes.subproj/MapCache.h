#pragma once

// A general item cache for engines that deliver map files: property-list
// items by lower-case readable name, kept in memory and written to
// "MapCache/mapCache.plist" of the application-support folder by synchronize.
// Every access is serialised on one lock.

#include <QMutex>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class MappingRequest;

class MapCache
{
public:
    static MapCache &sharedInstance();

    // A cache in its own folder (made now; its item file read when present).
    explicit MapCache(const QString &directory);

    QString cacheDirectoryPath() const { return m_directory; }
    QString itemFilePath() const;

    // A null name logs and answers / stores nothing.
    QVariant itemForName(const QString &name) const;
    void setItem(const QVariant &item, const QString &name);
    QVariant itemForMappingRequest(const MappingRequest *request) const;
    void setItem(const QVariant &item, const MappingRequest &request);

    // Empties the table and the folder.
    void flush();
    // Writes the table atomically; answers whether it was written.
    bool synchronize();
    QString description() const;

private:
    mutable QMutex m_lock;
    QString m_directory;
    QVariantMap m_items;
};
