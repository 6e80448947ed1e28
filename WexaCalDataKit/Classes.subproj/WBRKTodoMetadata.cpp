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

// One writer thread fed by a queue, as for events; it carries out what is
// queued and stops when the process ends.
WFKMetadataQueue &writer()
{
    static WFKMetadataQueue shared(
        [](const QVariant &request) { WBRKTodoMetadata::performRequest(request.toMap()); },
        QStringLiteral("Task metadata"));
    return shared;
}

WBRKTodoManager *managerOf(const WBRKTodo *task)
{
    const auto *context = qobject_cast<WBRKManagedObjectContext *>(task->managedObjectContext());
    return context ? qobject_cast<WBRKTodoManager *>(context->calendarElementManager()) : nullptr;
}

QString userName(const WBRKCalendarUser *user)
{
    return user->cn().isEmpty() ? user->email() : user->cn();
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
    QVariantMap map;
    const QString summary = task->summary();
    map.insert(kWBRKSummaryProperty,
        summary.isEmpty() ? WBRKLocalizedString(QStringLiteral("No Task Title")) : summary);
    if (task->isRecurrence() && task->isInvitation())
        map.insert(
            QStringLiteral("smallstatus"), WBRKLocalizedString(QStringLiteral("Occurence - Invitation")));
    else if (task->isInvitation())
        map.insert(QStringLiteral("smallstatus"), WBRKLocalizedString(QStringLiteral("Invitation")));
    else if (task->isRecurrence())
        map.insert(QStringLiteral("smallstatus"), WBRKLocalizedString(QStringLiteral("Occurence")));
    if (task->dtstart().isValid())
        map.insert(kWBRKDTStartProperty, task->dtstart());
    if (task->due().isValid())
        map.insert(kWBRKDueProperty, task->due());
    if (const QVariant stars = task->priority(); stars.isValid())
        map.insert(kWBRKPriorityProperty,
            WBRKCalendarElement::number2priority(WBRKCalendarElement::stars2number(stars.toInt())));
    if (const QVariant status = task->status(); status.isValid())
        map.insert(kWBRKStatusProperty, WBRKLocalizedPropertyOrLabel(status.toInt()));
    if (task->completedDate().isValid())
        map.insert(kWBRKCompletedProperty, task->completedDate());
    if (const QVariant type = task->primitiveValueForKey(kWBRKTypeProperty); type.isValid())
        map.insert(kWBRKTypeProperty, WBRKLocalizedTypeGlobal(type.toString()));
    if (const WBRKOrganizer *organizer = task->organizer(); organizer && !userName(organizer).isEmpty())
        map.insert(kWBRKOrganizerProperty, userName(organizer));
    QStringList attendees;
    for (const WBRKAttendee *attendee : task->attendees()) {
        if (const QString name = userName(attendee); !name.isEmpty())
            attendees.append(name);
    }
    map.insert(kWBRKAttendeesProperty, attendees);
    if (!task->location().isEmpty())
        map.insert(kWBRKLocationProperty, task->location());
    if (const QVariant note = task->primitiveValueForKey(kWBRKNoteProperty); note.isValid())
        map.insert(kWBRKNoteProperty, note);
    return map;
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
    enqueue({ { kWBRKCreateMetadataFileKey, true }, { kWBRKMetadataDictionaryKey, representation(task) },
        { kWBRKMetadataFileNameKey, task->uniqueId() },
        { kWBRKMetadataFileFolderPathKey, manager->metadataDirectoryPath() },
        { kWBRKMetadataFileExtensionKey, manager->metadataFileExtension() } });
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
