#pragma once

namespace platform {
class ManagedObjectContext;
}

// What the day popup asks of the browser it belongs to: the records the
// popup's content works in.
class WCLKEventQuickOwner
{
public:
    virtual ~WCLKEventQuickOwner() = default;
    virtual platform::ManagedObjectContext *managedObjectContext() const = 0;
};
