// The contact store over a seeded book: lookups, changes and the store's
// change notifications, for changes made here and elsewhere.

#include "platform/testmain/BusRoundTrip.h"
#include "WCKRemoteGroup.h"
#include "WCKTestBook.h"

#include "platform/testmain/EventuallyChecks.h"
#include "platform/testmain/LogCapture.h"

#include <functional>

#include "platform/addressbook/ABValueCodec.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace wcktest;

TEST_F(SeededStore, LoadsEveryRecordAndMe)
{
    EXPECT_EQ(store->people().size(), 5);
    EXPECT_EQ(store->groups().size(), 4);
    ASSERT_TRUE(store->me());
    EXPECT_EQ(store->me()->uniqueId(), alice->uniqueId());
    EXPECT_EQ(store->me(), person(alice)) << "one record object per person";
    auto mails = ABMultiValue::fromVariant(person(alice)->valueForProperty(kABEmailProperty));
    ASSERT_TRUE(mails);
    EXPECT_EQ(mails->primaryValue().toString(), QStringLiteral("alice@work.example"));
    EXPECT_TRUE(person(alice)->isRecorded());
}

TEST_F(SeededStore, LooksRecordsUpByTheKindInTheirId)
{
    struct Case {
        QString id;
        const char *expectedClass; // nullptr: no record
    } cases[] = {
        {alice->uniqueId(), "WCKPerson"},
        {work->uniqueId(), "WCKGroup"},
        {smart->uniqueId(), "WCKSmartGroup"},
        {QStringLiteral("no-such-kind"), nullptr},
        {QString(), nullptr},
        {QStringLiteral("00000000-0000-0000-0000-000000000000:ABPerson"), nullptr},
    };
    for (const Case &c : cases) {
        WCKRecordPtr record = store->recordForUniqueId(c.id);
        if (!c.expectedClass) {
            EXPECT_FALSE(record) << c.id.toStdString();
            continue;
        }
        ASSERT_TRUE(record) << c.id.toStdString();
        EXPECT_EQ(record->uniqueId(), c.id);
        const bool smartOne = std::dynamic_pointer_cast<WCKSmartGroup>(record) != nullptr;
        EXPECT_EQ(smartOne, QLatin1String(c.expectedClass) == QLatin1String("WCKSmartGroup"));
        EXPECT_EQ(WCKAddressBook::recordClassFromUniqueId(c.id), QString::fromLatin1(c.expectedClass));
    }

    const QStringList ids = {alice->uniqueId(), QStringLiteral("x:ABPerson"), bob->uniqueId()};
    EXPECT_EQ(store->recordsForUniqueIds(ids).size(), 2);
    const QVariantList marked = store->recordsForUniqueIds(ids, QStringLiteral("missing"));
    ASSERT_EQ(marked.size(), 3);
    EXPECT_EQ(marked[1].toString(), QStringLiteral("missing"));
    EXPECT_EQ(idsOf(QVariantList{marked[0], marked[2]}), (QStringList{alice->uniqueId(), bob->uniqueId()}));
    // One table for all, chosen by the first id: a group id among persons is
    // not found there, and without a marker the ids of no record are left out.
    const QStringList mixed = {alice->uniqueId(), work->uniqueId(), QStringLiteral("x:ABPerson"), bob->uniqueId()};
    const QVariantList sameType = store->recordsOfTheSameTypeForUniqueIds(mixed, QStringLiteral("-"));
    ASSERT_EQ(sameType.size(), 4);
    EXPECT_EQ(sameType[1].toString(), QStringLiteral("-"));
    EXPECT_EQ(sameType[2].toString(), QStringLiteral("-"));
    EXPECT_EQ(idsOf(store->recordsOfTheSameTypeForUniqueIds(mixed)), (QStringList{alice->uniqueId(), bob->uniqueId()}));
    EXPECT_EQ(idsOf(store->recordsOfTheSameTypeForUniqueIds({smart->uniqueId(), alice->uniqueId(), work->uniqueId()})),
              (QStringList{smart->uniqueId(), work->uniqueId()}));
    EXPECT_TRUE(store->recordsOfTheSameTypeForUniqueIds({QStringLiteral("nothing")}).isEmpty());
}

TEST_F(SeededStore, GroupsAnswerStoreRecords)
{
    QStringList members;
    for (const auto &p : group(friends)->members())
        members << p->uniqueId();
    EXPECT_EQ(members, (QStringList{alice->uniqueId(), bob->uniqueId()}));
    ASSERT_EQ(group(everyone)->subgroups().size(), 1);
    EXPECT_EQ(group(everyone)->subgroups().first(), store->recordForUniqueId(friends->uniqueId()));
    EXPECT_EQ(person(alice)->parentGroups().size(), 2);
    EXPECT_EQ(std::dynamic_pointer_cast<WCKSmartGroup>(store->recordForUniqueId(smart->uniqueId()))->members().size(), 2);
}

TEST_F(SeededStore, ChangesSavedHerePostTheRecords)
{
    NotificationRecorder changed(kWCKDatabaseChangedNotification, store);

    auto newcomer = WCKPerson::create();
    const QString newcomerId = newcomer->uniqueId();
    ASSERT_FALSE(newcomer->setValueForProperty(QStringLiteral("Zoé"), kABFirstNameProperty))
        << "a record outside the book takes no write";
    ASSERT_TRUE(store->addRecord(newcomer));
    ASSERT_TRUE(newcomer->isRecorded());
    ASSERT_TRUE(newcomer->setValueForProperty(QStringLiteral("Zoé"), kABFirstNameProperty));
    ASSERT_TRUE(person(carol)->setValueForProperty(QStringLiteral("Caro"), kABNicknameProperty));
    WCKRecordPtr removed = person(dave);
    ASSERT_TRUE(store->removeRecord(removed));
    EXPECT_FALSE(store->recordForUniqueId(dave->uniqueId()));
    ASSERT_TRUE(store->save());

    ASSERT_EQ(changed.names.size(), 1);
    const QVariantMap info = changed.last();
    EXPECT_EQ(idsOf(info.value(kWCKInsertedRecords)), QStringList{newcomerId});
    EXPECT_EQ(WCKRecordFromVariant(info.value(kWCKInsertedRecords).toList().value(0)), newcomer);
    EXPECT_TRUE(idsOf(info.value(kWCKUpdatedRecords)).contains(carol->uniqueId()));
    EXPECT_EQ(WCKRecordFromVariant(info.value(kWCKDeletedRecords).toList().value(0)), removed);
    EXPECT_EQ(info.value(kABDeletedRecords).toStringList(), QStringList{dave->uniqueId()})
        << "the book's own lists stay";

    ASSERT_TRUE(person(bob)->setValueForProperty(QStringLiteral("B"), kABNicknameProperty));
    ASSERT_TRUE(store->save());
    EXPECT_FALSE(changed.last().contains(kWCKDeletedRecords)) << "no removal since the last save";
    EXPECT_EQ(reopen()->recordForUniqueId(newcomerId)->valueForProperty(kABFirstNameProperty).toString(),
              QStringLiteral("Zoé"));
}

