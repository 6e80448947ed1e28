#include "WBRKGeneratedOccurrences.h"

#include "WBRKCalendarOccurrenceSource.h"
#include "WBRKEvent.h"

#include "platform/objectstore/ManagedObjectContext.h"

namespace WBRKGeneratedOccurrences {

namespace {
thread_local bool t_inserting = false;
}

WBRKEvent *insert(platform::ManagedObjectContext *context, platform::PersistentStore *store)
{
    if (!context)
        return nullptr;
    const bool was = t_inserting;
    t_inserting = true;
    auto *event = context->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
    t_inserting = was;
    if (event && store)
        context->assignObjectToPersistentStore(event, store);
    return event;
}

bool isInserting()
{
    return t_inserting;
}

void linkToSource(WBRKEvent *occurrence, WBRKEvent *source, bool notify)
{
    if (source && source->uniqueId().isEmpty())
        qFatal("-[WBRKEvent setEvent:notify:] the given source event has a nil uniqueId! "
               "(WexaCalDataKit/Classes.subproj/WBRKEvent)");
    WBRKCalendarOccurrenceSource::setSource(occurrence, source, notify, QStringLiteral("event"));
}

} // namespace WBRKGeneratedOccurrences
