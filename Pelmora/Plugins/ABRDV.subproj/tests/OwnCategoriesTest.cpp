// The program's own categories of persons and groups go to the peers with
// the snapshot.

#include "ContactSharingFixture.h"
#include "FakeCategoryStore.h"

#include "platform/foundation/ClassRegistry.h"

TEST_F(ContactSharingFixture, TheProgramsPersonAndGroupCategoriesTravelWithTheSnapshot)
{
    FakeCategoryStore categories;
    categories.categories.push_back(std::make_unique<FakeCategory>(QStringLiteral("0"), QStringLiteral("None"), Qt::gray));
    categories.categories.push_back(std::make_unique<FakeCategory>(QStringLiteral("c7"), QStringLiteral("Work"), Qt::blue));
    WABRDVController fresh(QStringLiteral("fresh"));
    ASSERT_TRUE(fresh.exchange().sources().sharedCategories);
    EXPECT_TRUE(fresh.exchange().sources().sharedCategories().isEmpty()) << "no category store: no categories";

    platform::ClassRegistry::registerClass(QStringLiteral("WABCategoryController"), [&categories] { return &categories; });
    const WABRDVCategoryController::Dictionary found = fresh.exchange().sources().sharedCategories();
    EXPECT_EQ(categories.askedSharedType, 1 | 2) << "the store's published records of the person and group categories";
    EXPECT_EQ(found.keys(), QStringList{QStringLiteral("c7")}) << "\"No Category\" is every peer's own";

    // The owner sends them as the program's store has them.
    owner->controller->exchange().sources().sharedCategories = fresh.exchange().sources().sharedCategories;
    ann->setPrimaryCategoryId(QStringLiteral("c7"));
    ASSERT_TRUE(store->save());
    ASSERT_TRUE(connect());
    ASSERT_TRUE(loadOwnerContacts());
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABCategoryController"));
    const auto received = ownerAtClient()->categoryController();
    ASSERT_TRUE(received);
    const WABCategorySharedPtr work = received->categoryForUniqueId(clientPerson(ann)->primaryCategoryId());
    EXPECT_EQ(work->storedName(), QStringLiteral("Work"));
    EXPECT_EQ(work->color().rgb(), QColor(Qt::blue).rgb());
}
