#include "WCKiPhoneAddressBook.h"

#include "PLMAddressBookModel.h"
#include "WCKGlobals.h"
#include "WCKiPhoneAddressBookManagedObjectContext.h"
#include "WCKiPhoneException.h"
#include "WCKiPhoneGroup.h"
#include "WCKiPhoneObjectCasts.h"
#include "WCKiPhonePerson.h"
#include "WCKiPhoneProperty.h"

#include "WFKManagedObjectContextAdditions.h"

#include "platform/foundation/Log.h"
#include "platform/objectstore/ManagedObjectModel.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"

#include <QLocale>
#include <QSet>
#include <QStandardPaths>

using namespace platform;

const QString WCKiPhoneAddressBook::kMeUniqueIdMetadataKey = QStringLiteral("PLMAddressBookMeUniqueId");
const QString WCKiPhoneAddressBook::kInsertedObjectsKey = QStringLiteral("inserted");
const QString WCKiPhoneAddressBook::kUpdatedObjectsKey = QStringLiteral("updated");
const QString WCKiPhoneAddressBook::kDeletedObjectsKey = QStringLiteral("deleted");

namespace {

const QString kClassName = QStringLiteral("WCKiPhoneAddressBook");

bool isRecordEntity(const ManagedObject *object)
{
    const QString &name = object->entity()->name();
    return name == QLatin1String("Person") || name == QLatin1String("Group");
}

bool isPropertyRowEntity(const ManagedObject *object)
{
    static const QSet<QString> rows = {QStringLiteral("EmailAddress"), QStringLiteral("CustomProperty"),
                                       QStringLiteral("InstantMessageService"), QStringLiteral("PhoneNumber"),
                                       QStringLiteral("OtherDate"), QStringLiteral("URL"),
                                       QStringLiteral("PostalAddress")};
    return rows.contains(object->entity()->name());
}

// The unique ids and the objects of one kind of change, without repeats,
// in the order first met.
class ChangeSet
{
public:
    // knownIds: ids read before the save, for records that can no longer be read.
    explicit ChangeSet(const QHash<const ManagedObject *, QString> &knownIds) : knownIds(knownIds) {}

    const QHash<const ManagedObject *, QString> &knownIds;
    QStringList ids;
    QVariantList objects;
    QSet<const ManagedObject *> seen;

    void add(ManagedObject *record)
    {
        if (!record || seen.contains(record))
            return;
        seen.insert(record);
        const auto known = knownIds.constFind(record);
        ids.append(known != knownIds.cend() ? *known : record->valueForKey(QStringLiteral("uniqueId")).toString());
        objects.append(QVariant::fromValue<QObject *>(record));
    }
};

} // namespace

WCKiPhoneAddressBook::WCKiPhoneAddressBook()
{
    throw WCKiPhoneException(QStringLiteral("Incompatible platform"),
                             QStringLiteral("init can't be used on Mac OS X. Use initWithURL: instead!"));
}

WCKiPhoneAddressBook::WCKiPhoneAddressBook(const QUrl &url, ObjectStoreError *error)
{
    m_coordinator = std::make_shared<PersistentStoreCoordinator>(managedObjectModel());
    m_context = std::make_unique<WCKiPhoneAddressBookManagedObjectContext>(this);

    ObjectStoreError addError;
    const PersistentStore *store =
        url.isEmpty() ? m_coordinator->addPersistentStore(PersistentStore::Type::InMemory, {}, &addError)
                      : m_coordinator->addPersistentStore(PersistentStore::Type::SQLite, url.toLocalFile(), &addError);
    m_storeAdded = store != nullptr;
    if (!m_storeAdded) {
        log(QStringLiteral("%1,%2 error when adding a persistent store:%3\n%4")
                .arg(kClassName, QStringLiteral("initWithURL:"), addError.message, addError.description()));
        if (error)
            *error = addError;
        return;
    }

    m_context->setPersistentStoreCoordinator(m_coordinator);
    m_context->processPendingChanges();
    ObjectStoreError saveError;
    if (!m_context->save(&saveError)) {
        WFKManagedObjectContextAdditions::presentError(saveError);
        log(QStringLiteral("%1,%2 error during save of MOC:%3").arg(kClassName, QStringLiteral("initWithURL:"), saveError.description()));
    }
    // Observed only now, so the first save above posts nothing.
    observeContext();
}

