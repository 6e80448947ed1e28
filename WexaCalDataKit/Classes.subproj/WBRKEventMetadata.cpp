// The metadata file of an event: its dictionary and the requests that write
// and remove it.

#include "WBRKEvent.h"

#include "WBRKCalendarConstants.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKMetadataSnapshot_p.h"
#include "WBRKSpotlightQueue.h"
#include "WBRKStrings.h"

#include "platform/foundation/Log.h"

using platform::log;

namespace {

// The store of the event when it asks for metadata files.
const WBRKEventManager *metadataWritingStore(const WBRKEvent *event)
{
    const auto *context = qobject_cast<WBRKManagedObjectContext *>(event->managedObjectContext());
    const auto *store
        = context ? qobject_cast<const WBRKEventManager *>(context->calendarElementManager()) : nullptr;
    return store && store->shouldCreateMetadata() ? store : nullptr;
}

// The event's own values beside those every calendar record shows; what the
// file leaves out (no status, an empty type or note) is left unset.
WBRKMetadataSnapshot snapshotOf(const WBRKEvent *event)
{
    WBRKMetadataSnapshot snapshot = WBRKMetadataSnapshot::read(event, WBRKMetadataSnapshot::Kind::Event);
    snapshot.end = event->dtend();
    if (QVariant code = event->status(); code.isValid() && !code.isNull())
        snapshot.status = std::move(code);
    if (QString token = event->type(); !token.isEmpty())
        snapshot.type = std::move(token);
    if (QString text = event->note(); !text.isEmpty())
        snapshot.note = std::move(text);
    return snapshot;
}

} // namespace

WBRKSpotlightQueue &WBRKEvent::spotlightQueue()
{
    static WBRKSpotlightQueue queue(&WBRKMetadataWriter::perform, QStringLiteral("WBRKEvent metadata"));
    return queue;
}

const QSet<QString> &WBRKEvent::metadataPropertyKeys()
{
    static const QSet<QString> keys { QStringLiteral("summary"), QStringLiteral("isRecurrence"),
        QStringLiteral("isInvitation"), QStringLiteral("dtstart"), QStringLiteral("dtend"),
        QStringLiteral("status"), QStringLiteral("type"), QStringLiteral("organizer"),
        QStringLiteral("attendees"), QStringLiteral("location"), QStringLiteral("note") };
    return keys;
}

QVariantMap WBRKEvent::metaDataRepresentation() const
{
    return snapshotOf(this).dictionary();
}

void WBRKEvent::enqueueMetadataWrite(const QString &folder, const QString &extension) const
{
    spotlightQueue().enqueue(WBRKMetadataWrite{ snapshotOf(this), uniqueId(), folder, extension }.request());
}

void WBRKEvent::updateSpotlightMetadata()
{
    if (isRecurrence())
        return;
    const WBRKEventManager *store = metadataWritingStore(this);
    if (!store)
        return;
    setPrimitiveValueForKey(true, QStringLiteral("isSpotlighted"));
    const QString id = uniqueId();
    if (id.isEmpty()) {
        log(QStringLiteral(
            "[WBRKEvent updateSpotlightMetadata] can't get uniqueId for event:%1\n\n\t\t -> we have to "
            "study this strange problem...")
                .arg(summary()));
        log(QStringLiteral(
            "-[WBRKEvent updateSpotlightMetadata] An error occured when pushing spotlight request in "
            "the spotlight queue! The request is invalid!"));
        return;
    }
    enqueueMetadataWrite(store->metadataDirectoryPath(), store->metadataFileExtension());
}

QVariantMap WBRKEvent::metadataDeletionRequest() const
{
    // Generated and detached occurrences have no file of their own.
    if (isRecurrence())
        return {};
    const WBRKEventManager *store = metadataWritingStore(this);
    if (!store || uniqueId().isEmpty())
        return {};
    return WBRKSpotlightQueue::deleteRequest(
        uniqueId(), store->metadataDirectoryPath(), store->metadataFileExtension());
}

void WBRKEvent::didSave()
{
    WBRKCalendarElement::didSave();
    // A deleted event has left its context once the deletion is saved.
    if (!managedObjectContext() && !m_pendingMetadataDeletion.isEmpty()) {
        spotlightQueue().enqueue(m_pendingMetadataDeletion);
        m_pendingMetadataDeletion.clear();
    }
}
