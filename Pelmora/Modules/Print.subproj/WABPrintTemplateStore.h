#pragma once

#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/ObjectStoreError.h"
#include "platform/objectstore/StoreMigration.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace platform {
class ManagedObjectModel;
class PersistentStore;
class PersistentStoreCoordinator;
}

// What tells the five print-template stores apart.
struct WABPrintStoreKind
{
    QString className;   // "WABComPrintModel", the name callers find it by
    QString fileName;    // "ComPrintTemplate.coredata"
    QString versionKey;  // "com.norvale.ComPrintModel.version"
    uint currentVersion = 0;
    std::function<std::shared_ptr<const platform::ManagedObjectModel>()> model;
    // The model stores older than the current version were written with;
    // when empty, an older store is read over the current model.
    std::function<std::shared_ptr<const platform::ManagedObjectModel>()> olderModel;
    QString migrationLogName; // "EventPrint", "TaskPrint data", "ComPrintTemplate.coredata"
    // The line logged when an older store is found: the event and task
    // stores say they migrate it, the others that they move it out of the
    // way for the next version.
    QString olderStoreLogLine() const;
};

// One print-template store: an SQLite store in the Application Support
// folder with its coordinator and one context, which the print windows use
// as their data source. The store itself never saves after opening.
//
// Opening writes the current version into a new store at once, so a store
// that was never saved is not taken for an older one at the next start. An
// older store (a lower or missing version) is migrated into a new file that
// replaces it only once written; the old file is kept as "<name>V1.coredata",
// or the next free "<name>V1-<n>.coredata" when a copy is there already.
// When a store cannot be migrated, or its metadata cannot be read, the
// failure is shown and logged and the file is left untouched and not opened:
// the store then has no primary store and nothing is written.
class WABPrintTemplateStore : public QObject
{
    Q_OBJECT
public:
    WABPrintTemplateStore(WABPrintStoreKind kind, const QString &path);
    ~WABPrintTemplateStore() override;

    static QString defaultPath(const QString &fileName);
    // What the log lines of a store's failure give as the error's details:
    // "{domain = …; code = …; sqlite = …}".
    static QString errorDetails(const platform::ObjectStoreError &error);

    const WABPrintStoreKind &kind() const { return m_kind; }
    QString storePath() const { return m_path; }
    std::shared_ptr<const platform::ManagedObjectModel> managedObjectModel() const;
    std::shared_ptr<platform::PersistentStoreCoordinator> persistentStoreCoordinator() const { return m_coordinator; }
    // Invokable: the print windows reach the store by class name.
    Q_INVOKABLE platform::ManagedObjectContext *managedObjectContext() const { return m_context.get(); }
    platform::PersistentStore *primaryStore() const { return m_primaryStore; }
    // Where this opening kept the older store; empty when nothing migrated.
    QString backupPath() const { return m_backupPath; }
    // Why the store is not open; no error when it is.
    const platform::ObjectStoreError &openError() const { return m_openError; }

private:
    bool migrateIfNeeded();
    void fail(const QString &message, const platform::ObjectStoreError &error);

    WABPrintStoreKind m_kind;
    QString m_path;
    QString m_backupPath;
    std::shared_ptr<platform::PersistentStoreCoordinator> m_coordinator;
    std::unique_ptr<platform::ManagedObjectContext> m_context;
    platform::PersistentStore *m_primaryStore = nullptr;
    platform::ObjectStoreError m_openError;
};

// The five stores, each one process-wide instance made on first use (on
// whichever thread asks first, then handed to the application's thread,
// where the print windows use it) and found by its class name through the
// class registry as well.
// resetSharedInstance() forgets the instance (tests).
#define WAB_PRINT_STORE_CLASS(Name)                                                                                    \
    class Name                                                                                                         \
    {                                                                                                                  \
    public:                                                                                                            \
        static const WABPrintStoreKind &kind();                                                                        \
        static WABPrintTemplateStore *sharedInstance();                                                                \
        static void resetSharedInstance();                                                                             \
    };

WAB_PRINT_STORE_CLASS(WABContactPrintModel)
WAB_PRINT_STORE_CLASS(WABComPrintModel)
WAB_PRINT_STORE_CLASS(WABEventPrintModel)
WAB_PRINT_STORE_CLASS(WABTaskPrintModel)
WAB_PRINT_STORE_CLASS(WABProjectPrintModel)

#undef WAB_PRINT_STORE_CLASS