// A person made from a dictionary is stored with the values it holds when it
// is added: the ones it was made with, or the ones its cache took since.
TEST_F(SeededStore, APersonFromADictionaryIsStoredWithItsValuesOfTheMoment)
{
    const QVariant phones = multi({{kABWorkLabel, QStringLiteral("+33 1 23")}, {kABHomeLabel, QStringLiteral("+33 4 56")}});
    const QVariantMap made{{kABFirstNameProperty, QStringLiteral("Zoé")},
                           {kABLastNameProperty, QStringLiteral("Martin")},
                           {kABPhoneProperty, phones},
                           {kABBirthdayProperty, QDate(1975, 4, 1)},
                           {QStringLiteral("NoSuchProperty"), QStringLiteral("refused")}};
    struct Case
    {
        const char *name;
        std::function<void(WCKPerson &)> change;
        QString first;
    };
    const QList<Case> cases{
        {"unchanged", [](WCKPerson &) {}, QStringLiteral("Zoé")},
        {"dictionary replaced",
         [&](WCKPerson &p) {
             QVariantMap values = p.dictionaryRepresentation();
             values.insert(kABFirstNameProperty, QStringLiteral("Zoë"));
             p.setDictionaryRepresentation(values);
         },
         QStringLiteral("Zoë")},
        {"replaced by an edited copy",
         [&](WCKPerson &p) {
             QVariantMap values = p.dictionaryRepresentation();
             values.insert(kABFirstNameProperty, QStringLiteral("Zoë"));
             const WCKPersonPtr edited = WCKPerson::personFromNewDictionary(values);
             p.replaceWithWCKPerson(*edited);
         },
         QStringLiteral("Zoë")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto person = WCKPerson::personFromDictionary(made, book.get());
        ASSERT_TRUE(person);
        c.change(*person);
        ASSERT_TRUE(store->addRecord(person));
        ASSERT_TRUE(store->save());
        const auto again = reopen();
        const ABRecordPtr stored = again->recordForUniqueId(person->uniqueId());
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->valueForProperty(kABFirstNameProperty).toString(), c.first);
        EXPECT_EQ(stored->valueForProperty(kABLastNameProperty).toString(), QStringLiteral("Martin"));
        EXPECT_EQ(stored->valueForProperty(kABBirthdayProperty).toDate(), QDate(1975, 4, 1));
        const auto storedPhones = ABMultiValue::fromVariant(stored->valueForProperty(kABPhoneProperty));
        ASSERT_TRUE(storedPhones);
        ASSERT_EQ(storedPhones->count(), 2);
        EXPECT_EQ(storedPhones->valueAtIndex(1).toString(), QStringLiteral("+33 4 56"));
        EXPECT_EQ(storedPhones->labelAtIndex(1), kABHomeLabel);
        EXPECT_FALSE(stored->valueForProperty(QStringLiteral("NoSuchProperty")).isValid());
        EXPECT_EQ(person->abPerson()->addressBook(), book.get()) << "the person answers the stored record";
    }
}

// A picture given to a person made from a dictionary before it is added
// (a copy's or an imported card's) is stored with it, also when its values
// changed meanwhile and its record is made anew from them.
TEST_F(SeededStore, APictureGivenBeforeAddingIsStoredWhateverChangedMeanwhile)
{
    const QByteArray png = QByteArray::fromHex(
        "89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c4890000000d4944415478da63f8cfc0f01f0005000201"
        "a3a3e9e10000000049454e44ae426082");
    struct Case
    {
        const char *name;
        std::function<void(WCKPerson &)> change;
        QString first, last;
    };
    const QList<Case> cases{
        {"unchanged", [](WCKPerson &) {}, QStringLiteral("Ada"), QString()},
        {"dictionary replaced",
         [](WCKPerson &p) {
             QVariantMap values = p.dictionaryRepresentation();
             values.insert(kABLastNameProperty, QStringLiteral("Lovelace"));
             p.setDictionaryRepresentation(values);
         },
         QStringLiteral("Ada"), QStringLiteral("Lovelace")},
        {"replaced by another person",
         [](WCKPerson &p) {
             p.replaceWithWCKPerson(*WCKPerson::personFromNewDictionary({{kABFirstNameProperty, QStringLiteral("Augusta")}}));
         },
         QStringLiteral("Augusta"), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto person = WCKPerson::personFromDictionary({{kABFirstNameProperty, QStringLiteral("Ada")}}, book.get());
        ASSERT_TRUE(person);
        person->setRawImageData(png);
        c.change(*person);
        ASSERT_TRUE(store->addRecord(person));
        EXPECT_EQ(person->imageData(), png);
        ASSERT_TRUE(store->save());
        const auto again = reopen();
        const auto stored = std::dynamic_pointer_cast<ABPerson>(again->recordForUniqueId(person->uniqueId()));
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->imageData(), png);
        EXPECT_EQ(stored->valueForProperty(kABFirstNameProperty).toString(), c.first);
        EXPECT_EQ(stored->valueForProperty(kABLastNameProperty).toString(), c.last);
    }
    // A person without a picture gets none.
    auto plain = WCKPerson::personFromDictionary({{kABFirstNameProperty, QStringLiteral("Plain")}}, book.get());
    plain->setDictionaryRepresentation(plain->dictionaryRepresentation());
    ASSERT_TRUE(store->addRecord(plain));
    EXPECT_TRUE(plain->imageData().isEmpty());
}

// The picture is handed to its client later, from the event loop, with the
// tag the call answered; a client gone meanwhile gets nothing.
TEST_F(SeededStore, PictureLoadingHandsThePictureLaterWithItsTag)
{
    const QByteArray png = QByteArray::fromHex(
        "89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c4890000000d4944415478da63f8cfc0f01f0005000201"
        "a3a3e9e10000000049454e44ae426082");
    auto person = WCKPerson::personFromDictionary({{kABFirstNameProperty, QStringLiteral("Ada")}}, book.get());
    ASSERT_TRUE(person);
    person->setRawImageData(png);
    ASSERT_TRUE(store->addRecord(person));

    QObject client;
    QList<std::pair<QByteArray, qint64>> handed;
    const auto consume = [&handed](const QByteArray &data, qint64 tag) { handed.append({data, tag}); };
    const qint64 first = person->beginLoadingImageDataForClient(&client, consume);
    const qint64 second = person->beginLoadingImageDataForClient(&client, consume);
    EXPECT_NE(first, second);
    EXPECT_TRUE(handed.isEmpty()) << "nothing is handed during the call";
    auto gone = std::make_unique<QObject>();
    person->beginLoadingImageDataForClient(gone.get(), consume);
    gone.reset();
    EXPECT_EVENTUALLY_EQ(handed.size(), 2);
    QCoreApplication::processEvents();
    ASSERT_EQ(handed.size(), 2);
    EXPECT_EQ(handed[0], std::make_pair(png, first));
    EXPECT_EQ(handed[1], std::make_pair(png, second));
}

