#include "WBRKSpotlightQueue.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"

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

bool WBRKSpotlightQueue::performRequest(const QVariantMap &request)
{
    const QString uniqueId = request.value(kWBRKMetadataFileNameKey).toString();
    const QString path = metadataFilePath(request.value(kWBRKMetadataFileFolderPathKey).toString(), uniqueId,
        request.value(kWBRKMetadataFileExtensionKey).toString());
    if (path.isEmpty()) {
        log(QStringLiteral("WBRKSpotlightQueue,performRequest refused the metadata file of uniqueId:%1")
                .arg(uniqueId));
        return false;
    }
    if (request.value(kWBRKCreateMetadataFileKey).toBool()) {
        const QVariantMap dictionary = request.value(kWBRKMetadataDictionaryKey).toMap();
        QString error;
        const QByteArray bytes = platform::PropertyList::write(dictionary, platform::PlistFormat::Xml, &error);
        if (bytes.isEmpty()) {
            log(QStringLiteral("WBRKSpotlightQueue,performRequest: error when propertizing metadata for "
                               "uniqueId:%1 error:%2")
                    .arg(uniqueId, error));
            return false;
        }
        if (!writeFile(path, bytes, &error)) {
            log(QStringLiteral(
                "WBRKSpotlightQueue,performRequest: error when writing metadata for "
                "uniqueId:%1 to path:%2")
                    .arg(uniqueId, path));
            return false;
        }
        return true;
    }
    if (request.value(kWBRKDeleteMetadataFileKey).toBool())
        return removeFile(path);
    return false;
}
