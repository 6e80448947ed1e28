// A save over several stores is whole: when a store's commit fails after
// another store committed, both stores end as before the save, at once or
// at their next opening; the records that make this so do not pile up.

#include "CommitFaults.h"
#include "ObjectStoreFixture.h"

#include "platform/objectstore/FetchRequest.h"

#include <QDir>

using namespace platform;

namespace {

class CrossStoreSaveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        model = makeTestModel();
        useFolder(QStringLiteral("stores"));
    }

    QString firstPath() const { return dir.filePath(folder + QStringLiteral("/First.coredata")); }
    QString secondPath() const { return dir.filePath(folder + QStringLiteral("/Second.coredata")); }

    // A fresh pair of files for each case of a table.
    void useFolder(const QString &name)
    {
        folder = name;
        ASSERT_TRUE(QDir(dir.path()).mkpath(name));
    }

    // The two files, the first one first unless told otherwise, and a
    // context over them. With `memory`, an in-memory store after them.
    void open(bool secondFirst = false, bool memory = false)
    {
        close();
        coordinator = std::make_shared<PersistentStoreCoordinator>(model);
        ObjectStoreError error;
        for (bool isSecond : {secondFirst, !secondFirst}) {
            PersistentStore *added
                = coordinator->addPersistentStore(PersistentStore::Type::SQLite, isSecond ? secondPath() : firstPath(), &error);
            ASSERT_NE(added, nullptr) << error.message.toStdString();
            (isSecond ? second : first) = added;
        }
        if (memory)
            inMemory = coordinator->addPersistentStore(PersistentStore::Type::InMemory);
        context = std::make_unique<ManagedObjectContext>(coordinator);
    }

    void close()
    {
        context.reset();
        coordinator.reset();
        first = second = inMemory = nullptr;
    }

    ManagedObject *insertTask(PersistentStore *store, int priority)
    {
        ManagedObject *task = context->insertNewObjectForEntityForName(QStringLiteral("Task"));
        task->setValueForKey(priority, QStringLiteral("priority"));
        context->assignObjectToPersistentStore(task, store);
        return task;
    }

    // The priorities of the tasks a store holds, as a context that has no
    // changes of its own reads them.
    QList<int> priorities(PersistentStore *store)
    {
        ManagedObjectContext reader(coordinator);
        FetchRequest request(QStringLiteral("Task"));
        request.affectedStores = {store};
        QList<int> values;
        for (ManagedObject *task : reader.executeFetchRequest(request))
            values << task->valueForKey(QStringLiteral("priority")).toInt();
        std::sort(values.begin(), values.end());
        return values;
    }

    // Saved: a project with a task and a tag in the first file, two tasks
    // in the second. Then, unsaved, changes of every kind in both: values,
    // an insert, a delete, a many-to-many link and the second's metadata.
    void seedAndChange()
    {
        ManagedObject *project = context->insertNewObjectForEntityForName(QStringLiteral("Project"));
        project->setValueForKey(QStringLiteral("Garden"), QStringLiteral("name"));
        project->setValueForKey(7, QStringLiteral("code"));
        context->assignObjectToPersistentStore(project, first);
        ManagedObject *task = insertTask(first, 1);
        task->setObjectForKey(project, QStringLiteral("project"));
        ManagedObject *tag = context->insertNewObjectForEntityForName(QStringLiteral("Tag"));
        context->assignObjectToPersistentStore(tag, first);
        ManagedObject *kept = insertTask(second, 1);
        ManagedObject *dropped = insertTask(second, 5);
        ObjectStoreError error;
        ASSERT_TRUE(context->save(&error)) << error.description().toStdString();

        task->setValueForKey(2, QStringLiteral("priority"));
        task->addObject(tag, QStringLiteral("tags"));
        insertTask(first, 3)->setObjectForKey(project, QStringLiteral("project"));
        kept->setValueForKey(2, QStringLiteral("priority"));
        context->deleteObject(dropped);
        insertTask(second, 3);
        coordinator->setMetadata({{QStringLiteral("version"), 2}}, second);
    }

    QTemporaryDir dir;
    QString folder;
    std::shared_ptr<ManagedObjectModel> model;
    std::shared_ptr<PersistentStoreCoordinator> coordinator;
    PersistentStore *first = nullptr;
    PersistentStore *second = nullptr;
    PersistentStore *inMemory = nullptr;
    std::unique_ptr<ManagedObjectContext> context;
};

