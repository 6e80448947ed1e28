#include "ProjectFixture.h"

#include "WABProjectModel.h"
#include "WABProjectPersonRole.h"

#include <QFile>

using namespace platform;

TEST(ProjectManagerCreation, WithoutAFileBothStoresAreInMemory)
{
    auto manager = WABProjectManager::create();
    ASSERT_TRUE(manager);
    EXPECT_TRUE(manager->archivePath().isEmpty());
    EXPECT_EQ(manager->primaryStore()->type(), PersistentStore::Type::InMemory);
    EXPECT_EQ(manager->inMemoryStore()->type(), PersistentStore::Type::InMemory);
}

TEST(ProjectManagerCreation, AUserStoreKeptInMemoryIsNotSeeded)
{
    auto manager = WABProjectManager::create<WABProjectLocalManager>();
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->primaryStore()->type(), PersistentStore::Type::InMemory);
    for (const char *entity : { "ContactRole", "CustomField" })
        EXPECT_TRUE(manager->managedObjectContext()->executeFetchRequest(FetchRequest(QString::fromLatin1(entity))).isEmpty())
            << entity;
}

TEST(ProjectManagerCreation, AStoreThatCannotBeOpenedFailsTheCreation)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Projects.coredata"));
    QFile garbage(path);
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(4096, 'x'));
    garbage.close();
    ObjectStoreError error;
    EXPECT_FALSE(WABProjectManager::create(path, &error));
    EXPECT_TRUE(error.isError());
    // A folder where the file should be fails the same way.
    EXPECT_FALSE(WABProjectManager::create(dir.path(), &error));
}

TEST_F(ProjectFixture, ANewStoreIsStampedAndSeeded)
{
    EXPECT_EQ(PersistentStoreCoordinator::metadataForPersistentStoreAtPath(storePath())
                  .value(WABProjectModel::versionKey)
                  .toInt(),
        WABProjectModel::currentVersion);
    const auto roles = context()->executeFetchRequest(FetchRequest(QStringLiteral("ContactRole")));
    EXPECT_EQ(roles.size(), 11);
    QStringList names;
    for (ManagedObject *role : roles)
        names << qobject_cast<WABProjectPersonRole *>(role)->summary();
    EXPECT_TRUE(names.contains(QStringLiteral("Marketing")));
    const auto fields = context()->executeFetchRequest(FetchRequest(QStringLiteral("CustomField")));
    ASSERT_EQ(fields.size(), 1);
    EXPECT_EQ(
        fields.first()->valueForKey(QStringLiteral("label")).toString(), QStringLiteral("Estimated Budget"));
    // A second opening seeds nothing more.
    reopen();
    EXPECT_EQ(context()->executeFetchRequest(FetchRequest(QStringLiteral("ContactRole"))).size(), 11);
}

TEST_F(ProjectFixture, ASaveAskedForDuringASaveIsRefusedNotReportedAsDone)
{
    newProject(QStringLiteral("outer"));
    bool innerAnswer = true;
    ObjectStoreError innerError;
    QObject::connect(context(), &ManagedObjectContext::didSave, context(), [&] {
        newProject(QStringLiteral("inner"));
        innerAnswer = context()->save(&innerError);
    });
    save();
    EXPECT_FALSE(innerAnswer);
    EXPECT_EQ(innerError.code, ObjectStoreError::ManagedObjectContextLocking);
    EXPECT_TRUE(context()->hasChanges()) << "the inner change waits for the next save";
}

TEST_F(ProjectFixture, FindersLookInThePrimaryStore)
{
    WABProject *project = newProject();
    WABProjectStep *step = addStep(project, QStringLiteral("one"));
    save();
    EXPECT_EQ(manager->findProjectWithUniqueId(project->uniqueId()), project);
    EXPECT_EQ(manager->findStepWithUniqueId(step->uniqueId()), step);
    EXPECT_EQ(manager->findStepWithUniqueId(project->entireProcessStep()->uniqueId()),
        project->entireProcessStep());
    EXPECT_EQ(manager->findProjectWithUniqueId(QStringLiteral("nothing")), nullptr);
    ASSERT_TRUE(manager->findAllProjects().has_value());
    EXPECT_EQ(manager->findAllProjects()->size(), 1);
}

TEST_F(ProjectFixture, BrokenRulesComeBackAsOneErrorListingTheLastRuleFirst)
{
    WABProject *project = newProject();
    project->setDtstart(QDateTime(QDate(2026, 5, 2), QTime(9, 0)));
    project->setDtend(QDateTime(QDate(2026, 5, 1), QTime(9, 0)));
    ObjectStoreError error;
    EXPECT_FALSE(context()->save(&error));
    EXPECT_TRUE(error.description().contains(QStringLiteral("dtend can't be earlier than dtstart!")));

    project->setDtend(QDateTime());
    // A stray step flagged as a whole-process step that is linked in a chain
    // and has no process breaks two step rules.
    auto *stray = context()->insertNewObject<WABProjectStep>(QStringLiteral("Step"));
    stray->setIsEntireProcessStep(true);
    WABProjectStep *other = addStep(project, QStringLiteral("linked"));
    stray->setObjectForKey(other, QStringLiteral("next"));
    ObjectStoreError rules;
    EXPECT_FALSE(stray->validateForInsert(&rules));
    ASSERT_EQ(rules.code, ObjectStoreError::ValidationMultipleErrors);
    ASSERT_EQ(rules.detailedErrors.size(), 2);
    EXPECT_EQ(rules.detailedErrors[0].domain, kWABProcessErrorDomain);
    EXPECT_TRUE(rules.detailedErrors[0].message.startsWith(QStringLiteral("A step is not valid")));
    EXPECT_EQ(rules.detailedErrors[1].message,
        QStringLiteral("An entireProcessStep must not have next or previous step!"));
    EXPECT_EQ(rules.detailedErrors[1].code, ObjectStoreError::ManagedObjectValidation);
}
