#include "WBRKTodoMetadata.h"

#include "WBRKAttendee.h"
#include "WBRKCalendarConstants.h"
#include "WBRKCalendarLabels.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKOrganizer.h"
#include "WBRKStrings.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "WBRKSpotlightQueue.h"

#include "platform/foundation/Log.h"
#include "platform/objectstore/PersistentStore.h"

using namespace platform;

namespace {

// What a task's metadata file shows, read from the task on its own thread.
// The writer makes the file's dictionary of it (and the request around it),
// so that a save of thousands of tasks reads their values and no more.
struct Snapshot
{
    QString summary;
    bool isRecurrence = false;
    bool isInvitation = false;
    QDateTime dtstart;
    QDateTime due;
    QVariant priority;
    QVariant status;
    QDateTime completed;
    QVariant type;
    QString organizer;
    QStringList attendees;
    QString location;
    QVariant note;
};

// A file to write for a task: its snapshot and where the file goes.
struct WriteRequest
{
    Snapshot snapshot;
    QString fileName;
    QString folder;
    QString extension;
};

QString userName(const WBRKCalendarUser *user)
{
    return user->cn().isEmpty() ? user->email() : user->cn();
}

Snapshot snapshotOf(const WBRKTodo *task)
{
    Snapshot snapshot;
    snapshot.summary = task->summary();
    snapshot.isRecurrence = task->isRecurrence();
    snapshot.isInvitation = task->isInvitation();
    snapshot.dtstart = task->dtstart();
    snapshot.due = task->due();
    snapshot.priority = task->priority();
    snapshot.status = task->status();
    snapshot.completed = task->completedDate();
    snapshot.type = task->primitiveValueForKey(kWBRKTypeProperty);
    if (const WBRKOrganizer *organizer = task->organizer())
        snapshot.organizer = userName(organizer);
    for (const WBRKAttendee *attendee : task->attendees()) {
        if (const QString name = userName(attendee); !name.isEmpty())
            snapshot.attendees.append(name);
    }
    snapshot.location = task->location();
    snapshot.note = task->primitiveValueForKey(kWBRKNoteProperty);
    return snapshot;
}

QVariantMap representationOf(const Snapshot &task)
{
    QVariantMap map;
    map.insert(kWBRKSummaryProperty,
        task.summary.isEmpty() ? WBRKLocalizedString(QStringLiteral("No Task Title")) : task.summary);
    if (task.isRecurrence && task.isInvitation)
        map.insert(
            QStringLiteral("smallstatus"), WBRKLocalizedString(QStringLiteral("Occurence - Invitation")));
    else if (task.isInvitation)
        map.insert(QStringLiteral("smallstatus"), WBRKLocalizedString(QStringLiteral("Invitation")));
    else if (task.isRecurrence)
        map.insert(QStringLiteral("smallstatus"), WBRKLocalizedString(QStringLiteral("Occurence")));
    if (task.dtstart.isValid())
        map.insert(kWBRKDTStartProperty, task.dtstart);
    if (task.due.isValid())
        map.insert(kWBRKDueProperty, task.due);
    if (task.priority.isValid())
        map.insert(kWBRKPriorityProperty,
            WBRKCalendarElement::number2priority(WBRKCalendarElement::stars2number(task.priority.toInt())));
    if (task.status.isValid())
        map.insert(kWBRKStatusProperty, WBRKLocalizedPropertyOrLabel(task.status.toInt()));
    if (task.completed.isValid())
        map.insert(kWBRKCompletedProperty, task.completed);
    if (task.type.isValid())
        map.insert(kWBRKTypeProperty, WBRKLocalizedTypeGlobal(task.type.toString()));
    if (!task.organizer.isEmpty())
        map.insert(kWBRKOrganizerProperty, task.organizer);
    map.insert(kWBRKAttendeesProperty, task.attendees);
    if (!task.location.isEmpty())
        map.insert(kWBRKLocationProperty, task.location);
    if (task.note.isValid())
        map.insert(kWBRKNoteProperty, task.note);
    return map;
}

// One writer thread fed by a queue, as for events; it carries out what is
// queued and stops when the process ends. A request is a dictionary, or a
// task's WriteRequest made into one here.
WFKMetadataQueue &writer()
{
    static WFKMetadataQueue shared(
        [](const QVariant &request) {
            if (request.metaType() != QMetaType::fromType<WriteRequest>()) {
                WBRKTodoMetadata::performRequest(request.toMap());
                return;
            }
            const auto &write = *static_cast<const WriteRequest *>(request.constData());
            WBRKTodoMetadata::performRequest(WBRKSpotlightQueue::writeRequest(
                write.fileName, representationOf(write.snapshot), write.folder, write.extension));
        },
        QStringLiteral("Task metadata"));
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
    return representationOf(snapshotOf(task));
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
    writer().enqueue(QVariant::fromValue(WriteRequest{ snapshotOf(task), task->uniqueId(), folder, extension }));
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
