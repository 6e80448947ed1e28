#pragma once

#include "platform/objectstore/ObjectStoreError.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class WABProject;
class WABProjectManagedObjectContext;
class WABProjectStep;
namespace platform {
class ManagedObjectModel;
class PersistentStore;
class PersistentStoreCoordinator;
}

// The project store: one coordinator over a primary store (the SQLite file,
// or memory for a manager without a file) and a second, in-memory store, and
// one context. Made with create(), which answers nothing when the primary
// store cannot be opened: a manager never runs without its store.
class WABProjectManager
{
public:
    // An empty manager; create() makes it usable.
    WABProjectManager();
    virtual ~WABProjectManager();
    WABProjectManager(const WABProjectManager &) = delete;
    WABProjectManager &operator=(const WABProjectManager &) = delete;

    // A manager of the class over the file (both stores in memory for an
    // empty path); nothing, with *error set, when its stack cannot be built.
    template <class Manager = WABProjectManager>
    static std::unique_ptr<Manager> create(
        const QString &archivePath = {}, platform::ObjectStoreError *error = nullptr)
    {
        std::unique_ptr<Manager> manager(new Manager());
        if (!manager->initWithArchiveFile(archivePath, error))
            return nullptr;
        return manager;
    }

    virtual std::shared_ptr<const platform::ManagedObjectModel> managedObjectModel() const;
    WABProjectManagedObjectContext *managedObjectContext() const;
    std::shared_ptr<platform::PersistentStoreCoordinator> persistentStoreCoordinator() const;
    platform::PersistentStore *inMemoryStore() const;
    platform::PersistentStore *primaryStore() const;
    QString archivePath() const;
    void setArchivePath(const QString &path);

    // Saves the context. A failure is logged; without an error to fill it is
    // also shown to the user.
    bool saveToArchive(platform::ObjectStoreError *error = nullptr);
    // Every project of the primary store; nothing when the fetch fails (the
    // failure is shown to the user, as it is by the two finders).
    std::optional<QList<WABProject *>> findAllProjects() const;
    // The project or step (whole-process steps included) of the primary
    // store with that id; of several, the last one fetched.
    WABProject *findProjectWithUniqueId(const QString &uniqueId) const;
    WABProjectStep *findStepWithUniqueId(const QString &uniqueId) const;

    // Hooks for the metadata files; the base does nothing.
    virtual bool createLackingMetadataFiles();
    virtual void resetMetadataDirectory();

protected:
    // Builds the stack; false (and *error) when a store cannot be added.
    bool initWithArchiveFile(const QString &path, platform::ObjectStoreError *error);
    virtual bool setupManagerObjectContextWithFile(const QString &path, platform::ObjectStoreError *error);
    // The class name the store's failures are logged under.
    virtual QString logClassName() const { return QStringLiteral("WABProjectManager"); }

private:
    struct Private;
    std::unique_ptr<Private> d;
};
