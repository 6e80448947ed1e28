#include "MapTileCache.h"

#include "MapServiceSettings.h"

#include "platform/foundation/Paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSaveFile>

#include <algorithm>

MapTileCache &MapTileCache::sharedInstance()
{
    static MapTileCache instance(platform::paths::cachesFolder() + QStringLiteral("/MapTiles"),
                                 MapServiceSettings::current().tileCacheLimit);
    return instance;
}

MapTileCache::MapTileCache(const QString &directory, qint64 sizeLimit) : m_directory(directory), m_sizeLimit(sizeLimit)
{
    QDir().mkpath(directory);
}

void MapTileCache::setSizeLimit(qint64 bytes)
{
    QMutexLocker lock(&m_lock);
    m_sizeLimit = bytes;
    trimLocked();
}

QString MapTileCache::tilePath(int z, int x, int y) const
{
    return QStringLiteral("%1/%2/%3/%4.png").arg(m_directory).arg(z).arg(x).arg(y);
}

QImage MapTileCache::tile(int z, int x, int y) const
{
    QMutexLocker lock(&m_lock);
    return QImage(tilePath(z, x, y));
}

bool MapTileCache::contains(int z, int x, int y) const
{
    QMutexLocker lock(&m_lock);
    return QFileInfo::exists(tilePath(z, x, y));
}

bool MapTileCache::storeTile(int z, int x, int y, const QByteArray &data)
{
    if (QImage::fromData(data).isNull() || data.size() > m_sizeLimit)
        return false;
    QMutexLocker lock(&m_lock);
    const QString path = tilePath(z, x, y);
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        return false;
    trimLocked();
    return true;
}

qint64 MapTileCache::totalSize() const
{
    QMutexLocker lock(&m_lock);
    qint64 total = 0;
    QDirIterator it(m_directory, {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        total += it.nextFileInfo().size();
    return total;
}

void MapTileCache::trimLocked()
{
    QList<QFileInfo> files;
    qint64 total = 0;
    QDirIterator it(m_directory, {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files.append(it.nextFileInfo());
        total += files.last().size();
    }
    if (total <= m_sizeLimit)
        return;
    std::sort(files.begin(), files.end(), [](const QFileInfo &a, const QFileInfo &b) {
        return a.lastModified() < b.lastModified();
    });
    for (const QFileInfo &file : files) {
        if (total <= m_sizeLimit)
            break;
        if (QFile::remove(file.filePath()))
            total -= file.size();
    }
}

void MapTileCache::flush()
{
    QMutexLocker lock(&m_lock);
    QDir(m_directory).removeRecursively();
    QDir().mkpath(m_directory);
}
