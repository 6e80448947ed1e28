#pragma once

#include "WABFilterRows.h"

#include <QString>

namespace platform {
class PersistentStore;
}
class WBRKCalendarElementGroup;
class WBRKManagedObjectContext;

// The two rows every filter list starts with: the header ("FILTER") and the
// all row. They live in the store's in-memory store, so they are never
// written to the store's file.
struct WABFilterBaseRows
{
    WBRKCalendarElementGroup *header = nullptr;
    WBRKCalendarElementGroup *all = nullptr;

    // Creates the rows the filter lacks in the context of a model's store.
    // Only rows made for the filter's own model (`ownModel`) are kept here,
    // so rows are made at most once for it. A failed save is shown to the
    // user and logged; the rows stay in the context. Answers whether the
    // save succeeded.
    bool setUp(WBRKManagedObjectContext *context, platform::PersistentStore *inMemoryStore, WABFilterKind kind,
               bool ownModel);
};

// "TodoGroup" / "EventGroup".
QString WABFilterGroupEntity(WABFilterKind kind);
// "All Tasks" / "All Events".
QString WABFilterAllRowName(WABFilterKind kind);
