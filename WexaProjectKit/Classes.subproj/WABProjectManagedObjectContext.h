#pragma once

#include "platform/objectstore/ManagedObjectContext.h"

// The context of the project store. A save asked for while a save of this
// context runs (from a hook or an observer of the running save) is refused
// by the platform context itself: it answers false with a locking error and
// saves nothing, so the caller knows its changes are not stored yet.
class WABProjectManagedObjectContext : public platform::ManagedObjectContext
{
    Q_OBJECT

public:
    using platform::ManagedObjectContext::ManagedObjectContext;
};
