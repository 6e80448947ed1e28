#pragma once

#include "CWTemplateManager.h"

#include "platform/objectstore/ObjectStoreError.h"
#include "platform/objectstore/StoreMigration.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class CWTemplate;

namespace platform {
class ManagedObjectModel;
class PersistentStore;
class PersistentStoreCoordinator;
}

// The e-mail template store "EmailTemplate.coredata": its coordinator and
// only context, the migration of a first-version store, the data source of
// the template browser, and the finders of the invitation templates.
//
// A first-version store is migrated into a temporary file that replaces it
// only once written; the old store is copied first to
// "EmailTemplateV1.coredata", or to the next free "EmailTemplateV1-<n>.coredata"
// when an older copy is there (a copy is never overwritten). When the
// migration fails the store file stays as it was and is not opened: the
// model then has no primary store and nothing is written.
class WABEmailTemplateModel : public QObject, public CWTemplateManagerDataSource
{
    Q_OBJECT
public:
    static constexpr int currentVersion = 2;
    static const QString versionKey; // "com.norvale.EmailTemplateModel.version"

    // Kinds of template (attribute "invitation").
    enum Kind { Ordinary = 0, TaskInvitation = 1, TaskUpdate = 2, TaskStatus = 3,
                EventInvitation = 4, EventUpdate = 5, EventStatus = 6 };

    static WABEmailTemplateModel *sharedInstance();
    // Forgets the process-wide store (tests); the next call opens it again.
    static void resetSharedInstance();
    // <Application Support>/EmailTemplate.coredata
    static QString defaultStorePath();

    // Opens the store at path, migrating a first-version store first.
    explicit WABEmailTemplateModel(const QString &path,
                                   platform::MigrationFunction migrate = defaultMigration());
    ~WABEmailTemplateModel() override;
    static platform::MigrationFunction defaultMigration();

    QString storePath() const { return m_path; }
    std::shared_ptr<const platform::ManagedObjectModel> managedObjectModel() const;
    std::shared_ptr<platform::PersistentStoreCoordinator> persistentStoreCoordinator() const { return m_coordinator; }
    platform::ManagedObjectContext *managedObjectContext() override { return m_context.get(); }
    platform::PersistentStore *primaryStore() const { return m_primaryStore; }
    // Where the first-version store was copied by this opening's migration.
    QString migrationBackupPath() const { return m_backupPath; }
    // Why the store could not be migrated or opened (none when it is open).
    const platform::ObjectStoreError &openError() const { return m_openError; }

    // Saves the context; a failure is shown to the user and logged, the
    // changes stay in the context.
    bool save();

    // The templates of one kind, oldest first: saved ones in the order they
    // were first saved, then unsaved ones in insertion order.
    QList<CWTemplate *> templatesOfKind(int kind);
    // The newest template of the kind, or nothing.
    CWTemplate *findTemplateOfKind(int kind);
    CWTemplate *findTaskInvitationTemplate() { return findTemplateOfKind(TaskInvitation); }
    CWTemplate *findTaskUpdateTemplate() { return findTemplateOfKind(TaskUpdate); }
    CWTemplate *findTaskStatusTemplate() { return findTemplateOfKind(TaskStatus); }
    CWTemplate *findEventInvitationTemplate() { return findTemplateOfKind(EventInvitation); }
    CWTemplate *findEventUpdateTemplate() { return findTemplateOfKind(EventUpdate); }
    CWTemplate *findEventStatusTemplate() { return findTemplateOfKind(EventStatus); }

    // The next copy name that no file uses: "<name>V1.coredata", then
    // "<name>V1-2.coredata", "<name>V1-3.coredata", …
    static QString freeBackupPath(const QString &storePath);

private:
    bool migrateIfNeeded(const platform::MigrationFunction &migrate);
    void present(const platform::ObjectStoreError &error);

    QString m_path;
    QString m_backupPath;
    std::shared_ptr<platform::PersistentStoreCoordinator> m_coordinator;
    std::unique_ptr<platform::ManagedObjectContext> m_context;
    platform::PersistentStore *m_primaryStore = nullptr;
    platform::ObjectStoreError m_openError;
};
