#pragma once

// The contact record: one person of the address book with a cached
// dictionary of its property values, so that lists, sorting and searching
// never go to the database. Writes go to the address book first and reach
// the cache only when the book took them.

#include "WCKCategoryList.h"
#include "WCKRecord.h"

#include "platform/addressbook/ABPerson.h"
#include "platform/addressbook/ABSearchElement.h"
#include "platform/foundation/Coding.h"

#include <QByteArray>
#include <QSet>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <mutex>

namespace platform {
class ABAddressBook;
class KeyedUnarchiver;
}

class WCKPerson;
class WCKRemotePerson;
using WCKPersonPtr = std::shared_ptr<WCKPerson>;
Q_DECLARE_METATYPE(WCKPersonPtr)

class WCKPerson : public WCKRecord, public platform::Coding
{
public:
    // A record outside the address book over a new free person; its cache
    // holds the unique id, creation and modification dates.
    WCKPerson();
    ~WCKPerson() override;

    static WCKPersonPtr create();
    // The record of a value dictionary: a recorded record when book (the
    // current book when nullptr) holds its unique id, else a free one. An
    // empty dictionary gives nullptr.
    static WCKPersonPtr personFromDictionary(const QVariantMap &dictionary, platform::ABAddressBook *book = nullptr);
    // The same for a dictionary under a unique id made for it just now,
    // which no book can hold yet: a free record, without a look-up (nor
    // opening the current book to make one).
    static WCKPersonPtr personFromNewDictionary(const QVariantMap &dictionary);
    // The same over a new person outside any book that holds its values in
    // the stored form (ABPerson::createWithStoredProperties): the record
    // personFromNewDictionary makes of the dictionary of those values less
    // the record's own dates, under the person's unique id.
    static WCKPersonPtr personFromNewStoredPerson(const platform::ABPersonPtr &person);
    // The record of a person of the book as the book read it: what
    // personFromDictionary makes of the person's values of
    // defaultPersonPropertiesAndOnlyProperties, its cache kept as a share of
    // the person's stored row. Single values are read from that row until the
    // cache is first read whole or written, as a book opening makes the
    // records of every person and the list reads only a few values of each.
    // nullptr when the person does not keep its stored form (changed since
    // it was read).
    static WCKPersonPtr personFromBookPerson(const platform::ABPersonPtr &person);
    // The person a record is, else nullptr. People made free of any book
    // (imports) are told by their exact type, cheaper than a cast down.
    static WCKPersonPtr fromRecord(const WCKRecordPtr &record);
    // A copy under a new identity (fresh unique id, dates set to now).
    static WCKPersonPtr personFromWCKPerson(const WCKPerson &other);
    // The last card of the data, outside the book; nullptr when there is none.
    static WCKPersonPtr personWithVCardRepresentation(const QByteArray &vCard);
    // The cards of the data; with cutShort, the number of lines left out of
    // each card that had more than a card keeps, by position in the list.
    static QList<WCKPersonPtr> peopleFromVCardData(const QByteArray &vCards,
                                                   QList<std::pair<qsizetype, int>> *cutShort = nullptr);
    // Splits a text into the data of each card (parsed in memory).
    static QList<QByteArray> arrayOfVCardData(const QString &text);

    // Class-wide property registry of persons (forwarded to the book's).
    static int addPropertiesAndTypes(const QVariantMap &namesAndTypes);
    static int removeProperties(const QStringList &names);
    static QStringList properties();
    static int typeOfProperty(const QString &property);
    static platform::ABSearchElement searchElementForProperty(const QString &property, const QString &label,
                                                              const QString &key, const QVariant &value,
                                                              int comparison);

    // Key-value keys <-> address book properties; empty when there is none.
    static QString keyForProperty(const QString &property);
    static QString propertyForKey(const QString &key);

    // Property lists (built on each call).
    static QStringList defaultABPersonProperties();
    static QStringList defaultABPersonPropertiesAndOnlyProperties();
    static QStringList defaultWCKPersonProperties();
    static QStringList defaultWCKPersonPropertiesAndOnlyProperties();
    static QStringList defaultPersonProperties();
    static QStringList defaultPersonPropertiesAndOnlyProperties();
    // The two registration dictionaries (name -> address book type).
    static QVariantMap standardPropertiesAndTypes();
    static QVariantMap ownPropertiesAndTypes();
    // Registers every property with the address book; logs a refusal.
    static void loadDefaultProperties();

