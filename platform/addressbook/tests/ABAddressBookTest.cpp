#include "ABTestBook.h"

#include "platform/addressbook/ABLocalizedPropertyOrLabel.h"
#include "platform/addressbook/ABPropertyRegistry.h"
#include "platform/foundation/NotificationCenter.h"

#include <QFileInfo>
#include <QScopeGuard>

#include <sqlite3.h>

using namespace platform;
using namespace abtest;

TEST_F(SeededBook, LooksRecordsUpByUniqueIdOfEachKind)
{
    EXPECT_TRUE(alice->uniqueId().endsWith(QStringLiteral(":ABPerson")));
    EXPECT_EQ(alice->uniqueId().size(), 36 + 9);
    EXPECT_TRUE(work->uniqueId().endsWith(QStringLiteral(":ABGroup")));
    EXPECT_TRUE(smart->uniqueId().endsWith(QStringLiteral(":ABSmartGroup")));

    EXPECT_EQ(book->recordForUniqueId(alice->uniqueId()), alice);
    EXPECT_EQ(book->recordForUniqueId(work->uniqueId()), work);
    EXPECT_EQ(book->recordForUniqueId(smart->uniqueId()), smart);
    EXPECT_EQ(book->recordForUniqueId(QStringLiteral("nothing:ABPerson")), nullptr);
    EXPECT_EQ(book->people().size(), 5);
    EXPECT_EQ(book->groups().size(), 4);
    EXPECT_TRUE(smart->isKindOfClassNamed(QStringLiteral("ABSmartGroup")));
    EXPECT_TRUE(smart->isKindOfClassNamed(QStringLiteral("ABGroup")));
    EXPECT_FALSE(work->isKindOfClassNamed(QStringLiteral("ABSmartGroup")));
    EXPECT_EQ(book->me(), alice);
}

TEST_F(SeededBook, ReopenedFileGivesBackRecordsGroupsAndMe)
{
    auto again = reopen();
    ASSERT_EQ(again->people().size(), 5);
    auto a = std::dynamic_pointer_cast<ABPerson>(again->recordForUniqueId(alice->uniqueId()));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->valueForProperty(kABFirstNameProperty).toString(), QStringLiteral("Alice"));
    EXPECT_EQ(again->me(), a);
    auto e = again->recordForUniqueId(eve->uniqueId());
    EXPECT_EQ(e->valueForProperty(kABFirstNameProperty).toString(), QStringLiteral("Ève"));

    auto ev = std::dynamic_pointer_cast<ABGroup>(again->recordForUniqueId(everyone->uniqueId()));
    ASSERT_TRUE(ev);
    ASSERT_EQ(ev->subgroups().size(), 1);
    auto fr = ev->subgroups().first();
    EXPECT_EQ(fr->uniqueId(), friends->uniqueId());
    EXPECT_EQ(ids(fr->members()), (QStringList{alice->uniqueId(), bob->uniqueId()}));
    EXPECT_EQ(fr->parentGroups().first(), ev);
    QStringList parents;
    for (const auto &g : a->parentGroups())
        parents << g->uniqueId();
    EXPECT_EQ(parents, (QStringList{friends->uniqueId(), work->uniqueId()}));

    auto sg = std::dynamic_pointer_cast<ABSmartGroup>(again->recordForUniqueId(smart->uniqueId()));
    ASSERT_TRUE(sg);
    EXPECT_EQ(ids(sg->members()), (QStringList{alice->uniqueId(), bob->uniqueId()}));
}