TEST_F(SeededStore, AddRecordsTriesEveryRecord)
{
    auto first = WCKPerson::create();
    auto duplicate = WCKPerson::personFromDictionary({{kABUIDProperty, alice->uniqueId()}}, book.get());
    auto last = WCKPerson::create();
    EXPECT_FALSE(store->addRecords({first, duplicate, last})) << "alice is already in the book";
    EXPECT_TRUE(store->recordForUniqueId(first->uniqueId()));
    EXPECT_TRUE(store->recordForUniqueId(last->uniqueId()));
}

TEST_F(SeededStore, AddPeopleKeepsTheirOrderAndAnswersThoseAdded)
{
    NotificationRecorder changed(kWCKDatabaseChangedNotification, store);
    // More than the tables were first sized for, a refused one in the middle.
    QList<WCKPersonPtr> people;
    for (int i = 0; i < 40; ++i)
        people << WCKPerson::personFromDictionary({{kABFirstNameProperty, QStringLiteral("P%1").arg(i)}}, book.get());
    const WCKPersonPtr duplicate = WCKPerson::personFromDictionary({{kABUIDProperty, alice->uniqueId()}}, book.get());
    QList<WCKPersonPtr> offered = people;
    offered.insert(20, duplicate);
    offered.insert(10, nullptr);

    EXPECT_EQ(store->addPeople(offered), people);
    EXPECT_EQ(store->people().size(), 5 + people.size());
    EXPECT_NE(store->recordForUniqueId(alice->uniqueId()), duplicate) << "the stored alice stays";
    ASSERT_TRUE(store->save());

    QStringList ids;
    for (const WCKPersonPtr &p : people)
        ids << p->uniqueId();
    ASSERT_EQ(changed.names.size(), 1);
    EXPECT_EQ(changed.last().value(kABInsertedRecords).toStringList(), ids) << "saved in the order given";
    EXPECT_EQ(idsOf(changed.last().value(kWCKInsertedRecords)), ids);
    const auto again = reopen();
    for (const WCKPersonPtr &p : std::as_const(people)) {
        const ABRecordPtr stored = again->recordForUniqueId(p->uniqueId());
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->valueForProperty(kABFirstNameProperty), p->valueForProperty(kABFirstNameProperty));
    }
}

TEST_F(SeededStore, ChangesFromASecondBookAreExternal)
{
    NotificationRecorder external(kWCKDatabaseChangedExternallyNotification, store);
    NotificationRecorder meChanged(kWCKMeChangedExternallyNotification, store);
    WCKPersonPtr heldCarol = person(carol);

    auto other = reopen();
    ASSERT_TRUE(other->recordForUniqueId(carol->uniqueId())
                    ->setValueForProperty(QStringLiteral("Carolyn"), kABFirstNameProperty));
    auto stranger = makeABPerson(QStringLiteral("Stranger"), QStringLiteral("Danger"));
    ASSERT_TRUE(other->addRecord(stranger));
    ASSERT_TRUE(other->removeRecord(other->recordForUniqueId(alice->uniqueId())));
    ASSERT_TRUE(other->save());
    ASSERT_TRUE(book->checkForExternalChanges());

    ASSERT_EQ(external.names.size(), 1);
    const QVariantMap info = external.last();
    EXPECT_EQ(idsOf(info.value(kWCKUpdatedRecords)).contains(carol->uniqueId()), true);
    EXPECT_EQ(heldCarol->valueForProperty(kABFirstNameProperty).toString(), QStringLiteral("Carolyn"))
        << "the cached dictionary follows";
    EXPECT_EQ(idsOf(info.value(kWCKInsertedRecords)), QStringList{stranger->uniqueId()});
    auto loaded = std::dynamic_pointer_cast<WCKPerson>(store->recordForUniqueId(stranger->uniqueId()));
    ASSERT_TRUE(loaded) << "a record never seen before is loaded";
    EXPECT_EQ(loaded->displayFullNameStartingWithFirstName(), QStringLiteral("Stranger Danger"));
    EXPECT_EQ(idsOf(info.value(kWCKDeletedRecords)), QStringList{alice->uniqueId()});
    EXPECT_FALSE(store->me()) << "the deleted me card is dropped";
    ASSERT_EQ(meChanged.names.size(), 1);
}

TEST_F(SeededStore, ThePeopleListFollowsEveryChangeOfTheStore)
{
    const auto listed = [this] {
        QStringList ids;
        for (const WCKPersonPtr &p : store->people())
            ids << p->uniqueId();
        ids.sort();
        return ids;
    };
    QStringList expected = listed();
    ASSERT_EQ(expected.size(), 5);
    const auto expect = [&](QStringList ids) {
        ids.sort();
        EXPECT_EQ(listed(), ids);
        EXPECT_EQ(listed(), ids) << "asked twice";
    };

    const WCKPersonPtr added = WCKPerson::create();
    ASSERT_TRUE(store->addRecords({added}));
    expect(expected << added->uniqueId());
    const QList<WCKPersonPtr> batch = {WCKPerson::create(), WCKPerson::create()};
    ASSERT_EQ(store->addPeople(batch), batch);
    expect(expected << batch.at(0)->uniqueId() << batch.at(1)->uniqueId());
    ASSERT_TRUE(store->removeRecordForUniqueIds({added->uniqueId(), carol->uniqueId()}));
    expected.removeOne(added->uniqueId());
    expected.removeOne(carol->uniqueId());
    expect(expected);

    // Saved by another book: one person more, one less.
    ASSERT_TRUE(store->save());
    auto other = reopen();
    auto stranger = makeABPerson(QStringLiteral("Stranger"), QStringLiteral("Danger"));
    ASSERT_TRUE(other->addRecord(stranger));
    ASSERT_TRUE(other->removeRecord(other->recordForUniqueId(dave->uniqueId())));
    ASSERT_TRUE(other->save());
    ASSERT_TRUE(book->checkForExternalChanges());
    expected.removeOne(dave->uniqueId());
    expect(expected << stranger->uniqueId());

    // A reload lists the new record objects.
    store->dataBaseChangedExternally({{kWCKRestoreFromBackupKey, true}});
    expect(expected);
    EXPECT_TRUE(store->people().contains(person(bob)));
}

