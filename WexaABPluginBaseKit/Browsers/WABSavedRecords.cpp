#include "WABSavedRecords.h"

#include "WBRKCalendarElement.h"
#include "WBRKCalendarElementGroup.h"

#include "platform/objectstore/ContextNotification.h"
#include "platform/objectstore/EntityDescription.h"
#include "platform/objectstore/ManagedObject.h"
#include "platform/objectstore/ManagedObjectContext.h"

namespace WABSavedRecords {

namespace {

bool isOfEntity(const platform::ManagedObject *object, const QString &entity)
{
    return object->entity() && object->entity()->name() == entity;
}

// The occurrences of a period are made by fetching it, never by a user.
bool isGeneratedOccurrence(const platform::ManagedObject *object)
{
    const auto *element = qobject_cast<const WBRKCalendarElement *>(object);
    return element && element->isRecurrence() && !element->isIcsDetached();
}

bool isRecurringSource(const platform::ManagedObject *object)
{
    const auto *element = qobject_cast<const WBRKCalendarElement *>(object);
    return element && element->hasRecurrenceRule() && !element->isRecurrence();
}

bool isSourceRow(const platform::ManagedObject *object)
{
    return qobject_cast<const WBRKCalendarElementGroup *>(object) != nullptr;
}

} // namespace

ListEffect listEffect(const platform::ContextNotification &saved, const QString &entity)
{
    ListEffect effect = ListEffect::None;
    for (const platform::ManagedObject *object : saved.deletedObjects) {
        if (isOfEntity(object, entity))
            effect = ListEffect::Fetch;
        else if (!isSourceRow(object) && effect == ListEffect::None)
            effect = ListEffect::Rearrange;
    }
    for (const QList<platform::ManagedObject *> *objects : {&saved.insertedObjects, &saved.updatedObjects}) {
        for (const platform::ManagedObject *object : *objects) {
            if (isOfEntity(object, entity) && !isGeneratedOccurrence(object)) {
                // A changed series had its occurrences made again by whoever
                // changed it.
                if (objects == &saved.insertedObjects && isRecurringSource(object))
                    return ListEffect::Expand;
                effect = ListEffect::Fetch;
            } else if (!isSourceRow(object) && effect == ListEffect::None) {
                effect = ListEffect::Rearrange;
            }
        }
    }
    return effect;
}

bool insertedOrDeleted(const platform::ContextNotification &saved, const QString &entity)
{
    for (const platform::ManagedObject *object : saved.insertedObjects)
        if (isOfEntity(object, entity) && !isGeneratedOccurrence(object))
            return true;
    for (const platform::ManagedObject *object : saved.deletedObjects)
        if (isOfEntity(object, entity))
            return true;
    return false;
}

QMetaObject::Connection whenRecordsComeOrGo(platform::ManagedObjectContext *context, const QString &entity,
                                            QObject *receiver, std::function<void()> changed)
{
    return QObject::connect(context, &platform::ManagedObjectContext::didSave, receiver,
                            [entity, changed = std::move(changed)](const platform::ContextNotification &saved) {
                                if (insertedOrDeleted(saved, entity))
                                    changed();
                            });
}

} // namespace WABSavedRecords
