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
