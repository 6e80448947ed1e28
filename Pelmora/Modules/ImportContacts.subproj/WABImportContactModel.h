#pragma once

#include <QObject>
#include <QString>

#include <memory>

namespace platform {
class ManagedObjectContext;
class ManagedObjectModel;
class PersistentStore;
class PersistentStoreCoordinator;
} // namespace platform

// The feature store "ImportContact" beside the program's other stores. Its
// model has no entity and no import reads or writes it: the stack exists so
// the store file is there for later use, open for the life of the process.
class WABImportContactModel : public QObject
{
    Q_OBJECT

public:
    static WABImportContactModel *sharedInstance();
    static QString defaultStorePath();

    explicit WABImportContactModel(const QString &storePath, QObject *parent = nullptr);
    ~WABImportContactModel() override;

    static std::shared_ptr<const platform::ManagedObjectModel> managedObjectModel();
    platform::ManagedObjectContext *managedObjectContext() const;
    std::shared_ptr<platform::PersistentStoreCoordinator> persistentStoreCoordinator() const;
    // None when the store could not be added (the context still exists).
    platform::PersistentStore *primaryStore() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
