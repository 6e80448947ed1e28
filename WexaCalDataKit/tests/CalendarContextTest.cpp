#include "CalendarFixture.h"

#include "HiddenTable.h"
#include "platform/ui/Alert.h"

#include <QFile>
#include <QPointer>

namespace {

using CalendarContextTest = CalendarFixture;

TEST_F(CalendarContextTest, NestedSaveIsRefusedNotReportedAsDone)
{
    WBRKEvent *event = newEvent();
    bool innerResult = true;
    platform::ObjectStoreError innerError;
    bool savingInside = false;
    QObject::connect(context.get(), &platform::ManagedObjectContext::didSave, context.get(), [&] {
        savingInside = context->isSaving();
        innerResult = context->save(&innerError);
    });
    EXPECT_FALSE(context->isSaving());
    EXPECT_TRUE(save());
    EXPECT_TRUE(savingInside);
    EXPECT_FALSE(innerResult);
    EXPECT_EQ(innerError.code, platform::ObjectStoreError::ManagedObjectContextLocking);
    EXPECT_TRUE(logged(QStringLiteral("Recursive save of Managed Object Context. Save will not be done!")));
    EXPECT_FALSE(context->isSaving());

    // The context saves normally afterwards.
    QObject::disconnect(context.get(), &platform::ManagedObjectContext::didSave, context.get(), nullptr);
    event->setSummary(QStringLiteral("later"));
    EXPECT_TRUE(save());
    EXPECT_FALSE(context->hasChanges());
}

TEST_F(CalendarContextTest, FailedSaveClearsTheSavingFlag)
{
    WBRKEvent *occurrence = newEvent();
    occurrence->setIsRecurrence(true); // no recurrence id: refused
    platform::ObjectStoreError error;
    EXPECT_FALSE(context->save(&error));
    EXPECT_FALSE(context->isSaving());
    occurrence->setRecurrenceId(at(2030, 1, 1));
    EXPECT_TRUE(save());
}

TEST_F(CalendarContextTest, DeletingTwiceDoesNothingMore)
{
    WBRKEvent *event = newEvent();
    ASSERT_TRUE(save());
    context->deleteObject(event);
    context->deleteObject(event);
    context->deleteObject(nullptr);
    EXPECT_EQ(context->deletedObjects().size(), 1);
    EXPECT_TRUE(save());
}

TEST_F(CalendarContextTest, StoresAndOwner)
{
    EXPECT_EQ(context->primaryStore(), primary);
    EXPECT_EQ(context->inMemoryStore(), memory);
    auto owner = std::make_unique<QObject>();
    context->setCalendarElementManager(owner.get());
    EXPECT_EQ(context->calendarElementManager(), owner.get());
    owner.reset();
    EXPECT_EQ(context->calendarElementManager(), nullptr);
}

TEST_F(CalendarContextTest, CategoryTableIsBuiltOnceAndFollowsTheRecords)
{
    QHash<QString, WBRKCategory *> *table = context->uniqueIdToCategories();
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->isEmpty());
    EXPECT_EQ(context->uniqueIdToCategories(), table);

    auto *category = insert<WBRKCategory>(QStringLiteral("Category"));
    EXPECT_EQ(category->uniqueId(), QString());
    category->setUniqueId(QStringLiteral("one"));
    EXPECT_EQ(table->value(QStringLiteral("one")), category);
    category->setUniqueId(QStringLiteral("two"));
    EXPECT_FALSE(table->contains(QStringLiteral("one")));
    EXPECT_EQ(table->value(QStringLiteral("two")), category);
    ASSERT_TRUE(save());
    context->deleteObject(category);
    EXPECT_FALSE(table->contains(QStringLiteral("two")));

    // Losing its id takes a record out of the table altogether.
    auto *unnamed = insert<WBRKCategory>(QStringLiteral("Category"));
    unnamed->setUniqueId(QStringLiteral("three"));
    unnamed->setUniqueId(QString());
    EXPECT_EQ(unnamed->uniqueId(), QString());
    EXPECT_FALSE(table->values().contains(unnamed));
}

