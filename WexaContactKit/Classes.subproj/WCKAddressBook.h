#pragma once

// The system's contact store: one record per person and group of the
// address book, kept current from the book's change notices, and the
// store's own change notifications carrying records instead of bare ids.
//
// Notifications go through platform::NotificationCenter::defaultCenter()
// with the store as sender and as object (a QObject pointer); their user
// info keeps the book's id lists and adds kWCKInsertedRecords,
// kWCKUpdatedRecords and kWCKDeletedRecords, lists of WCKRecordPtr.

#include "WCKGroup.h"
#include "WCKPerson.h"
#include "WCKRecord.h"

#include "platform/addressbook/ABSearchElement.h"

#include <QObject>
#include <QVariantMap>

#include <memory>

namespace platform {
class ABAddressBook;
}

class WCKRemoteAddressBook;

class WCKAddressBook : public QObject
{
    Q_OBJECT
public:
    // The shared store, made on first use over the user's book.
    static WCKAddressBook *sharedAddressBook();
    // Starts reading the user's book ahead (platform::ABAddressBook::
    // openSharedAddressBookAhead); the reading thread also makes the
    // records of its people, which the first sharedAddressBook() takes
    // while the book's records are still those they were made of.
    static void openSharedAddressBookAhead();
    // Replaces the shared store (a store over another book file, or nullptr
    // to make a new one on next use). The previous store is deleted.
    static void setSharedAddressBook(std::unique_ptr<WCKAddressBook> store);
    // The book records are looked up in: the shared store's when there is
    // one, else the user's book.
    static platform::ABAddressBook *currentABAddressBook();

    ~WCKAddressBook() override;

    platform::ABAddressBook *ab() const { return m_ab; }

    // Lookups. Ids holding "ABPerson" are persons, ids holding "Group"
    // groups and smart groups; anything else answers nothing.
    virtual WCKRecordPtr recordForUniqueId(const QString &uniqueId) const;
    // One entry per id in order; an id without record gives notFoundMarker,
    // or is skipped when the marker is invalid.
    QVariantList recordsForUniqueIds(const QStringList &uniqueIds, const QVariant &notFoundMarker = {}) const;
    QList<WCKRecordPtr> existingRecordsForUniqueIds(const QStringList &uniqueIds) const;
    // The table is chosen by the first id.
    QVariantList recordsOfTheSameTypeForUniqueIds(const QStringList &uniqueIds,
                                                  const QVariant &notFoundMarker = {}) const;
    WCKPersonPtr me() const;
    QList<WCKPersonPtr> people() const;
    QList<WCKRecordPtr> groups() const;
    virtual QList<WCKRecordPtr> recordsMatchingSearchElement(const platform::ABSearchElement &element);
    QList<WCKPersonPtr> personsMatchingName(const QString &name);
    static QString recordClassFromUniqueId(const QString &uniqueId);

    // Changes (none of them saves).
    virtual bool addRecord(const WCKRecordPtr &record);
    bool addRecords(const QList<WCKRecordPtr> &records);
    // Adds the people in their order, the tables made room for once (an
    // import of thousands); answers those added.
    QList<WCKPersonPtr> addPeople(const QList<WCKPersonPtr> &people);
    virtual bool removeRecord(const WCKRecordPtr &record);
    bool removeRecords(const QList<WCKRecordPtr> &records);
    bool removeRecordForUniqueIds(const QStringList &uniqueIds);
    virtual bool setMe(const WCKPersonPtr &person);

    virtual bool save();
    virtual bool saveAndReturnError(QString *error);
    virtual bool hasUnsavedChanges() const;
    virtual QString formattedAddressFromDictionary(const QVariantMap &address) const;
    virtual QString defaultCountryCode() const;
    virtual qint64 defaultNameOrdering() const;

    // Rebuilds both tables and "me" from the book.
    void reloadFromAppleAB();

    // Snapshots for peers: the whole store, or the given groups and their members.
    std::shared_ptr<WCKRemoteAddressBook> remoteCopy() const;
    std::shared_ptr<WCKRemoteAddressBook> remoteCopyWithGroups(const QList<WCKGroupPtr> &groups) const;

    // Value dictionaries, answered by the loading store (empty here).
    virtual QVariantMap valuesForPropertiesForUID(const QStringList &properties, const QString &uniqueId) const;
    virtual QList<QVariantMap> valuesForPropertiesInGroupUID(const QStringList &properties,
                                                             const QString &groupUid) const;
    virtual QList<QVariantMap> valuesForPropertiesSortedByProperty(const QStringList &properties,
                                                                   const QString &sortProperty, int order,
                                                                   const QString &groupUid) const;
    virtual QSet<QString> membersUIDForGroupUID(const QString &groupUid) const;
    // The records of every person of the book, as reloadFromAppleAB takes
    // them: made of valuesForPropertiesInGroupUID's dictionaries here.
    virtual QList<WCKPersonPtr> loadPeople() const;

    // Handlers of the book's notices (user info with the book's id lists).
    void dataBaseChangedExternally(const QVariantMap &notice);
    void dataBaseChangedInternally(const QVariantMap &notice);

protected:
    // A store without a book (snapshots).
    WCKAddressBook();
    // A store over the book; handlers are connected, tables left empty.
    explicit WCKAddressBook(platform::ABAddressBook *book);

    // Table access for subclasses, each under its lock.
    void enterPerson(const WCKPersonPtr &person);
    void enterGroup(const WCKRecordPtr &group);
    void dropPerson(const QString &uniqueId);
    void dropGroup(const QString &uniqueId);
    void setMeRecord(const WCKPersonPtr &person);
    // Loads one record of the book into the tables (unknown to the store so far).
    WCKRecordPtr loadRecord(const QString &uniqueId);
    WCKRecordPtr wrapGroup(const platform::ABGroupPtr &group) const;
    // reloadFromAppleAB() with the people's records made already, by id.
    void reloadFromAppleAB(QHash<QString, WCKPersonPtr> people);
    void post(const QString &name, const QVariantMap &userInfo);

private:
    struct Private;
    std::unique_ptr<Private> d;
    platform::ABAddressBook *m_ab = nullptr;
};

// The shared store: loads every person and group of its book at creation
// and answers the value dictionaries.
class WCKCoreDataAddressBook : public WCKAddressBook
{
    Q_OBJECT
public:
    explicit WCKCoreDataAddressBook(platform::ABAddressBook *book);
    // Over a book whose people's records `people` holds by id, as
    // peopleOfBook() made them and none changed since.
    WCKCoreDataAddressBook(platform::ABAddressBook *book, QHash<QString, WCKPersonPtr> people);

    // The records of every person of `book`, as loadPeople() makes them.
    static QList<WCKPersonPtr> peopleOfBook(platform::ABAddressBook *book);

    QVariantMap valuesForPropertiesForUID(const QStringList &properties, const QString &uniqueId) const override;
    QList<QVariantMap> valuesForPropertiesInGroupUID(const QStringList &properties,
                                                     const QString &groupUid) const override;
    QList<QVariantMap> valuesForPropertiesSortedByProperty(const QStringList &properties, const QString &sortProperty,
                                                           int order, const QString &groupUid) const override;
    QSet<QString> membersUIDForGroupUID(const QString &groupUid) const override;
    // A person as the book read it keeps its values where the book keeps
    // them until they are needed (WCKPerson::personFromBookPerson); one
    // changed since is made of its dictionary.
    QList<WCKPersonPtr> loadPeople() const override;
};
