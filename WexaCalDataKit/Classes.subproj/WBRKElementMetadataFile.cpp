// The metadata files of events and tasks: one road for requesting, writing
// and removing them; each kind gives its own values and writer.

#include "WBRKElementMetadataFile.h"

#include "WBRKCalendarConstants.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKMetadataSnapshot_p.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"

#include "platform/foundation/Log.h"

using platform::log;

namespace {

// The element's store when it asks for metadata files.
template <class Manager> const Manager *metadataWritingStore(const WBRKCalendarElement &element)
{
    const auto *context = qobject_cast<WBRKManagedObjectContext *>(element.managedObjectContext());
    const auto *store = context ? qobject_cast<const Manager *>(context->calendarElementManager()) : nullptr;
    return store && store->shouldCreateMetadata() ? store : nullptr;
}

// The event's own values beside those every calendar record shows; what the
// file leaves out (no status, an empty type or note) is left unset.
WBRKMetadataSnapshot eventSnapshot(const WBRKEvent &event)
{
    WBRKMetadataSnapshot snapshot = WBRKMetadataSnapshot::read(&event, WBRKMetadataSnapshot::Kind::Event);
    snapshot.end = event.dtend();
    if (QVariant code = event.status(); code.isValid() && !code.isNull())
        snapshot.status = std::move(code);
    if (QString token = event.type(); !token.isEmpty())
        snapshot.type = std::move(token);
    if (QString text = event.note(); !text.isEmpty())
        snapshot.note = std::move(text);
    return snapshot;
}

// The task's own values beside those every calendar record shows.
WBRKMetadataSnapshot taskSnapshot(const WBRKTodo &task)
{
    WBRKMetadataSnapshot snapshot = WBRKMetadataSnapshot::read(&task, WBRKMetadataSnapshot::Kind::Task);
    snapshot.end = task.due();
    snapshot.priority = task.priority();
    snapshot.status = task.status();
    snapshot.completed = task.completedDate();
    snapshot.type = task.primitiveValueForKey(kWBRKTypeProperty);
    snapshot.note = task.primitiveValueForKey(kWBRKNoteProperty);
    return snapshot;
}

// What the log names an element without unique id by.
struct WBRKMetadataKindTexts
{
    const char *className; // "WBRKEvent"
    const char *noun; // "event"
};

// `describe` names the element in the log (made only when one is logged).
template <class Manager, class Element, class Describe>
void requestFile(Element &element, const WBRKMetadataKindTexts &texts, Describe describe)
{
    if (element.isRecurrence())
        return;
    const Manager *store = metadataWritingStore<Manager>(element);
    if (!store)
        return;
    element.setPrimitiveValueForKey(true, QStringLiteral("isSpotlighted"));
    if (element.uniqueId().isEmpty()) {
        const QString method
            = QStringLiteral("%1 updateSpotlightMetadata]").arg(QLatin1String(texts.className));
        log(QStringLiteral(
            "[%1 can't get uniqueId for %2:%3\n\n\t\t -> we have to study this strange problem...")
                .arg(method, QLatin1String(texts.noun), describe()));
        log(QStringLiteral("-[%1 An error occured when pushing spotlight request in the spotlight queue! The "
                           "request is invalid!")
                .arg(method));
        return;
    }
    WBRKElementMetadataFile::enqueueWrite(
        element, store->metadataDirectoryPath(), store->metadataFileExtension());
}

template <class Manager> QVariantMap removalRequest(const WBRKCalendarElement &element)
{
    const Manager *store = metadataWritingStore<Manager>(element);
    if (!store || element.uniqueId().isEmpty())
        return {};
    return WBRKSpotlightQueue::deleteRequest(
        element.uniqueId(), store->metadataDirectoryPath(), store->metadataFileExtension());
}

} // namespace

namespace WBRKElementMetadataFile {

WBRKSpotlightQueue &eventQueue()
{
    static WBRKSpotlightQueue queue(&WBRKMetadataWriter::perform, QStringLiteral("WBRKEvent metadata"));
    return queue;
}

WBRKSpotlightQueue &taskQueue()
{
    static WBRKSpotlightQueue queue(&WBRKMetadataWriter::perform, QStringLiteral("Task metadata"));
    return queue;
}

const QSet<QString> &eventPropertyKeys()
{
    static const QSet<QString> keys { QStringLiteral("summary"), QStringLiteral("isRecurrence"),
        QStringLiteral("isInvitation"), QStringLiteral("dtstart"), QStringLiteral("dtend"),
        QStringLiteral("status"), QStringLiteral("type"), QStringLiteral("organizer"),
        QStringLiteral("attendees"), QStringLiteral("location"), QStringLiteral("note") };
    return keys;
}

const QSet<QString> &taskPropertyKeys()
{
    static const QSet<QString> keys { QStringLiteral("summary"), QStringLiteral("isRecurrence"),
        QStringLiteral("isInvitation"), QStringLiteral("dtstart"), QStringLiteral("due"),
        QStringLiteral("priority"), QStringLiteral("status"), QStringLiteral("completedDate"),
        QStringLiteral("type"), QStringLiteral("organizer"), QStringLiteral("attendees"),
        QStringLiteral("location"), QStringLiteral("note") };
    return keys;
}

QVariantMap representation(const WBRKEvent &event)
{
    return eventSnapshot(event).dictionary();
}

QVariantMap representation(const WBRKTodo &task)
{
    return taskSnapshot(task).dictionary();
}

void enqueueWrite(const WBRKEvent &event, const QString &folder, const QString &extension)
{
    eventQueue().enqueue(
        WBRKMetadataWrite { eventSnapshot(event), event.uniqueId(), folder, extension }.request());
}

void enqueueWrite(const WBRKTodo &task, const QString &folder, const QString &extension)
{
    taskQueue().enqueue(
        WBRKMetadataWrite { taskSnapshot(task), task.uniqueId(), folder, extension }.request());
}

void requestUpdate(WBRKEvent &event)
{
    requestFile<WBRKEventManager>(event, { "WBRKEvent", "event" }, [&event] { return event.summary(); });
}

void requestUpdate(WBRKTodo &task)
{
    requestFile<WBRKTodoManager>(
        task, { "WBRKTodo", "todo" }, [&task] { return task.objectID().URIRepresentation().toString(); });
}

QVariantMap deletionRequest(const WBRKEvent &event)
{
    // Generated and detached occurrences have no file of their own.
    if (event.isRecurrence())
        return {};
    return removalRequest<WBRKEventManager>(event);
}

QVariantMap deletionRequest(const WBRKTodo &task)
{
    if (task.isRecurrence() && !task.isIcsDetached())
        return {};
    return removalRequest<WBRKTodoManager>(task);
}

} // namespace WBRKElementMetadataFile
