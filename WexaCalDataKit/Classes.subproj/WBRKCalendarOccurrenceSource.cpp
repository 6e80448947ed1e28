#include "WBRKCalendarOccurrenceSource.h"

#include "platform/foundation/Log.h"
#include "platform/objectstore/ManagedObjectContext.h"

#include <algorithm>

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

WBRKCalendarElement *chooseSource(const QList<platform::ManagedObject *> &found, const QString &uniqueId,
    const QString &method)
{
    QList<WBRKCalendarElement *> sources;
    for (platform::ManagedObject *object : found) {
        if (auto *element = qobject_cast<WBRKCalendarElement *>(object); element && !element->isDeleted())
            sources.append(element);
    }
    if (sources.isEmpty())
        return nullptr;
    platform::ManagedObjectContext *context = sources.first()->managedObjectContext();
    if (context)
        context->obtainPermanentIDsForObjects(QList<platform::ManagedObject *>(sources.cbegin(), sources.cend()));
    if (sources.size() > 1) {
        std::sort(sources.begin(), sources.end(), [](const WBRKCalendarElement *a, const WBRKCalendarElement *b) {
            return a->objectID().URIRepresentation().toString() < b->objectID().URIRepresentation().toString();
        });
        QStringList ids;
        for (const WBRKCalendarElement *source : std::as_const(sources))
            ids.append(source->objectID().URIRepresentation().toString());
        platform::log(QStringLiteral("%1 several sources for the occurence %2: %3; the first is used")
                          .arg(method, uniqueId, ids.join(QStringLiteral(", "))));
    }
    return sources.first();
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
