#include "WABPrintTemplateStore.h"

#include "WABPrintTemplateModels.h"

#include "WABKContactTemplateModel.h"
#include "WCLKPrintTemplateModel.h"
#include "WFKManagedObjectContextAdditions.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMutex>
#include <QThread>

using namespace platform;

QString WABPrintTemplateStore::errorDetails(const ObjectStoreError &error)
{
    return QStringLiteral("{domain = %1; code = %2; sqlite = %3}")
        .arg(error.domain)
        .arg(error.code)
        .arg(error.storeResult);
}

QString WABPrintStoreKind::olderStoreLogLine() const
{
    // The stores without an older model keep what still fits the current
    // one and move the old file out of the store's place.
    return (olderModel ? QStringLiteral("*** should migrate existing %1 to version %2 ***")
                       : QStringLiteral("*** remove %1 to next version %2 ***"))
        .arg(migrationLogName)
        .arg(currentVersion);
}

WABPrintTemplateStore::WABPrintTemplateStore(WABPrintStoreKind kind, const QString &path)
    : m_kind(std::move(kind))
    , m_path(path)
{
    Q_ASSERT(m_kind.model);
    if (!migrateIfNeeded())
        return;

    m_coordinator = std::make_shared<PersistentStoreCoordinator>(managedObjectModel());
    m_context = std::make_unique<ManagedObjectContext>(m_coordinator);
    ObjectStoreError error;
    m_primaryStore = m_coordinator->addPersistentStore(PersistentStore::Type::SQLite, m_path, &error);
    if (!m_primaryStore) {
        fail(QStringLiteral("%1,init error when adding a persistent store:%2\n%3")
                 .arg(m_kind.className, error.message, errorDetails(error)),
             error);
        return;
    }

    // The version goes into the file now, not with a first save that may
    // never come.
    QVariantMap metadata = m_coordinator->metadataForPersistentStore(m_primaryStore);
    if (metadata.value(m_kind.versionKey).toUInt() < m_kind.currentVersion) {
        metadata.insert(m_kind.versionKey, m_kind.currentVersion);
        m_coordinator->setMetadata(metadata, m_primaryStore);
        ObjectStoreError saveError;
        if (!m_context->save(&saveError))
            fail(QStringLiteral("%1,init error when writing the store version:%2")
                     .arg(m_kind.className, saveError.message),
                 saveError);
    }
}

WABPrintTemplateStore::~WABPrintTemplateStore()
{
    // The context goes before the coordinator it works on.
    m_context.reset();
}

QString WABPrintTemplateStore::defaultPath(const QString &fileName)
{
    return paths::applicationSupportFolder() + QLatin1Char('/') + fileName;
}

std::shared_ptr<const ManagedObjectModel> WABPrintTemplateStore::managedObjectModel() const
{
    return m_kind.model();
}

bool WABPrintTemplateStore::migrateIfNeeded()
{
    if (!QFileInfo(m_path).isFile())
        return true;
    ObjectStoreError readError;
    const QVariantMap metadata = PersistentStoreCoordinator::metadataForPersistentStoreAtPath(m_path, &readError);
    if (readError.isError()) {
        // Unreadable metadata says nothing about the templates in the file:
        // leave it alone rather than take it for an older store.
        fail(QStringLiteral("%1,init can't read the metadata of %2:%3")
                 .arg(m_kind.className, m_path, readError.message),
             readError);
        return false;
    }
    if (metadata.value(m_kind.versionKey).toUInt() >= m_kind.currentVersion)
        return true;

    log(m_kind.olderStoreLogLine());
    // Read the old file over the model it fits: the current one first (a
    // store whose version never reached the file), else the older model. A
    // file that fits neither is kept aside whole and a new empty store takes
    // its place.
    std::shared_ptr<const ManagedObjectModel> source;
    for (const auto &candidate : {m_kind.model, m_kind.olderModel}) {
        if (candidate && isStoreCompatibleWithModel(m_path, *candidate())) {
            source = candidate();
            break;
        }
    }
    MigrationFunction migrate = WABCopyPrintTemplates;
    if (!source) {
        source = managedObjectModel();
        migrate = [](ManagedObjectContext &, ManagedObjectContext &, ObjectStoreError *) { return true; };
    }
    const QString backup = freeMigrationBackupPath(m_path);
    ObjectStoreError error;
    if (!migrateStore(m_path, source, managedObjectModel(), migrate, {{m_kind.versionKey, m_kind.currentVersion}},
                      &error, backup)) {
        fail(QStringLiteral("*** %1 migration to version %2 failed:%3 ***")
                 .arg(m_kind.migrationLogName)
                 .arg(m_kind.currentVersion)
                 .arg(error.message),
             error);
        return false;
    }
    m_backupPath = backup;
    if (m_kind.olderModel)
        log(QStringLiteral("*** %1 migration has been successfully done!! ***").arg(m_kind.migrationLogName));
    return true;
}

