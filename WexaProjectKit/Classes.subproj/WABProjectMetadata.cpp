// The metadata files of projects: one XML property list per stored project,
// written and removed by the spotlight queue's thread.

#include "WABProject.h"
#include "WABProject_p.h"

#include "WABProjectLabels.h"
#include "WABProjectSpotlightQueue.h"
#include "WABProjectUniqueId.h"

#include "WBRKPriorityScale.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/objectstore/PersistentStore.h"

#include <QMutex>

namespace {

struct MetadataSettings
{
    QMutex mutex;
    QString folder;
    QString extension = QStringLiteral("nv4project");
};

MetadataSettings &settings()
{
    static MetadataSettings shared;
    return shared;
}

} // namespace

QString WABProject::metadataDirectoryPath()
{
    MetadataSettings &s = settings();
    QMutexLocker locker(&s.mutex);
    if (s.folder.isEmpty())
        s.folder = platform::paths::metadataCacheFolder() + QStringLiteral("/Projects");
    return s.folder;
}

void WABProject::setMetadataDirectoryPath(const QString &path)
{
    MetadataSettings &s = settings();
    QMutexLocker locker(&s.mutex);
    s.folder = path;
}

QString WABProject::metadataFileExtension()
{
    MetadataSettings &s = settings();
    QMutexLocker locker(&s.mutex);
    return s.extension;
}

void WABProject::setMetadataFileExtension(const QString &extension)
{
    MetadataSettings &s = settings();
    QMutexLocker locker(&s.mutex);
    s.extension = extension;
}

QSet<QString> WABProject::propertiesUsedForMetadataRepresentation()
{
    // The values the project importer reads from the file: a save that
    // changes none of them (only the objective, the picture or the stamp)
    // leaves the file as it is, since nothing reads those from it.
    return { QStringLiteral("summary"), QStringLiteral("dtstart"), QStringLiteral("dtend"),
        QStringLiteral("completedDate"), QStringLiteral("priority"), QStringLiteral("url"),
        QStringLiteral("percentComplete"), QStringLiteral("note"), QStringLiteral("location"),
        QStringLiteral("status") };
}

WABProjectSpotlightQueue &WABProject::spotlightQueue()
{
    static WABProjectSpotlightQueue queue;
    return queue;
}

QString WABProject::metadataFilePathForUniqueId(const QString &uniqueId)
{
    const QString extension = metadataFileExtension();
    if (!WABProjectUniqueId::isCanonical(uniqueId) || extension.contains(QLatin1Char('/')))
        return {};
    return platform::paths::pathInside(metadataDirectoryPath(), uniqueId + QLatin1Char('.') + extension);
}

QVariantMap WABProject::metaDataRepresentation() const
{
    QVariantMap metadata = shortDictionaryRepresentation();
    if (metadata.contains(QStringLiteral("priority")))
        metadata.insert(QStringLiteral("priority"),
            WBRKPriorityScale::number2priority(WBRKPriorityScale::stars2number(priority())));
    // A code without a label is written as its number: the file is still written.
    const QString label = WABHumanReadableProjectStatus(status());
    metadata.insert(QStringLiteral("status"), label.isNull() ? QString::number(status()) : label);
    return metadata;
}

bool WABProject::updateSpotlightMetadata()
{
    const QString id = uniqueId();
    if (!WABProjectUniqueId::isCanonical(id)) {
        platform::log(QStringLiteral("%1,%2 can't get uniqueId for self:%3\n\n\t\t -> we have to study this strange problem...")
                          .arg(QStringLiteral("WABProject"), QStringLiteral("updateSpotlightMetadata"), id));
        return false;
    }
    const QVariantMap metadata = metaDataRepresentation();
    if (metadata.isEmpty()) {
        // The file keeps what it had rather than being emptied.
        platform::log(QStringLiteral("%1,%2 can't get a valid metadata representation of project:%3")
                          .arg(QStringLiteral("WABProject"), QStringLiteral("updateSpotlightMetadata"), id));
        return false;
    }
    spotlightQueue().enqueueWrite(id, metadata);
    return true;
}

void WABProject::queueMetadataIfNeeded()
{
    if (isDeleted())
        return;
    const platform::PersistentStore *store = persistentStore();
    if (store && store->type() == platform::PersistentStore::Type::InMemory)
        return;
    const QVariantMap changed = changedValues();
    const QSet<QString> used = propertiesUsedForMetadataRepresentation();
    for (auto it = changed.cbegin(); it != changed.cend(); ++it) {
        if (used.contains(it.key())) {
            updateSpotlightMetadata();
            return;
        }
    }
}

void WABProject::didSave()
{
    if (!d->deletedAtSave)
        return;
    d->deletedAtSave = false;
    if (d->uniqueIdAtSave.isEmpty()) {
        platform::log(
            QStringLiteral("%1,%2 can't get uniqueId for project:%3\n\n\t\t -> we have to study this strange problem...")
                .arg(QStringLiteral("WABProject"), QStringLiteral("didSave"), objectID().URIRepresentation().toString()));
        return;
    }
    spotlightQueue().enqueueRemoval(d->uniqueIdAtSave);
}
