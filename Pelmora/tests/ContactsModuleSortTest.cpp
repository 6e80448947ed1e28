#include "ContactsModuleFixture.h"

#include "WABContactSorting.h"

#include "WCKGlobals.h"
#include "WCKOrganizationGroup.h"

#include "platform/addressbook/ABMultiValue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/testmain/EventuallyChecks.h"

using namespace WABContactSorting;

class ContactsModuleSortTest : public ContactsModuleTest
{
protected:
    void SetUp() override
    {
        ContactsModuleTest::SetUp();
        if (HasFatalFailure())
            return;
        const auto field = [](const QString &label, const QString &value) {
            platform::ABMutableMultiValue fields;
            fields.addValue(value, label);
            return fields.toVariant();
        };
        person(alice)->setValueForProperty(field(QStringLiteral("Birthplace"), QStringLiteral("Rome")), kWCKCustomFieldProperty);
        person(bob)->setValueForProperty(field(QStringLiteral("Birthplace"), QStringLiteral("Bergen")), kWCKCustomFieldProperty);
        person(dave)->setValueForProperty(field(QStringLiteral("Birthplace"), QStringLiteral("Lyon")), kWCKCustomFieldProperty);
        person(alice)->setRating(2);
        person(bob)->setRating(5);
        person(carol)->setRating(1);
        person(dave)->setRating(4);
        person(eve)->setRating(3);
        person(dave)->setValueForProperty(QStringLiteral("Zeta"), platform::kABOrganizationProperty);
        person(bob)->setValueForProperty(QStringLiteral("Beta"), platform::kABOrganizationProperty);
        ASSERT_TRUE(store->save());
    }
    QList<WCKPersonPtr> people() const
    {
        return {person(eve), person(carol), person(alice), person(dave), person(bob)};
    }
};

TEST_F(ContactsModuleSortTest, OrderRuleAndEachColumnsComparison)
{
    const Comparison byName = comparisonForProperty(QStringLiteral("displayName"));
    const QList<WCKPersonPtr> input = people();
    EXPECT_EQ(names(sorted(input, byName, -1)),
              (QStringList{"Alice Martin", "Bob marchand", "Carol Durand", "Dave Petit", "Ève Lefèvre"}));
    EXPECT_EQ(names(sorted(input, byName, 1)),
              (QStringList{"Ève Lefèvre", "Dave Petit", "Carol Durand", "Bob marchand", "Alice Martin"}));
    for (qint64 other : {0, 2, -2})
        EXPECT_EQ(sorted(input, byName, other), input) << other;

    struct Column { QString property; QStringList ascending; };
    const Column columns[] = {
        {platform::kABLastNameProperty, {"Carol Durand", "Ève Lefèvre", "Bob marchand", "Alice Martin", "Dave Petit"}},
        {kWCKRatingProperty, {"Carol Durand", "Alice Martin", "Ève Lefèvre", "Dave Petit", "Bob marchand"}},
    };
    for (const Column &column : columns) {
        SCOPED_TRACE(column.property.toStdString());
        const Comparison comparison = comparisonForProperty(column.property);
        ASSERT_TRUE(comparison);
        QStringList got = names(sorted(input, comparison, -1));
        EXPECT_EQ(got, column.ascending);
    }
    // The organization column: those without one first, then Acme, Beta, Zeta.
    const QStringList byOrganization = names(sorted(input, comparisonForProperty(platform::kABOrganizationProperty), -1));
    EXPECT_EQ(byOrganization.mid(2), (QStringList{"Carol Durand", "Bob marchand", "Dave Petit"}));
    // A custom-field column sorts by the field of its label (the label is the
    // context): those having it first, in value order.
    const QStringList byBirthplace
        = names(sorted(input, comparisonForProperty(kWCKCustomFieldProperty + QStringLiteral(":Birthplace")), -1));
    EXPECT_EQ(byBirthplace.mid(0, 3), (QStringList{"Bob marchand", "Dave Petit", "Alice Martin"}));
}

TEST(ContactsModuleSortRules, CustomFieldContext)
{
    EXPECT_EQ(customFieldLabel(kWCKCustomFieldProperty + QStringLiteral(":Birthplace")), QStringLiteral("Birthplace"));
    EXPECT_EQ(customFieldLabel(kWCKCustomFieldProperty + QStringLiteral("/Primary")), QStringLiteral("Primary"));
    EXPECT_EQ(customFieldLabel(QStringLiteral("displayName")), QString());
    EXPECT_EQ(orderFromDefault(QStringLiteral("NSDescendingSortIndicator")), 1);
    EXPECT_EQ(orderFromDefault(QStringLiteral("NSAscendingSortIndicator")), -1);
    EXPECT_EQ(orderFromDefault(QString()), -1);
}

