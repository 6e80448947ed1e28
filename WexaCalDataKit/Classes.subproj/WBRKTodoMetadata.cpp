#include "WBRKTodoMetadata.h"

#include "WBRKCalendarConstants.h"
#include "WBRKCalendarLabels.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKMetadataSnapshot_p.h"
#include "WBRKStrings.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "WBRKSpotlightQueue.h"

#include "platform/foundation/Log.h"
#include "platform/objectstore/PersistentStore.h"

using namespace platform;

namespace {

// The task's own values beside those every calendar record shows.
WBRKMetadataSnapshot snapshotOf(const WBRKTodo *task)
{
    WBRKMetadataSnapshot snapshot = WBRKMetadataSnapshot::read(task, WBRKMetadataSnapshot::Kind::Task);
    snapshot.end = task->due();
    snapshot.priority = task->priority();
    snapshot.status = task->status();
    snapshot.completed = task->completedDate();
    snapshot.type = task->primitiveValueForKey(kWBRKTypeProperty);
    snapshot.note = task->primitiveValueForKey(kWBRKNoteProperty);
    return snapshot;
}

// One writer thread fed by a queue, as for events; it carries out what is
// queued and stops when the process ends.
WFKMetadataQueue &writer()
{
    static WFKMetadataQueue shared(&WBRKMetadataWriter::perform, QStringLiteral("Task metadata"));
    return shared;
}

WBRKTodoManager *managerOf(const WBRKTodo *task)
{
    const auto *context = qobject_cast<WBRKManagedObjectContext *>(task->managedObjectContext());
    return context ? qobject_cast<WBRKTodoManager *>(context->calendarElementManager()) : nullptr;
}

const char kInvalidRequest[]
    = "%1 An error occured when pushing spotlight request in the spotlight queue! The request is invalid!";

} // namespace

namespace WBRKTodoMetadata {

QSet<QString> propertiesUsedForMetadataRepresentation()
{
    // Asked by every task at every save: made once, handed out shared.
    static const QSet<QString> properties{ QStringLiteral("summary"), QStringLiteral("isRecurrence"),
        QStringLiteral("isInvitation"), QStringLiteral("dtstart"), QStringLiteral("due"),
        QStringLiteral("priority"), QStringLiteral("status"), QStringLiteral("completedDate"),
        QStringLiteral("type"), QStringLiteral("organizer"), QStringLiteral("attendees"),
        QStringLiteral("location"), QStringLiteral("note") };
    return properties;
}

QVariantMap representation(const WBRKTodo *task)
{
    return snapshotOf(task).dictionary();
}

void requestUpdate(WBRKTodo *task)
{
    if (task->isRecurrence())
        return;
    WBRKTodoManager *manager = managerOf(task);
    if (!manager || !manager->shouldCreateMetadata())
        return;
    task->setPrimitiveValueForKey(true, QStringLiteral("isSpotlighted"));
    if (task->uniqueId().isEmpty()) {
        log(QStringLiteral("[WBRKTodo updateSpotlightMetadata] can't get uniqueId for todo:%1\n\n\t\t -> we "
                           "have to study this strange problem...")
                .arg(task->objectID().URIRepresentation().toString()));
        log(QString::fromLatin1(kInvalidRequest).arg(QStringLiteral("-[WBRKTodo updateSpotlightMetadata]")));
        return;
    }
    enqueueWrite(task, manager->metadataDirectoryPath(), manager->metadataFileExtension());
}

void enqueueWrite(const WBRKTodo *task, const QString &folder, const QString &extension)
{
    writer().enqueue(WBRKMetadataWrite{ snapshotOf(task), task->uniqueId(), folder, extension }.request());
}

QVariantMap deletionRequest(const WBRKTodo *task)
{
    if (task->isRecurrence() && !task->isIcsDetached())
        return {};
    WBRKTodoManager *manager = managerOf(task);
    if (!manager || !manager->shouldCreateMetadata() || task->uniqueId().isEmpty())
        return {};
    return { { kWBRKDeleteMetadataFileKey, true }, { kWBRKMetadataFileNameKey, task->uniqueId() },
        { kWBRKMetadataFileFolderPathKey, manager->metadataDirectoryPath() },
        { kWBRKMetadataFileExtensionKey, manager->metadataFileExtension() } };
}

void enqueue(const QVariantMap &request)
{
    writer().enqueue(request);
}
void waitUntilIdle()
{
    writer().waitUntilIdle();
}
WFKMetadataQueue &queue()
{
    return writer();
}

// Tasks and events share the writing of a request: the name encoded into
// one file-name component inside the folder, the folder made when missing,
// the file written atomically.
QString filePath(const QString &folder, const QString &name, const QString &extension)
{
    return WBRKSpotlightQueue::metadataFilePath(folder, name, extension);
}

void performRequest(const QVariantMap &request)
{
    WBRKSpotlightQueue::performRequest(request);
}

} // namespace WBRKTodoMetadata

// --- The task's side -------------------------------------------------------------------

QVariantMap WBRKTodo::metaDataRepresentation() const
{
    return WBRKTodoMetadata::representation(this);
}
void WBRKTodo::updateSpotlightMetadata()
{
    WBRKTodoMetadata::requestUpdate(this);
}
QSet<QString> WBRKTodo::propertiesUsedForMetadataRepresentation() const
{
    return WBRKTodoMetadata::propertiesUsedForMetadataRepresentation();
}
