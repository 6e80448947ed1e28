#include "ProjectFixture.h"

#include "WABProjectModel.h"
#include "WABProjectPersonRole.h"

#include "platform/testmain/EventuallyChecks.h"
#include "platform/testmain/LogCapture.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

// A save or fetch of the store that fails is shown to the user, unless the
// caller takes the error to tell it in its own words.
TEST_F(ProjectFixture, FailedSavesAndFetchesAreShownToTheUser)
{
    ShownAlerts alerts;
    QList<AlertRequest> &shown = alerts.shown;

    WABProject *project = newProject(QStringLiteral("Backwards"));
    project->setDtstart(QDateTime(QDate(2026, 5, 2), QTime(9, 0), Qt::UTC));
    project->setDtend(QDateTime(QDate(2026, 5, 1), QTime(9, 0), Qt::UTC));
    ObjectStoreError error;
    EXPECT_FALSE(manager->saveToArchive(&error));
    EXPECT_TRUE(error.isError());
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown.isEmpty()) << "the caller that took the error tells it";
    EXPECT_FALSE(manager->saveToArchive());
    EXPECT_EVENTUALLY_EQ(shown.size(), 1);
    project->setDtend(QDateTime(QDate(2026, 5, 3), QTime(9, 0), Qt::UTC));
    save();
    const QString id = project->uniqueId();
    shown.clear();

    // Another program breaks the store under us.
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(storePath().toUtf8().constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "DROP TABLE \"t_Project\"", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    {
        LogCapture log;
        EXPECT_EQ(manager->findProjectWithUniqueId(id), nullptr);
        EXPECT_TRUE(log.contains(
            QStringLiteral("WABProjectLocalManager,findProjectWithUniqueId: error during fetch:")))
            << text(LogCapture::lines().join(QLatin1Char('\n')));
    }
    EXPECT_EVENTUALLY_EQ(shown.size(), 1);
    EXPECT_FALSE(manager->findAllProjects().has_value());
    EXPECT_EVENTUALLY_EQ(shown.size(), 2);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first().style, AlertRequest::Style::Critical);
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

    // A project kept in the second, in-memory store is not one of the archive's.
    WABProject *scratch = newProject(QStringLiteral("scratch"));
    context()->assignObjectToPersistentStore(scratch, manager->inMemoryStore());
    save();
    EXPECT_EQ(manager->findProjectWithUniqueId(scratch->uniqueId()), nullptr);
    EXPECT_EQ(manager->findAllProjects()->size(), 1);

    // Of two projects sharing an id, the finder answers the last one fetched.
    WABProject *twin = newProject(QStringLiteral("twin"));
    twin->setUniqueId(project->uniqueId());
    save();
    FetchRequest request(QStringLiteral("Project"),
        Predicate::predicateWithFormat(QStringLiteral("uniqueId == %@"), { project->uniqueId() }));
    request.affectedStores = { manager->primaryStore() };
    const QList<ManagedObject *> both = context()->executeFetchRequest(request);
    ASSERT_EQ(both.size(), 2);
    EXPECT_EQ(manager->findProjectWithUniqueId(project->uniqueId()), both.last());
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

    // A rule broken after an earlier list joins it in front; the list keeps
    // what it said about the object concerned.
    rules.objectURI = QStringLiteral("x-store://step/1");
    rules.key = QStringLiteral("next");
    ObjectStoreError third;
    third.code = ObjectStoreError::ManagedObjectValidation;
    third.message = QStringLiteral("third");
    const ObjectStoreError joined = WABProjectValidatedObject::errorFromOriginalError(rules, third);
    EXPECT_EQ(joined.code, ObjectStoreError::ValidationMultipleErrors);
    EXPECT_EQ(joined.domain, QStringLiteral("NSCocoaErrorDomain"));
    EXPECT_EQ(joined.objectURI, rules.objectURI);
    EXPECT_EQ(joined.key, rules.key);
    ASSERT_EQ(joined.detailedErrors.size(), 3);
    EXPECT_EQ(joined.detailedErrors[0].message, QStringLiteral("third"));
    EXPECT_EQ(joined.detailedErrors[2].message, rules.detailedErrors[1].message);
}