// The background sort reads each person's value on its worker; it orders
// every column as the direct sort does, both ways.
TEST_F(ContactsModuleSortTest, TheBackgroundSortOrdersEachColumnAsTheDirectSort)
{
    WABAddressBookController &controller = startList();
    const QString columns[] = {QStringLiteral("displayName"), platform::kABLastNameProperty,
                               platform::kABOrganizationProperty, kWCKRatingProperty,
                               kWCKCustomFieldProperty + QStringLiteral(":Birthplace")};
    for (const QString &column : columns) {
        for (const qint64 order : {qint64(-1), qint64(1)}) {
            SCOPED_TRACE((column + QLatin1Char(' ') + QString::number(order)).toStdString());
            controller.sortContactsByProperty(column, order);
            const QStringList direct = names(controller.allSortedContacts());
            // Scrambled first, so the worker's result shows.
            controller.sortContactsByProperty(column, -order);
            controller.sortContactsInBackground(column, order);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !controller.isSorting(); }));
            EXPECT_EQ(names(controller.allSortedContacts()), direct);
            EXPECT_EQ(names(controller.displayedContacts()), direct);
        }
    }
}

TEST_F(ContactsModuleSortTest, EnterpriseRoleByBothRoads)
{
    WABAddressBookController &controller = startList();
    const QStringList before = names(controller.allSortedContacts());
    // No enterprise group shown: neither road sorts.
    controller.sortContactsByProperty(QStringLiteral("EnterpriseGroupRole"), -1);
    EXPECT_EQ(names(controller.allSortedContacts()), before);
    controller.sortContactsInBackground(QStringLiteral("EnterpriseGroupRole"), -1);
    EXPECT_FALSE(controller.isSorting());
    EXPECT_EQ(names(controller.allSortedContacts()), before);

    // An enterprise group over "Work" with roles: both roads give the role order.
    WCKOrganizationGroup organization;
    organization.setGroupRef(group(work));
    organization.setRoleLabel(QStringLiteral("Boss"), *person(carol));
    organization.setRoleLabel(QStringLiteral("Assistant"), *person(alice));
    controller.setEnterpriseGroupLookup([&](const QString &uid) -> const WCKOrganizationGroup * {
        return uid == work->uniqueId() ? &organization : nullptr;
    });
    controller.groups()->addFilter(WABGroupTree::EnterpriseGroups);
    controller.groups()->buildNodes();
    controller.updateDisplayViewWithItem(controller.groups()->findNodeForUid(work->uniqueId()), false);
    controller.sortContactsByProperty(QStringLiteral("EnterpriseGroupRole"), -1);
    const QStringList direct = names(controller.displayedContacts());
    EXPECT_EQ(direct, (QStringList{"Alice Martin", "Carol Durand"}));
    controller.sortContactsByProperty(QStringLiteral("EnterpriseGroupRole"), 1);
    controller.sortContactsInBackground(QStringLiteral("EnterpriseGroupRole"), -1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller.isSorting(); }));
    EXPECT_EQ(names(controller.displayedContacts()), direct);
}

TEST_F(ContactsModuleSortTest, HeaderClicksSortAndKeepTheSelection)
{
    WABAddressBookController &controller = startList();
    EXPECT_EQ(controller.sortingProperty(), QStringLiteral("displayName"));
    EXPECT_EQ(names(controller.displayedContacts()),
              (QStringList{"Alice Martin", "Bob marchand", "Carol Durand", "Dave Petit", "Ève Lefèvre"}));
    controller.selectContacts({person(dave)});
    controller.didClickTableColumn(QStringLiteral("displayName"));
    EXPECT_EQ(controller.sortingOrder(), 1);
    EXPECT_EQ(names(controller.displayedContacts()).first(), QStringLiteral("Ève Lefèvre"));
    controller.didClickTableColumn(QStringLiteral("displayName"));
    EXPECT_EQ(controller.sortingOrder(), -1);
    EXPECT_EQ(names(controller.displayedContacts()).first(), QStringLiteral("Alice Martin"));
    // Another column: sorted by it in the current direction, same person selected.
    controller.didClickTableColumn(kWCKRatingProperty);
    EXPECT_EQ(controller.sortingProperty(), kWCKRatingProperty);
    EXPECT_EQ(names(controller.displayedContacts()),
              (QStringList{"Carol Durand", "Alice Martin", "Ève Lefèvre", "Dave Petit", "Bob marchand"}));
    EXPECT_EQ(controller.selectedObjects(), (QList<WCKPersonPtr>{person(dave)}));
    EXPECT_EQ(platform::UserDefaults::standardUserDefaults().stringForKey(
                  QStringLiteral("3.0_ContactTableViewHighlightedColumn")),
              kWCKRatingProperty);
    // Status and note columns do not sort.
    controller.didClickTableColumn(QStringLiteral("hasNote"));
    EXPECT_EQ(controller.sortingProperty(), kWCKRatingProperty);
}