    // Record state.
    bool isRecorded() const;
    void setIsRecorded(bool recorded);
    platform::ABPersonPtr abPerson() const;
    virtual void setPerson(const platform::ABPersonPtr &person);
    // The record made with this person from its dictionary, while it is
    // in no book and holds the cached values as they are (no cache write
    // since): what a book would store for this person. Nothing otherwise.
    platform::ABPersonPtr recordHoldingCache() const;
    // A copy of the cached dictionary.
    QVariantMap dictionaryRepresentation() const;
    void setDictionaryRepresentation(const QVariantMap &dictionary);
    // The cache with multi-values in their dictionary form.
    QVariantMap abDictionaryRepresentation() const;

    // WCKRecord
    QString uniqueId() const override;
    QVariant valueForProperty(const QString &property) const override;
    bool setValueForProperty(const QVariant &value, const QString &property) override;
    bool removeValueForProperty(const QString &property) override;
    bool setObjectForKey(const QVariant &value, const QString &property);
    bool removeObjectForKey(const QString &property) { return removeValueForProperty(property); }

    // KeyValueCodable
    QVariant valueForKey(const QString &key) const override;
    bool setValueForKey(const QVariant &value, const QString &key) override;

    QVariant rating() const;
    bool setRating(const QVariant &rating);
    bool hasNote() const;

    // The picture of the stored person; empty for a record outside the book.
    virtual QByteArray imageData() const;
    virtual bool setImageData(const QByteArray &data);
    QByteArray rawImageData() const { return imageData(); }
    virtual void setRawImageData(const QByteArray &data);
    // The person's picture handed to client later (ABPerson's loading);
    // answers its tag, 0 without a person.
    qint64 beginLoadingImageDataForClient(QObject *client, platform::ABPerson::ImageDataConsumer consume) const;

    // Groups of the store that contain the person, in the book's order.
    virtual QList<WCKRecordPtr> parentGroups() const;
    // Their unique ids, from the last group to the first.
    virtual QStringList parentGroupUids() const;
    // Adds the person to the current book when it is not stored there.
    virtual void internalABPersonChecking();

    virtual QByteArray vCardRepresentation() const;
    virtual QString vCardRepresentationAsString() const;
    virtual QString vCardRepresentationAsStringWithNote() const;

    // -1, 0 or 1 by unique id.
    int compare(const WCKPerson &other) const;

    // A snapshot for peers: dictionary and parent groups; the picture itself
    // when keepImage, else an empty picture standing for a withheld one.
    std::shared_ptr<WCKRemotePerson> remoteCopy() const { return remoteCopyKeepImage(false); }
    std::shared_ptr<WCKRemotePerson> remoteCopyKeepImage(bool keepImage) const;

    // Categories (kWCKLabelProperty).
    QSet<QString> categoryIds() const;
    QString primaryCategoryId() const;
    void addCategoriesIds(const QSet<QString> &ids);
    void removeCategoriesIds(const QSet<QString> &ids);
    // category answers "uniqueId" by key-value coding.
    void setPrimaryCategory(const QVariant &category);
    void setPrimaryCategoryId(const QString &id);

    // Display (names in the user's order, company cards by organization).
    bool isCompany() const;
    QString displayName() const;
    QString displayFullName() const;
    QString displayFullNameStartingWithFirstName() const;
    QString displayFullNameStartingWithName() const;
    QString displayPhoneticFullName() const;
    QString displayOrganizationName() const;
    QString displayOrganizationAndUnitName() const;
    QString displayFullNameWithOrgName() const;
    QString displayOrgNameWithFullName() const;
    QString flatStringRepresentation() const;
    // "first - second", leaving out a part equal to its placeholder; whenEmpty
    // when both are left out.
    static QString joinNames(const QString &first, const QString &firstPlaceholder, const QString &second,
                             const QString &secondPlaceholder, const QString &whenEmpty);
    static void fullNameWithFirstAndLast(bool firstAndLast);
    static bool isFirstAndLast();

