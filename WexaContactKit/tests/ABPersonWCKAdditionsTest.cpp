// The contact record's services on raw address-book persons and groups.

#include "ABPersonWCKAdditions.h"
#include "WCKPersonExport.h"

#include <QFileInfo>
#include "WCKTestBook.h"
#include "WFKNodeCoding.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

using namespace wcktest;

TEST(ABPersonWCKAdditions, PropertyLists)
{
    EXPECT_EQ(ABPersonWCKAdditions::defaultABPersonProperties().size(), 73);
    EXPECT_EQ(ABPersonWCKAdditions::defaultABPersonPropertiesAndOnlyProperties().size(), 30);
    EXPECT_EQ(ABPersonWCKAdditions::defaultPersonProperties().size(), 106);
    EXPECT_EQ(WCKPerson::defaultPersonProperties().size(), 108);
    EXPECT_EQ(WCKPerson::defaultPersonProperties().count(kABOtherLabel), 2);
    EXPECT_EQ(WCKPerson::defaultPersonPropertiesAndOnlyProperties().size(), 50);
    const QStringList own = ABPersonWCKAdditions::defaultWCKPersonPropertiesAndOnlyProperties();
    EXPECT_EQ(own.size(), 19);
    EXPECT_EQ(own.mid(own.indexOf(kWCKBankNumberProperty), 3),
              (QStringList{kWCKBankNumberProperty, kWCKVATNumberProperty, kWCKCustomerNumberProperty}));
    EXPECT_EQ(WCKPerson::propertyForKey(QStringLiteral("industry")), QStringLiteral("WCKIndutsryProperty"));
    EXPECT_EQ(WCKPerson::propertyForKey(QStringLiteral("territory")), QStringLiteral("WCKTerritortyProperty"));
}

// What the contact record registers with the book, and under which type: a
// wrong type makes the book refuse every value of that property.
TEST(WCKPersonRegistration, NamesAndTypes)
{
    const QVariantMap standard = WCKPerson::standardPropertiesAndTypes();
    const QVariantMap own = WCKPerson::ownPropertiesAndTypes();
    struct Case { const QVariantMap *table; QString name; int type; };
    const Case cases[] = {
        {&standard, kABFirstNameProperty, kABStringProperty},
        {&standard, kABBirthdayProperty, kABDateProperty},
        {&standard, kABModificationDateProperty, kABDateProperty},
        {&standard, kABURLsProperty, kABMultiStringProperty},
        {&standard, kABRelatedNamesProperty, kABMultiStringProperty},
        {&standard, kABAddressProperty, kABMultiDictionaryProperty},
        {&standard, kABOtherDatesProperty, kABMultiDateProperty},
        {&standard, kABPersonFlags, kABIntegerProperty},
        // Labels and address keys of the list go in as strings too.
        {&standard, kABAddressStreetKey, kABStringProperty},
        {&standard, kABHomePageLabel, kABStringProperty},
        {&own, QStringLiteral("WCKIndutsryProperty"), kABStringProperty},
        {&own, QStringLiteral("WCKTerritortyProperty"), kABStringProperty},
        {&own, QStringLiteral("work pager"), kABStringProperty},
        {&own, kWCKVATNumberProperty, kABStringProperty},
        {&own, QStringLiteral("kWCKLabelProperty"), kABMultiStringProperty},
        {&own, QStringLiteral("kWCKIMSkypeProperty"), kABMultiStringProperty},
        {&own, QStringLiteral("kWCKCustomFieldProperty"), kABMultiStringProperty},
        {&own, QStringLiteral("kWCKRatingProperty"), kABIntegerProperty},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.table->value(c.name, -1).toInt(), c.type) << c.name.toStdString();
    // Equal label strings count once; the role labels are not registered.
    const QStringList listed = WCKPerson::defaultABPersonProperties();
    EXPECT_EQ(standard.size(), QSet<QString>(listed.begin(), listed.end()).size());
    EXPECT_EQ(own.size(), 22);
    EXPECT_FALSE(own.contains(kWCKSalesRoleLabel));
    EXPECT_FALSE(own.contains(QStringLiteral("WCKIndustryProperty")));

    WCKPerson::loadDefaultProperties();
    for (const QString &name : {QStringLiteral("WCKIndutsryProperty"), QStringLiteral("kWCKLabelProperty")})
        EXPECT_EQ(ABPerson::typeOfProperty(name), own.value(name).toInt()) << name.toStdString();
}

