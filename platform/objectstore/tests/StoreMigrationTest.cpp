#include "ObjectStoreFixture.h"

#include "platform/objectstore/StoreMigration.h"

#include <QCryptographicHash>
#include <QFile>

using namespace platform;

namespace {

std::shared_ptr<ManagedObjectModel> makeVersion2Model()
{
    auto model = std::make_shared<ManagedObjectModel>();
    model->addEntity(QStringLiteral("Job"))
        .addAttribute({.name = QStringLiteral("label"), .type = AttributeType::String})
        .addAttribute({.name = QStringLiteral("weight"), .type = AttributeType::Integer64});
    model->finish();
    return model;
}

QByteArray digest(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

bool moveTasks(ManagedObjectContext &source, ManagedObjectContext &destination, ObjectStoreError *)
{
    for (ManagedObject *task : source.executeFetchRequest(FetchRequest(QStringLiteral("Task")))) {
        ManagedObject *job = destination.insertNewObjectForEntityForName(QStringLiteral("Job"));
        job->setValueForKey(task->valueForKey(QStringLiteral("title")), QStringLiteral("label"));
        job->setValueForKey(task->valueForKey(QStringLiteral("priority")).toLongLong() * 10, QStringLiteral("weight"));
    }
    return true;
}

} // namespace

TEST(StoreMigrationNames, TheOldStoreIsKeptUnderV1BeforeTheExtension)
{
    EXPECT_EQ(migrationBackupPath(QStringLiteral("/a/Projects.coredata")), QStringLiteral("/a/ProjectsV1.coredata"));
    EXPECT_EQ(migrationBackupPath(QStringLiteral("/a/b.c/Store")), QStringLiteral("/a/b.c/StoreV1"));
    EXPECT_EQ(migrationBackupPath(QStringLiteral("/a/x.tar.db")), QStringLiteral("/a/x.tarV1.db"));
}

TEST_F(ObjectStoreTest, MigrationReplacesTheStoreOnlyOnceTheNewOneIsSaved)
{
    insert(QStringLiteral("Task"), {{QStringLiteral("title"), QStringLiteral("one")}, {QStringLiteral("priority"), 1}});
    insert(QStringLiteral("Task"), {{QStringLiteral("title"), QStringLiteral("two")}, {QStringLiteral("priority"), 2}});
    save();
    close();
    const QByteArray before = digest(path());
    const auto v2 = makeVersion2Model();

    // A failing data move: the store stays exactly as it was.
    ObjectStoreError error;
    EXPECT_FALSE(migrateStore(path(), model, v2,
                              [](ManagedObjectContext &, ManagedObjectContext &, ObjectStoreError *e) {
                                  setError(e, ObjectStoreError::Migration, QStringLiteral("refused"));
                                  return false;
                              },
                              {}, &error));
    EXPECT_EQ(error.message, QStringLiteral("refused"));
    EXPECT_EQ(digest(path()), before);
    // A new store that cannot be saved (a required value is missing) fails too.
    auto strict = std::make_shared<ManagedObjectModel>();
    strict->addEntity(QStringLiteral("Job")).addAttribute({.name = QStringLiteral("label"), .optional = false});
    strict->finish();
    EXPECT_FALSE(migrateStore(path(), model, strict,
                              [](ManagedObjectContext &, ManagedObjectContext &destination, ObjectStoreError *) {
                                  destination.insertNewObjectForEntityForName(QStringLiteral("Job"));
                                  return true;
                              },
                              {}, &error));
    EXPECT_EQ(error.code, ObjectStoreError::ValidationMissingMandatoryProperty);
    EXPECT_EQ(digest(path()), before);
    open();
    EXPECT_EQ(fetch(QStringLiteral("Task")).size(), 2) << "the old store still opens whole";
    close();

    const QString versionKey = QStringLiteral("com.norvale.Project.version");
    ASSERT_TRUE(migrateStore(path(), model, v2, moveTasks, {{versionKey, 5}}, &error)) << error.message.toStdString();
    EXPECT_EQ(PersistentStoreCoordinator::metadataForPersistentStoreAtPath(path()).value(versionKey).toInt(), 5);

    // The old data sits in the copy, readable with the old model.
    const QString backup = migrationBackupPath(path());
    auto old = std::make_shared<PersistentStoreCoordinator>(model);
    ASSERT_NE(old->addPersistentStore(PersistentStore::Type::SQLite, backup), nullptr);
    ManagedObjectContext oldContext(old);
    EXPECT_EQ(oldContext.executeFetchRequest(FetchRequest(QStringLiteral("Task"))).size(), 2);

    auto migrated = std::make_shared<PersistentStoreCoordinator>(v2);
    ASSERT_NE(migrated->addPersistentStore(PersistentStore::Type::SQLite, path()), nullptr);
    ManagedObjectContext newContext(migrated);
    FetchRequest jobs(QStringLiteral("Job"));
    jobs.sortDescriptors = {SortDescriptor(QStringLiteral("weight"))};
    const auto results = newContext.executeFetchRequest(jobs);
    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(results[0]->valueForKey(QStringLiteral("label")).toString(), QStringLiteral("one"));
    EXPECT_EQ(results[1]->valueForKey(QStringLiteral("weight")).toLongLong(), 20);

    EXPECT_FALSE(migrateStore(dir.filePath(QStringLiteral("missing.coredata")), model, v2, moveTasks, {}, &error));
}

TEST_F(ObjectStoreTest, AFileFitsOnlyTheModelWhoseTablesItHoldsAndIsNotChangedByTheCheck)
{
    insert(QStringLiteral("Task"), {{QStringLiteral("title"), QStringLiteral("one")}});
    save();
    close();
    const QByteArray before = digest(path());
    EXPECT_TRUE(isStoreCompatibleWithModel(path(), *model));
    EXPECT_FALSE(isStoreCompatibleWithModel(path(), *makeVersion2Model()));
    EXPECT_EQ(digest(path()), before);

    QFile garbage(path() + QStringLiteral(".garbage"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("not a database");
    garbage.close();
    EXPECT_FALSE(isStoreCompatibleWithModel(garbage.fileName(), *model));
    EXPECT_FALSE(isStoreCompatibleWithModel(path() + QStringLiteral(".missing"), *model));
}
