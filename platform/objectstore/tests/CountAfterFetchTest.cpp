// A count made right after a fetch of the same rows may answer from what the
// fetch found, but only while the file holds what the fetch read: a write by
// this context, by another connection to the file, or a fetch of other rows
// in between must count again.

#include "ObjectStoreFixture.h"

#include <QFile>

#include <functional>

using namespace platform;

namespace {

class CountAfterFetchTest : public ObjectStoreTest
{
protected:
    // A new file of five tasks (priorities 1 to 5) and an event, opened
    // afresh: nothing of it in memory.
    void seed()
    {
        close();
        for (const char *suffix : {"", "-wal", "-shm"})
            QFile::remove(path() + QLatin1String(suffix));
        open();
        for (int priority = 1; priority <= 5; ++priority)
            insert(QStringLiteral("Task"), {{QStringLiteral("title"), QStringLiteral("task %1").arg(priority)},
                                            {QStringLiteral("priority"), priority}});
        insert(QStringLiteral("Event"), {{QStringLiteral("title"), QStringLiteral("an event")}});
        save();
        close();
        open();
    }

    // A second connection to the same file, as another window or process
    // has: it writes and saves through a context of its own.
    void writeFromAnotherConnection(const std::function<void(ManagedObjectContext &)> &write)
    {
        auto other = std::make_shared<PersistentStoreCoordinator>(model);
        ASSERT_NE(other->addPersistentStore(PersistentStore::Type::SQLite, path()), nullptr);
        ManagedObjectContext writer(other);
        write(writer);
        ObjectStoreError error;
        ASSERT_TRUE(writer.save(&error)) << error.description().toStdString();
    }

    static FetchRequest atLeast(int priority)
    {
        return FetchRequest(QStringLiteral("Task"),
                            Predicate::predicateWithFormat(QStringLiteral("priority >= %@"), {priority}));
    }
};

TEST_F(CountAfterFetchTest, ACountSeesWhatWasWrittenSinceTheFetch)
{
    struct Case
    {
        const char *name;
        FetchRequest fetched;
        std::function<void(const QList<ManagedObject *> &fetched)> between;
        int expected; // tasks of priority 3 or more when counted
    };
    const auto fetchFirst = [](int limit) {
        FetchRequest request = atLeast(3);
        request.fetchLimit = limit;
        return request;
    };
    const QList<Case> cases{
        {"nothing written", atLeast(3), [](const QList<ManagedObject *> &) {}, 3},
        {"another connection adds a task",
         atLeast(3),
         [this](const QList<ManagedObject *> &) {
             writeFromAnotherConnection([](ManagedObjectContext &writer) {
                 ManagedObject *task = writer.insertNewObjectForEntityForName(QStringLiteral("Task"));
                 task->setValueForKey(9, QStringLiteral("priority"));
             });
         },
         4},
        {"another connection deletes a task",
         atLeast(3),
         [this](const QList<ManagedObject *> &) {
             writeFromAnotherConnection([](ManagedObjectContext &writer) {
                 const QList<ManagedObject *> five = writer.executeFetchRequest(FetchRequest(
                     QStringLiteral("Task"), Predicate::predicateWithFormat(QStringLiteral("priority == 5"))));
                 ASSERT_EQ(five.size(), 1);
                 writer.deleteObject(five.first());
             });
         },
         2},
        {"this context saves a task out of the rows",
         atLeast(3),
         [this](const QList<ManagedObject *> &fetched) {
             for (ManagedObject *task : fetched)
                 if (task->valueForKey(QStringLiteral("priority")).toInt() == 4)
                     task->setValueForKey(1, QStringLiteral("priority"));
             save();
         },
         2},
        {"the fetch stopped at a limit", fetchFirst(2), [](const QList<ManagedObject *> &) {}, 3},
        {"the fetch read other rows", atLeast(4), [](const QList<ManagedObject *> &) {}, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        seed();
        ObjectStoreError error;
        const QList<ManagedObject *> fetched = context->executeFetchRequest(c.fetched, &error);
        ASSERT_FALSE(error.isError()) << error.message.toStdString();
        c.between(fetched);
        EXPECT_EQ(context->countForFetchRequest(atLeast(3)), c.expected);
        EXPECT_EQ(context->executeFetchRequest(atLeast(3)).size(), c.expected);
    }
}

} // namespace
