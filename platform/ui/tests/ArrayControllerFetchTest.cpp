#include "platform/objectstore/EntityDescription.h"
#include "platform/objectstore/ManagedObject.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/ManagedObjectModel.h"
#include "platform/objectstore/ObjectStoreError.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"
#include "platform/ui/ArrayController.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace platform;

namespace {

class ArrayControllerFetchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto model = std::make_shared<ManagedObjectModel>();
        model->addEntity(QStringLiteral("City"))
            .addAttribute({.name = QStringLiteral("name"), .type = AttributeType::String});
        QString problem;
        ASSERT_TRUE(model->finish(&problem)) << problem.toStdString();
        auto coordinator = std::make_shared<PersistentStoreCoordinator>(model);
        ASSERT_NE(coordinator->addPersistentStore(PersistentStore::Type::InMemory), nullptr);
        context = std::make_unique<ManagedObjectContext>(coordinator);
        for (const char *name : {"Paris", "Lyon", "Parma", "Nice"})
            context->insertNewObjectForEntityForName(QStringLiteral("City"))
                ->setValueForKey(QString::fromLatin1(name), QStringLiteral("name"));
        controller.setManagedObjectContext(context.get());
        controller.setEntityName(QStringLiteral("City"));
        controller.setSortDescriptors({SortDescriptor(QStringLiteral("name"))});
    }

    QStringList names() const
    {
        QStringList result;
        for (const QVariant &object : controller.content())
            result << qobject_cast<ManagedObject *>(object.value<QObject *>())->valueForKey(QStringLiteral("name")).toString();
        return result;
    }

    std::unique_ptr<ManagedObjectContext> context;
    ArrayController controller;
};

TEST_F(ArrayControllerFetchTest, DeferredFetchesCoalesceAndUseFetchPredicateSortAndLimit)
{
    QSignalSpy contentSpy(&controller, &ArrayController::contentChanged);
    controller.setFetchPredicate(Predicate::predicateWithFormat(QStringLiteral("name != 'Lyon'")));
    controller.setFetchLimit(2);
    ASSERT_TRUE(controller.fetch());
    ASSERT_TRUE(controller.fetch());
    EXPECT_TRUE(controller.isFetchPending());
    EXPECT_EQ(contentSpy.count(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(contentSpy.count(), 1);
    EXPECT_EQ(names(), QStringList({"Nice", "Paris"}));
}

TEST_F(ArrayControllerFetchTest, MergeKeepsContentAndAddsWhatIsMissing)
{
    controller.setFetchPredicate(Predicate::predicateWithFormat(QStringLiteral("name BEGINSWITH 'P'")));
    ASSERT_TRUE(controller.fetchWithRequest(controller.defaultFetchRequest(), false, nullptr));
    EXPECT_EQ(names(), QStringList({"Paris", "Parma"}));
    FetchRequest all(QStringLiteral("City"));
    all.sortDescriptors = {SortDescriptor(QStringLiteral("name"))};
    ASSERT_TRUE(controller.fetchWithRequest(all, true, nullptr));
    EXPECT_EQ(names(), QStringList({"Paris", "Parma", "Lyon", "Nice"}));
}

TEST_F(ArrayControllerFetchTest, FailuresComeBackAndLeaveContent)
{
    ArrayController bare;
    EXPECT_FALSE(bare.fetch()); // nothing to fetch from
    ObjectStoreError error;
    EXPECT_FALSE(bare.fetchWithRequest(FetchRequest(QStringLiteral("City")), false, &error));
    EXPECT_TRUE(error.isError());

    controller.fetchWithRequest(controller.defaultFetchRequest(), false, nullptr);
    QSignalSpy failed(&controller, &ArrayController::fetchFailed);
    controller.setEntityName(QStringLiteral("Town"));
    ASSERT_TRUE(controller.fetch());
    QCoreApplication::processEvents();
    EXPECT_EQ(failed.count(), 1);
    EXPECT_EQ(names().size(), 4);

    // A context gone before the fetch runs answers nothing and fetches nothing.
    controller.setEntityName(QStringLiteral("City"));
    ASSERT_TRUE(controller.fetch());
    context.reset();
    QCoreApplication::processEvents();
    EXPECT_FALSE(controller.isFetchPending());
    EXPECT_EQ(controller.managedObjectContext(), nullptr);
}

} // namespace