TEST_F(SeededBook, SaveAnnouncesInsertedUpdatedAndDeletedIds)
{
    QSignalSpy spy(book.get(), &ABAddressBook::databaseChanged);
    QSignalSpy named(book.get(), &ABAddressBook::notificationPosted);
    QStringList posted;
    QObject listener;
    NotificationCenter::defaultCenter().addObserver(&listener, kABDatabaseChangedNotification, book.get(),
                                                    [&posted](const Notification &n) {
                                                        posted << n.userInfo.value(kABInsertedRecords).toStringList();
                                                    });
    EXPECT_FALSE(book->hasUnsavedChanges());

    auto frank = makePerson(QStringLiteral("Frank"), QStringLiteral("Zappa"));
    ASSERT_TRUE(book->addRecord(frank));
    ASSERT_TRUE(carol->setValueForProperty(QStringLiteral("Note text"), kABNoteProperty));
    ASSERT_TRUE(book->removeRecord(dave));
    EXPECT_TRUE(book->hasUnsavedChanges());
    EXPECT_EQ(dave->addressBook(), nullptr);
    EXPECT_TRUE(ids(everyone->members()).isEmpty()) << "a removed person leaves its groups";

    ASSERT_TRUE(book->save());
    EXPECT_FALSE(book->hasUnsavedChanges());
    ASSERT_EQ(spy.count(), 1);
    const QVariantMap info = spy.at(0).at(0).toMap();
    EXPECT_EQ(info.value(kABInsertedRecords).toStringList(), QStringList{frank->uniqueId()});
    EXPECT_EQ(info.value(kABUpdatedRecords).toStringList(), (QStringList{carol->uniqueId(), everyone->uniqueId()}));
    EXPECT_EQ(info.value(kABDeletedRecords).toStringList(), QStringList{dave->uniqueId()});
    ASSERT_EQ(named.count(), 1);
    EXPECT_EQ(named.at(0).at(0).toString(), QStringLiteral("ABDatabaseChangedNotification"));
    EXPECT_EQ(posted, QStringList{frank->uniqueId()}) << "the centre hears the same save";

    // Nothing more to save: no second notice.
    ASSERT_TRUE(book->save());
    EXPECT_EQ(spy.count(), 1);

    auto again = reopen();
    EXPECT_TRUE(again->recordForUniqueId(frank->uniqueId()));
    EXPECT_FALSE(again->recordForUniqueId(dave->uniqueId()));
    EXPECT_EQ(again->recordForUniqueId(carol->uniqueId())->valueForProperty(kABNoteProperty).toString(),
              QStringLiteral("Note text"));
}

TEST_F(SeededBook, RecordAddedAndRemovedBeforeSavingIsNeverAnnounced)
{
    QSignalSpy spy(book.get(), &ABAddressBook::databaseChanged);
    auto temp = makePerson(QStringLiteral("Temp"), QStringLiteral("Orary"));
    ASSERT_TRUE(book->addRecord(temp));
    ASSERT_TRUE(book->removeRecord(temp));
    EXPECT_FALSE(book->hasUnsavedChanges());
    ASSERT_TRUE(book->save());
    EXPECT_EQ(spy.count(), 0);
}

