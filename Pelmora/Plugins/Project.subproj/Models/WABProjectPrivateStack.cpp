#include "WABProjectPrivateStack.h"

#include "WABProjectManager.h"

#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"
#include "platform/ui/Alert.h"

using namespace platform;

void WABProjectPrivateStack::presentFailure() const
{
    if (!failed())
        return;
    AlertRequest request;
    request.style = AlertRequest::Style::Critical;
    request.messageText = errorMessage;
    request.informativeText = errorDescription;
    Alert::show(request, nullptr);
}

WABProjectPrivateStack WABProjectPrivateStack::make(WABProjectManager *projectStore)
{
    WABProjectPrivateStack stack;
    if (!projectStore || !projectStore->managedObjectModel())
        return stack;
    auto coordinator = std::make_shared<PersistentStoreCoordinator>(projectStore->managedObjectModel());
    ObjectStoreError error;
    PersistentStore *store = coordinator->addPersistentStore(PersistentStore::Type::InMemory, {}, &error);
    if (!store) {
        stack.errorMessage = error.message.isEmpty() ? QStringLiteral("in-memory store") : error.message;
        stack.errorDescription = error.description();
        return stack;
    }
    stack.coordinator = coordinator;
    stack.store = store;
    stack.context = std::make_unique<ManagedObjectContext>(coordinator);
    return stack;
}