std::unique_ptr<WCKiPhoneAddressBook> WCKiPhoneAddressBook::initWithURL(const QUrl &url, ObjectStoreError *error)
{
    if (error)
        *error = ObjectStoreError();
    std::unique_ptr<WCKiPhoneAddressBook> book(new WCKiPhoneAddressBook(url, error));
    // A store without its file would take records and lose them: refuse it.
    if (!book->m_storeAdded)
        return nullptr;
    return book;
}

WCKiPhoneAddressBook::~WCKiPhoneAddressBook()
{
    if (m_context) {
        disconnect(m_context.get(), nullptr, this, nullptr);
        m_context->setAddressBook(nullptr);
    }
    m_me.clear();
    m_coordinator.reset();
    m_context.reset();
    m_model.reset();
}

void WCKiPhoneAddressBook::observeContext()
{
    connect(m_context.get(), &WCKiPhoneAddressBookManagedObjectContext::willSave, this,
            &WCKiPhoneAddressBook::iphoneAddressBookContextWillSave);
    connect(m_context.get(), &ManagedObjectContext::didSave, this, &WCKiPhoneAddressBook::iphoneAddressBookContextDidSave);
}

// ---- the stack --------------------------------------------------------------

std::shared_ptr<const ManagedObjectModel> WCKiPhoneAddressBook::managedObjectModel() const
{
    if (!m_model) {
        // Loaded on first use; a failure is logged and tried again next time.
        const_cast<WCKiPhoneAddressBook *>(this)->m_model = PLMAddressBookModel::model();
        if (!m_model)
            log(QStringLiteral("%1,%2 can't get fileSyStemRepresentation for .mom path:%3")
                    .arg(kClassName, QStringLiteral("managedObjectModel"), QStringLiteral("PLMAddressBook")));
    }
    return m_model;
}

void WCKiPhoneAddressBook::setManagedObjectModel(std::shared_ptr<const ManagedObjectModel> model)
{
    m_model = std::move(model);
}

WCKiPhoneAddressBookManagedObjectContext *WCKiPhoneAddressBook::managedObjectContext() const
{
    return m_context.get();
}

std::shared_ptr<PersistentStoreCoordinator> WCKiPhoneAddressBook::coordinator() const
{
    return m_coordinator;
}

void WCKiPhoneAddressBook::setCoordinator(std::shared_ptr<PersistentStoreCoordinator> coordinator)
{
    m_coordinator = std::move(coordinator);
}

QUrl WCKiPhoneAddressBook::fileURL() const
{
    const QList<PersistentStore *> stores = m_coordinator ? m_coordinator->persistentStores() : QList<PersistentStore *>();
    if (stores.isEmpty() || stores.first()->path().isEmpty())
        return {};
    return QUrl::fromLocalFile(stores.first()->path());
}

QString WCKiPhoneAddressBook::filePath() const
{
    return fileURL().toString();
}

QString WCKiPhoneAddressBook::applicationDocumentsDirectory()
{
    const QStringList folders = QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation);
    return folders.isEmpty() ? QString() : folders.last();
}

bool WCKiPhoneAddressBook::hasUnsavedChanges() const
{
    return m_context && m_context->hasChanges();
}

// ---- records ----------------------------------------------------------------

QList<ManagedObject *> WCKiPhoneAddressBook::fetch(const QString &entityName, const QString &format,
                                                   const QVariantList &arguments, bool *failed)
{
    const Predicate predicate = format.isEmpty() ? Predicate() : Predicate::predicateWithFormat(format, arguments);
    const auto result = WFKManagedObjectContextAdditions::executeFetchRequestWithEntityNameLoggingErrors(
        m_context.get(), entityName, predicate);
    if (failed)
        *failed = !result;
    return result.value_or(QList<ManagedObject *>());
}

WCKiPhoneRecord *WCKiPhoneAddressBook::recordForUniqueId(const QString &uniqueId)
{
    bool failed = false;
    const QList<ManagedObject *> found =
        fetch(QStringLiteral("Record"), QStringLiteral("uniqueId == %@"), {uniqueId}, &failed);
    WCKiPhoneAssert(!failed, QStringLiteral("Can't fetch records with uniqueId:%1").arg(uniqueId));
    WCKiPhoneAssert(found.size() < 2, QStringLiteral("Several records share the same uniqueId:%1").arg(uniqueId));
    return found.isEmpty() ? nullptr : qobject_cast<WCKiPhoneRecord *>(found.last());
}