TEST(ABPersonWCKAdditions, MergeKeepsEveryPropertyAndPicksHomePages)
{
    WCKPerson::loadDefaultProperties();
    struct Case {
        QVariant mine, theirs, expected;
    } cases[] = {
        {"a", "b", "b"},
        {"a", {}, "a"},
        {"", {}, {}},
    };
    for (const Case &c : cases) {
        auto t = makeABPerson(QStringLiteral("Ann"), QStringLiteral("Lee"));
        auto o = ABPerson::create();
        if (c.mine.isValid())
            t->setValueForProperty(c.mine, kABHomePageProperty);
        if (c.theirs.isValid())
            o->setValueForProperty(c.theirs, kABHomePageProperty);
        t->setValueForProperty(multi({{kABSpouseLabel, "Sam"}}), kABRelatedNamesProperty);
        t->setValueForProperty(multi({{QStringLiteral("Size"), "L"}}), kWCKCustomFieldProperty);
        const auto merged = ABPersonWCKAdditions::mergeWithPerson(*t, *o);
        EXPECT_EQ(merged->valueForProperty(kABHomePageProperty).toString(), c.expected.toString());
        EXPECT_TRUE(merged->valueForProperty(kABRelatedNamesProperty).isValid());
        EXPECT_TRUE(merged->valueForProperty(kWCKCustomFieldProperty).isValid());

        ABPersonWCKAdditions::replaceWithPerson(*t, *merged);
        EXPECT_TRUE(t->valueForProperty(kABRelatedNamesProperty).isValid()) << "replacing with a merge loses nothing";
    }
}

TEST(ABPersonWCKAdditions, SortsAndNames)
{
    auto a = makeABPerson(QStringLiteral("Ann"), QStringLiteral("Lee"));
    auto b = makeABPerson(QStringLiteral("Bo"), QStringLiteral("Ray"));
    b->setValueForProperty(QStringLiteral("Bobo"), kABNicknameProperty);
    EXPECT_EQ(WCKABPersonCompareABProperty(*b, *a, kABNicknameProperty), -1) << "a nickname sorts first";
    EXPECT_EQ(ABPersonWCKAdditions::displayFullName(*a), QStringLiteral("Lee Ann"));
    WCKPerson::fullNameWithFirstAndLast(true);
    EXPECT_EQ(ABPersonWCKAdditions::displayFullName(*a), QStringLiteral("Lee Ann")) << "a flag of its own";
    WCKPerson::fullNameWithFirstAndLast(false);
    ABPersonWCKAdditions::fullNameWithFirstAndLast(true);
    EXPECT_EQ(ABPersonWCKAdditions::displayFullName(*a), QStringLiteral("Ann Lee"));
    ABPersonWCKAdditions::fullNameWithFirstAndLast(false);
}

TEST_F(SeededStore, GroupArchiveCarriesMembersAndSubgroups)
{
    WFKSequentialNodeCoding sequential;
    ABGroupCoding coding(everyone);
    const QByteArray data = KeyedArchiver::archivedDataWithRootObject(&coding);
    ASSERT_FALSE(data.isEmpty());
    QString error;
    const QVariant root = KeyedUnarchiver::unarchiveObjectWithData(data, ABGroupCoding::allowedArchiveClasses(), &error);
    auto decoded = std::dynamic_pointer_cast<ABGroupCoding>(root.value<CodingPtr>());
    ASSERT_TRUE(decoded) << error.toStdString();
    EXPECT_EQ(decoded->group()->uniqueId(), everyone->uniqueId());
    EXPECT_EQ(decoded->group()->valueForProperty(kABGroupNameProperty).toString(), QStringLiteral("Everyone"));
}

TEST(ABPersonWCKAdditions, RawPersonsShareTheCardsScratchFolderAndSplitVCards)
{
    ASSERT_TRUE(ABPersonWCKAdditions::createCache());
    EXPECT_TRUE(QFileInfo(WCKPersonExport::cacheFolder()).isDir());
    ABPersonWCKAdditions::cleanCache();
    EXPECT_FALSE(QFileInfo::exists(WCKPersonExport::cacheFolder()));
    const QString text = QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann\r\nEND:VCARD\r\n"
                                        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Bob\r\nEND:VCARD\r\n");
    const QList<QByteArray> cards = ABPersonWCKAdditions::arrayOfVCardData(text);
    ASSERT_EQ(cards.size(), 2);
    EXPECT_TRUE(cards.at(1).contains("FN:Bob"));
}

