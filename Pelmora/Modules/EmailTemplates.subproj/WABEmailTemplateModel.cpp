#include "WABEmailTemplateModel.h"

#include "CWEmailingDataModel.h"
#include "CWTemplate.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"
#include "platform/ui/Alert.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

using namespace platform;

const QString WABEmailTemplateModel::versionKey = QStringLiteral("com.norvale.EmailTemplateModel.version");

namespace {

std::unique_ptr<WABEmailTemplateModel> &sharedModel()
{
    static std::unique_ptr<WABEmailTemplateModel> model;
    return model;
}

QString errorDetails(const ObjectStoreError &error)
{
    return error.message;
}

} // namespace

WABEmailTemplateModel *WABEmailTemplateModel::sharedInstance()
{
    std::unique_ptr<WABEmailTemplateModel> &model = sharedModel();
    if (!model) {
        model = std::make_unique<WABEmailTemplateModel>(defaultStorePath());
        ClassRegistry::registerClass(QStringLiteral("WABEmailTemplateModel"), [] { return sharedModel().get(); });
    }
    return model.get();
}

void WABEmailTemplateModel::resetSharedInstance()
{
    ClassRegistry::unregisterClass(QStringLiteral("WABEmailTemplateModel"));
    sharedModel().reset();
}

QString WABEmailTemplateModel::defaultStorePath()
{
    return paths::applicationSupportFolder() + QStringLiteral("/EmailTemplate.coredata");
}

MigrationFunction WABEmailTemplateModel::defaultMigration()
{
    return CWEmailingDataModel::migrateVersion1;
}

WABEmailTemplateModel::WABEmailTemplateModel(const QString &path, MigrationFunction migrate)
    : m_path(path)
{
    // 1-2. A first-version store (or one without a version) is migrated first.
    if (!migrateIfNeeded(migrate))
        return;

    // 3. The stack over the current model.
    m_coordinator = std::make_shared<PersistentStoreCoordinator>(CWEmailingDataModel::model());
    m_context = std::make_unique<ManagedObjectContext>(m_coordinator);
    ObjectStoreError error;
    m_primaryStore = m_coordinator->addPersistentStore(PersistentStore::Type::SQLite, m_path, &error);
    if (!m_primaryStore) {
        m_openError = error;
        present(error);
        log(QStringLiteral("WABEmailTemplateModel,init error when adding a persistent store:%1\n%2")
                .arg(error.message, errorDetails(error)));
        return;
    }

    // 5. Every opening writes the current version.
    QVariantMap metadata = m_coordinator->metadataForPersistentStore(m_primaryStore);
    metadata.insert(versionKey, currentVersion);
    m_coordinator->setMetadata(metadata, m_primaryStore);
    ObjectStoreError saveError;
    if (!m_context->save(&saveError)) {
        present(saveError);
        log(QStringLiteral("WABEmailTemplateModel,init error when saving MOC:%1\n%2")
                .arg(saveError.message, errorDetails(saveError)));
    }
}

WABEmailTemplateModel::~WABEmailTemplateModel()
{
    // The context goes before the coordinator it works on.
    m_context.reset();
}

std::shared_ptr<const ManagedObjectModel> WABEmailTemplateModel::managedObjectModel() const
{
    return CWEmailingDataModel::model();
}

QString WABEmailTemplateModel::freeBackupPath(const QString &storePath)
{
    return platform::freeMigrationBackupPath(storePath);
}

bool WABEmailTemplateModel::migrateIfNeeded(const MigrationFunction &migrate)
{
    // Nothing to migrate when there is no store yet.
    if (!QFileInfo(m_path).isFile())
        return true;
    ObjectStoreError readError;
    const QVariantMap metadata = PersistentStoreCoordinator::metadataForPersistentStoreAtPath(m_path, &readError);
    if (!readError.isError() && metadata.value(versionKey).toUInt() > 1)
        return true;
    log(QStringLiteral("*** Should migrate existing EmailTemplate data to version %1 ***").arg(currentVersion));
    const QString backup = freeBackupPath(m_path);
    ObjectStoreError error = readError;
    const bool migrated = !readError.isError()
        && platform::migrateStore(m_path, CWEmailingDataModel::modelVersion1(), CWEmailingDataModel::model(), migrate,
                                  { { versionKey, currentVersion } }, &error, backup);
    if (!migrated) {
        // The store stays as it was, and is not opened: opening it over the
        // new model, or seeding it, could lose what it holds.
        m_openError = error;
        present(error);
        log(QStringLiteral("Can't migrate store:%1").arg(error.message));
        return false;
    }
    m_backupPath = backup;
    log(QStringLiteral("*** Migration of EmailTemplate data to version %1 *** succeed!").arg(currentVersion));
    return true;
}

void WABEmailTemplateModel::present(const ObjectStoreError &error)
{
    AlertRequest request;
    request.style = AlertRequest::Style::Critical;
    request.messageText = QStringLiteral("The e-mail templates cannot be opened.");
    request.informativeText = error.message;
    Alert::show(request, nullptr);
}

bool WABEmailTemplateModel::save()
{
    if (!m_context)
        return false;
    ObjectStoreError error;
    if (m_context->save(&error))
        return true;
    present(error);
    log(QStringLiteral("WABEmailTemplateModel,save error during managedObjectContextSave:%1\n%2")
            .arg(error.message, errorDetails(error)));
    return false;
}

QList<CWTemplate *> WABEmailTemplateModel::templatesOfKind(int kind)
{
    QList<CWTemplate *> out;
    if (!m_context || !m_primaryStore)
        return out;
    ObjectStoreError error;
    const QList<ManagedObject *> found = m_context->executeFetchRequest(
        FetchRequest(QStringLiteral("Template"), Predicate::predicateWithFormat(QStringLiteral("invitation == %@"), { kind })),
        &error);
    if (error.isError()) {
        AlertRequest request;
        request.messageText = error.message;
        Alert::show(request, nullptr);
        return out;
    }
    for (ManagedObject *o : found)
        if (auto *t = qobject_cast<CWTemplate *>(o))
            out << t;
    // Saved templates by their row (the order they were first saved in);
    // unsaved ones after them, as inserted.
    std::stable_sort(out.begin(), out.end(), [](CWTemplate *a, CWTemplate *b) {
        const ManagedObjectID ia = a->objectID(), ib = b->objectID();
        if (ia.isTemporaryID() != ib.isTemporaryID())
            return ib.isTemporaryID();
        return !ia.isTemporaryID() && ia.primaryKey() < ib.primaryKey();
    });
    return out;
}

CWTemplate *WABEmailTemplateModel::findTemplateOfKind(int kind)
{
    const QList<CWTemplate *> found = templatesOfKind(kind);
    return found.isEmpty() ? nullptr : found.last();
}
