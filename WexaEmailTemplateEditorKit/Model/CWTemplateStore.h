#pragma once

#include <QString>

#include <memory>

namespace platform {
class ManagedObjectContext;
class ManagedObjectModel;
class PersistentStoreCoordinator;
struct ObjectStoreError;
}

// A template store opened on the "EmailingDataModel": one SQLite file (or
// memory), its coordinator and the main-thread context every template,
// group and attachment lives in. The application's template model owns one
// and hands it to the template manager as its data source.
class CWTemplateStore
{
public:
    // An empty path opens a store in memory. isOpen() says whether it worked.
    explicit CWTemplateStore(const QString &path = {}, platform::ObjectStoreError *error = nullptr);
    ~CWTemplateStore();

    bool isOpen() const;
    std::shared_ptr<platform::PersistentStoreCoordinator> persistentStoreCoordinator() const;
    std::shared_ptr<const platform::ManagedObjectModel> managedObjectModel() const;
    platform::ManagedObjectContext *managedObjectContext() const;

private:
    std::shared_ptr<platform::PersistentStoreCoordinator> m_coordinator;
    std::unique_ptr<platform::ManagedObjectContext> m_context;
    bool m_open = false;
};
