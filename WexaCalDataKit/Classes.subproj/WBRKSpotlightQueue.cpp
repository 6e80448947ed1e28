#include "WBRKSpotlightQueue.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"

#include <QDebug>

using platform::log;

QVariantMap WBRKSpotlightQueue::writeRequest(
    const QString &uniqueId, const QVariantMap &dictionary, const QString &folder, const QString &extension)
{
    return { { kWBRKCreateMetadataFileKey, true }, { kWBRKMetadataDictionaryKey, dictionary },
        { kWBRKMetadataFileNameKey, uniqueId }, { kWBRKMetadataFileFolderPathKey, folder },
        { kWBRKMetadataFileExtensionKey, extension } };
}

QVariantMap WBRKSpotlightQueue::deleteRequest(
    const QString &uniqueId, const QString &folder, const QString &extension)
{
    return { { kWBRKDeleteMetadataFileKey, true }, { kWBRKMetadataFileNameKey, uniqueId },
        { kWBRKMetadataFileFolderPathKey, folder }, { kWBRKMetadataFileExtensionKey, extension } };
}

QString WBRKSpotlightQueue::metadataFilePath(
    const QString &folder, const QString &uniqueId, const QString &extension)
{
    if (folder.isEmpty() || uniqueId.isEmpty() || extension.contains(QLatin1Char('/')))
        return {};
    QString name = platform::paths::encodedFileName(uniqueId);
    if (!extension.isEmpty())
        name += QLatin1Char('.') + extension;
    return platform::paths::pathInside(folder, name);
}

bool WBRKSpotlightQueue::performRequest(const QVariantMap &request, const QString &writerClass)
{
    const QString uniqueId = request.value(kWBRKMetadataFileNameKey).toString();
    const QString path = metadataFilePath(request.value(kWBRKMetadataFileFolderPathKey).toString(), uniqueId,
        request.value(kWBRKMetadataFileExtensionKey).toString());
    const QString method = QStringLiteral("updateSpotlightMetadataFiles:");
    if (path.isEmpty()) {
        log(QStringLiteral("%1,%2 refused the metadata file of uniqueId:%3").arg(writerClass, method, uniqueId));
        return false;
    }
    if (request.value(kWBRKCreateMetadataFileKey).toBool()) {
        const QVariantMap dictionary = request.value(kWBRKMetadataDictionaryKey).toMap();
        QString error;
        const QByteArray bytes = platform::PropertyList::write(dictionary, platform::PlistFormat::Xml, &error);
        if (bytes.isEmpty()) {
            QString described;
            QDebug(&described).nospace() << dictionary;
            log(QStringLiteral("%1,%2 error when propertizing metadata for todo with uniqueId:%3 metadata:%4 "
                               "error:%5")
                    .arg(writerClass, method, uniqueId, described, error));
        }
        if (bytes.isEmpty() || !writeFile(path, bytes, &error)) {
            log(QStringLiteral("%1,%2 error when writing metadata for todo with uniqueId:%3 to path:%4")
                    .arg(writerClass, method, uniqueId, path));
            return false;
        }
        return true;
    }
    if (request.value(kWBRKDeleteMetadataFileKey).toBool())
        return removeFile(path);
    return false;
}
