// The event store's rebuild of the metadata files of its events.

#include "WBRKEventManager.h"

#include "WBRKElementMetadataFile.h"
#include "WBRKEvent.h"
#include "WBRKSpotlightQueue.h"

#include "platform/foundation/Log.h"

#include <QDir>
#include <QFileInfo>

using platform::log;

void WBRKEventManager::resetMetadataDirectory()
{
    const QString folder = m_metadataDirectoryPath;
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.exists())
        return;
    if (info.isSymLink() || !info.isDir()) {
        log(QStringLiteral(
            "-[WBRKEventManager resetMetadataDirectory] error when removing metadata directory at "
            "path:%1 - error:%2")
                .arg(folder, QStringLiteral("not a folder")));
        return;
    }
    QDir dir(folder);
    const QString pattern = m_metadataFileExtension.isEmpty()
        ? QStringLiteral("*")
        : QStringLiteral("*.") + m_metadataFileExtension;
    const QFileInfoList files
        = dir.entryInfoList({ pattern }, QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &file : files) {
        if (!WFKMetadataQueue::removeFile(file.absoluteFilePath()))
            log(QStringLiteral(
                "-[WBRKEventManager resetMetadataDirectory] error when removing metadata directory at "
                "path:%1 - error:%2")
                    .arg(folder, QStringLiteral("cannot remove ") + file.fileName()));
    }
    if (dir.isEmpty(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot))
        QDir().rmdir(folder);
}

bool WBRKEventManager::createLackingMetadataFiles()
{
    resetMetadataDirectory();
    if (!m_metadataDirectoryPath.isEmpty())
        QDir().mkpath(m_metadataDirectoryPath);
    for (WBRKEvent *event : findAllSpotlightedEvents()) {
        const QString id = event->uniqueId();
        if (id.isEmpty()) {
            log(QStringLiteral(
                "[WBRKEventManager createLackingMetadataFiles] can't get uniqueId for event:%1\n\n\t\t "
                "-> we have to study this strange problem...")
                    .arg(event->summary()));
            log(QStringLiteral("-[WBRKEventManager createLackingMetadataFiles] An error occured when pushing "
                               "spotlight request in the spotlight queue! The request is invalid!"));
            continue;
        }
        WBRKElementMetadataFile::enqueueWrite(*event, m_metadataDirectoryPath, m_metadataFileExtension);
    }
    return true;
}