    // Addresses and phone numbers.
    static QString prettyPrintPhoneNumber(const QString &number);
    static QString prettyPrintFormattedAddress(const QVariantMap &address);
    static QString prettyPrintAddress(const QVariantMap &address);
    static QString prettyPrintHtmlAddress(const QVariantMap &address);
    static QVariantMap addressRepresentationDictionary();
    static QVariantMap formatToCountryCodeDictionary();

    // Merge of this (existing) record with an incoming one: a new record
    // outside the book. flags, when given, receives per property (and per
    // entry identifier of multi-values) 0 (from this record), 1 (from the
    // other only) or 2 (both had one; the other's was taken).
    WCKPersonPtr mergeWithPerson(const WCKPerson &other, QVariantMap *flags = nullptr) const;
    // Takes every property of other: writes the new values, then removes only
    // what other lacks, so a refused write loses nothing.
    virtual void replaceWithWCKPerson(const WCKPerson &other);

    // Coding: the cached dictionary under "WCKPerson_fastPerson" (or alone
    // in the sequential form).
    QString archiveClassName() const override;
    void encodeWithCoder(platform::KeyedArchiver &coder) const override;
    // Registers the decoder of "WCKPerson" (and the multi-value coding).
    static void registerArchiveClasses();
    static QString archiveKey();

protected:
    QStringList keysAffectedByKey(const QString &key) const override;
    struct FreeTag {};
    // A record with nothing in it (subclasses fill it).
    explicit WCKPerson(FreeTag);
    // Whether writes stay in the cache only (editable copies and snapshots).
    virtual bool keepsWritesInCache() const { return false; }
    // How a person whose record took every value keeps its cache: in the
    // record's stored form until first read, or as the dictionary given.
    enum class CacheForm { Stored, Decoded };
    void fillFromDictionary(const QVariantMap &dictionary, platform::ABAddressBook *book,
                            CacheForm form = CacheForm::Stored);
    // Puts a value into the cache (nil removes), bracketed by key notices.
    bool setCachedValue(const QVariant &value, const QString &property);
    void applyCategoryChange(const WCKCategoryList::Change &change, bool notices);

private:
    // The picture the record brings: the stored person's, else for a card
    // outside any book (an imported one) the picture its own person holds.
    QByteArray carriedImageData() const;
    // A new record filled from a non-empty dictionary, the id looked up in
    // book (none when nullptr).
    static WCKPersonPtr personFromDictionaryIn(const QVariantMap &dictionary, platform::ABAddressBook *book);
    QVariant bookModificationDate() const;

    // The cache, filled from m_storedCache on first need. Called with m_lock held.
    QVariantMap &cache() const;

    mutable QMutex m_lock; // pointer wide, as the record's
    platform::ABPersonPtr m_person;
    mutable QVariantMap m_fastPerson;
    // A person whose record took every value of its dictionary keeps its
    // cache in the record's stored form, a share of the row, until the cache
    // is first read or written: people made by the thousand (imports) are
    // mostly only saved, and a decoded cache would hold dozens of blocks each.
    struct StoredCache
    {
        QByteArray row; // empty: m_fastPerson is the cache
        qsizetype offset = -1;
        QString uniqueId;
        // Dates the record gave itself, which the dictionary did not hold.
        bool dropCreationDate = false;
        bool dropModificationDate = false;
        // Only the values of defaultPersonPropertiesAndOnlyProperties are
        // the cache's; the row's others are not.
        bool personPropertiesOnly = false;
    };
    // A value of the cache while it is in the stored form. Called with m_lock held.
    QVariant storedCacheValue(const QString &property) const;
    mutable StoredCache m_storedCache;
    bool m_isRecorded = false;
    // m_person was made from the cache's values and neither changed since.
    bool m_personHoldsCache = false;
    // The archivable forms of the last archive written: an archiver knows
    // objects by address, so they must live as long as this record.
    mutable QVariantMap m_archivedForm;
};
