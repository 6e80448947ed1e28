#include "CWTemplateStore.h"

#include "CWEmailingDataModel.h"

#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"

using namespace platform;

CWTemplateStore::CWTemplateStore(const QString &path, ObjectStoreError *error)
    : m_coordinator(std::make_shared<PersistentStoreCoordinator>(CWEmailingDataModel::model()))
    , m_context(std::make_unique<ManagedObjectContext>(m_coordinator))
{
    const PersistentStore::Type type = path.isEmpty() ? PersistentStore::Type::InMemory : PersistentStore::Type::SQLite;
    m_open = m_coordinator->addPersistentStore(type, path, error) != nullptr;
}

CWTemplateStore::~CWTemplateStore() = default;

bool CWTemplateStore::isOpen() const
{
    return m_open;
}

std::shared_ptr<PersistentStoreCoordinator> CWTemplateStore::persistentStoreCoordinator() const
{
    return m_coordinator;
}

std::shared_ptr<const ManagedObjectModel> CWTemplateStore::managedObjectModel() const
{
    return CWEmailingDataModel::model();
}

ManagedObjectContext *CWTemplateStore::managedObjectContext() const
{
    return m_context.get();
}