QList<WCKiPhoneRecord *> WCKiPhoneAddressBook::recordsForUniqueIds(const QStringList &uniqueIds)
{
    return WCKiPhoneObjectsOfClass<WCKiPhoneRecord>(
        fetch(QStringLiteral("Record"), QStringLiteral("uniqueId IN %@"), {uniqueIds}));
}

QList<WCKiPhoneRecord *> WCKiPhoneAddressBook::recordsOfTheSameTypeForUniqueIds(const QStringList &uniqueIds)
{
    if (uniqueIds.isEmpty())
        return {};
    const QString &first = uniqueIds.first();
    QString entity;
    if (first.contains(QLatin1String("Person")))
        entity = QStringLiteral("Person");
    else if (first.contains(QLatin1String("Group")))
        entity = QStringLiteral("Group");
    else
        return {};
    return WCKiPhoneObjectsOfClass<WCKiPhoneRecord>(fetch(entity, QStringLiteral("uniqueId IN %@"), {uniqueIds}));
}

QList<WCKiPhonePerson *> WCKiPhoneAddressBook::people()
{
    bool failed = false;
    const QList<ManagedObject *> found = fetch(QStringLiteral("Person"), {}, {}, &failed);
    WCKiPhoneAssert(!failed, QStringLiteral("Can't fetch people!"));
    return WCKiPhoneObjectsOfClass<WCKiPhonePerson>(found);
}

QList<WCKiPhoneGroup *> WCKiPhoneAddressBook::groups()
{
    bool failed = false;
    const QList<ManagedObject *> found = fetch(QStringLiteral("Group"), {}, {}, &failed);
    WCKiPhoneAssert(!failed, QStringLiteral("Can't fetch groups!"));
    return WCKiPhoneObjectsOfClass<WCKiPhoneGroup>(found);
}

bool WCKiPhoneAddressBook::addRecord(const WCKRecordPtr &)
{
    return addRecord(static_cast<WCKiPhoneRecord *>(nullptr));
}

bool WCKiPhoneAddressBook::addRecord(WCKiPhoneRecord *)
{
    throw WCKiPhoneException(QStringLiteral("API not supported!"),
                             QStringLiteral("You can't add a record! because of Core Data, the record is already inserted!"));
}

bool WCKiPhoneAddressBook::removeRecord(WCKiPhoneRecord *record)
{
    if (record && record->managedObjectContext() == m_context.get())
        m_context->deleteObject(record);
    return true;
}

bool WCKiPhoneAddressBook::removeRecords(const QList<WCKiPhoneRecord *> &records)
{
    QList<ManagedObject *> objects;
    for (WCKiPhoneRecord *record : records) {
        if (record && record->managedObjectContext() == m_context.get())
            objects.append(record);
    }
    WFKManagedObjectContextAdditions::deleteObjects(m_context.get(), objects);
    return true;
}

bool WCKiPhoneAddressBook::removeRecordForUniqueIds(const QStringList &uniqueIds)
{
    return removeRecords(recordsForUniqueIds(uniqueIds));
}

QString WCKiPhoneAddressBook::recordClassFromUniqueId(const QString &uniqueId)
{
    if (uniqueId.endsWith(QLatin1String(":ABPerson")))
        return QStringLiteral("WCKiPhonePerson");
    if (uniqueId.endsWith(QLatin1String(":ABGroup")))
        return QStringLiteral("WCKiPhoneGroup");
    return {};
}

// ---- me ---------------------------------------------------------------------

WCKiPhonePerson *WCKiPhoneAddressBook::me()
{
    if (m_me)
        return m_me;
    const QList<PersistentStore *> stores = m_coordinator->persistentStores();
    if (stores.isEmpty())
        return nullptr;
    const QString meId = m_coordinator->metadataForPersistentStore(stores.last()).value(kMeUniqueIdMetadataKey).toString();
    if (meId.isEmpty())
        return nullptr;
    m_me = qobject_cast<WCKiPhonePerson *>(recordForUniqueId(meId));
    return m_me;
}

void WCKiPhoneAddressBook::setMe(WCKiPhonePerson *person)
{
    m_me = person;
    m_meHasChanged = true;
}

// ---- saving -----------------------------------------------------------------

bool WCKiPhoneAddressBook::save()
{
    return saveAndReturnError(static_cast<ObjectStoreError *>(nullptr));
}

