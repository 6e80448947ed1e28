// Groups of the contact store: made from a dictionary, edited as a whole,
// and sent to peers as snapshots.

#include "WCKOrganizationGroup.h"
#include "WCKRemoteGroup.h"
#include "WCKTestBook.h"

#include <QDateTime>
#include <QTimeZone>

using namespace wcktest;

namespace {

QStringList sorted(const QSet<QString> &set)
{
    QStringList ids(set.begin(), set.end());
    ids.sort();
    return ids;
}

} // namespace

// A dictionary naming a group of the book gives that group untouched; any
// other gives a new group holding the dictionary's values, which joins the
// store only when the store adds it.
TEST_F(SeededStore, AGroupFromADictionaryIsTheBooksOwnOrANewOne)
{
    EXPECT_FALSE(WCKGroup::groupFromDictionary({}));

    const auto known = WCKGroup::groupFromDictionary(
        {{kABUIDProperty, friends->uniqueId()}, {kABGroupNameProperty, QStringLiteral("Renamed")}}, book.get());
    ASSERT_TRUE(known);
    EXPECT_EQ(known->abGroup(), friends);
    EXPECT_EQ(known->displayName(), QStringLiteral("Friends")) << "the dictionary's values are not applied";

    const QDateTime created(QDate(2024, 2, 29), QTime(8, 30), QTimeZone::utc());
    const QString newId = QStringLiteral("club:ABGroup");
    const auto made = WCKGroup::groupFromDictionary({{kABUIDProperty, newId},
                                                     {kABGroupNameProperty, QStringLiteral("Club")},
                                                     {kABCreationDateProperty, created},
                                                     {QStringLiteral("NoSuchProperty"), QStringLiteral("refused")}},
                                                    book.get());
    ASSERT_TRUE(made) << "a refused value still gives the group";
    EXPECT_EQ(made->uniqueId(), newId);
    EXPECT_EQ(made->displayName(), QStringLiteral("Club"));
    EXPECT_EQ(made->valueForProperty(kABCreationDateProperty).toDateTime(), created);
    EXPECT_FALSE(made->valueForProperty(QStringLiteral("NoSuchProperty")).isValid());
    EXPECT_FALSE(store->recordForUniqueId(newId));

    ASSERT_TRUE(store->addRecord(made));
    ASSERT_TRUE(store->save());
    const auto stored = reopen()->recordForUniqueId(newId);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->valueForProperty(kABGroupNameProperty).toString(), QStringLiteral("Club"));

    const QVariantMap dictionary = made->dictionaryRepresentation();
    EXPECT_EQ(dictionary.value(kABGroupNameProperty).toString(), QStringLiteral("Club"));
    EXPECT_FALSE(dictionary.contains(kWCKLabelProperty)) << "only the properties that hold a value";
}

// Whole-group edits: the plural forms try every element and answer whether
// all took; emptying a group the book will not empty stops instead of trying
// the same member for ever.
TEST_F(SeededStore, WholeGroupEditsAnswerWhetherEveryChangeTook)
{
    const auto smartGroup = group(smart);
    ASSERT_TRUE(smartGroup);
    ASSERT_EQ(smartGroup->members().size(), 2);
    EXPECT_FALSE(smartGroup->removeAllMembers());
    EXPECT_EQ(smartGroup->members().size(), 2);
    EXPECT_FALSE(smartGroup->addMembers({person(carol), person(dave)}));

    const auto workGroup = group(work), friendsGroup = group(friends);
    workGroup->replaceWithWCKGroup(*friendsGroup);
    EXPECT_EQ(sortedIds(workGroup->members()), sortedIds(friendsGroup->members()));
    EXPECT_EQ(workGroup->displayName(), QStringLiteral("Friends"));
    EXPECT_EQ(workGroup->valueForProperty(kABCreationDateProperty), friendsGroup->valueForProperty(kABCreationDateProperty));

    EXPECT_TRUE(workGroup->addMembers({person(carol), person(dave)}));
    EXPECT_EQ(workGroup->members().size(), 4);
    EXPECT_TRUE(workGroup->removeMembers({person(alice), person(carol)}));
    EXPECT_EQ(sortedIds(workGroup->members()), sortedIds(QList<WCKPersonPtr>{person(bob), person(dave)}));
    EXPECT_TRUE(workGroup->removeAllMembers());
    EXPECT_TRUE(workGroup->members().isEmpty());
    EXPECT_EQ(friendsGroup->members().size(), 2) << "the other group keeps its members";
}

