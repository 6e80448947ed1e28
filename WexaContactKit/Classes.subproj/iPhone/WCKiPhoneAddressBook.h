#pragma once

// The phone edition's contact store: persons, groups, categories and the
// persons' multi-valued properties in an object store of its own (the model
// "PLMAddressBook"), at a location its creator chooses, with the "me"
// person's unique id in the store's metadata. It is a second implementation
// of WCKAddressBook that nothing in the system creates on its own; the
// shared store is never one.
//
// Records are made inside the store (WCKiPhonePerson::create,
// WCKiPhoneGroup::create) and belong to its context and thread.
//
// Notifications, posted through platform::NotificationCenter with the store
// as sender and object: kWCKDatabaseWillChangeNotification before each save
// of its context, kWCKDatabaseChangedNotification after it. Their user info:
// kWCKInsertedRecords, kWCKUpdatedRecords and kWCKDeletedRecords hold the
// unique ids (QStringList, no repeats) of the persons and groups concerned;
// "inserted", "updated" and "deleted" hold those records (QObject pointers).
// A changed property row counts as a change of its person.

#include "WCKAddressBook.h"

#include "platform/objectstore/ObjectStoreError.h"

#include <QHash>
#include <QPointer>
#include <QUrl>

#include <memory>

namespace platform {
class ManagedObject;
class ManagedObjectModel;
class PersistentStoreCoordinator;
struct ContextNotification;
} // namespace platform

class WCKiPhoneAddressBookManagedObjectContext;
class WCKiPhoneGroup;
class WCKiPhonePerson;
class WCKiPhoneRecord;

class WCKiPhoneAddressBook : public WCKAddressBook
{
    Q_OBJECT
public:
    // The metadata entry holding the "me" person's unique id.
    static const QString kMeUniqueIdMetadataKey;
    // The user-info keys of the record objects in the change notifications.
    static const QString kInsertedObjectsKey;
    static const QString kUpdatedObjectsKey;
    static const QString kDeletedObjectsKey;

    // A store needs a location: raises "Incompatible platform".
    WCKiPhoneAddressBook();
    // A store over the SQLite file at the URL (created when missing), or in
    // memory for an empty URL. Nothing (and *error set) when the file cannot
    // be opened as a store.
    static std::unique_ptr<WCKiPhoneAddressBook> initWithURL(const QUrl &url, platform::ObjectStoreError *error = nullptr);
    ~WCKiPhoneAddressBook() override;

    // The stack.
    std::shared_ptr<const platform::ManagedObjectModel> managedObjectModel() const;
    void setManagedObjectModel(std::shared_ptr<const platform::ManagedObjectModel> model);
    WCKiPhoneAddressBookManagedObjectContext *managedObjectContext() const;
    std::shared_ptr<platform::PersistentStoreCoordinator> coordinator() const;
    void setCoordinator(std::shared_ptr<platform::PersistentStoreCoordinator> coordinator);
    QUrl fileURL() const;
    // The URL of the file as text (not a file-system path).
    QString filePath() const;
    static QString applicationDocumentsDirectory();
    bool hasUnsavedChanges() const override;

    // Records. An id held by two records is an assertion failure.
    WCKiPhoneRecord *recordForUniqueId(const QString &uniqueId);
    using WCKAddressBook::recordForUniqueId;
    QList<WCKiPhoneRecord *> recordsForUniqueIds(const QStringList &uniqueIds);
    // Persons or groups, as the first id says; nothing for other ids.
    QList<WCKiPhoneRecord *> recordsOfTheSameTypeForUniqueIds(const QStringList &uniqueIds);
    QList<WCKiPhonePerson *> people();
    QList<WCKiPhoneGroup *> groups();
    // Records are inserted when they are made: raises "API not supported!".
    bool addRecord(const WCKRecordPtr &record) override;
    bool addRecord(WCKiPhoneRecord *record);
    using WCKAddressBook::removeRecord;
    // Deletions reach the file at the next save.
    bool removeRecord(WCKiPhoneRecord *record);
    bool removeRecords(const QList<WCKiPhoneRecord *> &records);
    bool removeRecordForUniqueIds(const QStringList &uniqueIds);
    // "WCKiPhonePerson", "WCKiPhoneGroup" or nothing.
    static QString recordClassFromUniqueId(const QString &uniqueId);

    // "Me": read from the metadata on first use; a change is written with
    // the next save (clearing it removes the entry).
    WCKiPhonePerson *me();
    using WCKAddressBook::setMe;
    void setMe(WCKiPhonePerson *person);

    // Saving; the phone store never writes the system address book, so
    // saveAppleAddressBook and its error are ignored.
    bool save() override;
    bool saveAndReturnError(QString *error) override;
    bool saveAndReturnError(platform::ObjectStoreError *error);
    bool save(platform::ObjectStoreError *error, bool saveAppleAddressBook, platform::ObjectStoreError *appleAddressBookError);

    QString defaultCountryCode() const override;
    qint64 defaultNameOrdering() const override { return 0; }

    // Handlers of the context's will-save and did-save points.
    void iphoneAddressBookContextWillSave(const platform::ContextNotification &notification);
    void iphoneAddressBookContextDidSave(const platform::ContextNotification &notification);

private:
    explicit WCKiPhoneAddressBook(const QUrl &url, platform::ObjectStoreError *error);
    void observeContext();
    QVariantMap changeUserInfo(const QList<platform::ManagedObject *> &inserted,
                               const QList<platform::ManagedObject *> &updated,
                               const QList<platform::ManagedObject *> &deleted) const;
    QList<platform::ManagedObject *> fetch(const QString &entityName, const QString &format,
                                           const QVariantList &arguments, bool *failed = nullptr);

    std::shared_ptr<const platform::ManagedObjectModel> m_model;
    std::shared_ptr<platform::PersistentStoreCoordinator> m_coordinator;
    std::unique_ptr<WCKiPhoneAddressBookManagedObjectContext> m_context;
    QPointer<WCKiPhonePerson> m_me;
    bool m_meHasChanged = false;
    bool m_storeAdded = false;
    // Unique ids of the records a running save deletes.
    QHash<const platform::ManagedObject *, QString> m_deletedIds;
};
