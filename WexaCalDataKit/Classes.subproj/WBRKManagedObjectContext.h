#pragma once

#include "platform/objectstore/ManagedObjectContext.h"

#include <QHash>
#include <QPointer>

#include <memory>

namespace platform {
class PersistentStore;
class ManagedObject;
}
class WBRKCategory;

// The context of the task and event stores. Besides the platform context it
// knows the two stores of its owner (the primary store of records and the
// in-memory store of generated occurrences), its owner itself, and keeps the
// category and project lookup tables the calendar records use.
class WBRKManagedObjectContext : public platform::ManagedObjectContext
{
    Q_OBJECT

public:
    explicit WBRKManagedObjectContext(std::shared_ptr<platform::PersistentStoreCoordinator> coordinator = {},
                                      QObject *parent = nullptr);
    ~WBRKManagedObjectContext() override;

    // Saves unless a save of this context is already running. A save asked
    // for from inside a running one (a did-save observer, a validation hook)
    // is refused: it answers false with an error and saves nothing, so the
    // caller knows its changes are not on disk yet.
    bool save(platform::ObjectStoreError *error = nullptr);
    bool isSaving() const { return m_saving; }

    // Deletes the object; an object already deleted is left alone.
    void deleteObject(platform::ManagedObject *object);

    // The stores belong to the coordinator, which this context keeps alive.
    platform::PersistentStore *primaryStore() const { return m_primaryStore; }
    void setPrimaryStore(platform::PersistentStore *store) { m_primaryStore = store; }
    platform::PersistentStore *inMemoryStore() const { return m_inMemoryStore; }
    void setInMemoryStore(platform::PersistentStore *store) { m_inMemoryStore = store; }
    // Forgets every object, and the lookup tables below with them: they
    // would point at records the reset forgets.
    void reset();
    // Forgets every object and puts fresh, empty in-memory stores in place of
    // the two stores: the rows of an in-memory store outlive a plain reset.
    // Only for owners whose stores both live in memory.
    void resetWithEmptyInMemoryStores();

    // The task or event store that owns this context; not owned, and it
    // clears itself when the store goes away.
    QObject *calendarElementManager() const { return m_calendarElementManager; }
    void setCalendarElementManager(QObject *manager) { m_calendarElementManager = manager; }

    // Unique id -> "Category" (or "Project") record of this context, built by
    // one fetch on first use and kept up to date by the category records
    // afterwards. Nothing when the fetch fails; the next call tries again.
    QHash<QString, WBRKCategory *> *uniqueIdToCategories();
    QHash<QString, platform::ManagedObject *> *uniqueIdToProjects();

private:
    bool m_saving = false;
    platform::PersistentStore *m_primaryStore = nullptr;
    platform::PersistentStore *m_inMemoryStore = nullptr;
    QPointer<QObject> m_calendarElementManager;
    std::unique_ptr<QHash<QString, WBRKCategory *>> m_categories;
    std::unique_ptr<QHash<QString, platform::ManagedObject *>> m_projects;
};
