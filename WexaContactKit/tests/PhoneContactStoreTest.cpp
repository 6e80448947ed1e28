// The phone contact store: its file, "me" in the metadata, lookups, removal
// and the will/did-change notifications around each save.

#include "PhoneStoreFixture.h"

#include "WCKiPhoneException.h"
#include "WCKiPhoneProperty.h"

#include "platform/objectstore/PersistentStoreCoordinator.h"

#include <QFile>

using namespace phonetest;

TEST_F(PhoneStore, PlainConstructionIsRefused)
{
    try {
        WCKiPhoneAddressBook plain;
        FAIL() << "a store without location was made";
    } catch (const WCKiPhoneException &e) {
        EXPECT_EQ(e.name(), QStringLiteral("Incompatible platform"));
    }
}

TEST_F(PhoneStore, AFileThatIsNoStoreGivesNoStore)
{
    const QString path = dir.filePath(QStringLiteral("garbage.plmab"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    platform::ObjectStoreError error;
    EXPECT_EQ(WCKiPhoneAddressBook::initWithURL(QUrl::fromLocalFile(path), &error), nullptr);
    EXPECT_TRUE(error.isError());
}

TEST_F(PhoneStore, InMemoryStoreKeepsRecordsUntilItGoes)
{
    auto memory = WCKiPhoneAddressBook::initWithURL(QUrl());
    ASSERT_TRUE(memory);
    EXPECT_TRUE(memory->fileURL().isEmpty());
    WCKiPhonePerson *person = WCKiPhonePerson::create(memory.get());
    ASSERT_TRUE(memory->save());
    EXPECT_EQ(memory->recordForUniqueId(person->uniqueId()), person);
    EXPECT_EQ(memory->people().size(), 1);
}

TEST_F(PhoneStore, FileLocationIsTheGivenUrl)
{
    EXPECT_EQ(book->fileURL(), url);
    EXPECT_EQ(book->filePath(), url.toString());
    EXPECT_TRUE(book->filePath().startsWith(QStringLiteral("file://")));
}

TEST_F(PhoneStore, RecordsSurviveReopening)
{
    WCKiPhonePerson *ann = newPerson(QStringLiteral("Ann"), QStringLiteral("Lee"));
    WCKiPhoneGroup *team = WCKiPhoneGroup::create(book.get());
    team->setValueForProperty(QStringLiteral("Team"), kWCKGroupNameProperty);
    team->addMember(ann);
    const QString annId = ann->uniqueId();
    const QString teamId = team->uniqueId();
    EXPECT_TRUE(book->hasUnsavedChanges());
    reopen();
    EXPECT_FALSE(book->hasUnsavedChanges());

    WCKiPhonePerson *again = personById(annId);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->valueForProperty(kWCKFirstNameProperty).toString(), QStringLiteral("Ann"));
    EXPECT_EQ(again->recordID(), WCKiPhoneRecord::kNoRecordID);
    auto *group = qobject_cast<WCKiPhoneGroup *>(book->recordForUniqueId(teamId));
    ASSERT_TRUE(group);
    EXPECT_EQ(group->name(), QStringLiteral("Team"));
    ASSERT_EQ(group->members().size(), 1);
    EXPECT_EQ(group->members().first(), again);
    EXPECT_EQ(book->people().size(), 1);
    EXPECT_EQ(book->groups().size(), 1);
}

TEST_F(PhoneStore, MeIsKeptInTheMetadata)
{
    WCKiPhonePerson *ann = newPerson(QStringLiteral("Ann"), QStringLiteral("Lee"));
    EXPECT_EQ(book->me(), nullptr);
    book->setMe(ann);
    const QString annId = ann->uniqueId();
    reopen();

    const QVariantMap metadata = platform::PersistentStoreCoordinator::metadataForPersistentStoreAtPath(url.toLocalFile());
    EXPECT_EQ(metadata.value(WCKiPhoneAddressBook::kMeUniqueIdMetadataKey).toString(), annId);
    ASSERT_TRUE(book->me());
    EXPECT_EQ(book->me()->uniqueId(), annId);
}

TEST_F(PhoneStore, ClearingMeIsSavedToo)
{
    WCKiPhonePerson *ann = newPerson(QStringLiteral("Ann"), QStringLiteral("Lee"));
    book->setMe(ann);
    reopen();
    ASSERT_TRUE(book->me());
    book->setMe(nullptr);
    reopen();
    EXPECT_EQ(book->me(), nullptr);
    const QVariantMap metadata = platform::PersistentStoreCoordinator::metadataForPersistentStoreAtPath(url.toLocalFile());
    EXPECT_FALSE(metadata.contains(WCKiPhoneAddressBook::kMeUniqueIdMetadataKey));
}

TEST_F(PhoneStore, MeWhoseRecordIsGoneIsNobody)
{
    WCKiPhonePerson *ann = newPerson(QStringLiteral("Ann"), QStringLiteral("Lee"));
    book->setMe(ann);
    reopen();
    book->removeRecord(book->me());
    reopen();
    EXPECT_EQ(book->me(), nullptr);
}

TEST_F(PhoneStore, LookupsByUniqueId)
{
    WCKiPhonePerson *ann = newPerson(QStringLiteral("Ann"), QStringLiteral("Lee"));
    WCKiPhonePerson *bob = newPerson(QStringLiteral("Bob"), QStringLiteral("Ray"));
    WCKiPhoneGroup *team = WCKiPhoneGroup::create(book.get());
    ASSERT_TRUE(book->save());

    EXPECT_EQ(book->recordForUniqueId(QStringLiteral("nobody:ABPerson")), nullptr);
    EXPECT_EQ(book->recordsForUniqueIds({ann->uniqueId(), team->uniqueId()}).size(), 2);
    EXPECT_TRUE(book->recordsOfTheSameTypeForUniqueIds({}).isEmpty());
    // The first id decides the entity: the group id finds nothing among persons.
    const auto persons = book->recordsOfTheSameTypeForUniqueIds({ann->uniqueId(), team->uniqueId(), bob->uniqueId()});
    EXPECT_EQ(persons.size(), 2);
    const auto groups = book->recordsOfTheSameTypeForUniqueIds({team->uniqueId(), ann->uniqueId()});
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups.first(), team);
    EXPECT_TRUE(book->recordsOfTheSameTypeForUniqueIds({QStringLiteral("X:ABSmart")}).isEmpty());
}

