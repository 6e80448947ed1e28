#include "WBRKCalendarOccurrenceSource.h"

#include "platform/objectstore/ManagedObjectContext.h"

namespace WBRKCalendarOccurrenceSource {

WBRKCalendarElement *source(const WBRKCalendarElement *occurrence, const QString &linkKey)
{
    if (!occurrence || !occurrence->isRecurrence())
        return nullptr;
    if (occurrence->isIcsDetached())
        return qobject_cast<WBRKCalendarElement *>(occurrence->objectForKey(linkKey));
    platform::ManagedObjectContext *context = occurrence->managedObjectContext();
    if (!context || occurrence->sourceObjectID().isNull())
        return nullptr;
    return qobject_cast<WBRKCalendarElement *>(context->existingObjectWithID(occurrence->sourceObjectID()));
}

void setSource(WBRKCalendarElement *occurrence, WBRKCalendarElement *source, bool notify, const QString &linkKey)
{
    if (!occurrence)
        return;
    if (occurrence->isIcsDetached()) {
        // The stored link always announces itself.
        occurrence->setObjectForKey(source, linkKey);
        occurrence->setSourceObjectID({});
        return;
    }
    if (!source) {
        occurrence->setSourceObjectID({});
        occurrence->setUniqueId(QString(), notify);
        return;
    }
    // A temporary id would not find the source once it is saved.
    if (source->objectID().isTemporaryID() && source->managedObjectContext())
        source->managedObjectContext()->obtainPermanentIDsForObjects({source});
    occurrence->setSourceObjectID(source->objectID());
    occurrence->setUniqueId(source->uniqueId(), notify);
}

} // namespace WBRKCalendarOccurrenceSource