void WABPrintTemplateStore::fail(const QString &message, const ObjectStoreError &error)
{
    m_openError = error;
    log(message);
    // The program's error alert, which also takes a failure met on another
    // thread over to the application's.
    WFKManagedObjectContextAdditions::presentError(error);
}

namespace {

// One process-wide store per class, made under a lock on first use.
struct StoreSlot
{
    QMutex mutex;
    std::unique_ptr<WABPrintTemplateStore> store;
};

WABPrintTemplateStore *sharedStore(StoreSlot &slot, const WABPrintStoreKind &kind)
{
    QMutexLocker locker(&slot.mutex);
    if (!slot.store) {
        slot.store = std::make_unique<WABPrintTemplateStore>(kind, WABPrintTemplateStore::defaultPath(kind.fileName));
        // The print windows use the store from the application's thread,
        // whichever thread asked first and opened it.
        QCoreApplication *app = QCoreApplication::instance();
        if (app && QThread::currentThread() != app->thread()) {
            slot.store->moveToThread(app->thread());
            if (ManagedObjectContext *context = slot.store->managedObjectContext())
                context->moveToThread(app->thread());
        }
    }
    return slot.store.get();
}

void resetStore(StoreSlot &slot)
{
    QMutexLocker locker(&slot.mutex);
    slot.store.reset();
}

WABPrintStoreKind makeKind(const char *className, const char *file, const char *key, uint version,
                           std::shared_ptr<const ManagedObjectModel> (*model)(),
                           std::shared_ptr<const ManagedObjectModel> (*olderModel)(), const char *logName)
{
    WABPrintStoreKind kind;
    kind.className = QString::fromLatin1(className);
    kind.fileName = QString::fromLatin1(file);
    kind.versionKey = QString::fromLatin1(key);
    kind.currentVersion = version;
    kind.model = model;
    if (olderModel)
        kind.olderModel = olderModel;
    kind.migrationLogName = QString::fromLatin1(logName);
    return kind;
}

} // namespace

#define WAB_PRINT_STORE_DEFINE(Name, File, Key, Version, Model, OlderModel, LogName)                                   \
    namespace {                                                                                                        \
    StoreSlot &Name##Slot()                                                                                            \
    {                                                                                                                  \
        static StoreSlot slot;                                                                                         \
        return slot;                                                                                                   \
    }                                                                                                                  \
    const bool Name##Registered = [] {                                                                                 \
        ClassRegistry::registerClass(QStringLiteral(#Name), [] { return Name::sharedInstance(); });                   \
        return true;                                                                                                   \
    }();                                                                                                               \
    }                                                                                                                  \
    const WABPrintStoreKind &Name::kind()                                                                              \
    {                                                                                                                  \
        static const WABPrintStoreKind kind = makeKind(#Name, File, Key, Version, Model, OlderModel, LogName);         \
        return kind;                                                                                                   \
    }                                                                                                                  \
    WABPrintTemplateStore *Name::sharedInstance() { return sharedStore(Name##Slot(), kind()); }                        \
    void Name::resetSharedInstance() { resetStore(Name##Slot()); }

WAB_PRINT_STORE_DEFINE(WABContactPrintModel, "ContactPrintTemplate.coredata", "com.norvale.ContactPrintModel.version",
                       2, WABKPrintContactModel, nullptr, "ContactPrintTemplate.coredata")
WAB_PRINT_STORE_DEFINE(WABComPrintModel, "ComPrintTemplate.coredata", "com.norvale.ComPrintModel.version", 2,
                       WABPrintComModel, nullptr, "ComPrintTemplate.coredata")
WAB_PRINT_STORE_DEFINE(WABEventPrintModel, "EventPrintTemplate.coredata", "com.norvale.EventPrintModel.version", 5,
                       WCLKPrintCalendarElementV2Model, WABPrintCalendarElementModel, "EventPrint")
WAB_PRINT_STORE_DEFINE(WABTaskPrintModel, "TaskPrintTemplate.coredata", "com.norvale.TaskPrintModel.version", 5,
                       WCLKPrintCalendarElementV2Model, WABPrintCalendarElementModel, "TaskPrint data")
WAB_PRINT_STORE_DEFINE(WABProjectPrintModel, "ProjectPrintTemplate.coredata", "com.norvale.ProjectPrintModel.version",
                       2, WABPrintProjectModel, nullptr, "ProjectPrintTemplate.coredata")
