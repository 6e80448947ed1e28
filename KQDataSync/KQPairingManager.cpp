#include "KQPairingManager.h"

#include "KQDataSyncModel.h"
#include "KQDescription_p.h"
#include "KQMaster.h"
#include "KQPairing.h"
#include "KQSlave.h"

#include "platform/foundation/Log.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/ManagedObjectModel.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"

using namespace platform;

const QString KQPairingManager::kVersionKey = QStringLiteral("com.norvale.KQPairingManager.version");

struct KQPairingManager::Private
{
    std::shared_ptr<PersistentStoreCoordinator> coordinator;
    std::shared_ptr<const ManagedObjectModel> model;
    std::unique_ptr<ManagedObjectContext> context;
    QString storePath;
};

namespace {

const QString kPairing = QStringLiteral("Pairing");

QString errorText(const ObjectStoreError &error)
{
    return QStringLiteral("Error Domain=%1 Code=%2 \"%3\"").arg(error.domain).arg(error.code).arg(error.description());
}

KQPairingManager::ErrorPresenter &errorPresenter()
{
    static KQPairingManager::ErrorPresenter presenter;
    return presenter;
}

void present(const ObjectStoreError &error)
{
    if (const KQPairingManager::ErrorPresenter &presenter = errorPresenter())
        presenter(error);
}

} // namespace

void KQPairingManager::setErrorPresenter(ErrorPresenter presenter)
{
    errorPresenter() = std::move(presenter);
}

KQPairingManager::KQPairingManager() : d(std::make_unique<Private>()) {}

KQPairingManager::~KQPairingManager()
{
    // The context's objects go before the coordinator they read from.
    d->context.reset();
}

std::unique_ptr<KQPairingManager> KQPairingManager::initWithContentsOfFile(const QString &path, ObjectStoreError *error)
{
    std::unique_ptr<KQPairingManager> manager(new KQPairingManager());
    if (!manager->open(path, error))
        return {};
    return manager;
}

bool KQPairingManager::open(const QString &path, ObjectStoreError *error)
{
    d->model = kqDataSyncModelV1();
    if (!d->model) {
        ObjectStoreError noModel;
        setError(&noModel, ObjectStoreError::PersistentStoreOpen, QStringLiteral("The pairing model could not be built."));
        present(noModel);
        if (error)
            *error = noModel;
        return false;
    }
    d->coordinator = std::make_shared<PersistentStoreCoordinator>(d->model);
    d->context = std::make_unique<ManagedObjectContext>(d->coordinator);

    ObjectStoreError openError;
    PersistentStore *store = d->coordinator->addPersistentStore(PersistentStore::Type::SQLite, path, &openError);
    if (!store) {
        log(QStringLiteral("-[KQPairingManager initWithContentsOfFile:] can't open the store at %1: %2")
                .arg(path, errorText(openError)));
        present(openError);
        if (error)
            *error = openError;
        return false;
    }
    // A store stamped by another version of the library is not ours to read.
    const QVariant stamped = d->coordinator->metadataForPersistentStore(store).value(kVersionKey);
    bool known = true;
    if (stamped.isValid())
        known = stamped.toULongLong(&known) == kVersion && known;
    if (!known) {
        d->coordinator->removePersistentStore(store);
        const QString message = QStringLiteral("The pairing store %1 has version %2; version %3 is expected.")
                                    .arg(path, stamped.toString())
                                    .arg(kVersion);
        log(QStringLiteral("-[KQPairingManager initWithContentsOfFile:] %1").arg(message));
        ObjectStoreError refused;
        setError(&refused, ObjectStoreError::PersistentStoreOpen, message);
        present(refused);
        if (error)
            *error = refused;
        return false;
    }

    d->storePath = path;
    d->coordinator->setMetadata({ { kVersionKey, QVariant::fromValue<quint64>(kVersion) } }, store);
    ObjectStoreError saveError;
    if (!d->context->save(&saveError))
        log(QStringLiteral("%1 Error when saving moc: %2 - %3")
                .arg(QStringLiteral("-[KQPairingManager initWithContentsOfFile:]"), errorText(saveError),
                     saveError.message));
    return true;
}

std::shared_ptr<const ManagedObjectModel> KQPairingManager::managedObjectModel() const { return d->model; }
std::shared_ptr<PersistentStoreCoordinator> KQPairingManager::persistentStoreCoordinator() const { return d->coordinator; }
ManagedObjectContext *KQPairingManager::managedObjectContext() const { return d->context.get(); }
QString KQPairingManager::storePath() const { return d->storePath; }

bool KQPairingManager::savePairingManager(ObjectStoreError *error)
{
    return d->context->save(error);
}

KQPairing *KQPairingManager::createNewPairing()
{
    auto *pairing = d->context->insertNewObject<KQPairing>(kPairing);
    auto *master = d->context->insertNewObject<KQMaster>(QStringLiteral("Master"));
    auto *slave = d->context->insertNewObject<KQSlave>(QStringLiteral("Slave"));
    master->setPairing(pairing);
    slave->setPairing(pairing);
    return pairing;
}

