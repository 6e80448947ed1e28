#pragma once

// Shared by the harnesses that keep in-memory calendar stores for the whole
// run: what an input left in them is forgotten in place before the next one.
// Making new in-memory stores reads their whole schema again, many times what
// an input's own work costs; deleting what an input saved and saving that
// costs far less.

#include "WBRKOccurrenceTable.h"

#include "platform/objectstore/ContextNotification.h"
#include "platform/objectstore/EntityDescription.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/ManagedObject.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/ManagedObjectModel.h"
#include "platform/objectstore/ObjectStoreError.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"

#include <QPointer>
#include <QSet>

namespace fuzz {

// Which records of a context have rows in its stores: those its saves
// wrote and have not deleted since the context was first watched. Only the
// context writes the records' rows of the in-memory stores it was made
// with, so this answers what a count of every entity's rows answers, at a
// fraction of the cost: the counts (one query per entity, each composed
// anew) were a quarter of the time of the peer calendar harness.
class SavedRecords
{
public:
    // Watches the context from now on. Answers whether it was watched
    // already: when not (the first call, or new stores and a new context
    // since), what it saved before is not known.
    bool watch(platform::ManagedObjectContext &context)
    {
        if (m_context == &context)
            return true;
        QObject::disconnect(m_connection);
        m_saved.clear();
        m_context = &context;
        m_connection = QObject::connect(&context, &platform::ManagedObjectContext::didSave,
            [this](const platform::ContextNotification &saved) {
                for (const platform::ManagedObjectID &id : saved.insertedObjectIDs)
                    m_saved.insert(id);
                for (const platform::ManagedObjectID &id : saved.deletedObjectIDs)
                    m_saved.remove(id);
            });
        return false;
    }

    ~SavedRecords() { QObject::disconnect(m_connection); }
    SavedRecords() = default;
    SavedRecords(const SavedRecords &) = delete;
    SavedRecords &operator=(const SavedRecords &) = delete;

    bool isEmpty() const { return m_saved.isEmpty(); }

    // Stops watching: the stores are about to be made anew.
    void forget()
    {
        QObject::disconnect(m_connection);
        m_context = nullptr;
        m_saved.clear();
    }

private:
    QPointer<platform::ManagedObjectContext> m_context;
    QMetaObject::Connection m_connection;
    QSet<platform::ManagedObjectID> m_saved;
};

// Whether the stores behind the context hold no row of any entity, by
// counting every entity's rows. A count of an entity takes in its
// subentities' rows: the roots say it all.
inline bool storesHoldNoRecord(platform::ManagedObjectContext &context)
{
    const auto coordinator = context.persistentStoreCoordinator();
    if (!coordinator)
        return false;
    for (const platform::EntityDescription *entity : coordinator->managedObjectModel()->entities()) {
        if (!entity->superentity() && context.countForFetchRequest(platform::FetchRequest(entity->name())) != 0)
            return false;
    }
    return true;
}

// Deletes every record the context holds, saves the deletion and forgets
// the records. Answers whether the stores behind it are then without a row
// of any entity; when not (a record the context no longer held, a deletion
// refused, a failed save) the caller makes new stores, so that no input
// ever sees what an earlier one left. The rows are counted only when the
// context's saves were not all watched.
inline bool emptyInPlace(platform::ManagedObjectContext &context, SavedRecords &saved)
{
    const bool watched = saved.watch(context);
    for (platform::ManagedObject *object : context.registeredObjects()) {
        if (!object->isDeleted())
            context.deleteObject(object);
    }
    platform::ObjectStoreError error;
    if (!context.save(&error) || !(watched ? saved.isEmpty() : storesHoldNoRecord(context))) {
        saved.forget();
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