TEST_F(SeededStore, AnUpdateOfAnUnknownPersonLoadsIt)
{
    NotificationRecorder external(kWCKDatabaseChangedExternallyNotification, store);
    auto hidden = makeABPerson(QStringLiteral("Hidden"), QStringLiteral("Person"));
    ASSERT_TRUE(book->addRecord(hidden));
    store->dataBaseChangedExternally({{kABUpdatedRecords, QStringList{hidden->uniqueId()}}});
    ASSERT_EQ(external.names.size(), 1);
    EXPECT_TRUE(store->recordForUniqueId(hidden->uniqueId()));
    EXPECT_EQ(idsOf(external.last().value(kWCKInsertedRecords)), QStringList{hidden->uniqueId()});

    store->dataBaseChangedExternally({{QStringLiteral("something"), 1}});
    EXPECT_EQ(external.names.size(), 1) << "a notice without lists posts nothing";
}

TEST_F(SeededStore, ARestoreReloadsEverythingAndClearsAStaleMe)
{
    NotificationRecorder reload(kWCKSuicideReloadNotification, store);
    NotificationRecorder external(kWCKDatabaseChangedExternallyNotification, store);
    WCKPersonPtr before = person(bob);
    book->setMe(nullptr);
    store->dataBaseChangedExternally({{kWCKRestoreFromBackupKey, true}});
    EXPECT_EQ(reload.names.size(), 1);
    ASSERT_EQ(external.names.size(), 1);
    EXPECT_FALSE(external.last().contains(kWCKInsertedRecords));
    EXPECT_NE(person(bob), before) << "a reload replaces every record object";
    EXPECT_FALSE(store->me());
}

// The store's notices in the order they are posted, by name.
class StoreNoticeOrder
{
public:
    StoreNoticeOrder(const QStringList &names, const void *sender)
    {
        for (const QString &name : names)
            NotificationCenter::defaultCenter().addObserver(&m_context, name, sender, [this](const Notification &n) {
                order << n.name;
                infos << n.userInfo;
            });
    }
    QStringList order;
    QList<QVariantMap> infos;

private:
    QObject m_context;
};

// Another book makes Bob the "me" card: the store's "me" becomes its own
// record of Bob, and the "me" notice comes after the change notice, with the
// same contents. A restore posts its reload notice before the change notice.
TEST_F(SeededStore, ExternalNoticesComeInOrderAndMoveMe)
{
    const QStringList names{kWCKSuicideReloadNotification, kWCKDatabaseChangedExternallyNotification,
                            kWCKMeChangedExternallyNotification};
    {
        StoreNoticeOrder notices(names, store);
        auto other = reopen();
        const auto otherBob = std::dynamic_pointer_cast<ABPerson>(other->recordForUniqueId(bob->uniqueId()));
        ASSERT_TRUE(otherBob);
        other->setMe(otherBob);
        ASSERT_TRUE(otherBob->setValueForProperty(QStringLiteral("Bobby"), kABNicknameProperty));
        ASSERT_TRUE(other->save());
        ASSERT_TRUE(book->checkForExternalChanges());
        EXPECT_EQ(notices.order, (QStringList{kWCKDatabaseChangedExternallyNotification,
                                              kWCKMeChangedExternallyNotification}));
        ASSERT_EQ(notices.infos.size(), 2);
        EXPECT_EQ(notices.infos.at(0), notices.infos.at(1));
        EXPECT_EQ(store->me(), person(bob)) << "the store's own record, not a copy";
    }
    {
        StoreNoticeOrder notices(names, store);
        store->dataBaseChangedExternally({{kWCKRestoreFromBackupKey, true}});
        EXPECT_EQ(notices.order, (QStringList{kWCKSuicideReloadNotification,
                                              kWCKDatabaseChangedExternallyNotification}));
        ASSERT_EQ(notices.infos.size(), 2);
        EXPECT_TRUE(notices.infos.at(0).isEmpty()) << "the reload notice carries nothing";
        for (const QString &key : {kWCKInsertedRecords, kWCKUpdatedRecords, kWCKDeletedRecords})
            EXPECT_FALSE(notices.infos.at(1).contains(key)) << key.toStdString();
        EXPECT_EQ(store->me(), person(bob)) << "the reloaded record of the book's me card";
    }
}

// A person this process added is listed once: an external notice that
// names it again (or a group the store holds) inserts nothing.
TEST_F(SeededStore, AnExternalInsertOfARecordHeldAlreadyListsNothing)
{
    NotificationRecorder external(kWCKDatabaseChangedExternallyNotification, store);
    auto newcomer = WCKPerson::create();
    ASSERT_TRUE(store->addRecord(newcomer));
    const WCKRecordPtr heldGroup = store->recordForUniqueId(work->uniqueId());
    store->dataBaseChangedExternally({{kABInsertedRecords, QStringList{newcomer->uniqueId(), work->uniqueId()}}});
    ASSERT_EQ(external.names.size(), 1);
    ASSERT_TRUE(external.last().contains(kWCKInsertedRecords)) << "the list is there, empty";
    EXPECT_TRUE(idsOf(external.last().value(kWCKInsertedRecords)).isEmpty());
    EXPECT_EQ(store->recordForUniqueId(newcomer->uniqueId()), newcomer) << "the record added stays";
    EXPECT_EQ(store->recordForUniqueId(work->uniqueId()), heldGroup);
}

// An external notice logs itself, then a line per inserted id and the steps
// of loading a person never seen; a restore logs the reload around it.
TEST_F(SeededStore, ExternalNoticesLogTheirProgress)
{
    const auto logged = [] {
        QStringList texts;
        for (const QString &line : LogCapture::lines())
            texts << line.section(QLatin1Char(']'), 1).trimmed();
        return texts;
    };
    auto stranger = makeABPerson(QStringLiteral("Stranger"), QStringLiteral("Danger"));
    ASSERT_TRUE(book->addRecord(stranger));
    {
        const LogCapture log;
        store->dataBaseChangedExternally(
            {{kABInsertedRecords, QStringList{alice->uniqueId(), stranger->uniqueId()}}});
        QStringList texts = logged();
        ASSERT_FALSE(texts.isEmpty());
        EXPECT_TRUE(texts.takeFirst().startsWith(QStringLiteral("dataBaseChangedExternally... {")));
        EXPECT_EQ(texts, (QStringList{QStringLiteral("dasein..."), QStringLiteral("dasein..."),
                                      QStringLiteral("dasein... 1"), QStringLiteral("dasein... 2"),
                                      QStringLiteral("dasein... 3")}))
            << "alice is held already";
    }
    {
        const LogCapture log;
        store->dataBaseChangedExternally({{kWCKRestoreFromBackupKey, true}});
        QStringList texts = logged();
        ASSERT_FALSE(texts.isEmpty());
        texts.removeFirst();
        EXPECT_EQ(texts, (QStringList{QStringLiteral("AddressBook database restored from a backup copy!"),
                                      QStringLiteral("WCKAddressBook reloaded from Apple AddressBook database!")}));
    }
}