KQPairing *KQPairingManager::findPairing(const char *method, const char *format, const QString &argument,
                                         ObjectStoreError *error)
{
    if (argument.isNull())
        return nullptr;
    const FetchRequest request(kPairing, Predicate::predicateWithFormat(QString::fromLatin1(format), { argument }));
    ObjectStoreError fetchError;
    const QList<ManagedObject *> found = d->context->executeFetchRequest(request, &fetchError);
    if (fetchError.isError()) {
        present(fetchError);
        log(QStringLiteral("KQPairingManager,%1 error during fetch:%2\n%3")
                .arg(QLatin1String(method), errorText(fetchError), fetchError.message));
        if (error)
            *error = fetchError;
        return nullptr;
    }
    if (found.size() == 1)
        return qobject_cast<KQPairing *>(found.first());
    if (found.size() > 1) {
        QStringList ids;
        for (ManagedObject *object : found)
            ids.append(static_cast<KQPairing *>(object)->kqUniqueId());
        log(QStringLiteral("KQPairingManager,%1 There should not be several pairing with the same uniqueId:%2\n%3\nerror:%4")
                .arg(QLatin1String(method), argument, QStringLiteral("(%1)").arg(ids.join(QStringLiteral(", "))),
                     QStringLiteral("(null)")));
    }
    return nullptr;
}

KQPairing *KQPairingManager::findPairingFromSlaveDeviceUID(const QString &deviceUid, ObjectStoreError *error)
{
    return findPairing("findPairingFromSlaveDeviceUID:", "slave.kqDevice_uid = %@", deviceUid, error);
}

KQPairing *KQPairingManager::findPairingFromSlaveUID(const QString &uniqueId, ObjectStoreError *error)
{
    return findPairing("findPairingFromSlaveUID:", "slave.kqUniqueId = %@", uniqueId, error);
}

KQPairing *KQPairingManager::findPairingFromMasterUID(const QString &uniqueId, ObjectStoreError *error)
{
    return findPairing("findPairingFromMasterUID:", "master.kqUniqueId = %@", uniqueId, error);
}

QList<KQPairing *> KQPairingManager::allPairings(ObjectStoreError *error)
{
    ObjectStoreError fetchError;
    const QList<ManagedObject *> found = d->context->executeFetchRequest(FetchRequest(kPairing), &fetchError);
    if (fetchError.isError()) {
        present(fetchError);
        log(QStringLiteral("KQPairingManager,allPairings error during fetch:%1\n%2")
                .arg(errorText(fetchError), fetchError.message));
        if (error)
            *error = fetchError;
        return {};
    }
    QList<KQPairing *> pairings;
    pairings.reserve(found.size());
    for (ManagedObject *object : found)
        pairings.append(static_cast<KQPairing *>(object));
    return pairings;
}

void KQPairingManager::deletePairing(KQPairing *pairing)
{
    if (pairing && pairing->managedObjectContext() == d->context.get())
        d->context->deleteObject(pairing);
}

bool KQPairingManager::cleanAllPairings(ObjectStoreError *error)
{
    // A failed listing (shown and logged by allPairings) deletes nothing, but
    // the save still runs: what the caller left pending is made permanent as
    // after any clean-up.
    ObjectStoreError fetchError;
    const QList<KQPairing *> pairings = allPairings(&fetchError);
    for (KQPairing *pairing : pairings)
        d->context->deleteObject(pairing);
    ObjectStoreError saveError;
    if (savePairingManager(&saveError)) {
        if (!fetchError.isError())
            return true;
        if (error)
            *error = fetchError;
        return false;
    }
    present(saveError);
    log(QStringLiteral("%1 error during save of MOC:%2\n%3")
            .arg(QStringLiteral("-[KQPairingManager cleanAllPairings]"), errorText(saveError), saveError.message));
    if (error)
        *error = saveError;
    return false;
}

QString KQPairingManager::prettyPrint(bool master, bool spaced)
{
    const QList<KQPairing *> pairings = allPairings();
    const QString gap = spaced ? QStringLiteral("\n\n") : QString();
    QString text = QStringLiteral("===== %1 pairing(s) =====").arg(pairings.size()) + gap;
    for (KQPairing *pairing : pairings) {
        text += QStringLiteral("*** Pairing %1 - Session %2 ***")
                    .arg(kqDescription(pairing->valueForKey(QStringLiteral("kqUniqueId"))),
                         kqDescription(pairing->valueForKey(QStringLiteral("kqSessionId"))))
            + gap;
        const KQPairingSide *side = master ? static_cast<KQPairingSide *>(pairing->master())
                                           : static_cast<KQPairingSide *>(pairing->slave());
        text += side ? side->prettyPrintChanges() : QStringLiteral("(null)");
    }
    return text;
}

QString KQPairingManager::prettyPrintMaster()
{
    return prettyPrint(true, true) + QStringLiteral("===================");
}

QString KQPairingManager::prettyPrintSlave()
{
    return prettyPrint(false, false);
}