TEST_F(CrossStoreSaveTest, ACommitFailingAfterAnotherStoreCommittedLeavesBothAsBefore)
{
    // Two files commit one after the other: the second commit is the last
    // one of the save, the third the taking back of the first.
    const struct
    {
        const char *name;
        QSet<int> failing;
        bool takenBackAtOnce;
        bool reopenSecondFirst;
    } cases[] = {
        {"the last commit fails", {2}, true, false},
        {"taking back fails too", {2, 3}, false, false},
        {"taking back fails too, reopened the other way round", {2, 3}, false, true},
    };
    CommitFaults faults;
    int index = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        useFolder(QString::number(index++));
        open();
        seedAndChange();
        const QStringList firstBefore = dumpStore(firstPath());
        const QStringList secondBefore = dumpStore(secondPath());

        faults.failCommits(c.failing);
        ObjectStoreError error;
        EXPECT_FALSE(context->save(&error));
        EXPECT_EQ(error.code, ObjectStoreError::PersistentStoreSave);
        EXPECT_EQ(faults.commitsSeen(), 3) << "both stores' commits, then the taking back";
        faults.failCommits({});
        EXPECT_TRUE(context->hasChanges()) << "the context keeps what it could not save";
        if (c.takenBackAtOnce) {
            EXPECT_EQ(dumpStore(firstPath()), firstBefore);
            EXPECT_EQ(dumpStore(secondPath()), secondBefore);
        } else {
            EXPECT_NE(dumpStore(secondPath()), secondBefore) << "the part committed first is still there";
            EXPECT_TRUE(error.message.contains(secondPath())) << error.message.toStdString();
        }

        open(c.reopenSecondFirst);
        EXPECT_EQ(dumpStore(firstPath()), firstBefore);
        EXPECT_EQ(dumpStore(secondPath()), secondBefore);
        EXPECT_EQ(priorities(first), (QList<int>{1}));
        EXPECT_EQ(priorities(second), (QList<int>{1, 5}));
        EXPECT_EQ(countRows(secondPath(), "pm_pending_save"), 0);
        close();
    }
}

TEST_F(CrossStoreSaveTest, ASaveRetriedAfterAnUnsettledFailureHoldsOnce)
{
    CommitFaults faults;
    open();
    seedAndChange();
    faults.failCommits({2, 3});
    EXPECT_FALSE(context->save());
    faults.failCommits({});

    // The same context saves again without the files being reopened: the
    // part left in the second file is taken back before the save writes.
    ObjectStoreError error;
    ASSERT_TRUE(context->save(&error)) << error.description().toStdString();
    EXPECT_EQ(priorities(first), (QList<int>{2, 3}));
    EXPECT_EQ(priorities(second), (QList<int>{2, 3}));
    EXPECT_EQ(coordinator->metadataForPersistentStore(second).value(QStringLiteral("version")).toInt(), 2);

    open();
    EXPECT_EQ(priorities(first), (QList<int>{2, 3}));
    EXPECT_EQ(priorities(second), (QList<int>{2, 3}));
    EXPECT_EQ(second->metadata().value(QStringLiteral("version")).toInt(), 2);
}

TEST_F(CrossStoreSaveTest, ARowTheSaveInsertedThatAnotherWriterChangedSinceKeepsItsNewerValues)
{
    CommitFaults faults;
    open();
    seedAndChange();
    insertTask(second, 4);
    faults.failCommits({2, 3});
    EXPECT_FALSE(context->save());
    faults.failCommits({});
    close();

    // Before the second file is opened again, another writer changes one of
    // the tasks the failed save inserted there (priority 3; 4 is left as it is).
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(secondPath()).constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "UPDATE t_Element SET a_priority = 9 WHERE a_priority = 3", nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_EQ(sqlite3_changes(db), 1);
    sqlite3_close(db);

    // The rest of the save's part is taken back, the other new task with
    // it; the changed row stays as changed.
    open();
    EXPECT_EQ(priorities(second), (QList<int>{1, 5, 9}));
    EXPECT_EQ(priorities(first), (QList<int>{1}));
    EXPECT_EQ(countRows(secondPath(), "pm_pending_save"), 0);
}