// A snapshot carries the group's properties and members; the deep one adds
// the direct subgroups, without their own subgroups.
TEST_F(SeededStore, ADeepSnapshotCarriesOneLevelOfSubgroups)
{
    auto inner = std::make_shared<WCKGroup>();
    ASSERT_TRUE(store->addRecord(inner));
    ASSERT_TRUE(group(friends)->addSubgroup(*inner));
    ASSERT_TRUE(inner->addMember(*person(eve)));

    const auto top = group(everyone);
    EXPECT_TRUE(top->remoteCopy()->subgroups().isEmpty());
    const auto deep = top->deepRemoteCopy();
    EXPECT_EQ(deep->uniqueId(), everyone->uniqueId());
    EXPECT_EQ(deep->valueForProperty(kABGroupNameProperty).toString(), QStringLiteral("Everyone"));
    EXPECT_EQ(sorted(deep->memberUids()), sortedIds(QList<WCKPersonPtr>{person(dave)}));
    ASSERT_EQ(deep->subgroups().size(), 1);
    const auto first = deep->subgroups().first();
    EXPECT_EQ(first->uniqueId(), friends->uniqueId());
    EXPECT_EQ(sorted(first->memberUids()), sortedIds(QList<WCKPersonPtr>{person(alice), person(bob)}));
    EXPECT_TRUE(first->subgroups().isEmpty()) << "the second level stays behind";

    const auto unnamed = inner->remoteCopy();
    EXPECT_EQ(unnamed->valueForProperty(kABGroupNameProperty).toString(), QStringLiteral("No Name"));
    EXPECT_EQ(sorted(unnamed->memberUids()), sortedIds(QList<WCKPersonPtr>{person(eve)}));
}

// An enterprise group is named by its card, orders by that name ignoring
// case, and its card travels in dictionary form to the group that reads it.
TEST(WCKOrganizationGroup, TheCardNamesTheGroupAndTravelsAsADictionary)
{
    WCKOrganizationGroup acme, bolt, other;
    auto named = std::make_shared<WCKGroup>();
    named->setValueForProperty(QStringLiteral("acme"), kABGroupNameProperty);
    acme.setGroupRef(named);
    EXPECT_EQ(acme.valueForProperty(kABGroupNameProperty).toString(), QStringLiteral("acme"));
    EXPECT_EQ(acme.orgContact()->valueForProperty(kABOrganizationProperty).toString(), QStringLiteral("acme"));
    EXPECT_EQ(acme.uniqueId(), named->uniqueId());

    bolt.setValueForProperty(QStringLiteral("Bolt"), kABGroupNameProperty);
    other.setValueForProperty(QStringLiteral("ACME"), kABGroupNameProperty);
    EXPECT_EQ(acme.compareByName(bolt), -1);
    EXPECT_EQ(bolt.compareByName(acme), 1);
    EXPECT_EQ(acme.compareByName(other), 0);

    auto member = WCKPerson::create();
    acme.setValueForProperty(QStringLiteral("https://acme.example"), kABHomePageProperty);
    acme.setRoleLabel(kWCKSalesRoleLabel, *member);
    WCKOrganizationGroup restored;
    restored.orgContactFromDictionary(acme.orgContactAsDictionary());
    EXPECT_EQ(restored.valueForProperty(kABGroupNameProperty).toString(), QStringLiteral("acme"));
    EXPECT_EQ(restored.valueForProperty(kABHomePageProperty).toString(), QStringLiteral("https://acme.example"));
    EXPECT_EQ(restored.roleLabelForMember(*member), kWCKSalesRoleLabel);
    restored.orgContactFromDictionary({});
    EXPECT_EQ(restored.valueForProperty(kABGroupNameProperty).toString(), QStringLiteral("acme"))
        << "no dictionary leaves the card as it was";

    acme.removeValueForProperty(kABGroupNameProperty);
    EXPECT_FALSE(acme.valueForProperty(kABGroupNameProperty).isValid());
    EXPECT_FALSE(named->valueForProperty(kABGroupNameProperty).isValid());
}