// A selection of several (as an import leaves every card it added selected)
// follows the store's change notice: each person still held stays selected
// at its new place, a removed one leaves the selection.
// A store's list of the same objects in another order keeps the sorted
// list; the selection comes back as the same objects or, for objects the
// store replaced, by unique id, in the list's order.
TEST_F(ContactsModuleSortTest, SameMembersAndTheSelectionAgain)
{
    const WCKPersonPtr a = person(alice), b = person(bob), c = person(carol), d = person(dave);
    // Alice again, as a new object under her id.
    const WCKPersonPtr newAlice = WCKPerson::personFromNewDictionary(a->dictionaryRepresentation());
    ASSERT_TRUE(newAlice);
    ASSERT_NE(newAlice, a);
    ASSERT_EQ(newAlice->uniqueId(), a->uniqueId());
    const struct
    {
        const char *name;
        QList<WCKPersonPtr> one, other;
        bool same;
    } lists[] = {
        {"the same order", {a, b, c}, {a, b, c}, true},
        {"another order", {c, a, b}, {a, b, c}, true},
        {"one more", {a, b, c, d}, {a, b, c}, false},
        {"one other", {a, b, d}, {a, b, c}, false},
        {"a person twice", {a, b, c}, {a, b, b}, false},
        {"a new object under the same id", {newAlice, b, c}, {a, b, c}, false},
        {"both empty", {}, {}, true},
    };
    for (const auto &l : lists) {
        SCOPED_TRACE(l.name);
        EXPECT_EQ(sameMembers(l.one, l.other), l.same);
        EXPECT_EQ(sameMembers(l.other, l.one), l.same);
    }

    const struct
    {
        const char *name;
        QList<WCKPersonPtr> selected, listed, expected;
    } selections[] = {
        {"the same objects, in the list's order", {c, a}, {a, b, c, d}, {a, c}},
        {"a selected person no longer listed", {a, d}, {a, b, c}, {a}},
        {"a replaced object, by its id", {a, c}, {b, c, newAlice}, {c, newAlice}},
        {"nothing selected", {}, {a, b}, {}},
    };
    for (const auto &s : selections) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(reselected(s.selected, s.listed), s.expected);
    }
}

TEST_F(ContactsModuleSortTest, ASelectionOfSeveralFollowsTheStoresChangeNotice)
{
    WABAddressBookController &controller = startList();
    controller.selectContacts({person(alice), person(dave), person(eve)});
    ASSERT_EQ(names(controller.selectedObjects()), (QStringList{"Alice Martin", "Dave Petit", "Ève Lefèvre"}));

    ASSERT_TRUE(person(alice)->setValueForProperty(QStringLiteral("Zack"), platform::kABFirstNameProperty));
    ASSERT_TRUE(store->removeRecord(person(eve)));
    ASSERT_TRUE(store->save());
    ASSERT_TRUE(QTest::qWaitFor([this] { return shown().size() == 4; }));
    EXPECT_EQ(shown(), (QStringList{"Bob marchand", "Carol Durand", "Dave Petit", "Zack Martin"}));
    EXPECT_EQ(names(controller.selectedObjects()), (QStringList{"Dave Petit", "Zack Martin"}));
}