// A save stores every record added since the last, with its values, whatever
// else joined the book after them or in between: each is announced and
// reads back.
TEST_F(SeededBook, EveryAddedRecordIsStoredWhateverJoinedTheBookAroundIt)
{
    // What happens between the first record added and the second; saved is
    // a record saved before.
    const struct
    {
        const char *name;
        void (*meanwhile)(ABAddressBook &book, const ABPersonPtr &saved, const ABPersonPtr &first);
    } cases[] = {
        {"nothing else", [](ABAddressBook &, const ABPersonPtr &, const ABPersonPtr &) {}},
        {"a saved record removed and added back",
         [](ABAddressBook &book, const ABPersonPtr &saved, const ABPersonPtr &) {
             ASSERT_TRUE(book.removeRecord(saved));
             ASSERT_TRUE(book.addRecord(saved));
         }},
        {"the first one removed and added back",
         [](ABAddressBook &book, const ABPersonPtr &, const ABPersonPtr &first) {
             ASSERT_TRUE(book.removeRecord(first));
             ASSERT_TRUE(book.addRecord(first));
         }},
        {"a record another process saved", [](ABAddressBook &book, const ABPersonPtr &, const ABPersonPtr &) {
             ABAddressBook other(book.path());
             ASSERT_TRUE(other.addRecord(makePerson(QStringLiteral("Their"), QStringLiteral("Own"))));
             ASSERT_TRUE(other.save());
             ASSERT_TRUE(book.checkForExternalChanges());
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ABPersonPtr first = makePerson(QStringLiteral("First"), c.name);
        const ABPersonPtr second = makePerson(QStringLiteral("Second"), c.name);
        ASSERT_TRUE(book->addRecord(first));
        c.meanwhile(*book, carol, first);
        ASSERT_TRUE(book->addRecord(second));
        QSignalSpy spy(book.get(), &ABAddressBook::databaseChanged);
        ASSERT_TRUE(book->save());
        ASSERT_EQ(spy.count(), 1);
        QStringList inserted = spy.at(0).at(0).toMap().value(kABInsertedRecords).toStringList();
        inserted.sort();
        QStringList expected{first->uniqueId(), second->uniqueId()};
        expected.sort();
        EXPECT_EQ(inserted, expected);
        const auto again = reopen();
        for (const ABPersonPtr &added : {first, second}) {
            const auto back = again->recordForUniqueId(added->uniqueId());
            ASSERT_TRUE(back);
            EXPECT_EQ(back->properties(), added->ABRecord::properties());
        }
    }
}

TEST_F(SeededBook, RemovedGroupsAndMembersLeaveTheGroupListsAndMemberships)
{
    ASSERT_TRUE(book->removeRecord(friends));
    ASSERT_TRUE(book->removeRecord(carol));
    const auto groupIds = [](const QList<ABGroupPtr> &groups) {
        QStringList result;
        for (const ABGroupPtr &g : groups)
            result << g->uniqueId();
        return result;
    };
    // Groups keep the order they joined the book in.
    const QStringList expected{everyone->uniqueId(), work->uniqueId(), smart->uniqueId()};
    EXPECT_EQ(groupIds(book->groups()), expected);
    EXPECT_TRUE(everyone->subgroups().isEmpty());
    EXPECT_EQ(ids(work->members()), QStringList{alice->uniqueId()});
    EXPECT_EQ(groupIds(alice->parentGroups()), QStringList{work->uniqueId()});

    ASSERT_TRUE(book->save());
    auto again = reopen();
    QStringList reread = groupIds(again->groups());
    QStringList sorted = expected;
    reread.sort();
    sorted.sort();
    EXPECT_EQ(reread, sorted);
    auto w = std::dynamic_pointer_cast<ABGroup>(again->recordForUniqueId(work->uniqueId()));
    ASSERT_TRUE(w);
    EXPECT_EQ(ids(w->members()), QStringList{alice->uniqueId()});
}

TEST_F(SeededBook, MembersJoinOnceAndKeepTheOrderTheyJoinedIn)
{
    ASSERT_FALSE(book->hasUnsavedChanges());
    // A member added again stays where it is, and the group is unchanged.
    EXPECT_TRUE(work->addMember(carol));
    EXPECT_FALSE(book->hasUnsavedChanges());
    EXPECT_EQ(ids(work->members()), (QStringList{carol->uniqueId(), alice->uniqueId()}));

    // One that left and came back goes last, in the group and its parents.
    ASSERT_TRUE(work->removeMember(carol));
    EXPECT_TRUE(carol->parentGroups().isEmpty());
    ASSERT_TRUE(work->addMember(carol));
    ASSERT_TRUE(work->addMember(bob));
    EXPECT_EQ(ids(work->members()), (QStringList{alice->uniqueId(), carol->uniqueId(), bob->uniqueId()}));
    EXPECT_EQ(bob->parentGroups().size(), 2);
    EXPECT_TRUE(work->setDistributionIdentifier({}, kABEmailProperty, bob));

    ASSERT_TRUE(book->save());
    auto again = reopen();
    auto w = std::dynamic_pointer_cast<ABGroup>(again->recordForUniqueId(work->uniqueId()));
    ASSERT_TRUE(w);
    EXPECT_EQ(ids(w->members()), (QStringList{alice->uniqueId(), carol->uniqueId(), bob->uniqueId()}));
    // A removed record leaves the memberships read back from the file.
    auto b = std::dynamic_pointer_cast<ABPerson>(again->recordForUniqueId(bob->uniqueId()));
    ASSERT_TRUE(again->removeRecord(b));
    EXPECT_EQ(ids(w->members()), (QStringList{alice->uniqueId(), carol->uniqueId()}));
    EXPECT_TRUE(w->addMember(std::dynamic_pointer_cast<ABPerson>(again->recordForUniqueId(alice->uniqueId()))));
    EXPECT_EQ(ids(w->members()), (QStringList{alice->uniqueId(), carol->uniqueId()}));
}

TEST_F(SeededBook, AddRecordRefusesDuplicatesAndRecordsOfAnotherBook)
{
    EXPECT_FALSE(book->addRecord(alice)) << "already in this book";
    EXPECT_FALSE(book->addRecord(ABPerson::createWithUniqueId(alice->uniqueId()))) << "id in use";
    EXPECT_FALSE(book->addRecord(nullptr));
    EXPECT_FALSE(book->removeRecord(makePerson(QStringLiteral("No"), QStringLiteral("Body"))));

    // A record made with a given id keeps it.
    auto given = ABPerson::createWithUniqueId(QStringLiteral("1234-ABCD:ABPerson"));
    EXPECT_EQ(given->uniqueId(), QStringLiteral("1234-ABCD:ABPerson"));
    EXPECT_TRUE(book->addRecord(given));
}

TEST_F(SeededBook, RecordsKeptPastTheirBookAreFreeToJoinAnother)
{
    // Saved records, and one added since the last save, held here while
    // the book that held them goes.
    auto frank = makePerson(QStringLiteral("Frank"), QStringLiteral("Zappa"));
    ASSERT_TRUE(book->addRecord(frank));
    const QList<ABRecordPtr> kept{alice, frank, work, smart};
    book.reset();
    for (const ABRecordPtr &r : kept)
        EXPECT_EQ(r->addressBook(), nullptr) << r->uniqueId().toStdString();
    EXPECT_EQ(alice->valueForProperty(kABFirstNameProperty).toString(), QStringLiteral("Alice"));

    QTemporaryDir other;
    ABAddressBook next(other.filePath(QStringLiteral("AddressBook.sqlite")));
    for (const ABRecordPtr &r : kept)
        EXPECT_TRUE(next.addRecord(r)) << r->uniqueId().toStdString();
    EXPECT_EQ(frank->addressBook(), &next);
    ASSERT_TRUE(next.save());
}

TEST_F(SeededBook, SmartGroupMembershipFollowsRecordChanges)
{
    EXPECT_EQ(ids(smart->members()), (QStringList{alice->uniqueId(), bob->uniqueId()}));
    ASSERT_TRUE(carol->setValueForProperty(QStringLiteral("Marceau"), kABLastNameProperty));
    EXPECT_EQ(ids(smart->members()), (QStringList{alice->uniqueId(), bob->uniqueId(), carol->uniqueId()}));
    ASSERT_TRUE(alice->setValueForProperty(QStringLiteral("Smith"), kABLastNameProperty));
    EXPECT_EQ(ids(smart->members()), (QStringList{bob->uniqueId(), carol->uniqueId()}));
    auto mara = makePerson(QStringLiteral("Zoé"), QStringLiteral("mara"));
    ASSERT_TRUE(book->addRecord(mara));
    EXPECT_TRUE(ids(smart->members()).contains(mara->uniqueId()));
    ASSERT_TRUE(book->removeRecord(bob));
    EXPECT_FALSE(ids(smart->members()).contains(bob->uniqueId()));
    EXPECT_FALSE(smart->addMember(dave)) << "members of a smart group come from its search";

    // A changed search element is stored.
    smart->setSearchElement(ABPerson::searchElementForProperty(kABFirstNameProperty, {}, {}, QStringLiteral("Dave"),
                                                               kABEqual));
    ASSERT_TRUE(book->save());
    auto again = reopen();
    auto sg = std::dynamic_pointer_cast<ABSmartGroup>(again->recordForUniqueId(smart->uniqueId()));
    EXPECT_EQ(ids(sg->members()), QStringList{dave->uniqueId()});
}

TEST_F(SeededBook, GroupsRefuseCyclesAndForeignMembers)
{
    EXPECT_FALSE(friends->addSubgroup(everyone)) << "everyone already holds friends";
    EXPECT_FALSE(friends->addSubgroup(friends));
    EXPECT_TRUE(work->addSubgroup(everyone));
    EXPECT_FALSE(friends->addSubgroup(work)) << "work -> everyone -> friends";
    EXPECT_FALSE(work->addMember(makePerson(QStringLiteral("Not"), QStringLiteral("Stored"))));
    EXPECT_FALSE(ABGroup::create()->addMember(alice)) << "a group outside the book";
    EXPECT_TRUE(friends->removeMember(bob));
    EXPECT_FALSE(friends->removeMember(bob));
}

TEST_F(SeededBook, DistributionIdentifierChoosesAnEntryAndSurvivesSaving)
{
    const auto emails = *ABMultiValue::fromVariant(alice->valueForProperty(kABEmailProperty));
    const QString home = emails.identifierAtIndex(1);
    EXPECT_EQ(friends->distributionIdentifier(kABEmailProperty, alice), emails.primaryIdentifier());
    EXPECT_FALSE(friends->setDistributionIdentifier(QStringLiteral("no-such-entry"), kABEmailProperty, alice));
    EXPECT_FALSE(friends->setDistributionIdentifier(home, kABEmailProperty, carol)) << "not a member";
    ASSERT_TRUE(friends->setDistributionIdentifier(home, kABEmailProperty, alice));
    ASSERT_TRUE(book->save());

    auto again = reopen();
    auto fr = std::dynamic_pointer_cast<ABGroup>(again->recordForUniqueId(friends->uniqueId()));
    auto a = std::dynamic_pointer_cast<ABPerson>(again->recordForUniqueId(alice->uniqueId()));
    EXPECT_EQ(fr->distributionIdentifier(kABEmailProperty, a), home);
}

TEST_F(SeededBook, ImageDataIsStoredApartAndReadBack)
{
    const QByteArray picture("\x89PNG\r\n\x1a\n-picture-bytes", 22);
    ASSERT_TRUE(bob->setImageData(picture));
    ASSERT_TRUE(book->save());
    auto again = reopen();
    auto b = std::dynamic_pointer_cast<ABPerson>(again->recordForUniqueId(bob->uniqueId()));
    EXPECT_EQ(b->imageData(), picture);
    ASSERT_TRUE(b->setImageData(QByteArray()));
    ASSERT_TRUE(again->save());
    EXPECT_TRUE(std::dynamic_pointer_cast<ABPerson>(reopen()->recordForUniqueId(bob->uniqueId()))->imageData().isEmpty());
}

TEST_F(SeededBook, PropertiesAreTypedAndRegisteredNamesKeptLetterForLetter)
{
    // Unknown property and wrong types are refused; the unique id is read-only.
    EXPECT_FALSE(alice->setValueForProperty(QStringLiteral("x"), QStringLiteral("WCKIndutsryProperty")));
    EXPECT_FALSE(alice->setValueForProperty(42, kABFirstNameProperty));
    EXPECT_FALSE(alice->setValueForProperty(QStringLiteral("a@b"), kABEmailProperty)) << "needs a multi-value";
    EXPECT_FALSE(alice->setValueForProperty(QStringLiteral("x"), kABUIDProperty));
    EXPECT_EQ(alice->valueForProperty(kABUIDProperty).toString(), alice->uniqueId());

    const QVariantMap own{{QStringLiteral("WCKIndutsryProperty"), kABStringProperty},
                          {QStringLiteral("WCKTerritortyProperty"), kABStringProperty},
                          {QStringLiteral("kWCKRatingProperty"), kABIntegerProperty},
                          {QStringLiteral("kWCKLabelProperty"), kABMultiStringProperty}};
    EXPECT_EQ(book->addPropertiesAndTypes(kABPersonRecordType, own), 4);
    // The registry is the process's: the next test finds it as this one did.
    const auto unregister = qScopeGuard([&own] { ABPropertyRegistry::removeProperties(kABPersonRecordType, own.keys()); });
    EXPECT_EQ(book->addPropertiesAndTypes(kABPersonRecordType, own), 0) << "already there";
    EXPECT_EQ(book->addPropertiesAndTypes(kABPersonRecordType, {{QStringLiteral("Bad"), 99}}), -1);
    EXPECT_EQ(ABPerson::typeOfProperty(QStringLiteral("WCKTerritortyProperty")), kABStringProperty);
    EXPECT_EQ(ABPerson::typeOfProperty(kABAddressProperty), kABMultiDictionaryProperty);

    EXPECT_TRUE(alice->setValueForProperty(QStringLiteral("Chemistry"), QStringLiteral("WCKIndutsryProperty")));
    EXPECT_TRUE(alice->setValueForProperty(4, QStringLiteral("kWCKRatingProperty")));
    EXPECT_TRUE(alice->setValueForProperty(multi({{QStringLiteral("kWCKLabelCategory"), QStringLiteral("7")}}),
                                           QStringLiteral("kWCKLabelProperty")));
    ASSERT_TRUE(book->save());

    auto again = reopen();
    auto a = again->recordForUniqueId(alice->uniqueId());
    EXPECT_EQ(a->valueForProperty(QStringLiteral("WCKIndutsryProperty")).toString(), QStringLiteral("Chemistry"));
    EXPECT_EQ(a->valueForProperty(QStringLiteral("kWCKRatingProperty")).toInt(), 4);
    EXPECT_TRUE(ABPropertyRegistry::customProperties(kABPersonRecordType).contains(QStringLiteral("kWCKLabelProperty")));
    EXPECT_TRUE(a->removeValueForProperty(QStringLiteral("WCKIndutsryProperty")));
    EXPECT_FALSE(a->valueForProperty(QStringLiteral("WCKIndutsryProperty")).isValid());
}

// Values set together are checked and kept as when set one by one, on a new
// record (which shares the map) and on one holding values already.
TEST_F(SeededBook, ValuesSetTogetherFollowTheRulesOfOneByOne)
{
    ABMutableMultiValue mutableEmails;
    mutableEmails.addValue(QStringLiteral("d@example.org"), kABHomeLabel);
    const QVariantMap values{{kABFirstNameProperty, QStringLiteral("Dora")},
                             {kABLastNameProperty, 42},
                             {kABEmailProperty, QVariant::fromValue(mutableEmails)},
                             {kABNoteProperty, QVariant()},
                             {kABUIDProperty, QStringLiteral("other")},
                             {QStringLiteral("NoSuchProperty"), QStringLiteral("x")}};
    const QStringList refused{QStringLiteral("NoSuchProperty"), kABUIDProperty, kABLastNameProperty, kABNoteProperty};
    for (const bool fresh : {true, false}) {
        SCOPED_TRACE(fresh ? "new record" : "record with values");
        ABPersonPtr person = fresh ? ABPerson::create() : makePerson(QStringLiteral("Ann"), QStringLiteral("Lee"));
        const QString id = person->uniqueId();
        QStringList answered = person->setValuesForProperties(values);
        answered.sort();
        QStringList expected = refused;
        expected.sort();
        EXPECT_EQ(answered, expected);
        EXPECT_EQ(person->uniqueId(), id);
        EXPECT_EQ(person->valueForProperty(kABFirstNameProperty).toString(), QStringLiteral("Dora"));
        EXPECT_EQ(person->valueForProperty(kABLastNameProperty).toString(), fresh ? QString() : QStringLiteral("Lee"));
        const QVariant emails = person->valueForProperty(kABEmailProperty);
        EXPECT_EQ(emails.metaType(), QMetaType::fromType<ABMultiValue>()) << "kept as the plain class";
        EXPECT_EQ(ABMultiValue::fromVariant(emails)->valueAtIndex(0).toString(), QStringLiteral("d@example.org"));
        const QVariantMap kept = static_cast<const ABRecord &>(*person).properties();
        EXPECT_FALSE(kept.contains(kABUIDProperty));
        EXPECT_FALSE(kept.contains(QStringLiteral("NoSuchProperty")));
        EXPECT_FALSE(kept.contains(kABNoteProperty));
    }
}

TEST_F(SeededBook, ModificationDateMovesOnSaveOfAChange)
{
    const QDateTime before = carol->valueForProperty(kABModificationDateProperty).toDateTime();
    const QDateTime created = carol->valueForProperty(kABCreationDateProperty).toDateTime();
    ASSERT_TRUE(before.isValid());
    // The clock moves past the stored date first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QDateTime::currentDateTime() > before; }, 5000));
    carol->setValueForProperty(QStringLiteral("Caro"), kABNicknameProperty);
    ASSERT_TRUE(book->save());
    EXPECT_GT(carol->valueForProperty(kABModificationDateProperty).toDateTime(), before);
    EXPECT_EQ(carol->valueForProperty(kABCreationDateProperty).toDateTime(), created);
}

TEST_F(SeededBook, SearchesByElementAndConjunction)
{
    const auto first = ABPerson::searchElementForProperty(kABFirstNameProperty, {}, {}, QStringLiteral("a"),
                                                          kABPrefixMatchCaseInsensitive);
    const auto last = ABPerson::searchElementForProperty(kABLastNameProperty, {}, {}, QStringLiteral("d"),
                                                         kABPrefixMatchCaseInsensitive);
    auto found = [&](const ABSearchElement &e) {
        QStringList out;
        for (const auto &r : book->recordsMatchingSearchElement(e))
            out << r->valueForProperty(kABFirstNameProperty).toString();
        return out;
    };
    EXPECT_EQ(found(first), QStringList{QStringLiteral("Alice")});
    EXPECT_EQ(found(ABSearchElement::searchElementForConjunction(kABSearchOr, {first, last})),
              (QStringList{QStringLiteral("Alice"), QStringLiteral("Carol")}));
    EXPECT_TRUE(found(ABSearchElement::searchElementForConjunction(kABSearchAnd, {first, last})).isEmpty());
    // e-mail equality ignoring case, within a multi-value, limited by label
    const auto mail = ABPerson::searchElementForProperty(kABEmailProperty, {}, {},
                                                         QStringLiteral("ALICE@HOME.example"), kABEqualCaseInsensitive);
    EXPECT_EQ(found(mail), QStringList{QStringLiteral("Alice")});
    const auto workOnly = ABPerson::searchElementForProperty(kABEmailProperty, kABWorkLabel, {},
                                                             QStringLiteral("alice@home.example"), kABEqual);
    EXPECT_TRUE(found(workOnly).isEmpty());
    // groups by name
    const auto named = ABGroup::searchElementForProperty(kABGroupNameProperty, {}, {}, QStringLiteral("Wor"),
                                                         kABPrefixMatch);
    ASSERT_EQ(book->recordsMatchingSearchElement(named).size(), 1);
    EXPECT_EQ(book->recordsMatchingSearchElement(named).first(), work);
}

TEST(ABAddressBookSettings, CountryCodeNameOrderingAndAddressLayout)
{
    QTemporaryDir dir;
    ABAddressBook book(dir.filePath(QStringLiteral("b.sqlite")));
    EXPECT_EQ(book.defaultNameOrdering(), kABFirstNameFirst);
    book.setDefaultNameOrdering(kABLastNameFirst);
    EXPECT_EQ(book.defaultNameOrdering(), kABLastNameFirst);
    book.setDefaultNameOrdering(12345);
    EXPECT_EQ(book.defaultNameOrdering(), kABLastNameFirst) << "unknown orderings are ignored";
    EXPECT_EQ(book.defaultCountryCode().size(), 2);
    book.setDefaultCountryCode(QStringLiteral("FR"));
    EXPECT_EQ(book.defaultCountryCode(), QStringLiteral("fr"));

    const QVariantMap address{{kABAddressStreetKey, QStringLiteral("12 rue de la Paix")},
                              {kABAddressCityKey, QStringLiteral("Paris")},
                              {kABAddressZIPKey, QStringLiteral("75002")},
                              {kABAddressCountryKey, QStringLiteral("France")}};
    EXPECT_EQ(book.formattedAddressFromDictionary(address), QStringLiteral("12 rue de la Paix\n75002 Paris\nFrance"));
    QVariantMap us = address;
    us.insert(kABAddressCountryCodeKey, QStringLiteral("us"));
    us.insert(kABAddressStateKey, QStringLiteral("State Street"));
    EXPECT_EQ(book.formattedAddressFromDictionary(us),
              QStringLiteral("12 rue de la Paix\nParis State Street 75002\nFrance"))
        << "a value holding a field word is not replaced again";
    QVariantMap uk = us;
    uk.insert(kABAddressCountryCodeKey, QStringLiteral("uk"));
    EXPECT_EQ(book.formattedAddressFromDictionary(uk),
              QStringLiteral("12 rue de la Paix\nParis\nState Street\n75002\nFrance"));
}

TEST(ABAddressBookFile, UnusablePathReportsFailureInsteadOfPretending)
{
    QTemporaryDir dir;
    const QString blocker = dir.filePath(QStringLiteral("file"));
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    ABAddressBook book(blocker + QStringLiteral("/sub/AddressBook.sqlite"));
    EXPECT_FALSE(book.isOpen());
    EXPECT_FALSE(book.addRecord(ABPerson::create()));
    QString error;
    EXPECT_FALSE(book.saveAndReturnError(&error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(ABLocalizedPropertyOrLabel, NamesKnownPropertiesAndLabelsAndPassesOthersThrough)
{
    EXPECT_EQ(ABLocalizedPropertyOrLabel(kABHomeLabel), QStringLiteral("home"));
    EXPECT_EQ(ABLocalizedPropertyOrLabel(kABFirstNameProperty), QStringLiteral("First Name"));
    EXPECT_EQ(ABLocalizedPropertyOrLabel(QStringLiteral("Gym")), QStringLiteral("Gym"));
}

namespace {

QStringList sortedTexts(const ABAddressBook &book, const QString &property, const QString &key, const QString &prefix)
{
    QStringList texts = book.personTextsWithPrefix(property, key, prefix);
    texts.sort();
    return texts;
}

} // namespace

TEST_F(SeededBook, PersonTextsWithPrefixFollowEveryChangeOfTheBook)
{
    const QString last = kABLastNameProperty;
    EXPECT_EQ(sortedTexts(*book, last, {}, QStringLiteral("MAR")), (QStringList{"Martin", "marchand"}));
    EXPECT_EQ(sortedTexts(*book, kABFirstNameProperty, {}, QStringLiteral("ève")), QStringList{"Ève"});
    EXPECT_TRUE(sortedTexts(*book, last, {}, QStringLiteral("Mart ")).isEmpty());
    // Group names are not texts of persons.
    EXPECT_TRUE(sortedTexts(*book, kABGroupNameProperty, {}, QStringLiteral("W")).isEmpty());

    // Added, changed and removed records, before any save.
    auto twin1 = makePerson(QStringLiteral("Marc"), QStringLiteral("Marois"));
    auto twin2 = makePerson(QStringLiteral("Marc"), QStringLiteral("Marois"));
    ASSERT_TRUE(book->addRecord(twin1));
    ASSERT_TRUE(book->addRecord(twin2));
    bob->setValueForProperty(QStringLiteral("Bernard"), last);
    ASSERT_TRUE(book->removeRecord(alice));
    EXPECT_EQ(sortedTexts(*book, last, {}, QStringLiteral("mar")), QStringList{"Marois"});
    // A text two records hold stays while one of them holds it.
    ASSERT_TRUE(book->removeRecord(twin1));
    EXPECT_EQ(sortedTexts(*book, last, {}, QStringLiteral("mar")), QStringList{"Marois"});
    twin2->removeValueForProperty(last);
    EXPECT_TRUE(sortedTexts(*book, last, {}, QStringLiteral("mar")).isEmpty());

    // A key of the dictionary entries of a multi-value.
    carol->setValueForProperty(multi({{kABHomeLabel, QVariantMap{{kABAddressCityKey, QStringLiteral("Madrid")}}},
                                      {kABWorkLabel, QVariantMap{{kABAddressCityKey, QStringLiteral("málaga")},
                                                                 {kABAddressStreetKey, QStringLiteral("Mayor")}}}}),
                               kABAddressProperty);
    EXPECT_EQ(sortedTexts(*book, kABAddressProperty, kABAddressCityKey, QStringLiteral("M")),
              (QStringList{"Madrid", "málaga"}));
    EXPECT_EQ(sortedTexts(*book, kABAddressProperty, kABAddressStreetKey, QStringLiteral("ma")), QStringList{"Mayor"});
}

TEST_F(SeededBook, PersonTextsWithPrefixFollowChangesSavedByAnotherProcess)
{
    EXPECT_EQ(sortedTexts(*book, kABLastNameProperty, {}, QStringLiteral("d")), QStringList{"Durand"});
    auto other = reopen();
    auto theirCarol = other->recordForUniqueId(carol->uniqueId());
    ASSERT_TRUE(theirCarol);
    theirCarol->setValueForProperty(QStringLiteral("Dupont"), kABLastNameProperty);
    ASSERT_TRUE(other->addRecord(makePerson(QStringLiteral("Dan"), QStringLiteral("Duval"))));
    ASSERT_TRUE(other->removeRecord(other->recordForUniqueId(dave->uniqueId())));
    ASSERT_TRUE(other->save());
    ASSERT_TRUE(book->checkForExternalChanges());
    EXPECT_EQ(sortedTexts(*book, kABLastNameProperty, {}, QStringLiteral("d")), (QStringList{"Dupont", "Duval"}));
    EXPECT_TRUE(sortedTexts(*book, kABLastNameProperty, {}, QStringLiteral("pe")).isEmpty());
}

// The user's book read ahead on another thread is the one sharedAddressBook()
// answers: every record of its file is in it and belongs to it, and a change
// made through it is saved as in a book opened in place. A suite of its own,
// as the shared book lives as long as the process.
TEST(ABSharedBook, ReadAheadHoldsTheFilesRecordsAndSavesTheirChanges)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path()));
    const QString path = ABAddressBook::defaultPath();
    ASSERT_TRUE(path.startsWith(dir.path())) << path.toStdString();
    QStringList ids;
    {
        ABAddressBook book(path);
        ASSERT_TRUE(book.isOpen()) << book.lastError().toStdString();
        for (int i = 0; i < 300; ++i) {
            const ABPersonPtr person = makePerson(QStringLiteral("First%1").arg(i), QStringLiteral("Last"));
            ASSERT_TRUE(book.addRecord(person));
            ids << person->uniqueId();
        }
        ASSERT_TRUE(book.save());
    }

    ABAddressBook::openSharedAddressBookAhead();
    ABAddressBook *shared = ABAddressBook::sharedAddressBook();
    ASSERT_TRUE(shared->isOpen()) << shared->lastError().toStdString();
    EXPECT_EQ(ABAddressBook::sharedAddressBook(), shared);
    ASSERT_EQ(shared->people().size(), ids.size());
    for (const QString &id : std::as_const(ids)) {
        const ABRecordPtr record = shared->recordForUniqueId(id);
        ASSERT_TRUE(record) << id.toStdString();
        EXPECT_EQ(record->addressBook(), shared);
    }

    shared->recordForUniqueId(ids.last())->setValueForProperty(QStringLiteral("Changed"), kABLastNameProperty);
    ASSERT_TRUE(shared->save());
    ABAddressBook reopened(path);
    EXPECT_EQ(reopened.recordForUniqueId(ids.last())->valueForProperty(kABLastNameProperty).toString(),
              QStringLiteral("Changed"));
}

TEST_F(SeededBook, EmptyLogPutsTheSavesInTheFileUnlessAnotherConnectionReads)
{
    const QString log = path + QStringLiteral("-wal");
    const auto addAndSave = [this](const QString &last) {
        for (int i = 0; i < 50; ++i)
            ASSERT_TRUE(book->addRecord(makePerson(QStringLiteral("First%1").arg(i), last)));
        ASSERT_TRUE(book->save());
    };
    const auto countLast = [](const ABAddressBook &reader, const QString &last) {
        qsizetype count = 0;
        for (const ABPersonPtr &person : reader.people())
            count += person->valueForProperty(kABLastNameProperty).toString() == last;
        return count;
    };

    // A reader of another connection holds the log: it stays, and so do the saves.
    ASSERT_NO_FATAL_FAILURE(addAndSave(QStringLiteral("Held")));
    sqlite3 *reader = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &reader, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    const auto closeReader = qScopeGuard([reader] { sqlite3_close(reader); });
    ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT COUNT(*) FROM records;", nullptr, nullptr, nullptr), SQLITE_OK);
    const qint64 heldLog = QFileInfo(log).size();
    ASSERT_GT(heldLog, 0);
    book->emptyLog();
    EXPECT_EQ(QFileInfo(log).size(), heldLog);
    ASSERT_EQ(sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);

    // Alone, the log is emptied into the file, which then holds every save
    // for the next open; the book goes on saving.
    book->emptyLog();
    EXPECT_EQ(QFileInfo(log).size(), 0);
    EXPECT_EQ(countLast(*reopen(), QStringLiteral("Held")), 50);
    ASSERT_NO_FATAL_FAILURE(addAndSave(QStringLiteral("After")));
    const auto again = reopen();
    EXPECT_EQ(again->people().size(), 105);
    EXPECT_EQ(countLast(*again, QStringLiteral("After")), 50);
}