TEST_F(SeededStore, SearchFindsRecordsTheStoreHasNotLoadedYet)
{
    auto late = makeABPerson(QStringLiteral("Martine"), QStringLiteral("Late"));
    ASSERT_TRUE(book->addRecord(late));
    const auto found = store->recordsMatchingSearchElement(WCKPerson::searchElementForProperty(
        kABFirstNameProperty, {}, {}, QStringLiteral("martine"), kABEqualCaseInsensitive));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first()->uniqueId(), late->uniqueId());
    EXPECT_EQ(store->recordForUniqueId(late->uniqueId()), found.first());
}

TEST_F(SeededStore, PersonsMatchingName)
{
    // Three given names, and an organization of four words.
    const WCKPersonPtr sartre = WCKPerson::create();
    ASSERT_TRUE(store->addRecord(sartre));
    ASSERT_TRUE(sartre->setValueForProperty(QStringLiteral("Jean"), kABFirstNameProperty));
    ASSERT_TRUE(sartre->setValueForProperty(QStringLiteral("Paul"), kABMiddleNameProperty));
    ASSERT_TRUE(sartre->setValueForProperty(QStringLiteral("Sartre"), kABLastNameProperty));
    ASSERT_TRUE(sartre->setValueForProperty(QStringLiteral("Les Temps Modernes Revue"), kABOrganizationProperty));

    struct Case {
        const char *typed;
        QStringList expected;
    } cases[] = {
        {"MAR", {alice->uniqueId(), bob->uniqueId()}},
        {"alice martin", {alice->uniqueId()}},
        {"martin alice", {alice->uniqueId()}},
        {"lefevre", {eve->uniqueId()}},   // fallback: ignoring diacritics
        {"Acme", {carol->uniqueId()}},    // fallback: organization name
        {"a b c d", {}},
        {"JEAN pa sar", {sartre->uniqueId()}},     // first, middle, last
        {"sartre paul j", {sartre->uniqueId()}},   // last, middle, first
        {"jean sartre paul", {}},                  // the middle name stays in the middle
        {"les TEMPS modernes revue", {sartre->uniqueId()}}, // four words: the text anywhere
    };
    for (const Case &c : cases) {
        QStringList ids;
        for (const auto &p : store->personsMatchingName(QString::fromUtf8(c.typed)))
            ids << p->uniqueId();
        ids.sort();
        QStringList expected = c.expected;
        expected.sort();
        EXPECT_EQ(ids, expected) << c.typed;
    }
}

// Runs only as the helper process started by the test below.
TEST(WCKChildProcess, SavesChangesWhenRunAsHelper)
{
    const QByteArray db = qgetenv("PELMORA_WCK_CHILD_DB");
    if (db.isEmpty())
        GTEST_SKIP() << "helper of a change saved by another process; runs only when started by it";
    WCKPerson::loadDefaultProperties();
    ABAddressBook book(QString::fromLocal8Bit(db));
    ASSERT_TRUE(book.isOpen());
    auto person = book.recordForUniqueId(QString::fromLocal8Bit(qgetenv("PELMORA_WCK_CHILD_UPDATE")));
    ASSERT_TRUE(person);
    ASSERT_TRUE(person->setValueForProperty(QStringLiteral("Changed elsewhere"), kABNoteProperty));
    auto fresh = ABPerson::createWithUniqueId(QString::fromLocal8Bit(qgetenv("PELMORA_WCK_CHILD_INSERT")));
    fresh->setValueForProperty(QStringLiteral("Stranger"), kABFirstNameProperty);
    ASSERT_TRUE(book.addRecord(fresh));
    ASSERT_TRUE(book.save());
    EXPECT_TRUE(testsupport::sessionBusTookWhatWasSent()); // the notice has left before the process ends
}

TEST_F(SeededStore, ChangeSavedByAnotherProcessIsPostedAsExternal)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no D-Bus session bus";
    NotificationRecorder external(kWCKDatabaseChangedExternallyNotification, store);
    QSignalSpy bookNotice(book.get(), &ABAddressBook::databaseChangedExternally);
    const QString strangerId = abNewUniqueString() + QStringLiteral(":ABPerson");

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PELMORA_WCK_CHILD_DB"), path);
    env.insert(QStringLiteral("PELMORA_WCK_CHILD_UPDATE"), dave->uniqueId());
    env.insert(QStringLiteral("PELMORA_WCK_CHILD_INSERT"), strangerId);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=WCKChildProcess.SavesChangesWhenRunAsHelper")});
    ASSERT_TRUE(child.waitForFinished(30000));
    ASSERT_EQ(child.exitCode(), 0) << child.readAll().toStdString();

    ASSERT_TRUE(bookNotice.count() > 0 || bookNotice.wait(10000)) << "no notice over the bus";
    ASSERT_FALSE(external.names.isEmpty());
    const QVariantMap info = external.last();
    EXPECT_EQ(idsOf(info.value(kWCKUpdatedRecords)), QStringList{dave->uniqueId()});
    EXPECT_EQ(person(dave)->valueForProperty(kABNoteProperty).toString(), QStringLiteral("Changed elsewhere"));
    EXPECT_EQ(idsOf(info.value(kWCKInsertedRecords)), QStringList{strangerId});
    EXPECT_TRUE(store->recordForUniqueId(strangerId)) << "a record never seen before is loaded";
}

TEST_F(SeededStore, RecordsAreReadByKeyValueCoding)
{
    QVariant record = WCKRecordToVariant(person(alice));
    EXPECT_EQ(valueForKey(record, QStringLiteral("firstName")).toString(), QStringLiteral("Alice"));
    EXPECT_EQ(valueForKeyPath(record, QStringLiteral("name")).toString(), QStringLiteral("Martin Alice"));
    EXPECT_FALSE(valueForKey(record, QStringLiteral("fullName")).isValid()) << "only \"fullname\" is the display name";
    EXPECT_EQ(valueForKey(WCKRecordToVariant(group(work)), QStringLiteral("groupName")).toString(), QStringLiteral("Work"));
}