// The raw person's first list is the contact record's without its URLs and
// home-page label, and nothing else goes missing.
TEST(ABPersonWCKAdditions, RawListsLackOnlyTheUrls)
{
    QStringList expected = WCKPerson::defaultABPersonProperties();
    EXPECT_EQ(expected.removeAll(kABURLsProperty), 1);
    EXPECT_EQ(expected.removeAll(kABHomePageLabel), 1);
    EXPECT_EQ(ABPersonWCKAdditions::defaultABPersonProperties(), expected);
    EXPECT_FALSE(ABPersonWCKAdditions::defaultABPersonPropertiesAndOnlyProperties().contains(kABURLsProperty));
    EXPECT_EQ(ABPersonWCKAdditions::defaultPersonProperties(),
              ABPersonWCKAdditions::defaultABPersonProperties() + ABPersonWCKAdditions::defaultWCKPersonProperties());
    EXPECT_EQ(ABGroupWCKAdditions::defaultGroupProperties(),
              (QStringList{kABUIDProperty, kABCreationDateProperty, kABModificationDateProperty, kABGroupNameProperty}));
}

// What a merge of raw persons writes for lists that one side or neither has.
TEST(ABPersonWCKAdditions, MergeWritesTheListsOfEitherSide)
{
    WCKPerson::loadDefaultProperties();
    auto t = makeABPerson(QStringLiteral("Ann"), QStringLiteral("Lee"));
    t->setValueForProperty(multi({{kABWorkLabel, QStringLiteral("x@a.org")}, {kABHomeLabel, QStringLiteral("y@a.org")}}),
                           kABEmailProperty);
    auto o = makeABPerson(QStringLiteral("Ann"), QStringLiteral("Lee"));
    const auto merged = ABPersonWCKAdditions::mergeWithPerson(*t, *o);
    const auto emails = ABMultiValue::fromVariant(merged->valueForProperty(kABEmailProperty));
    ASSERT_TRUE(emails);
    ASSERT_EQ(emails->count(), 2);
    EXPECT_EQ(emails->valueAtIndex(0).toString(), QStringLiteral("x@a.org"));
    EXPECT_EQ(emails->valueAtIndex(1).toString(), QStringLiteral("y@a.org"));
    const auto phones = ABMultiValue::fromVariant(merged->valueForProperty(kABPhoneProperty));
    EXPECT_TRUE(!phones || phones->isEmpty());
    EXPECT_NE(merged->uniqueId(), t->uniqueId());
    EXPECT_NE(merged->uniqueId(), o->uniqueId());
}

TEST(ABPersonWCKAdditions, SortingByAListComparesPrimaryValuesWithoutCase)
{
    auto a = makeABPerson(QStringLiteral("Ann"), QStringLiteral("Lee"));
    auto b = makeABPerson(QStringLiteral("Bo"), QStringLiteral("Ray"));
    a->setValueForProperty(multi({{kABWorkLabel, QStringLiteral("zed@a.org")}, {kABHomeLabel, QStringLiteral("Bee@a.org")}}, 1),
                           kABEmailProperty);
    b->setValueForProperty(multi({{kABWorkLabel, QStringLiteral("ace@a.org")}, {kABHomeLabel, QStringLiteral("CAT@a.org")}}, 1),
                           kABEmailProperty);
    EXPECT_EQ(WCKABPersonCompareABProperty(*a, *b, kABEmailProperty), -1) << "Bee before CAT, the primary ones";
    EXPECT_EQ(WCKABPersonCompareABProperty(*b, *a, kABEmailProperty), 1);
    auto c = makeABPerson(QStringLiteral("Cy"), QStringLiteral("Orr"));
    EXPECT_EQ(WCKABPersonCompareABProperty(*c, *a, kABEmailProperty), 1) << "a person with e-mails first";
    auto d = makeABPerson(QStringLiteral("Di"), QStringLiteral("Orr"));
    const int byId = c->uniqueId() < d->uniqueId() ? -1 : 1;
    EXPECT_EQ(WCKABPersonCompareABProperty(*c, *d, kABEmailProperty), byId) << "without e-mails: by unique id";
}