TEST_F(PhoneStore, SharedUniqueIdIsAnAssertionFailure)
{
    WCKiPhonePerson *ann = newPerson(QStringLiteral("Ann"), QStringLiteral("Lee"));
    WCKiPhonePerson *twin = newPerson(QStringLiteral("Ann"), QStringLiteral("Twin"));
    twin->setUniqueId(ann->uniqueId());
    EXPECT_THROW(book->recordForUniqueId(ann->uniqueId()), WCKiPhoneException);
}

TEST_F(PhoneStore, RecordClassFromUniqueId)
{
    EXPECT_EQ(WCKiPhoneAddressBook::recordClassFromUniqueId(QStringLiteral("A:ABPerson")), QStringLiteral("WCKiPhonePerson"));
    EXPECT_EQ(WCKiPhoneAddressBook::recordClassFromUniqueId(QStringLiteral("A:ABGroup")), QStringLiteral("WCKiPhoneGroup"));
    EXPECT_TRUE(WCKiPhoneAddressBook::recordClassFromUniqueId(QStringLiteral("A:ABSmartGroup")).isNull());
}

TEST_F(PhoneStore, AddingARecordIsRefused)
{
    try {
        book->addRecord(newPerson(QStringLiteral("Ann"), QStringLiteral("Lee")));
        FAIL();
    } catch (const WCKiPhoneException &e) {
        EXPECT_EQ(e.name(), QStringLiteral("API not supported!"));
    }
}

TEST_F(PhoneStore, RemovalsReachTheFileAtTheNextSave)
{
    WCKiPhonePerson *ann = newPerson(QStringLiteral("Ann"), QStringLiteral("Lee"));
    WCKiPhonePerson *bob = newPerson(QStringLiteral("Bob"), QStringLiteral("Ray"));
    WCKiPhonePerson *cid = newPerson(QStringLiteral("Cid"), QStringLiteral("Roe"));
    ann->setValueForProperty(var(phoneMulti({{kWCKWorkLabel, QStringLiteral("ann@example.com")}})), kWCKEmailProperty);
    const QString annId = ann->uniqueId(), bobId = bob->uniqueId(), cidId = cid->uniqueId();
    reopen();
    EXPECT_TRUE(book->removeRecord(personById(annId)));
    EXPECT_TRUE(book->removeRecordForUniqueIds({bobId}));
    reopen();
    EXPECT_EQ(book->people().size(), 1);
    EXPECT_EQ(book->people().first()->uniqueId(), cidId);
}

// ---- notifications ----------------------------------------------------------

class PhoneStoreNotifications : public PhoneStore
{
protected:
    void SetUp() override
    {
        PhoneStore::SetUp();
        will = std::make_unique<StoreNotifications>(kWCKDatabaseWillChangeNotification, book.get());
        did = std::make_unique<StoreNotifications>(kWCKDatabaseChangedNotification, book.get());
    }
    void TearDown() override
    {
        will.reset();
        did.reset();
    }
    std::unique_ptr<StoreNotifications> will;
    std::unique_ptr<StoreNotifications> did;
};