// The orderings the group lists sort with: plain groups before smart ones;
// within a kind named groups by name ignoring case, then unnamed ones by
// unique id; by count the larger group first, equal counts by unique id.
TEST_F(SeededStore, GroupsSortByKindNameAndCount)
{
    const auto named = [](ABGroupPtr g, const char *name) {
        if (name)
            g->setValueForProperty(QString::fromUtf8(name), kABGroupNameProperty);
        return g;
    };
    const QList<WCKGroupPtr> plain{
        group(work), std::make_shared<WCKGroup>(ABGroup::createWithUniqueId(QStringLiteral("2:ABGroup"))),
        std::make_shared<WCKGroup>(named(ABGroup::create(), "apple")), group(everyone),
        std::make_shared<WCKGroup>(ABGroup::createWithUniqueId(QStringLiteral("1:ABGroup"))), group(friends)};
    QList<WCKGroupPtr> all = plain;
    all.insert(1, group(smart));
    all.prepend(WCKSmartGroup::smartGroupWithABGroup(ABSmartGroup::createWithUniqueId(QStringLiteral("3:ABSmartGroup"))));
    all.insert(3, WCKSmartGroup::smartGroupWithABGroup(named(ABSmartGroup::create(), "Alpha")));
    for (const WCKGroupPtr &g : all)
        ASSERT_TRUE(g);
    std::sort(all.begin(), all.end(),
              [](const WCKGroupPtr &a, const WCKGroupPtr &b) { return WCKGroupCompareTypeAndName(*a, *b) < 0; });
    QStringList order;
    for (const WCKGroupPtr &g : all)
        order << (g->valueForProperty(kABGroupNameProperty).isValid() ? g->displayName() : g->uniqueId());
    const QStringList expected{"apple", "Everyone", "Friends", "Work", "1:ABGroup",
                               "2:ABGroup", "Alpha", "Mar*", "3:ABSmartGroup"};
    EXPECT_EQ(order, expected);

    // Friends, Work and the smart group hold two people each, Everyone one
    // (its subgroup's members are not its own), the new group none.
    const WCKGroupPtr empty = plain.at(2);
    QList<WCKGroupPtr> byCount{empty, group(everyone), group(work), group(smart), group(friends)};
    std::sort(byCount.begin(), byCount.end(),
              [](const WCKGroupPtr &a, const WCKGroupPtr &b) { return a->compareGroupByCount(*b) < 0; });
    QStringList tied{friends->uniqueId(), work->uniqueId(), smart->uniqueId()};
    tied.sort();
    QStringList counted;
    for (const WCKGroupPtr &g : byCount)
        counted << g->uniqueId();
    EXPECT_EQ(counted, (tied + QStringList{everyone->uniqueId(), empty->uniqueId()}));

    // A snapshot's groups order by name the same way.
    const auto remote = [](const char *uid, const char *name) {
        auto g = WCKRemoteGroup::create();
        g->setValueForProperty(QString::fromUtf8(uid), kABUIDProperty);
        if (name)
            g->setValueForProperty(QString::fromUtf8(name), kABGroupNameProperty);
        return g;
    };
    struct Case
    {
        WCKRemoteGroupPtr a, b;
        int expected;
    };
    const Case cases[] = {
        {remote("9:ABGroup", "b"), remote("1:ABGroup", "A"), 1},
        {remote("9:ABGroup", "Team"), remote("1:ABGroup", nullptr), -1},
        {remote("1:ABGroup", nullptr), remote("2:ABGroup", nullptr), -1},
        {remote("2:ABGroup", "same"), remote("1:ABGroup", "Same"), 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.a->compareGroupByName(*c.b), c.expected)
            << c.a->uniqueId().toStdString() << " vs " << c.b->uniqueId().toStdString();
}

// The modified and tracking flags are the book's smart group's: every
// wrapper of it reads what another set, also the new wrapper a reload makes.
TEST_F(SeededStore, SmartGroupFlagsBelongToTheGroupAndOutliveItsWrapper)
{
    auto record = std::dynamic_pointer_cast<WCKSmartGroup>(group(smart));
    ASSERT_TRUE(record);
    EXPECT_FALSE(record->isModified());
    EXPECT_FALSE(record->tracksModification());
    record->setIsModified(true);
    record->setTracksModification(true);

    const auto other = WCKSmartGroup::smartGroupWithABGroup(smart);
    ASSERT_TRUE(other);
    EXPECT_TRUE(other->isModified());
    EXPECT_TRUE(other->tracksModification());

    store->reloadFromAppleAB();
    const auto reloaded = std::dynamic_pointer_cast<WCKSmartGroup>(group(smart));
    ASSERT_TRUE(reloaded);
    EXPECT_NE(reloaded, record);
    EXPECT_TRUE(reloaded->isModified());
    other->setIsModified(false);
    EXPECT_FALSE(reloaded->isModified());
    EXPECT_TRUE(reloaded->tracksModification());
}

TEST_F(SeededStore, SmartGroupWrapperRefusesPlainGroupsAndUnreadableRules)
{
    QString error;
    EXPECT_FALSE(WCKSmartGroup::smartGroupWithABGroup(work, &error));
    EXPECT_EQ(error, QStringLiteral("WCKSmartGroup initWithABGroup: aGroup is not kind of class ABSmartGroup"));
    error.clear();
    EXPECT_TRUE(WCKSmartGroup::smartGroupWithABGroup(smart, &error));
    EXPECT_TRUE(error.isEmpty());

    // A smart group whose stored rule has an empty part (a damaged file):
    // the reopened store leaves that group out and keeps the rest.
    auto broken = ABSmartGroup::create(ABPerson::searchElementForProperty(
        kABLastNameProperty, QString(), QString(), QStringLiteral("Mar"), kABPrefixMatchCaseInsensitive));
    broken->setValueForProperty(QStringLiteral("Broken"), kABGroupNameProperty);
    ASSERT_TRUE(book->addRecord(broken));
    ASSERT_TRUE(book->save());
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
        sqlite3_stmt *read = nullptr;
        sqlite3_prepare_v2(db, "SELECT data FROM records WHERE uid = ?1", -1, &read, nullptr);
        const QByteArray uid = broken->uniqueId().toUtf8();
        sqlite3_bind_text(read, 1, uid.constData(), int(uid.size()), SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(read), SQLITE_ROW);
        const QByteArray blob(static_cast<const char *>(sqlite3_column_blob(read, 0)), sqlite3_column_bytes(read, 0));
        sqlite3_finalize(read);
        auto data = ABValueCodec::decodeMap(blob);
        ASSERT_TRUE(data);
        data->insert(QStringLiteral("e"), QVariantMap{{QStringLiteral("conjunction"), 0},
                                                      {QStringLiteral("children"), QVariantList{QVariantMap()}}});
        const QByteArray damaged = ABValueCodec::encodeRecord(*data);
        sqlite3_stmt *write = nullptr;
        sqlite3_prepare_v2(db, "UPDATE records SET data = ?1 WHERE uid = ?2", -1, &write, nullptr);
        sqlite3_bind_blob(write, 1, damaged.constData(), int(damaged.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(write, 2, uid.constData(), int(uid.size()), SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(write), SQLITE_DONE);
        sqlite3_finalize(write);
        sqlite3_close(db);
    }

    WCKAddressBook::setSharedAddressBook(nullptr);
    store = nullptr;
    ABAddressBook reopened(path);
    ASSERT_TRUE(reopened.isOpen());
    auto reread = std::dynamic_pointer_cast<ABSmartGroup>(reopened.recordForUniqueId(broken->uniqueId()));
    ASSERT_TRUE(reread);
    EXPECT_TRUE(reread->searchElementIsUnreadable());
    EXPECT_FALSE(WCKSmartGroup::smartGroupWithABGroup(reread, &error));
    EXPECT_FALSE(error.isEmpty());

    auto made = std::make_unique<WCKCoreDataAddressBook>(&reopened);
    store = made.get();
    WCKAddressBook::setSharedAddressBook(std::move(made));
    EXPECT_FALSE(store->recordForUniqueId(broken->uniqueId()));
    EXPECT_TRUE(std::dynamic_pointer_cast<WCKSmartGroup>(store->recordForUniqueId(smart->uniqueId())));
    EXPECT_EQ(store->groups().size(), 4);
    WCKAddressBook::setSharedAddressBook(nullptr);
}

// A store opened over a book read from its file makes its people from the
// book's stored rows; each must answer what a record made from the person's
// dictionary answers: the person properties, dates and id included, and none
// of the book's other properties.
TEST_F(SeededStore, PeopleOfABookReadFromItsFileAnswerAsTheirDictionariesDo)
{
    const QString extra = QStringLiteral("com.pelmora.test.extra");
    ASSERT_EQ(ABPerson::addPropertiesAndTypes({{extra, int(kABStringProperty)}}), 1);
    ASSERT_TRUE(carol->setValueForProperty(QStringLiteral("not a person property"), extra));
    ASSERT_TRUE(carol->setValueForProperty(QStringLiteral("Met at the fair"), kABNoteProperty));
    ASSERT_TRUE(carol->setValueForProperty(QDate(1980, 2, 29), kABBirthdayProperty));
    ASSERT_TRUE(carol->setValueForProperty(multi({{kABPhoneWorkLabel, QStringLiteral("+33 1 23 45 67 89")}}),
                                           kABPhoneProperty));
    ASSERT_TRUE(book->save());

    auto reread = reopen();
    // A person changed after the read no longer keeps the row it was read from.
    auto changedDave = reread->recordForUniqueId(dave->uniqueId());
    ASSERT_TRUE(changedDave->setValueForProperty(QStringLiteral("David"), kABFirstNameProperty));
    WCKCoreDataAddressBook opened(reread.get());

    QStringList asked = WCKPerson::defaultPersonPropertiesAndOnlyProperties();
    asked << extra << QStringLiteral("NoSuchProperty");
    for (const ABPersonPtr &p : {alice, bob, carol, dave, eve}) {
        SCOPED_TRACE(p->uniqueId().toStdString());
        const auto loaded = std::dynamic_pointer_cast<WCKPerson>(opened.recordForUniqueId(p->uniqueId()));
        ASSERT_TRUE(loaded);
        EXPECT_TRUE(loaded->isRecorded());
        EXPECT_EQ(loaded->abPerson(), reread->recordForUniqueId(p->uniqueId()));
        const WCKPersonPtr reference = WCKPerson::personFromDictionary(
            opened.valuesForPropertiesForUID(WCKPerson::defaultPersonPropertiesAndOnlyProperties(), p->uniqueId()),
            reread.get());
        ASSERT_TRUE(reference);
        EXPECT_EQ(loaded->uniqueId(), p->uniqueId());
        for (const QString &property : asked)
            EXPECT_EQ(loaded->valueForProperty(property), reference->valueForProperty(property))
                << property.toStdString();
        EXPECT_EQ(loaded->dictionaryRepresentation(), reference->dictionaryRepresentation());
        EXPECT_FALSE(loaded->dictionaryRepresentation().contains(extra));
    }
    const auto carolLoaded = std::dynamic_pointer_cast<WCKPerson>(opened.recordForUniqueId(carol->uniqueId()));
    EXPECT_EQ(carolLoaded->valueForProperty(kABNoteProperty).toString(), QStringLiteral("Met at the fair"));
    EXPECT_FALSE(carolLoaded->valueForProperty(extra).isValid());
    EXPECT_EQ(std::dynamic_pointer_cast<WCKPerson>(opened.recordForUniqueId(dave->uniqueId()))
                  ->valueForProperty(kABFirstNameProperty)
                  .toString(),
              QStringLiteral("David"));

    // A write keeps the values it does not touch.
    ASSERT_TRUE(carolLoaded->setValueForProperty(QStringLiteral("Caroline"), kABFirstNameProperty));
    EXPECT_EQ(carolLoaded->valueForProperty(kABFirstNameProperty).toString(), QStringLiteral("Caroline"));
    EXPECT_EQ(carolLoaded->valueForProperty(kABLastNameProperty).toString(), QStringLiteral("Durand"));
    EXPECT_EQ(carolLoaded->valueForProperty(kABNoteProperty).toString(), QStringLiteral("Met at the fair"));
    EXPECT_FALSE(carolLoaded->dictionaryRepresentation().contains(extra));
}

// The shared store over the user's book read ahead: the records the reading
// thread made of the people are taken while the book's records are those
// they were made of, and left for records made afresh once the book changed
// between the reading and the store (a change saved, or one not saved yet).
// Each case a suite of its own, run in a process of its own, as the shared
// book lives as long as the process.
class SharedStoreReadAhead : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path()));
        ABAddressBook file(ABAddressBook::defaultPath());
        ASSERT_TRUE(file.isOpen()) << file.lastError().toStdString();
        for (int i = 0; i < 200; ++i) {
            const ABPersonPtr person = makePerson(QStringLiteral("First%1").arg(i), QStringLiteral("Last%1").arg(i));
            ASSERT_TRUE(file.addRecord(person));
            ids << person->uniqueId();
        }
        file.setMe(std::dynamic_pointer_cast<ABPerson>(file.recordForUniqueId(ids.first())));
        ASSERT_TRUE(file.save());
    }
    void TearDown() override { WCKAddressBook::setSharedAddressBook(nullptr); }

    // As the program starts: the book read ahead, then the record kinds'
    // properties registered, which waits for the reading.
    static ABAddressBook *openAhead()
    {
        WCKAddressBook::openSharedAddressBookAhead();
        WCKPerson::loadDefaultProperties();
        WCKGroup::loadDefaultProperties();
        return ABAddressBook::sharedAddressBook();
    }

    // The store answers every person of the book with the book's values.
    void expectStoreHoldsTheBook()
    {
        WCKAddressBook *store = WCKAddressBook::sharedAddressBook();
        ABAddressBook *book = ABAddressBook::sharedAddressBook();
        ASSERT_EQ(store->ab(), book);
        ASSERT_EQ(store->people().size(), book->people().size());
        for (const ABPersonPtr &person : book->people()) {
            SCOPED_TRACE(person->uniqueId().toStdString());
            const auto record = std::dynamic_pointer_cast<WCKPerson>(store->recordForUniqueId(person->uniqueId()));
            ASSERT_TRUE(record);
            EXPECT_EQ(record->abPerson(), person);
            for (const QString &property : {kABFirstNameProperty, kABLastNameProperty})
                EXPECT_EQ(record->valueForProperty(property), person->valueForProperty(property))
                    << property.toStdString();
        }
        ASSERT_TRUE(store->me());
        EXPECT_EQ(store->me()->uniqueId(), ids.first());
    }

    QTemporaryDir dir;
    QStringList ids;
};