TEST(ABPersonWCKAdditions, DictionaryFormKeepsListsAsTheyAre)
{
    WCKPerson::loadDefaultProperties();
    auto person = makeABPerson(QStringLiteral("Ann"), QStringLiteral("Lee"));
    person->setValueForProperty(multi({{kABWorkLabel, QStringLiteral("1")}, {kABHomeLabel, QStringLiteral("2")}}),
                                kABPhoneProperty);
    const QVariantMap values = ABPersonWCKAdditions::wckDictionaryRepresentation(*person);
    EXPECT_FALSE(values.contains(QStringLiteral("ABPropertyTypes")));
    EXPECT_EQ(values.value(kABUIDProperty).toString(), person->uniqueId());
    const auto phones = ABMultiValue::fromVariant(values.value(kABPhoneProperty));
    ASSERT_TRUE(phones);
    EXPECT_EQ(phones->count(), 2);
    EXPECT_EQ(values.value(kABFirstNameProperty).toString(), QStringLiteral("Ann"));
}

// A contact record can be copied into a free raw person too: its values of
// the list and its picture, under a unique id of the copy's own.
TEST_F(SeededStore, APersonIsMadeFromAContactRecord)
{
    const WCKPersonPtr contact = person(alice);
    ASSERT_TRUE(contact);
    const ABPersonPtr copy = ABPersonWCKAdditions::personWithPerson(*contact);
    EXPECT_NE(copy->uniqueId(), alice->uniqueId());
    EXPECT_EQ(copy->valueForProperty(kABFirstNameProperty).toString(), QStringLiteral("Alice"));
    const auto emails = ABMultiValue::fromVariant(copy->valueForProperty(kABEmailProperty));
    ASSERT_TRUE(emails);
    EXPECT_EQ(emails->count(), 2);
    EXPECT_EQ(copy->imageData(), contact->imageData());
}

// A group from a peer arrives free; added to a book it brings its members,
// its subgroups with theirs, and goes under its parent there.
TEST_F(SeededStore, GroupArchiveBringsMembersSubgroupsAndParentIntoABook)
{
    WFKSequentialNodeCoding sequential;
    const auto roundTrip = [](const ABGroupPtr &group) {
        ABGroupCoding coding(group);
        const QByteArray data = KeyedArchiver::archivedDataWithRootObject(&coding);
        QString error;
        const QVariant root = KeyedUnarchiver::unarchiveObjectWithData(data, ABGroupCoding::allowedArchiveClasses(), &error);
        auto decoded = std::dynamic_pointer_cast<ABGroupCoding>(root.value<CodingPtr>());
        EXPECT_TRUE(decoded) << error.toStdString();
        return decoded;
    };
    const auto decoded = roundTrip(everyone);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->decodedMembers().size(), 1);
    ASSERT_EQ(decoded->decodedSubgroups().size(), 1);
    EXPECT_EQ(decoded->decodedSubgroups().first()->decodedMembers().size(), 2);
    EXPECT_TRUE(decoded->decodedParentUniqueId().isEmpty());

    ABAddressBook other(dir.filePath(QStringLiteral("Other.sqlite")));
    ASSERT_TRUE(other.isOpen());
    ASSERT_TRUE(decoded->addToAddressBook(other));
    auto group = std::dynamic_pointer_cast<ABGroup>(other.recordForUniqueId(everyone->uniqueId()));
    ASSERT_TRUE(group);
    ASSERT_EQ(group->members().size(), 1);
    EXPECT_EQ(group->members().first()->valueForProperty(kABFirstNameProperty).toString(), QStringLiteral("Dave"));
    ASSERT_EQ(group->subgroups().size(), 1);
    EXPECT_EQ(group->subgroups().first()->valueForProperty(kABGroupNameProperty).toString(), QStringLiteral("Friends"));
    EXPECT_EQ(group->subgroups().first()->members().size(), 2);

    const auto child = roundTrip(friends);
    ASSERT_TRUE(child);
    EXPECT_EQ(child->decodedParentUniqueId(), everyone->uniqueId());
    ABAddressBook third(dir.filePath(QStringLiteral("Third.sqlite")));
    auto parent = ABGroup::createWithUniqueId(everyone->uniqueId());
    ASSERT_TRUE(third.addRecord(parent));
    ASSERT_TRUE(child->addToAddressBook(third));
    ASSERT_EQ(parent->subgroups().size(), 1);
    EXPECT_EQ(parent->subgroups().first()->uniqueId(), friends->uniqueId());
}

TEST(ABPersonWCKAdditions, HtmlCacheIsTheCardsScratchFolder)
{
    ASSERT_TRUE(ABPersonWCKAdditions::createHtmlCache());
    EXPECT_TRUE(QFileInfo(WCKPersonExport::cacheFolder()).isDir());
    ABPersonWCKAdditions::cleanHtmlCache();
    EXPECT_FALSE(QFileInfo::exists(WCKPersonExport::cacheFolder()));
}