TEST_F(PhoneStoreNotifications, WillChangeComesBeforeTheSaveAndChangedAfterIt)
{
    WCKiPhonePerson *ann = newPerson(QStringLiteral("Ann"), QStringLiteral("Lee"));
    bool savedWhenWillChangeCame = true;
    QObject observer;
    platform::NotificationCenter::defaultCenter().addObserver(
        &observer, kWCKDatabaseWillChangeNotification, book.get(),
        [&](const platform::Notification &) { savedWhenWillChangeCame = !ann->isInserted(); });
    ASSERT_TRUE(book->save());
    EXPECT_FALSE(savedWhenWillChangeCame);
    ASSERT_EQ(will->infos.size(), 1);
    ASSERT_EQ(did->infos.size(), 1);
    for (const QVariantMap &info : {will->last(), did->last()}) {
        EXPECT_EQ(setOf(info.value(kWCKInsertedRecords)), QSet<QString>{ann->uniqueId()});
        EXPECT_TRUE(info.value(kWCKUpdatedRecords).toStringList().isEmpty());
        EXPECT_TRUE(info.value(kWCKDeletedRecords).toStringList().isEmpty());
        ASSERT_EQ(info.value(WCKiPhoneAddressBook::kInsertedObjectsKey).toList().size(), 1);
        EXPECT_EQ(info.value(WCKiPhoneAddressBook::kInsertedObjectsKey).toList().first().value<QObject *>(), ann);
    }
}

TEST_F(PhoneStoreNotifications, OpeningTheStorePostsNothing)
{
    book.reset();
    book = WCKiPhoneAddressBook::initWithURL(url);
    EXPECT_TRUE(will->infos.isEmpty());
    EXPECT_TRUE(did->infos.isEmpty());
}

TEST_F(PhoneStoreNotifications, ChangedRowsStandForTheirPerson)
{
    WCKiPhonePerson *ann = newPerson(QStringLiteral("Ann"), QStringLiteral("Lee"));
    ann->setValueForProperty(var(phoneMulti({{kWCKWorkLabel, QStringLiteral("ann@example.com")}})), kWCKEmailProperty);
    ASSERT_TRUE(book->save());

    // A person made in the same save as its rows is only inserted.
    WCKiPhonePerson *bob = newPerson(QStringLiteral("Bob"), QStringLiteral("Ray"));
    bob->setValueForProperty(var(phoneMulti({{kWCKPhoneMobileLabel, QStringLiteral("+33 6 00")}})), kWCKPhoneProperty);
    ann->setValueForProperty(var(phoneMulti({{kWCKPhoneMobileLabel, QStringLiteral("+33 6 11")}})), kWCKPhoneProperty);
    ASSERT_TRUE(book->save());
    EXPECT_EQ(setOf(did->last().value(kWCKInsertedRecords)), QSet<QString>{bob->uniqueId()});
    EXPECT_EQ(setOf(did->last().value(kWCKUpdatedRecords)), QSet<QString>{ann->uniqueId()});

    // A row edited in place: its person is updated, the row itself is in no list.
    WCKiPhoneProperty *row = ann->propertyRowsForKey(QStringLiteral("emailAddresses")).first();
    row->setLabel(kWCKHomeLabel);
    ASSERT_FALSE(ann->isUpdated());
    ASSERT_TRUE(book->save());
    const QVariantMap info = did->last();
    EXPECT_EQ(setOf(info.value(kWCKUpdatedRecords)), QSet<QString>{ann->uniqueId()});
    EXPECT_TRUE(info.value(kWCKInsertedRecords).toStringList().isEmpty());
    const QVariantList updatedObjects = info.value(WCKiPhoneAddressBook::kUpdatedObjectsKey).toList();
    ASSERT_EQ(updatedObjects.size(), 1);
    EXPECT_EQ(updatedObjects.first().value<QObject *>(), ann);
}

TEST_F(PhoneStoreNotifications, DeletedGroupIsListedByIdAndObject)
{
    WCKiPhoneGroup *team = WCKiPhoneGroup::create(book.get());
    const QString teamId = team->uniqueId();
    ASSERT_TRUE(book->save());
    book->removeRecord(team);
    ASSERT_TRUE(book->save());
    for (const QVariantMap &info : {will->last(), did->last()}) {
        EXPECT_EQ(info.value(kWCKDeletedRecords).toStringList(), QStringList{teamId});
        const QVariantList objects = info.value(WCKiPhoneAddressBook::kDeletedObjectsKey).toList();
        ASSERT_EQ(objects.size(), 1);
        EXPECT_EQ(objects.first().value<QObject *>(), team);
    }
}

TEST_F(PhoneStoreNotifications, SavingOnlyMePostsEmptyLists)
{
    WCKiPhonePerson *ann = newPerson(QStringLiteral("Ann"), QStringLiteral("Lee"));
    ASSERT_TRUE(book->save());
    book->setMe(ann);
    ASSERT_TRUE(book->save());
    ASSERT_EQ(will->infos.size(), 2);
    ASSERT_EQ(did->infos.size(), 2);
    EXPECT_TRUE(did->last().value(kWCKUpdatedRecords).toStringList().isEmpty());
}