TEST_F(CrossStoreSaveTest, AnInMemoryStoreIsTakenBackWhenTheFileCommitFails)
{
    CommitFaults faults;
    coordinator = std::make_shared<PersistentStoreCoordinator>(model);
    first = coordinator->addPersistentStore(PersistentStore::Type::SQLite, firstPath());
    inMemory = coordinator->addPersistentStore(PersistentStore::Type::InMemory);
    ASSERT_TRUE(first && inMemory);
    context = std::make_unique<ManagedObjectContext>(coordinator);
    ManagedObject *onFile = insertTask(first, 1);
    ManagedObject *inMemoryTask = insertTask(inMemory, 1);
    ASSERT_TRUE(context->save());
    const QStringList fileBefore = dumpStore(firstPath());

    onFile->setValueForKey(2, QStringLiteral("priority"));
    inMemoryTask->setValueForKey(2, QStringLiteral("priority"));
    insertTask(inMemory, 3);
    // The in-memory store commits first, the file last.
    faults.failCommits({2});
    ObjectStoreError error;
    EXPECT_FALSE(context->save(&error));
    EXPECT_EQ(error.code, ObjectStoreError::PersistentStoreSave);
    faults.failCommits({});
    EXPECT_EQ(priorities(inMemory), (QList<int>{1}));
    EXPECT_EQ(priorities(first), (QList<int>{1}));
    EXPECT_EQ(dumpStore(firstPath()), fileBefore);

    ASSERT_TRUE(context->save(&error)) << error.description().toStdString();
    EXPECT_EQ(priorities(inMemory), (QList<int>{2, 3}));
    EXPECT_EQ(priorities(first), (QList<int>{2}));
}

TEST_F(CrossStoreSaveTest, TheRecordsOfSavesThatHeldDoNotPileUp)
{
    open();
    QList<ManagedObject *> tasks{insertTask(first, 0), insertTask(second, 0)};
    for (int round = 1; round <= 4; ++round) {
        for (ManagedObject *task : std::as_const(tasks))
            task->setValueForKey(round, QStringLiteral("priority"));
        ObjectStoreError error;
        ASSERT_TRUE(context->save(&error)) << error.description().toStdString();
    }
    // What the last save recorded, until a later save over both files.
    EXPECT_LE(countRows(secondPath(), "pm_pending_save"), 1);
    EXPECT_LE(countRows(firstPath(), "pm_save_decision"), 1);

    // Reopened, the last save's record is seen to have held and goes.
    open();
    EXPECT_EQ(countRows(secondPath(), "pm_pending_save"), 0);
    EXPECT_EQ(priorities(first), (QList<int>{4}));
    EXPECT_EQ(priorities(second), (QList<int>{4}));
}

TEST_F(CrossStoreSaveTest, SavesWithOneFileWriteNoRecords)
{
    // One file, with or without an in-memory store beside it: the file's
    // own transaction is the save, as it always was.
    open(false, true);
    insertTask(first, 1);
    insertTask(inMemory, 1);
    ASSERT_TRUE(context->save());
    insertTask(first, 2);
    ASSERT_TRUE(context->save());
    for (const QString &path : {firstPath(), secondPath()}) {
        EXPECT_EQ(countRows(path, "pm_pending_save"), 0);
        EXPECT_EQ(countRows(path, "pm_save_decision"), 0);
    }
}

TEST_F(CrossStoreSaveTest, ASaveToAStoreRemovedFromTheCoordinatorFails)
{
    open();
    ManagedObject *task = insertTask(second, 1);
    ASSERT_TRUE(context->save());
    ASSERT_TRUE(coordinator->removePersistentStore(second));
    second = nullptr;
    task->setValueForKey(2, QStringLiteral("priority"));
    ObjectStoreError error;
    EXPECT_FALSE(context->save(&error));
    EXPECT_EQ(error.code, ObjectStoreError::PersistentStoreSave);
}

} // namespace