using SharedStoreAfterASave = SharedStoreReadAhead;
using SharedStoreAfterAnUnsavedChange = SharedStoreReadAhead;

TEST_F(SharedStoreReadAhead, TakesThePeopleOfTheReading)
{
    openAhead();
    expectStoreHoldsTheBook();
}

TEST_F(SharedStoreAfterASave, HoldsTheChangesSaved)
{
    ABAddressBook *book = openAhead();
    ASSERT_TRUE(book->recordForUniqueId(ids.at(7))->setValueForProperty(QStringLiteral("Renamed"), kABLastNameProperty));
    ASSERT_TRUE(book->addRecord(makePerson(QStringLiteral("Added"), QStringLiteral("Later"))));
    ASSERT_TRUE(book->removeRecord(book->recordForUniqueId(ids.at(9))));
    ASSERT_TRUE(book->save());
    expectStoreHoldsTheBook();
    EXPECT_FALSE(WCKAddressBook::sharedAddressBook()->recordForUniqueId(ids.at(9)));
}

TEST_F(SharedStoreAfterAnUnsavedChange, HoldsTheChange)
{
    ABAddressBook *book = openAhead();
    ASSERT_TRUE(book->recordForUniqueId(ids.at(3))->setValueForProperty(QStringLiteral("Unsaved"), kABFirstNameProperty));
    expectStoreHoldsTheBook();
    const auto record = std::dynamic_pointer_cast<WCKPerson>(WCKAddressBook::sharedAddressBook()->recordForUniqueId(ids.at(3)));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->valueForProperty(kABFirstNameProperty).toString(), QStringLiteral("Unsaved"));
}

