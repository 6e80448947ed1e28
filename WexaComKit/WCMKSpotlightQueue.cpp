#include "WCMKSpotlightQueue.h"

#include "WCMKCoreRecord.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

namespace {

bool isInsideMetadataFolder(const QString &path)
{
    const QString folder = QDir::cleanPath(QFileInfo(WCMKCoreRecord::metadataDirectoryPath()).absoluteFilePath());
    const QString target = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return !folder.isEmpty() && target.startsWith(folder + QLatin1Char('/'));
}

} // namespace

WCMKSpotlightQueue &WCMKSpotlightQueue::shared()
{
    static WCMKSpotlightQueue queue;
    return queue;
}

WCMKSpotlightQueue::WCMKSpotlightQueue()
    : WFKMetadataQueue(
        [](const QVariant &item) { performItem(item.toList()); }, QStringLiteral("WCMKSpotlightQueue"))
{ }

void WCMKSpotlightQueue::enqueue(const QVariantList &item)
{
    if (item.size() >= 2)
        WFKMetadataQueue::enqueue(item);
}

void WCMKSpotlightQueue::enqueueWrite(const QString &path, const QVariantMap &dictionary)
{
    enqueue({true, path, dictionary});
}

void WCMKSpotlightQueue::enqueueDelete(const QString &path)
{
    enqueue({false, path});
}

QVariantList WCMKSpotlightQueue::dequeue()
{
    return WFKMetadataQueue::dequeue().toList();
}

bool WCMKSpotlightQueue::performItem(const QVariantList &item)
{
    if (item.size() < 2)
        return false;
    const QString path = item.at(1).toString();
    if (!isInsideMetadataFolder(path)) {
        platform::log(QStringLiteral("WCMKSpotlightQueue,performItem refused a metadata path outside its folder:%1").arg(path));
        return false;
    }
    if (!item.at(0).toBool())
        return removeFile(path);
    const QVariantMap dictionary = item.value(2).toMap();
    QString error;
    const QByteArray data = platform::PropertyList::write(dictionary, platform::PlistFormat::Xml, &error);
    if (data.isEmpty()) {
        QString metadata;
        QDebug(&metadata).noquote() << dictionary;
        platform::log(QStringLiteral("WCMKSpotlightQueue,performItem error when propertizing metadata for communication "
                                     "destinated to path:%1 with metadata:%2 error:%3").arg(path, metadata, error));
        platform::log(QStringLiteral("WCMKSpotlightQueue,performItem error when writing metadata for for communication "
                                     "destinated to path:%1").arg(path));
        return false;
    }
    if (!writeFile(path, data, &error)) {
        platform::log(QStringLiteral("WCMKSpotlightQueue,performItem error when writing metadata for for communication "
                                     "destinated to path:%1").arg(path));
        return false;
    }
    return true;
}
