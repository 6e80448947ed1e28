#include "CategoryStoreFixture.h"

#include "WABCategoryShared.h"

#include "platform/objectstore/ManagedObjectContext.h"

class CategoryEntityTest : public CategoryStoreTest
{
protected:
    void SetUp() override
    {
        CategoryStoreTest::SetUp();
        open();
        fresh = store->createCategoryWithName(QStringLiteral("Fresh"), QColor(), 0);
    }
    WABCategory *fresh = nullptr;
};

TEST_F(CategoryEntityTest, TypeBits)
{
    fresh->setTypes(4);
    const struct {
        const char *what;
        void (WABCategory::*change)(qint16);
        qint16 argument;
        qint16 expected;
    } cases[] = {
        { "add 0 does nothing", &WABCategory::addType, 0, 4 },
        { "add -1 does nothing", &WABCategory::addType, -1, 4 },
        { "add 32", &WABCategory::addType, 32, 36 },
        { "remove -1 does nothing", &WABCategory::removeType, -1, 36 },
        { "remove 4", &WABCategory::removeType, 4, 32 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        (fresh->*c.change)(c.argument);
        EXPECT_EQ(fresh->types(), c.expected);
    }
    EXPECT_FALSE(fresh->containsType(0));
    EXPECT_FALSE(fresh->containsType(-32));
    EXPECT_TRUE(fresh->containsType(33));
    EXPECT_FALSE(fresh->containsType(1));
}

TEST_F(CategoryEntityTest, NewCategoriesAndNames)
{
    auto *bare = store->managedObjectContext()->insertNewObject<WABCategory>(WABCategory::entityName);
    EXPECT_EQ(bare->types(), 127);
    EXPECT_EQ(bare->color(), QColor(Qt::black));
    EXPECT_EQ(bare->uniqueId().size(), 36);
    EXPECT_NE(bare->uniqueId(), fresh->uniqueId());
    EXPECT_TRUE(bare->isEditable());
    EXPECT_EQ(bare->name(), QStringLiteral("No Name Category"));
    bare->setName(QString()); // ignored
    EXPECT_EQ(bare->name(), QStringLiteral("No Name Category"));
    bare->setName(QStringLiteral("Sales"));
    EXPECT_EQ(bare->valueForKey(QStringLiteral("name")).toString(), QStringLiteral("Sales"));
    bare->setIsEditable(false);
    EXPECT_EQ(bare->name(), QStringLiteral("No Category"));
}

TEST_F(CategoryEntityTest, AColourWithoutRgbFormIsStoredAsBlack)
{
    fresh->setColor(QColor::fromRgbF(0.25f, 0.5f, 0.75f));
    ASSERT_TRUE(fresh->colorComponents());
    EXPECT_NEAR((*fresh->colorComponents())[2], 0.75f, 1e-4);
    fresh->setColor(QColor()); // no colour space at all
    EXPECT_FALSE(fresh->color().isValid());
    EXPECT_EQ(fresh->colorComponents(), std::optional(std::array<float, 4>{ 0, 0, 0, 1 }));
    ASSERT_TRUE(store->save());
    const QString id = fresh->uniqueId();
    open();
    EXPECT_EQ(store->categoryForUniqueId(id)->color(), QColor(Qt::black));
}

TEST_F(CategoryEntityTest, UndecodableColourDataReadsAsBlack)
{
    fresh->setValueForKey(QByteArray("garbage"), QStringLiteral("colorData"));
    ASSERT_TRUE(store->save());
    const QString id = fresh->uniqueId();
    open();
    EXPECT_EQ(store->categoryForUniqueId(id)->color(), QColor(Qt::black));
}

TEST_F(CategoryEntityTest, DictionaryRepresentation)
{
    const QVariantMap none = store->noneCategory()->dictionaryRepresentation();
    EXPECT_EQ(none.value("uniqueId").toString(), QStringLiteral("0"));
    EXPECT_EQ(none.value("kqEntity").toString(), QStringLiteral("Category"));
    EXPECT_EQ(none.value("name").toString(), QStringLiteral("No Category"));
    EXPECT_FALSE(none.contains("isEditable"));
    EXPECT_EQ(fresh->dictionaryRepresentation().value("isEditable"), QVariant(true));
    EXPECT_EQ(fresh->dictionaryRepresentation().value("color").value<QColor>(), QColor(Qt::black));

    // What a category does not hold stays out: a category updated from a
    // form without notes or colour hands neither on.
    fresh->updateFromDictionaryRepresentation({ { "name", "Bare" }, { "types", 4 }, { "isEditable", true } });
    const QVariantMap bare = fresh->dictionaryRepresentation();
    EXPECT_EQ(bare.value("name").toString(), QStringLiteral("Bare"));
    EXPECT_EQ(bare.value("types").toInt(), 4);
    EXPECT_FALSE(bare.contains("notes"));
    EXPECT_FALSE(bare.contains("color"));
    EXPECT_EQ(WABCategory::propertyNamesForSync(),
              (QSet<QString>{ "types", "name", "notes", "index", "color", "isEditable" }));
}

TEST_F(CategoryEntityTest, LoadUpdateAndMergeFromDictionaries)
{
    fresh->setTypes(1);
    fresh->setIndex(3);
    fresh->setNotes(QStringLiteral("old notes"));
    fresh->setColor(Qt::red);
    const QVariantMap incoming{ { "name", "Remote" }, { "color", QColor(Qt::blue) }, { "types", 16 },
                                { "notes", "new notes" }, { "index", 9 }, { "isEditable", true },
                                { "masterChangedProperties", "name,color" } };

    fresh->mergeFromDictionaryRepresentation(incoming);
    EXPECT_EQ(fresh->name(), QStringLiteral("Fresh"));
    EXPECT_EQ(fresh->color(), QColor(Qt::red));
    EXPECT_EQ(fresh->types(), 16);
    EXPECT_EQ(fresh->notes(), QStringLiteral("new notes"));
    EXPECT_EQ(fresh->index(), 9);
    EXPECT_TRUE(fresh->isEditable());

    // Merging takes absent entries as cleared, except what the master changed.
    fresh->mergeFromDictionaryRepresentation({ { "masterChangedProperties", "name, color" } });
    EXPECT_EQ(fresh->storedName(), QStringLiteral("Fresh"));
    EXPECT_TRUE(fresh->notes().isNull());
    EXPECT_EQ(fresh->types(), 16); // numbers cannot be cleared
    EXPECT_FALSE(fresh->isEditable());

    fresh->setIsEditable(true);
    fresh->loadFromDictionaryRepresentation({ { "name", "Loaded" } });
    EXPECT_FALSE(fresh->isEditable()); // an absent flag is false
    EXPECT_EQ(fresh->storedName(), QStringLiteral("Loaded"));
    EXPECT_EQ(fresh->types(), 16);

    fresh->updateFromDictionaryRepresentation({ { "types", 2 } });
    EXPECT_TRUE(fresh->storedName().isNull());
    EXPECT_EQ(fresh->types(), 2);
}

TEST_F(CategoryEntityTest, SharedFormHoldsNoCategoryAlways)
{
    for (WABCategory *category : store->categories()) {
        if (!category->isNoneCategory())
            category->setTypes(4);
    }
    fresh->setTypes(4);
    ASSERT_TRUE(store->save());
    auto shared = store->sharedCategoriesDictionaryRepresentationContainingType(3);
    ASSERT_EQ(shared.size(), 1);
    EXPECT_EQ(shared.value("0")->name(), QStringLiteral("No Category"));
    store->categoryForUniqueId(QStringLiteral("5"))->setTypes(2);
    ASSERT_TRUE(store->save());
    shared = store->sharedCategoriesDictionaryRepresentationContainingType(3);
    EXPECT_EQ(QSet<QString>(shared.keyBegin(), shared.keyEnd()), (QSet<QString>{ "0", "5" }));
    EXPECT_EQ(shared.value("5")->name(), QStringLiteral("Family"));
    EXPECT_TRUE(shared.value("5")->representedObject().isNull());
    EXPECT_EQ(shared.value("5")->color(), store->categoryForUniqueId(QStringLiteral("5"))->color());

    // The sharing plug-ins reach it by name only.
    WABCategorySharedDictionary byName;
    ASSERT_TRUE(QMetaObject::invokeMethod(store.get(), "sharedCategoriesDictionaryRepresentationContainingType",
        Qt::DirectConnection, Q_RETURN_ARG(WABCategorySharedDictionary, byName), Q_ARG(int, 3)));
    EXPECT_EQ(QSet<QString>(byName.keyBegin(), byName.keyEnd()), (QSet<QString>{ "0", "5" }));
    EXPECT_EQ(byName.value("5")->name(), QStringLiteral("Family"));
}