TEST_F(SeededStore, ValueDictionariesHoldTheIdAndOnlyTheValuesAPersonHas)
{
    auto zoe = ABPerson::create();
    ASSERT_TRUE(zoe->setValueForProperty(QStringLiteral("Zoé"), kABFirstNameProperty));
    ASSERT_TRUE(book->addRecord(zoe));
    ASSERT_TRUE(book->save());
    const QStringList asked = WCKPerson::defaultPersonPropertiesAndOnlyProperties();

    // The book stamps every record with its creation and change dates; of
    // the rest, only what the person has.
    QStringList unstamped = asked;
    unstamped.removeAll(kABCreationDateProperty);
    unstamped.removeAll(kABModificationDateProperty);
    EXPECT_EQ(store->valuesForPropertiesForUID(unstamped, zoe->uniqueId()),
              (QVariantMap{{kABUIDProperty, zoe->uniqueId()}, {kABFirstNameProperty, QStringLiteral("Zoé")}}));
    EXPECT_EQ(store->valuesForPropertiesForUID(asked, QStringLiteral("nobody:ABPerson")),
              (QVariantMap{{kABUIDProperty, QStringLiteral("nobody:ABPerson")}}));
    EXPECT_TRUE(store->valuesForPropertiesForUID(asked, QString()).isEmpty());

    const auto idsOfDictionaries = [](const QList<QVariantMap> &dictionaries) {
        QStringList ids;
        for (const QVariantMap &d : dictionaries)
            ids << d.value(kABUIDProperty).toString();
        return ids;
    };
    QStringList everybody;
    for (const ABPersonPtr &p : book->people())
        everybody << p->uniqueId();
    auto empty = ABGroup::create();
    ASSERT_TRUE(book->addRecord(empty));
    ASSERT_TRUE(book->save());
    const struct
    {
        QString group;
        QStringList people;
    } groupCases[] = {
        {QString(), everybody},
        {work->uniqueId(), {carol->uniqueId(), alice->uniqueId()}},
        {everyone->uniqueId(), {dave->uniqueId()}},
        {empty->uniqueId(), {}},
        {QStringLiteral("nothing:ABGroup"), {}},
    };
    for (const auto &c : groupCases) {
        SCOPED_TRACE(c.group.toStdString());
        EXPECT_EQ(idsOfDictionaries(store->valuesForPropertiesInGroupUID(asked, c.group)), c.people);
        if (!c.group.isEmpty())
            EXPECT_EQ(store->membersUIDForGroupUID(c.group), QSet<QString>(c.people.cbegin(), c.people.cend()));
    }
    EXPECT_TRUE(store->membersUIDForGroupUID(QString()).isEmpty());

    // A list read into a dictionary is the reader's: changing it leaves the book's own.
    QList<QVariantMap> members = store->valuesForPropertiesInGroupUID(asked, work->uniqueId());
    ASSERT_EQ(members.size(), 2);
    auto mails = ABMultiValue::fromVariant(members[1].value(kABEmailProperty));
    ASSERT_TRUE(mails);
    ABMutableMultiValue changed = mails->mutableCopy();
    ASSERT_TRUE(changed.replaceValueAtIndex(0, QStringLiteral("changed@example.org")));
    members[1].insert(kABEmailProperty, changed.toVariant());
    EXPECT_EQ(ABMultiValue::fromVariant(alice->valueForProperty(kABEmailProperty))->valueAtIndex(0).toString(),
              QStringLiteral("alice@work.example"));

    // Sorted by last name (case ignored), reversed for order 1; the address keeps the book's order.
    const QStringList byLast = {carol->uniqueId(), eve->uniqueId(), bob->uniqueId(), alice->uniqueId(),
                                dave->uniqueId(), zoe->uniqueId()};
    const QStringList lastFirst(byLast.crbegin(), byLast.crend());
    auto *loader = dynamic_cast<WCKCoreDataAddressBook *>(store);
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(idsOfDictionaries(loader->valuesForPropertiesSortedByProperty(asked, kABLastNameProperty, 0, {})), byLast);
    EXPECT_EQ(idsOfDictionaries(loader->valuesForPropertiesSortedByProperty(asked, kABLastNameProperty, 1, {})),
              lastFirst);
    EXPECT_EQ(idsOfDictionaries(loader->valuesForPropertiesSortedByProperty(asked, kABAddressProperty, 0, {})), everybody);
}