// The list keeps each person's display name and search text: a renamed
// person re-sorts and is found by its new name, whether the person told of
// the change (before any save) or only the store's notice does; a removed
// person is gone from the list and from searches.
TEST_F(ContactsModuleSortTest, RenamedPersonsResortAndRemovedOnesAreGone)
{
    WABAddressBookController &controller = startList();
    controller.search(QStringLiteral("petit"));
    EXPECT_EQ(shown(), (QStringList{"Dave Petit"}));
    controller.search(QString());

    ASSERT_TRUE(person(dave)->setValueForProperty(QStringLiteral("Aaron"), platform::kABFirstNameProperty));
    controller.sortContactsByProperty(QStringLiteral("displayName"), -1);
    EXPECT_EQ(shown().first(), QStringLiteral("Aaron Petit"));
    controller.search(QStringLiteral("aaron"));
    EXPECT_EQ(shown(), (QStringList{"Aaron Petit"}));
    controller.search(QStringLiteral("dave"));
    EXPECT_TRUE(shown().isEmpty());
    controller.search(QString());
    ASSERT_TRUE(store->save());
    EXPECT_EVENTUALLY_EQ(shown().value(0), QStringLiteral("Aaron Petit"));

    // Changed without a word from the record (another program's change read
    // into it): the store's notice names it.
    const WCKPersonPtr changed = person(carol);
    QVariantMap values = changed->dictionaryRepresentation();
    values.insert(platform::kABFirstNameProperty, QStringLiteral("Zelda"));
    changed->setDictionaryRepresentation(values);
    controller.contactStoreChanged({{kWCKUpdatedRecords, QVariantList{WCKRecordToVariant(changed)}}}, true);
    EXPECT_FALSE(shown().contains(QStringLiteral("Carol Durand")));
    EXPECT_GT(shown().indexOf(QStringLiteral("Zelda Durand")), shown().indexOf(QStringLiteral("Bob marchand")));
    controller.search(QStringLiteral("zelda"));
    EXPECT_EQ(shown(), (QStringList{"Zelda Durand"}));
    controller.search(QStringLiteral("carol"));
    EXPECT_TRUE(shown().isEmpty());
    controller.search(QString());

    ASSERT_TRUE(store->removeRecord(person(eve)));
    ASSERT_TRUE(store->save());
    // The list follows the store's change notice.
    ASSERT_TRUE(QTest::qWaitFor([this] { return shown().size() == 4; }));
    EXPECT_FALSE(shown().contains(QStringLiteral("Ève Lefèvre")));
    controller.search(QStringLiteral("lef"));
    EXPECT_TRUE(shown().isEmpty());
}

// The list keeps each column's values between re-sorts: a value changed by
// the person itself (before any save) or only named by the store's notice
// re-sorts the list by that column, and what another column kept meanwhile
// is not taken for it.
TEST_F(ContactsModuleSortTest, EachColumnsKeptValuesFollowChanges)
{
    WABAddressBookController &controller = startList();
    const QString birthplace = kWCKCustomFieldProperty + QStringLiteral(":Birthplace");
    const auto birthplaceOf = [](const QString &place) {
        platform::ABMutableMultiValue fields;
        fields.addValue(place, QStringLiteral("Birthplace"));
        return fields.toVariant();
    };
    // Each column sorted once, so that all of them hold kept values.
    for (const QString &column : {platform::kABOrganizationProperty, birthplace, QStringLiteral("displayName")})
        controller.sortContactsByProperty(column, -1);

    struct Step
    {
        const char *what;
        QString column;
        platform::ABPersonPtr who;
        QString property;
        QVariant value;
        bool announced; // told by the person, or only by the store's notice
        QStringList ascending; // the last three for the organization, the first three otherwise
    };
    const Step steps[] = {
        {"organization, told by the person", platform::kABOrganizationProperty, dave,
         platform::kABOrganizationProperty, QStringLiteral("Alpha"), true,
         {"Carol Durand", "Dave Petit", "Bob marchand"}},
        {"organization, told by the store", platform::kABOrganizationProperty, bob,
         platform::kABOrganizationProperty, QStringLiteral("Aardvark"), false,
         {"Bob marchand", "Carol Durand", "Dave Petit"}},
        {"custom field, told by the person", birthplace, alice, kWCKCustomFieldProperty, birthplaceOf("Aosta"), true,
         {"Alice Martin", "Bob marchand", "Dave Petit"}},
        {"custom field, told by the store", birthplace, dave, kWCKCustomFieldProperty, birthplaceOf("Ancona"), false,
         {"Dave Petit", "Alice Martin", "Bob marchand"}},
        {"name, told by the store", QStringLiteral("displayName"), eve, platform::kABFirstNameProperty,
         QStringLiteral("Abigail"), false, {"Abigail Lefèvre", "Alice Martin", "Bob marchand"}},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        const WCKPersonPtr changed = person(step.who);
        if (step.announced) {
            ASSERT_TRUE(changed->setValueForProperty(step.value, step.property));
        } else {
            QVariantMap values = changed->dictionaryRepresentation();
            values.insert(step.property, step.value);
            changed->setDictionaryRepresentation(values);
        }
        // Another column's sort between the change and this column's.
        controller.sortContactsByProperty(QStringLiteral("displayName"), 1);
        controller.didClickTableColumn(step.column);
        if (controller.sortingOrder() != -1)
            controller.didClickTableColumn(step.column);
        if (!step.announced)
            controller.contactStoreChanged({{kWCKUpdatedRecords, QVariantList{WCKRecordToVariant(changed)}}}, false);
        const QStringList got = names(controller.displayedContacts());
        ASSERT_EQ(got.size(), 5);
        EXPECT_EQ(step.column == platform::kABOrganizationProperty ? got.mid(2) : got.mid(0, 3), step.ascending);
    }
}

