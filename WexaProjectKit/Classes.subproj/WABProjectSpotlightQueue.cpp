#include "WABProjectSpotlightQueue.h"

#include "WABProject.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"

WABProjectSpotlightQueue::WABProjectSpotlightQueue()
    : WFKMetadataQueue(
        [](const QVariant &item) { performItem(item.toList()); }, QStringLiteral("WABProjectSpotlightQueue"))
{ }

void WABProjectSpotlightQueue::enqueue(const QVariantList &item)
{
    if (item.size() >= 2)
        WFKMetadataQueue::enqueue(item);
}

void WABProjectSpotlightQueue::enqueueWrite(const QString &uniqueId, const QVariantMap &dictionary)
{
    enqueue({ true, uniqueId, dictionary });
}

void WABProjectSpotlightQueue::enqueueRemoval(const QString &uniqueId)
{
    enqueue({ false, uniqueId });
}

bool WABProjectSpotlightQueue::performItem(const QVariantList &item)
{
    if (item.size() < 2)
        return false;
    const QString uniqueId = item.at(1).toString();
    const QString path = WABProject::metadataFilePathForUniqueId(uniqueId);
    if (path.isEmpty()) {
        platform::log(
            QStringLiteral("WABProjectSpotlightQueue,performItem refused the metadata file of uniqueId:%1")
                .arg(uniqueId));
        return false;
    }
    if (!item.at(0).toBool())
        return removeFile(path);
    const QVariantMap dictionary = item.value(2).toMap();
    if (dictionary.isEmpty())
        return false; // never replaces a good file by an empty one
    QString error;
    const QByteArray bytes = platform::PropertyList::write(dictionary, platform::PlistFormat::Xml, &error);
    if (bytes.isEmpty()) {
        platform::log(
            QStringLiteral("%1,%2 error when propertizing metadata for project with uniqueId:%3 error:%4")
                .arg(QStringLiteral("WABProject"), QStringLiteral("updateSpotlightMetadataFiles:"), uniqueId,
                    error));
        return false;
    }
    if (!writeFile(path, bytes, &error)) {
        platform::log(
            QStringLiteral("%1,%2 error when writing metadata for project with uniqueId:%3 to path:%4")
                .arg(QStringLiteral("WABProject"), QStringLiteral("updateSpotlightMetadataFiles:"), uniqueId,
                    path));
        return false;
    }
    return true;
}