// A reset forgets the records the lookup tables point at: an event made
// after it gets a live category of that id, not the forgotten one.
TEST_F(CalendarContextTest, AResetForgetsTheTablesWithTheRecords)
{
    WBRKEvent *before = newEvent();
    before->setOnlyCategoryId(QStringLiteral("work"));
    before->setProjectIds({QStringLiteral("p1")});
    ASSERT_EQ(context->uniqueIdToCategories()->size(), 1);
    context->reset();

    WBRKEvent *after = newEvent();
    after->setOnlyCategoryId(QStringLiteral("work"));
    EXPECT_EQ(after->categoryIds(), QSet<QString>{QStringLiteral("work")});
    WBRKCategory *category = context->uniqueIdToCategories()->value(QStringLiteral("work"));
    ASSERT_NE(category, nullptr);
    EXPECT_EQ(category->managedObjectContext(), context.get()) << "a live record of this context";
    after->setProjectIds({QStringLiteral("p1")});
    EXPECT_EQ(after->projectIds(), QSet<QString>{QStringLiteral("p1")});
}

TEST_F(CalendarContextTest, TablesOfASavedStore)
{
    WBRKEvent *event = newEvent();
    event->setCategoryIds({QStringLiteral("c1"), QStringLiteral("c2")});
    event->setProjectIds({QStringLiteral("p1")});
    ASSERT_TRUE(save());

    WBRKManagedObjectContext fresh(coordinator);
    ASSERT_NE(fresh.uniqueIdToCategories(), nullptr);
    EXPECT_EQ(fresh.uniqueIdToCategories()->size(), 2);
    ASSERT_NE(fresh.uniqueIdToProjects(), nullptr);
    EXPECT_TRUE(fresh.uniqueIdToProjects()->contains(QStringLiteral("p1")));
}

// Project links are made by looking every project up: when that fetch
// fails the links stay as they were, and the user is told.
TEST_F(CalendarContextTest, ProjectLinksWhoseFetchFailsStayAndAreShown)
{
    WBRKEvent *event = newEvent();
    event->setProjectIds({QStringLiteral("p1")});
    ASSERT_TRUE(save());
    HiddenTable projects(dir.filePath(QStringLiteral("Events.coredata")), "t_Project");
    ASSERT_TRUE(projects.hidden);

    event->setProjectIds({QStringLiteral("p2")});
    EXPECT_EQ(event->projectIds(), QSet<QString>{QStringLiteral("p1")});
    EXPECT_TRUE(logged(QStringLiteral("setProjectIds: error during fetch:")));
    runEventLoop();
    ASSERT_EQ(projects.shown.size(), 1);
    EXPECT_EQ(projects.shown.first().style, platform::AlertRequest::Style::Critical);

    projects.restore();
    ASSERT_FALSE(projects.hidden);
    event->setProjectIds({QStringLiteral("p2")});
    EXPECT_EQ(event->projectIds(), QSet<QString>{QStringLiteral("p2")});
}

TEST_F(CalendarContextTest, ATableWhoseFetchFailsIsShownAndAskedForAgain)
{
    newEvent()->setCategoryIds({ QStringLiteral("c1") });
    ASSERT_TRUE(save());
    HiddenTable categories(dir.filePath(QStringLiteral("Events.coredata")), "t_Category");
    ASSERT_TRUE(categories.hidden);

    WBRKManagedObjectContext fresh(coordinator);
    EXPECT_EQ(fresh.uniqueIdToCategories(), nullptr);
    EXPECT_TRUE(logged(QStringLiteral("error during category caching")));
    runEventLoop();
    ASSERT_EQ(categories.shown.size(), 1);
    EXPECT_EQ(categories.shown.first().style, platform::AlertRequest::Style::Critical);

    // The table is not kept absent for good: once the records can be read,
    // the next call builds it.
    categories.restore();
    ASSERT_FALSE(categories.hidden);
    ASSERT_NE(fresh.uniqueIdToCategories(), nullptr);
    EXPECT_TRUE(fresh.uniqueIdToCategories()->contains(QStringLiteral("c1")));
}

} // namespace
