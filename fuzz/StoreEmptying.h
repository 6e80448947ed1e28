#pragma once

// Shared by the harnesses that keep in-memory calendar stores for the whole
// run: what an input left in them is forgotten in place before the next one.
// Making new in-memory stores reads their whole schema again, many times what
// an input's own work costs; deleting what an input saved and saving that
// costs far less.

#include "WBRKOccurrenceTable.h"

#include "platform/objectstore/EntityDescription.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/ManagedObject.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/ManagedObjectModel.h"
#include "platform/objectstore/ObjectStoreError.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"

namespace fuzz {

// Deletes every record the context holds, saves the deletion and forgets
// the records. Answers whether the stores behind it are then without a row
// of any entity; when not (a record the context no longer held, a deletion
// refused, a failed save) the caller makes new stores, so that no input
// ever sees what an earlier one left.
inline bool emptyInPlace(platform::ManagedObjectContext &context)
{
    for (platform::ManagedObject *object : context.registeredObjects()) {
        if (!object->isDeleted())
            context.deleteObject(object);
    }
    platform::ObjectStoreError error;
    if (!context.save(&error))
        return false;
    const auto coordinator = context.persistentStoreCoordinator();
    if (!coordinator)
        return false;
    // A count of an entity takes in its subentities' rows: the roots say it all.
    for (const platform::EntityDescription *entity : coordinator->managedObjectModel()->entities()) {
        if (!entity->superentity() && context.countForFetchRequest(platform::FetchRequest(entity->name())) != 0)
            return false;
    }
    context.reset();
    return true;
}

// A reset context keeps the records it forgot alive, as its children, so
// that pointers held elsewhere stay valid. Nothing holds one after an
// input: they go, so that each input frees what it made.
inline void dropForgotten(platform::ManagedObjectContext &context)
{
    const auto children = context.findChildren<platform::ManagedObject *>(Qt::FindDirectChildrenOnly);
    for (platform::ManagedObject *object : children) {
        if (!object->managedObjectContext())
            delete object;
    }
}

// Forgets the rows of generated occurrences an event or task store keeps
// beside its records, as its own reset does: they belong to the records of
// the input just run. Asked for before the records go, so that sources whose
// expansion was put off are expanded while they are alive.
template <class Store> void forgetOccurrenceRows(Store &store)
{
    const_cast<WBRKOccurrenceTable &>(store.occurrenceTable()).clear();
}

} // namespace fuzz
