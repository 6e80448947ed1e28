#pragma once

#include <QString>

#include <memory>

class WABProjectManager;
namespace platform {
class ManagedObjectContext;
class PersistentStore;
class PersistentStoreCoordinator;
}

// A private editing stack over the project store's model: a coordinator
// with one in-memory store and a context over it. Nothing in it reaches the
// project file.
struct WABProjectPrivateStack
{
    std::shared_ptr<platform::PersistentStoreCoordinator> coordinator;
    platform::PersistentStore *store = nullptr;
    std::unique_ptr<platform::ManagedObjectContext> context;
    // Why the in-memory store could not be made (empty when it was).
    QString errorMessage;
    QString errorDescription;

    bool failed() const { return !errorMessage.isEmpty(); }
    // Shows the failure to the user; the owner logs it in its own words.
    void presentFailure() const;

    // An empty stack (no context) when the in-memory store cannot be made.
    static WABProjectPrivateStack make(WABProjectManager *projectStore);
};
