#pragma once

#include <memory>

class QString;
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

    // An empty stack (no context) when the in-memory store cannot be made;
    // the failure is logged under the owner's name.
    static WABProjectPrivateStack make(WABProjectManager *projectStore, const QString &owner);
};
