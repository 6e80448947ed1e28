#include "WABProjectPrivateStack.h"

#include "WABProjectManager.h"

#include "platform/foundation/Log.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"

using namespace platform;

WABProjectPrivateStack WABProjectPrivateStack::make(WABProjectManager *projectStore, const QString &owner)
{
    WABProjectPrivateStack stack;
    if (!projectStore || !projectStore->managedObjectModel())
        return stack;
    auto coordinator = std::make_shared<PersistentStoreCoordinator>(projectStore->managedObjectModel());
    ObjectStoreError error;
    PersistentStore *store = coordinator->addPersistentStore(PersistentStore::Type::InMemory, {}, &error);
    if (!store) {
        log(QStringLiteral("%1 can not add inMemory persistent! error:%2\n%3").arg(owner, error.message, error.description()));
        return stack;
    }
    stack.coordinator = coordinator;
    stack.store = store;
    stack.context = std::make_unique<ManagedObjectContext>(coordinator);
    return stack;
}
