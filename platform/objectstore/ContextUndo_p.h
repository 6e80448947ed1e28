#pragma once

// A context's undo history (ManagedObjectContext::setUndoEnabled): for each
// step, the objects it touched with what undoing it needs of each.

#include "platform/objectstore/ManagedObject_p.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

namespace platform {

class EntityDescription;
class ManagedObject;

struct UndoStep
{
    struct Entry
    {
        QPointer<ManagedObject> object;
        const EntityDescription *entity = nullptr;
        // Made in this step: undoing it deletes the object.
        bool inserted = false;
        // Otherwise its state before the step first changed or deleted it,
        // every relationship read, and the store it was in.
        std::optional<ObjectState> before;
        QString storeIdentifier;
    };
    QList<Entry> entries; // in the order the step first touched them
    QHash<const ManagedObject *, qsizetype> index;
};

struct ContextUndo
{
    bool enabled = false;
    // While an undo runs, what it changes is not noted.
    bool undoing = false;
    // The last step takes changes until the next save ends it.
    bool open = false;
    QList<UndoStep> steps;
};

} // namespace platform
