#pragma once

// The search history store: one SQLite file "PJHistory.coredata" in the
// support folder with the entity "PJHistory". A new store starts with the
// two fixed entries "Search" (the search form) and "Separator".

#include <QList>
#include <QString>

#include <memory>

namespace platform {
class ManagedObjectContext;
class ManagedObjectModel;
class PersistentStore;
class PersistentStoreCoordinator;
}
class PJHistoryManagedObject;

class WABPJHistoryModel
{
public:
    static WABPJHistoryModel *sharedInstance();
    // A store at the given file (the support folder's when empty).
    explicit WABPJHistoryModel(const QString &path = {});
    ~WABPJHistoryModel();

    static QString defaultPath();
    static std::shared_ptr<const platform::ManagedObjectModel> managedObjectModel();
    platform::ManagedObjectContext *managedObjectContext() const;
    std::shared_ptr<platform::PersistentStoreCoordinator> persistentStoreCoordinator() const;
    platform::PersistentStore *primaryStore() const;
    bool isOpen() const;

    // Every entry, by searchtype then searchdate, ascending.
    QList<PJHistoryManagedObject *> arrangedEntries() const;
    PJHistoryManagedObject *pjHistoryObjectForUniqueId(const QString &uniqueId) const;
    // A new search entry with status 0.
    PJHistoryManagedObject *insertSearch();
    void deleteEntries(const QList<PJHistoryManagedObject *> &entries);
    // Saves the context; a failure is shown to the user.
    bool save();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