// A group shown while the background sort runs keeps listing its members
// (in the new order) once the sort is done, not the whole book; the
// selection stays.
TEST_F(ContactsModuleSortTest, AGroupShownDuringTheBackgroundSortKeepsItsMembers)
{
    WABAddressBookController &controller = startList();
    controller.updateDisplayViewWithItem(controller.groups()->findNodeForUid(work->uniqueId()), false);
    controller.selectContacts({person(carol)});
    for (const qint64 order : {qint64(1), qint64(-1)}) {
        SCOPED_TRACE(order);
        controller.sortContactsInBackground(QStringLiteral("displayName"), order);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !controller.isSorting(); }));
        const QStringList members = order == 1 ? QStringList{"Carol Durand", "Alice Martin"}
                                               : QStringList{"Alice Martin", "Carol Durand"};
        EXPECT_EQ(names(controller.displayedContacts()), members);
        EXPECT_EQ(controller.selectedObjects(), (QList<WCKPersonPtr>{person(carol)}));
    }
}

// Sorted by category, the list re-sorts on the category store's notice and
// keeps the selected person selected; the same notice from another poster
// (the category panel, a contact window) leaves the list as it stands. The
// category migrations reach the list's reload by its name.
TEST_F(ContactsModuleSortTest, CategoryNoticesResortOnlyFromTheStore)
{
    WABAddressBookController &controller = startList();
    controller.didClickTableColumn(QStringLiteral("Category"));
    ASSERT_EQ(controller.sortingProperty(), QStringLiteral("Category"));
    const QList<WCKPersonPtr> before = controller.displayedContacts();
    // Not saved: only the notice can bring the change into the list.
    WCKPersonPtr moved = before.at(2);
    moved->addCategoriesIds({QStringLiteral("1")});
    moved->setPrimaryCategoryId(QStringLiteral("1"));
    const QList<WCKPersonPtr> expected =
        sorted(before, comparisonForProperty(QStringLiteral("Category")), controller.sortingOrder());
    ASSERT_NE(expected, before) << "the fixture's change must move the person";
    controller.selectContacts({moved});
    auto &center = platform::NotificationCenter::defaultCenter();
    int other = 0;
    center.postNotification(WABCategoryController::didChangeNotification, &other);
    EXPECT_EQ(controller.displayedContacts(), before);
    center.postNotification(WABCategoryController::didChangeNotification, WABCategoryController::sharedInstance());
    EXPECT_EQ(controller.displayedContacts(), expected);
    EXPECT_EQ(controller.selectedObjects(), (QList<WCKPersonPtr>{moved}));

    EXPECT_TRUE(QMetaObject::invokeMethod(&controller, "reloadContactTableViewKeepingSelection", Qt::DirectConnection,
                                          Q_ARG(bool, false)));
    EXPECT_EQ(controller.tableModel()->rowCount(), int(expected.size()));
}

// Re-sorted after a change of ratings or categories, the persons selected
// before stay selected at their new rows and the first of them comes into
// view (not the last, as a selection handed to the list shows).
TEST_F(ContactsModuleSortTest, AResortByRatingOrCategoryBringsTheFirstSelectedIntoView)
{
    WABAddressBookController &controller = startList();
    QWidget *display = controller.displayView();
    display->resize(700, 140);
    display->show();
    QApplication::processEvents();
    WABContactTableView *table = controller.contactTableView();
    ASSERT_TRUE(table);
    for (const QString &property : {kWCKRatingProperty, QStringLiteral("Category")}) {
        SCOPED_TRACE(property.toStdString());
        controller.didClickTableColumn(property);
        ASSERT_EQ(controller.sortingProperty(), property);
        const QList<WCKPersonPtr> shown = controller.displayedContacts();
        ASSERT_EQ(shown.size(), 5);
        controller.selectContacts({shown.first(), shown.last()}, false);
        table->scrollToBottom();
        QApplication::processEvents();
        ASSERT_GT(table->rowAt(0), 0) << "the view must be too short for all five rows";
        if (property == kWCKRatingProperty)
            controller.reloadContactTableViewAfterRatingActivated();
        else
            controller.reloadContactTableViewAfterLabelActivated();
        QApplication::processEvents();
        EXPECT_EQ(controller.selectedObjects(), (QList<WCKPersonPtr>{shown.first(), shown.last()}));
        EXPECT_EQ(table->rowAt(0), 0);
    }
}
