#include "WABCategorySortDescriptor.h"

#include <gtest/gtest.h>

namespace {

QVariant record(const char *category, const char *uniqueId)
{
    QVariantMap map{{QStringLiteral("uniqueId"), QString::fromLatin1(uniqueId)}};
    if (category)
        map.insert(QStringLiteral("primaryCategoryId"), QString::fromLatin1(category));
    return map;
}

QStringList ids(const QVariantList &records)
{
    QStringList result;
    for (const QVariant &r : records)
        result << r.toMap().value(QStringLiteral("uniqueId")).toString();
    return result;
}

// The user's order: "No Category", then Work, then Home; Private holds
// contacts only.
class CategorySortDescriptorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WABCategorySortDescriptor::setCategoryOrder([this](qint16 type) {
            askedTypes << type;
            QStringList order{"0", "work", "home"};
            if (type & 1)
                order << "private";
            return order;
        });
    }
    void TearDown() override { WABCategorySortDescriptor::setCategoryOrder(nullptr); }

    QList<qint16> askedTypes;
    // Unknown, missing and unsuitable ids all count as "No Category".
    const QVariantList records{record("home", "u1"), record("work", "u2"), record("gone", "u3"),
                               record(nullptr, "u4"), record("work", "u0"), record("private", "u5")};
};

TEST_F(CategorySortDescriptorTest, OrdersByTheUsersCategoryOrderThenByUniqueId)
{
    const WABCategorySortDescriptor tasks(QStringLiteral("primaryCategoryId"), true, 4);
    EXPECT_EQ(ids(tasks.sortedArray(records)), (QStringList{"u3", "u4", "u5", "u0", "u2", "u1"}));
    EXPECT_EQ(askedTypes, QList<qint16>{4}) << "the store is asked once per sort";
    EXPECT_EQ(ids(tasks.reversedSortDescriptor().sortedArray(records)),
              (QStringList{"u1", "u2", "u0", "u5", "u4", "u3"}));

    WABCategorySortDescriptor contacts(QStringLiteral("primaryCategoryId"), true, 1);
    EXPECT_EQ(ids(contacts.sortedArray(records)), (QStringList{"u3", "u4", "u0", "u2", "u1", "u5"}));
    // A copy breaks ties by the fallback key too.
    const WABCategorySortDescriptor copy = contacts;
    EXPECT_LT(copy.compareObject(records[4], records[1]), 0);
    EXPECT_GT(copy.reversedSortDescriptor().compareObject(records[4], records[1]), 0);
    contacts.setFallbackComparisonKey(QString());
    EXPECT_EQ(contacts.compareObject(records[4], records[1]), 0);
}

TEST_F(CategorySortDescriptorTest, WithoutTheStoreTheFallbackDecides)
{
    WABCategorySortDescriptor::setCategoryOrder([](qint16) { return QStringList(); });
    const WABCategorySortDescriptor descriptor(QStringLiteral("primaryCategoryId"), true, 16);
    EXPECT_EQ(ids(descriptor.sortedArray(records)), (QStringList{"u0", "u1", "u2", "u3", "u4", "u5"}));
    // The real store is not registered in this program: the same.
    WABCategorySortDescriptor::setCategoryOrder(nullptr);
    EXPECT_EQ(ids(descriptor.sortedArray(records)), (QStringList{"u0", "u1", "u2", "u3", "u4", "u5"}));
}

TEST_F(CategorySortDescriptorTest, ArchivesKeepTypeAndOnlyTheKeyedOneTheFallback)
{
    WABCategorySortDescriptor descriptor(QStringLiteral("primaryCategoryId"), false, 64);
    descriptor.setFallbackComparisonKey(QStringLiteral("summary"));
    const WABCategorySortDescriptor keyed = WABCategorySortDescriptor::decode(descriptor.encode());
    EXPECT_EQ(keyed.key(), QStringLiteral("primaryCategoryId"));
    EXPECT_FALSE(keyed.ascending());
    EXPECT_EQ(keyed.type(), 64);
    EXPECT_EQ(keyed.fallbackComparisonKey(), QStringLiteral("summary"));
    EXPECT_EQ(descriptor.encode().value(QStringLiteral("categoryType")).typeId(), QMetaType::Int);

    const WABCategorySortDescriptor sequential =
        WABCategorySortDescriptor::decodeSequential(descriptor.encodeSequential());
    EXPECT_EQ(sequential.type(), 64);
    EXPECT_FALSE(sequential.ascending());
    EXPECT_TRUE(sequential.fallbackComparisonKey().isEmpty());
}

} // namespace