// What the other modules ask of the store: the boxes, the resources of a
// record by its id (nothing rather than an empty answer), the roles in the
// order a new store lists them, and a category taken away only at the save.
TEST_F(ProjectFixture, BoxesResourcesRolesAndCategoriesAsTheModulesAskForThem)
{
    const QStringList expectedRoles = { QStringLiteral("Administration"), QStringLiteral("Competitor"),
        QStringLiteral("Creative"), QStringLiteral("Engineering"), QStringLiteral("Executive"),
        QStringLiteral("IT"), QStringLiteral("Marketing"), QStringLiteral("Participant"),
        QStringLiteral("Production"), QStringLiteral("Sales"), QStringLiteral("Vendor") };
    QStringList roles;
    for (ManagedObject *role : context()->executeFetchRequest(FetchRequest(QStringLiteral("ContactRole"))))
        roles << qobject_cast<WABProjectPersonRole *>(role)->summary();
    EXPECT_EQ(roles, expectedRoles);

    WABProject *active = newProject(QStringLiteral("Active"));
    WABProject *archived = newProject(QStringLiteral("Archived"));
    archived->setBoxIndex(1);
    WABProject *trashed = newProject(QStringLiteral("Trashed"));
    trashed->setBoxIndex(-1);
    WABProjectStep *step = addStep(active, QStringLiteral("one"));
    const struct {
        const char *entity;
        const char *id;
    } resources[] = { { "Task", "task-1" }, { "Task", "task-2" }, { "Event", "event-1" },
        { "Contact", "person-1" }, { "Communication", "mail-1" } };
    for (const auto &r : resources) {
        ManagedObject *resource = context()->insertNewObjectForEntityForName(QString::fromLatin1(r.entity));
        resource->setValueForKey(QString::fromLatin1(r.id), QStringLiteral("uniqueId"));
        resource->setObjectForKey(step, QStringLiteral("step"));
    }
    ManagedObject *category = context()->insertNewObjectForEntityForName(QStringLiteral("Category"));
    category->setValueForKey(QStringLiteral("cat-1"), QStringLiteral("uniqueId"));
    save();

    ASSERT_TRUE(manager->findAllLocalProjects().has_value());
    EXPECT_EQ(*manager->findAllLocalProjects(), QList<WABProject *>{ active });
    EXPECT_EQ(manager->findAllProjects()->size(), 3);
    EXPECT_EQ(manager->findAllSpotlightedProjects()->size(), 3);

    EXPECT_EQ(manager->findTodosWithUniqueIds({ QStringLiteral("task-1"), QStringLiteral("task-2") }).size(), 2);
    EXPECT_EQ(manager->findTodosWithUniqueId(QStringLiteral("task-2")).size(), 1);
    EXPECT_EQ(manager->findEventsWithUniqueId(QStringLiteral("event-1")).size(), 1);
    EXPECT_EQ(manager->findContactsWithUniqueId(QStringLiteral("person-1")).size(), 1);
    EXPECT_EQ(manager->findCommunicationsWithUniqueId(QStringLiteral("mail-1")).size(), 1);
    // A task's id is not an event's.
    EXPECT_TRUE(manager->findEventsWithUniqueIds({ QStringLiteral("task-1") }).isEmpty());
    EXPECT_TRUE(manager->findContactsWithUniqueId(QStringLiteral("nobody")).isEmpty());

    manager->removeCategoryWithUniqueId(QString());
    manager->removeCategoryWithUniqueId(QStringLiteral("cat-1"));
    reopen();
    EXPECT_EQ(context()->executeFetchRequest(FetchRequest(QStringLiteral("Category"))).size(), 1)
        << "the deletion reaches the file only at the next save";
    manager->removeCategoryWithUniqueId(QStringLiteral("cat-1"));
    save();
    reopen();
    EXPECT_TRUE(context()->executeFetchRequest(FetchRequest(QStringLiteral("Category"))).isEmpty());
}

TEST_F(ProjectFixture, RewritingTheMetadataOfAStoreWithoutProjectsLeavesAnEmptyFolder)
{
    const QString folder = WABProject::metadataDirectoryPath();
    QDir().mkpath(folder);
    QFile stale(folder + QStringLiteral("/stale.nv4project"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    EXPECT_TRUE(manager->createLackingMetadataFiles());
    WABProject::spotlightQueue().waitUntilIdle();
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(QDir(folder).isEmpty());
}
