#include "ObjectStoreFixture.h"

#include <QSignalSpy>
#include <QThread>

#include <atomic>

using namespace platform;

// A context on a worker thread saves; the main context merges the did-save
// announcement and its observers see what was inserted, updated and deleted.
TEST_F(ObjectStoreTest, ABackgroundSaveIsMergedIntoTheMainContext)
{
    ManagedObject *kept = insert(QStringLiteral("Task"), {{QStringLiteral("title"), QStringLiteral("kept")}});
    ManagedObject *doomed = insert(QStringLiteral("Task"), {{QStringLiteral("title"), QStringLiteral("doomed")}});
    ManagedObject *project = insert(QStringLiteral("Project"), {{QStringLiteral("name"), QStringLiteral("P")}, {QStringLiteral("code"), 1}});
    save();
    EXPECT_TRUE(project->objectsForKey(QStringLiteral("tasks")).isEmpty()); // read before the worker adds one
    const ManagedObjectID keptID = kept->objectID();
    const ManagedObjectID doomedID = doomed->objectID();
    const ManagedObjectID projectID = project->objectID();

    QSignalSpy changes(context.get(), &ManagedObjectContext::objectsDidChange);
    std::atomic<bool> workerSaved{false};
    QThread *worker = QThread::create([&] {
        ManagedObjectContext background(coordinator);
        QObject::connect(&background, &ManagedObjectContext::didSave, context.get(),
                         &ManagedObjectContext::mergeChangesFromContextDidSaveNotification);
        background.existingObjectWithID(keptID)->setValueForKey(QStringLiteral("renamed"), QStringLiteral("title"));
        background.deleteObject(background.existingObjectWithID(doomedID));
        ManagedObject *added = background.insertNewObjectForEntityForName(QStringLiteral("Task"));
        added->setValueForKey(QStringLiteral("added"), QStringLiteral("title"));
        added->setObjectForKey(background.existingObjectWithID(projectID), QStringLiteral("project"));
        workerSaved = background.save();
    });
    worker->start();
    ASSERT_TRUE(changes.wait(5000));
    worker->wait();
    delete worker;
    ASSERT_TRUE(workerSaved);

    const auto notification = changes.last()[0].value<ContextNotification>();
    EXPECT_EQ(notification.name, QStringLiteral("NSManagedObjectContextObjectsDidChangeNotification"));
    EXPECT_EQ(notification.sender, context.get());
    EXPECT_EQ(notification.updatedObjects.contains(kept), true);
    EXPECT_EQ(notification.deletedObjects, QList<ManagedObject *>{doomed});
    ASSERT_EQ(notification.insertedObjects.size(), 1);
    ManagedObject *added = notification.insertedObjects.first();
    EXPECT_EQ(added->managedObjectContext(), context.get()) << "the main context's own object";
    EXPECT_EQ(added->valueForKey(QStringLiteral("title")).toString(), QStringLiteral("added"));

    // The main context's objects now read the saved state.
    EXPECT_EQ(kept->valueForKey(QStringLiteral("title")).toString(), QStringLiteral("renamed"));
    EXPECT_EQ(context->existingObjectWithID(doomedID), nullptr);
    EXPECT_EQ(project->objectsForKey(QStringLiteral("tasks")), QList<ManagedObject *>{added});
    EXPECT_EQ(valuesOf(fetch(QStringLiteral("Task")), QStringLiteral("title")),
              (QStringList{QStringLiteral("added"), QStringLiteral("renamed")}));
    EXPECT_FALSE(context->hasChanges());
}

TEST_F(ObjectStoreTest, MergingKeepsTheMainContextsOwnUnsavedEdits)
{
    ManagedObject *task = insert(QStringLiteral("Task"), {{QStringLiteral("title"), QStringLiteral("t")}, {QStringLiteral("priority"), 1}});
    save();
    task->setValueForKey(QStringLiteral("mine"), QStringLiteral("title"));

    ContextNotification saved;
    QThread *worker = QThread::create([&, id = task->objectID()] {
        ManagedObjectContext background(coordinator);
        ManagedObject *other = background.existingObjectWithID(id);
        other->setValueForKey(9, QStringLiteral("priority"));
        QObject::connect(&background, &ManagedObjectContext::didSave, &background,
                         [&](const ContextNotification &n) { saved = n; }, Qt::DirectConnection);
        background.save();
    });
    worker->start();
    worker->wait();
    delete worker;
    ASSERT_EQ(saved.updatedObjectIDs.size(), 1);
    context->mergeChangesFromContextDidSaveNotification(saved);
    EXPECT_EQ(task->valueForKey(QStringLiteral("title")).toString(), QStringLiteral("mine"));
    EXPECT_EQ(task->valueForKey(QStringLiteral("priority")).toInt(), 9);
    save();
    close();
    open();
    const auto tasks = fetch(QStringLiteral("Task"));
    ASSERT_EQ(tasks.size(), 1);
    EXPECT_EQ(tasks.first()->valueForKey(QStringLiteral("title")).toString(), QStringLiteral("mine"));
    EXPECT_EQ(tasks.first()->valueForKey(QStringLiteral("priority")).toInt(), 9);
}
