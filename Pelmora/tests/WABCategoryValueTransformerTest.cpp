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
}

// Each accessor hands out its kind's transformer: a category made for that
// kind alone shows through it, one made for every other kind shows as
// "No Category", and only the two-way forms convert back.
TEST_F(CategoryStoreTest, TransformerAccessorsDemandTheirKind)
{
    open();
    using Accessor = std::shared_ptr<platform::ValueTransformer> (WABCategoryController::*)() const;
    const struct {
        const char *name;
        Accessor accessor;
        qint16 type;
        bool reversible;
    } cases[] = {
        { "any", &WABCategoryController::categoryValueTransformer, 0, true },
        { "any one-way", &WABCategoryController::categoryNoReverseValueTransformer, 0, false },
        { "person", &WABCategoryController::personCategoryValueTransformer, 1, true },
        { "person one-way", &WABCategoryController::personCategoryNoReverseValueTransformer, 1, false },
        { "group", &WABCategoryController::groupCategoryValueTransformer, 2, true },
        { "group one-way", &WABCategoryController::groupCategoryNoReverseValueTransformer, 2, false },
        { "task", &WABCategoryController::taskCategoryValueTransformer, 4, true },
        { "task one-way", &WABCategoryController::taskCategoryNoReverseValueTransformer, 4, false },
        { "record", &WABCategoryController::recordCategoryValueTransformer, 8, true },
        { "record one-way", &WABCategoryController::recordCategoryNoReverseValueTransformer, 8, false },
        { "event", &WABCategoryController::eventCategoryValueTransformer, 16, true },
        { "event one-way", &WABCategoryController::eventCategoryNoReverseValueTransformer, 16, false },
        { "note", &WABCategoryController::noteCategoryValueTransformer, 32, true },
        { "note one-way", &WABCategoryController::noteCategoryNoReverseValueTransformer, 32, false },
        { "project", &WABCategoryController::projectCategoryValueTransformer, 64, true },
        { "project one-way", &WABCategoryController::projectCategoryNoReverseValueTransformer, 64, false },
    };
    auto idOf = [](const QVariant &value) {
        auto *category = qobject_cast<WABCategory *>(value.value<QObject *>());
        return category ? category->uniqueId() : QStringLiteral("<null>");
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const qint16 only = c.type ? c.type : WABCategory::personCategoryType;
        WABCategory *mine = store->createCategoryWithName(QStringLiteral("Only %1").arg(c.name), Qt::red, only);
        WABCategory *others = store->createCategoryWithName(QStringLiteral("Not %1").arg(c.name), Qt::blue,
                                                           qint16(127 & ~only));
        ASSERT_TRUE(mine && others);
        ASSERT_TRUE(store->save());
        auto transformer = (store.get()->*c.accessor)();
        ASSERT_NE(transformer, nullptr);
        EXPECT_EQ(transformer, (store.get()->*c.accessor)()) << "one instance, made at the start";
        EXPECT_EQ(transformer->allowsReverseTransformation(), c.reversible);
        EXPECT_EQ(idOf(transformer->transformedValue(mine->uniqueId())), mine->uniqueId());
        EXPECT_EQ(idOf(transformer->transformedValue(others->uniqueId())), c.type ? QStringLiteral("0") : others->uniqueId());
        EXPECT_EQ(idOf(transformer->transformedValue(QVariant())), QStringLiteral("0"));
    }
}
