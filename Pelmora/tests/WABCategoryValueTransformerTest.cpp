#include "CategoryStoreFixture.h"

#include "platform/ui/ValueTransformer.h"

TEST_F(CategoryStoreTest, TransformersResolveIdsWithTheFallback)
{
    open();
    store->categoryForUniqueId(QStringLiteral("2"))->setTypes(WABCategory::personCategoryType);
    ASSERT_TRUE(store->save());
    auto idOf = [](const QVariant &value) {
        auto *category = qobject_cast<WABCategory *>(value.value<QObject *>());
        return category ? category->uniqueId() : QStringLiteral("<null>");
    };
    const struct {
        qint16 type;
        bool reversible;
        QVariant value;
        const char *expected;
    } cases[] = {
        { 0, true, QVariant(), "0" },
        { 4, false, QVariant(), "0" },
        { 0, true, QStringLiteral("unknown"), "0" },
        { 0, true, QStringLiteral("2"), "2" },
        { 4, true, QStringLiteral("2"), "0" },
        { 1, false, QStringLiteral("2"), "2" },
        { 32, true, QStringLiteral("3"), "3" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(QString::number(c.type) + QLatin1Char('/') + c.value.toString()));
        auto transformer = store->valueTransformer(c.type, c.reversible);
        ASSERT_NE(transformer, nullptr);
        EXPECT_EQ(transformer->allowsReverseTransformation(), c.reversible);
        const QVariant category = transformer->transformedValue(c.value);
        EXPECT_EQ(idOf(category), QString::fromLatin1(c.expected));
        if (c.reversible) {
            EXPECT_EQ(transformer->reverseTransformedValue(category).toString(), QString::fromLatin1(c.expected));
        }
    }
    EXPECT_EQ(store->taskCategoryValueTransformer(), store->valueTransformer(4));
}