bool WCKiPhoneAddressBook::saveAndReturnError(QString *error)
{
    ObjectStoreError storeError;
    const bool saved = saveAndReturnError(&storeError);
    if (error)
        *error = saved ? QString() : storeError.description();
    return saved;
}

bool WCKiPhoneAddressBook::saveAndReturnError(ObjectStoreError *error)
{
    return save(error, false, nullptr);
}

bool WCKiPhoneAddressBook::save(ObjectStoreError *error, bool, ObjectStoreError *)
{
    const QList<PersistentStore *> stores = m_coordinator->persistentStores();
    if (m_meHasChanged && !stores.isEmpty()) {
        PersistentStore *store = stores.last();
        QVariantMap metadata = m_coordinator->metadataForPersistentStore(store);
        const QString meId = m_me ? m_me->uniqueId() : QString();
        // A cleared "me" is written too, so it stays cleared at the next launch.
        if (meId.isEmpty())
            metadata.remove(kMeUniqueIdMetadataKey);
        else
            metadata.insert(kMeUniqueIdMetadataKey, meId);
        m_coordinator->setMetadata(metadata, store);
        m_context->setMetadataPending();
    }
    const bool saved = m_context->save(error);
    if (saved) {
        m_meHasChanged = false;
        if (error)
            *error = ObjectStoreError();
    }
    return saved;
}

QString WCKiPhoneAddressBook::defaultCountryCode() const
{
    const QString name = QLocale().name(); // "fr_FR"
    const qsizetype separator = name.indexOf(QLatin1Char('_'));
    return separator < 0 ? QString() : name.mid(separator + 1);
}

// ---- change notifications ---------------------------------------------------

QVariantMap WCKiPhoneAddressBook::changeUserInfo(const QList<ManagedObject *> &inserted,
                                                 const QList<ManagedObject *> &updated,
                                                 const QList<ManagedObject *> &deleted) const
{
    ChangeSet insertedSet{m_deletedIds}, updatedSet{m_deletedIds}, deletedSet{m_deletedIds};
    const QSet<ManagedObject *> insertedOrDeleted = QSet<ManagedObject *>(inserted.cbegin(), inserted.cend())
        | QSet<ManagedObject *>(deleted.cbegin(), deleted.cend());
    for (ManagedObject *object : inserted) {
        if (isRecordEntity(object))
            insertedSet.add(object);
    }
    for (ManagedObject *object : updated) {
        if (isRecordEntity(object)) {
            updatedSet.add(object);
        } else if (isPropertyRowEntity(object)) {
            // A changed row is a change of its person, unless the person
            // itself comes or goes in this save.
            ManagedObject *owner = object->objectForKey(QStringLiteral("owner"));
            if (owner && !insertedOrDeleted.contains(owner))
                updatedSet.add(owner);
        }
    }
    for (ManagedObject *object : deleted) {
        if (isRecordEntity(object))
            deletedSet.add(object);
    }
    return {{kWCKInsertedRecords, insertedSet.ids},    {kWCKUpdatedRecords, updatedSet.ids},
            {kWCKDeletedRecords, deletedSet.ids},      {kInsertedObjectsKey, insertedSet.objects},
            {kUpdatedObjectsKey, updatedSet.objects},  {kDeletedObjectsKey, deletedSet.objects}};
}

void WCKiPhoneAddressBook::iphoneAddressBookContextWillSave(const ContextNotification &notification)
{
    // Deleted records cannot be read once the save is done: keep their ids.
    m_deletedIds.clear();
    for (ManagedObject *object : m_context->deletedObjects()) {
        if (isRecordEntity(object))
            m_deletedIds.insert(object, object->valueForKey(QStringLiteral("uniqueId")).toString());
    }
    QList<ManagedObject *> updated = notification.updatedObjects;
    for (ManagedObject *object : m_context->updatedObjects()) {
        if (isRecordEntity(object) && !updated.contains(object))
            updated.append(object);
    }
    post(kWCKDatabaseWillChangeNotification,
         changeUserInfo(notification.insertedObjects, updated, notification.deletedObjects));
}

void WCKiPhoneAddressBook::iphoneAddressBookContextDidSave(const ContextNotification &notification)
{
    post(kWCKDatabaseChangedNotification,
         changeUserInfo(notification.insertedObjects, notification.updatedObjects, notification.deletedObjects));
    m_deletedIds.clear();
}
