#include "ObjectStoreFixture.h"

#include "platform/objectstore/PersistentStore.h"

using namespace platform;

namespace {

QStringList titlesOf(const QList<ManagedObject *> &objects)
{
    QStringList titles;
    for (ManagedObject *object : objects)
        titles << object->valueForKey(QStringLiteral("title")).toString();
    return titles;
}

} // namespace

// The change lists keep the order objects joined them while objects leave
// from anywhere (forgotten, refreshed, deleted) and join again, also past
// the point where the lists close their holes; a list a caller holds is
// not changed under it.
TEST_F(ObjectStoreTest, ChangeListsKeepTheirOrderWhileObjectsLeaveAndJoin)
{
    constexpr int kTasks = 300;
    QList<ManagedObject *> tasks;
    QStringList expected;
    for (int i = 0; i < kTasks; ++i) {
        tasks << insert(QStringLiteral("Task"), {{QStringLiteral("title"), QString::number(i)}});
        if (i % 3 == 0)
            expected << QString::number(i);
    }
    const QList<ManagedObject *> held = context->insertedObjects();
    for (int i = 0; i < kTasks; ++i) {
        if (i % 3 != 0)
            context->deleteObject(tasks[i]); // never saved: forgotten
    }
    EXPECT_EQ(titlesOf(context->insertedObjects()), expected);
    EXPECT_EQ(held.size(), kTasks) << "a list handed out before stays as it was";
    save();
    EXPECT_TRUE(context->insertedObjects().isEmpty());

    // Updated in a shuffled order; some leave by refresh or deletion, one
    // comes back at the end.
    QList<ManagedObject *> saved;
    for (ManagedObject *task : tasks) {
        if (task->managedObjectContext())
            saved << task;
    }
    QStringList updated;
    for (int step = 0; step < saved.size(); ++step) {
        ManagedObject *task = saved[(step * 7) % saved.size()];
        task->setValueForKey(task->valueForKey(QStringLiteral("title")).toString() + QStringLiteral("*"),
                             QStringLiteral("title"));
    }
    for (int step = 0; step < saved.size(); ++step)
        updated << saved[(step * 7) % saved.size()]->valueForKey(QStringLiteral("title")).toString();
    ASSERT_EQ(titlesOf(context->updatedObjects()), updated);

    ManagedObject *refreshed = saved[0];
    context->refreshObject(refreshed, false);
    QStringList deleted;
    for (int i = 2; i < saved.size(); i += 5) {
        deleted << saved[i]->valueForKey(QStringLiteral("title")).toString();
        context->deleteObject(saved[i]);
    }
    refreshed->setValueForKey(QStringLiteral("again"), QStringLiteral("title"));
    QStringList remaining;
    for (const QString &title : std::as_const(updated)) {
        if (!deleted.contains(title) && title != QStringLiteral("0*"))
            remaining << title;
    }
    remaining << QStringLiteral("again");
    EXPECT_EQ(titlesOf(context->updatedObjects()), remaining);
    EXPECT_EQ(titlesOf(context->deletedObjects()), deleted);

    context->rollback();
    EXPECT_FALSE(context->hasChanges());
    EXPECT_TRUE(context->updatedObjects().isEmpty());
    EXPECT_TRUE(context->deletedObjects().isEmpty());
}

// Permanent IDs asked for many objects at once are the ones asking one by
// one gives: consecutive keys per table in the order given, an object named
// twice keeps one, and every new ID finds its object.
TEST_F(ObjectStoreTest, PermanentIDsForManyObjectsFollowTheGivenOrder)
{
    QList<ManagedObject *> objects;
    for (int i = 0; i < 4; ++i) {
        objects << insert(QStringLiteral("Task"), {{QStringLiteral("title"), QString::number(i)}});
        objects << insert(QStringLiteral("Tag"), {{QStringLiteral("name"), QString::number(i)}});
    }
    ManagedObject *single = insert(QStringLiteral("Task"), {{QStringLiteral("title"), QStringLiteral("single")}});
    ASSERT_TRUE(context->obtainPermanentIDsForObjects({single}));
    const qint64 firstTask = single->objectID().primaryKey() + 1;

    ASSERT_TRUE(context->obtainPermanentIDsForObjects(objects + QList<ManagedObject *>{objects[2]}));
    qint64 nextTask = firstTask;
    qint64 nextTag = objects[1]->objectID().primaryKey();
    for (ManagedObject *object : std::as_const(objects)) {
        const ManagedObjectID id = object->objectID();
        EXPECT_FALSE(id.isTemporaryID());
        const bool task = object->entity()->name() == QStringLiteral("Task");
        EXPECT_EQ(id.primaryKey(), task ? nextTask++ : nextTag++);
        EXPECT_EQ(context->objectRegisteredForID(id), object);
    }
    save();
    close();
    open();
    for (int i = 0; i < 4; ++i) {
        const auto found = fetch(QStringLiteral("Task"), QStringLiteral("title == %@"), {QString::number(i)});
        ASSERT_EQ(found.size(), 1);
        EXPECT_EQ(found.first()->objectID().primaryKey(), firstTask + i);
    }
}
