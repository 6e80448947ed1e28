#pragma once

// Map tiles on disk, "<z>/<x>/<y>.png" in the cache folder, bounded in size:
// storing a tile past the limit removes the oldest tiles first. Only data
// that decodes as a picture is stored. Thread-safe.

#include <QByteArray>
#include <QImage>
#include <QMutex>
#include <QString>

class MapTileCache
{
public:
    // The program's cache ("MapTiles" in the caches folder), bounded by the
    // current settings.
    static MapTileCache &sharedInstance();

    MapTileCache(const QString &directory, qint64 sizeLimit);

    QString directory() const { return m_directory; }
    void setSizeLimit(qint64 bytes);
    QImage tile(int z, int x, int y) const;
    bool contains(int z, int x, int y) const;
    // False for data that is no picture, or that cannot be written.
    bool storeTile(int z, int x, int y, const QByteArray &data);
    qint64 totalSize() const;
    void flush();

private:
    QString tilePath(int z, int x, int y) const;
    void trimLocked();

    mutable QMutex m_lock;
    QString m_directory;
    qint64 m_sizeLimit;
};
