// The metadata file of an event: its dictionary and the requests that write
// and remove it.

#include "WBRKEvent.h"

#include "WBRKAttendee.h"
#include "WBRKCalendarConstants.h"
#include "WBRKCalendarLabels.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKOrganizer.h"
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

QString nameOrEmail(const WBRKCalendarUser *user)
{
    if (!user)
        return {};
    return user->cn().isEmpty() ? user->email() : user->cn();
}

} // namespace

WBRKSpotlightQueue &WBRKEvent::spotlightQueue()
{
    static WBRKSpotlightQueue queue(
        [](const QVariant &request) { WBRKSpotlightQueue::performRequest(request.toMap()); },
        QStringLiteral("WBRKEvent metadata"));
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
    QVariantMap metadata;
    const QString title = summary();
    metadata.insert(kWBRKSummaryProperty,
        title.isEmpty() ? WBRKLocalizedString(QStringLiteral("No Event Title")) : title);
    if (isRecurrence() && isInvitation())
        metadata.insert(
            QStringLiteral("smallstatus"), WBRKLocalizedString(QStringLiteral("Occurence - Invitation")));
    else if (isInvitation())
        metadata.insert(QStringLiteral("smallstatus"), WBRKLocalizedString(QStringLiteral("Invitation")));
    else if (isRecurrence())
        metadata.insert(QStringLiteral("smallstatus"), WBRKLocalizedString(QStringLiteral("Occurence")));
    if (const QDateTime start = dtstart(); start.isValid())
        metadata.insert(kWBRKDTStartProperty, start);
    if (const QDateTime end = dtend(); end.isValid())
        metadata.insert(kWBRKDTEndProperty, end);
    if (const QVariant code = status(); code.isValid() && !code.isNull())
        metadata.insert(kWBRKStatusProperty, WBRKLocalizedPropertyOrLabel(code.toInt()));
    if (const QString token = type(); !token.isEmpty())
        metadata.insert(kWBRKTypeProperty, WBRKLocalizedType(token));
    if (const QString name = nameOrEmail(organizer()); !name.isEmpty())
        metadata.insert(kWBRKOrganizerProperty, name);
    QStringList names;
    for (const WBRKAttendee *attendee : attendees()) {
        if (const QString name = nameOrEmail(attendee); !name.isEmpty())
            names.append(name);
    }
    metadata.insert(kWBRKAttendeesProperty, names);
    if (const QString where = location(); !where.isEmpty())
        metadata.insert(kWBRKLocationProperty, where);
    if (const QString text = note(); !text.isEmpty())
        metadata.insert(kWBRKNoteProperty, text);
    return metadata;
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
    spotlightQueue().enqueue(WBRKSpotlightQueue::writeRequest(
        id, metaDataRepresentation(), store->metadataDirectoryPath(), store->metadataFileExtension()));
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
