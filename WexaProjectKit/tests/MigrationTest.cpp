#include "ProjectFixture.h"

#include "WABProjectModel.h"
#include "WABProjectResource.h"

#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/StoreMigration.h"

#include <QCryptographicHash>
#include <QFile>

using namespace platform;

namespace {

QByteArray digest(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

const QString kOldProject = QStringLiteral("ABCDEF00-0000-0000-0000-000000000001");

// A store as the first release wrote it: steps on the project, ordered by number.
void writeVersion1Store(const QString &path, bool brokenDates)
{
    auto coordinator = std::make_shared<PersistentStoreCoordinator>(WABProjectModel::modelVersion1());
    ASSERT_TRUE(coordinator->addPersistentStore(PersistentStore::Type::SQLite, path));
    ManagedObjectContext context(coordinator);
    ManagedObject *project = context.insertNewObjectForEntityForName(QStringLiteral("Project"));
    project->setValueForKey(kOldProject, QStringLiteral("uniqueId"));
    project->setValueForKey(QStringLiteral("Old house"), QStringLiteral("summary"));
    project->setValueForKey(QDateTime(QDate(2019, 5, 1), QTime(8, 0), Qt::UTC), QStringLiteral("dtstamp"));
    project->setValueForKey(QDateTime(QDate(2019, 6, 1), QTime(8, 0), Qt::UTC), QStringLiteral("dtstart"));
    project->setValueForKey(
        QDateTime(QDate(brokenDates ? 2019 : 2020, brokenDates ? 1 : 6, 1), QTime(8, 0), Qt::UTC),
        QStringLiteral("dtend"));
    // Written out of order on purpose.
    const QList<QPair<int, const char *>> steps { { 3, "Paint" }, { 1, "Buy" }, { 2, "Repair" } };
    for (const auto &[order, name] : steps) {
        ManagedObject *step = context.insertNewObjectForEntityForName(QStringLiteral("Step"));
        step->setValueForKey(
            QStringLiteral("ABCDEF00-0000-0000-0000-00000000001%1").arg(order), QStringLiteral("uniqueId"));
        step->setValueForKey(QString::fromLatin1(name), QStringLiteral("summary"));
        step->setValueForKey(order, QStringLiteral("order"));
        step->setObjectForKey(project, QStringLiteral("project"));
        if (order == 2) {
            ManagedObject *contact = context.insertNewObjectForEntityForName(QStringLiteral("Contact"));
            contact->setValueForKey(QStringLiteral("builder:ABPerson"), QStringLiteral("uniqueId"));
            contact->setObjectForKey(step, QStringLiteral("step"));
        }
    }
    ObjectStoreError error;
    ASSERT_TRUE(context.save(&error)) << text(error.description());
}

} // namespace

class ProjectMigrationTest : public ::testing::Test
{
protected:
    void SetUp() override { WABProject::setMetadataDirectoryPath(dir.filePath(QStringLiteral("meta"))); }
    void TearDown() override { WABProject::spotlightQueue().waitUntilIdle(); }
    QString path() const { return dir.filePath(QStringLiteral("Projects.coredata")); }
    QTemporaryDir dir;
};

TEST_F(ProjectMigrationTest, AFirstReleaseStoreIsConvertedWithItsStepsInOrder)
{
    writeVersion1Store(path(), false);
    ObjectStoreError error;
    auto manager = WABProjectManager::create<WABProjectLocalManager>(path(), &error);
    ASSERT_TRUE(manager) << text(error.description());
    EXPECT_EQ(PersistentStoreCoordinator::metadataForPersistentStoreAtPath(path())
                  .value(WABProjectModel::versionKey)
                  .toInt(),
        5);
    EXPECT_TRUE(QFile::exists(migrationBackupPath(path()))) << "the old store is kept beside";

    WABProject *project = manager->findProjectWithUniqueId(kOldProject);
    ASSERT_TRUE(project);
    EXPECT_EQ(project->summary(), QStringLiteral("Old house"));
    EXPECT_EQ(project->dtstamp(), QDateTime(QDate(2019, 5, 1), QTime(8, 0), Qt::UTC));
    QStringList names;
    for (WABProjectStep *step : project->steps())
        names << step->summary();
    EXPECT_EQ(
        names, (QStringList { QStringLiteral("Buy"), QStringLiteral("Repair"), QStringLiteral("Paint") }));
    EXPECT_FALSE(project->process()->isDefaultProcess());
    ASSERT_EQ(project->contacts().size(), 1);
    EXPECT_EQ(qobject_cast<WABProjectPerson *>(project->contacts().first())->uniqueId(),
        QStringLiteral("builder:ABPerson"));
    EXPECT_EQ(manager->managedObjectContext()
                  ->executeFetchRequest(FetchRequest(QStringLiteral("ContactRole")))
                  .size(),
        11);

    // Opened again, nothing is converted twice.
    manager.reset();
    manager = WABProjectManager::create<WABProjectLocalManager>(path(), &error);
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->findAllProjects()->size(), 1);
}

TEST_F(ProjectMigrationTest, AFailedConversionLeavesTheOldFileAndOpensNothing)
{
    // A project whose due date is before its start cannot be saved in the new model.
    writeVersion1Store(path(), true);
    const QByteArray before = digest(path());
    ObjectStoreError error;
    auto manager = WABProjectManager::create<WABProjectLocalManager>(path(), &error);
    EXPECT_FALSE(manager);
    EXPECT_TRUE(error.isError());
    EXPECT_EQ(digest(path()), before);
    EXPECT_TRUE(PersistentStoreCoordinator::metadataForPersistentStoreAtPath(path())
                    .value(WABProjectModel::versionKey)
                    .isNull())
        << "no empty store was stamped in its place";
}
