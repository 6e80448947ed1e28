#include "MDIndexServer.h"

#include "MDImporterHost.h"
#include "MDIndex.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

MDIndexServer::MDIndexServer(const QString &folder, MDIndex *index, const MDImporterHost *host, QObject *parent)
    : QObject(parent), m_folder(QFileInfo(folder).absoluteFilePath()), m_index(index), m_host(host)
{
    m_coalesce.setSingleShot(true);
    m_coalesce.setInterval(50);
    connect(&m_coalesce, &QTimer::timeout, this, [this] { Q_EMIT scanned(rescan()); });
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_coalesce, qOverload<>(&QTimer::start));
}

void MDIndexServer::start()
{
    Q_EMIT scanned(rescan());
}

void MDIndexServer::watchFolders()
{
    QStringList folders{m_folder};
    QDirIterator it(m_folder, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext())
        folders.append(it.next());
    const QStringList watched = m_watcher.directories();
    for (const QString &folder : folders) {
        if (!watched.contains(folder))
            m_watcher.addPath(folder);
    }
}

int MDIndexServer::rescan()
{
    watchFolders();
    int changes = 0;
    QSet<QString> present;
    m_index->beginBatch();
    QDirIterator it(m_folder, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!m_host->handles(path))
            continue;
        present.insert(path);
        const qint64 modified = it.fileInfo().lastModified().toMSecsSinceEpoch();
        if (m_index->modifiedTime(path) == modified)
            continue;
        QVariantMap attributes;
        if (m_host->importFile(path, &attributes))
            m_index->setItem(path, MDImporterHost::contentTypeForPath(path), modified, attributes);
        else
            m_index->removeItem(path);
        ++changes;
    }
    for (const QString &path : m_index->paths()) {
        if (!present.contains(path)) {
            m_index->removeItem(path);
            ++changes;
        }
    }
    m_index->commitBatch();
    return changes;
}
