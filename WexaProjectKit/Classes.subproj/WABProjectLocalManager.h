#pragma once

#include "WABProjectManager.h"

#include <QStringList>

namespace platform {
class ManagedObject;
}
class WABProjectSmartGroup;

// The user's project store, "Projects.coredata" in the application's data
// folder: stamped with the model version, given its default contact roles
// and custom field when new, and converted from the first release's layout
// before it is opened.
class WABProjectLocalManager : public WABProjectManager
{
public:
    static QString defaultArchivePath();

    // Converts a store of an older version to the current model. The old
    // store is copied to "ProjectsV1.coredata" first, and the file is
    // replaced only once the converted store is saved: on failure it is left
    // as it was and the answer is false. True when nothing needed converting.
    static bool migrateStoreIfNeeded(const QString &path, platform::ObjectStoreError *error = nullptr);

    // The projects of one box: 0 active, 1 archived, -1 in the trash.
    std::optional<QList<WABProject *>> findProjectsInBox(int boxIndex) const;
    std::optional<QList<WABProject *>> findAllLocalProjects() const { return findProjectsInBox(0); }
    // The projects that get metadata files: all of them.
    std::optional<QList<WABProject *>> findAllSpotlightedProjects() const { return findAllProjects(); }

    // The step resources of the primary store that stand for a record, by
    // its unique id: empty when none does (or the fetch failed).
    QList<platform::ManagedObject *> findEventsWithUniqueId(const QString &uniqueId) const;
    QList<platform::ManagedObject *> findEventsWithUniqueIds(const QStringList &uniqueIds) const;
    QList<platform::ManagedObject *> findTodosWithUniqueId(const QString &uniqueId) const;
    QList<platform::ManagedObject *> findTodosWithUniqueIds(const QStringList &uniqueIds) const;
    QList<platform::ManagedObject *> findContactsWithUniqueId(const QString &uniqueId) const;
    QList<platform::ManagedObject *> findCommunicationsWithUniqueId(const QString &uniqueId) const;
    // The resources of an entity ("Contact", "Task", "Event", "Communication").
    QList<platform::ManagedObject *> findResourcesWithUniqueIds(const QString &entity,
                                                                const QStringList &uniqueIds) const;

    // Every smart filter of the context, of all stores.
    QList<WABProjectSmartGroup *> findProjectSmartFilters() const;
    // Deletes the category records of that id from the context (no save);
    // nothing for an empty id.
    void removeCategoryWithUniqueId(const QString &categoryId);

    bool createLackingMetadataFiles() override;
    void resetMetadataDirectory() override;

protected:
    // One fetch of the primary store; a failure is shown to the user and
    // logged under the finder's name.
    QList<platform::ManagedObject *> fetchResources(const QString &entity, const QStringList &uniqueIds,
                                                    const char *method) const;
    // Refuses to open a store it could not convert, so old data is never
    // hidden behind a new empty store.
    bool setupManagerObjectContextWithFile(const QString &path, platform::ObjectStoreError *error) override;
    QString logClassName() const override { return QStringLiteral("WABProjectLocalManager"); }
};
