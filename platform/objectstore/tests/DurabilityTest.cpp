// A process killed in the middle of its saves leaves stores that open and
// hold every save that had returned, each save in every store it wrote to
// or in none.

#include "CommitFaults.h"
#include "ObjectStoreFixture.h"

#include "platform/objectstore/FetchRequest.h"

#include <QFile>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;

TEST_F(ObjectStoreTest, EverySaveThatReturnedSurvivesSigkill)
{
    close();
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child: save one task at a time and report each save that
        // returned. No gtest, no Qt event loop from here on.
        ::close(pipeEnds[0]);
        auto childCoordinator = std::make_shared<PersistentStoreCoordinator>(model);
        if (!childCoordinator->addPersistentStore(PersistentStore::Type::SQLite, path()))
            _exit(3);
        ManagedObjectContext childContext(childCoordinator);
        for (int i = 1;; ++i) {
            ManagedObject *task = childContext.insertNewObjectForEntityForName(QStringLiteral("Task"));
            task->setValueForKey(i, QStringLiteral("priority"));
            task->setValueForKey(QString(200, QLatin1Char('x')), QStringLiteral("title"));
            if (!childContext.save())
                _exit(4);
            const qint32 saved = i;
            if (write(pipeEnds[1], &saved, sizeof saved) != sizeof saved)
                _exit(5);
        }
    }
    ::close(pipeEnds[1]);
    qint32 lastReported = 0;
    qint32 value = 0;
    while (lastReported < 40 && read(pipeEnds[0], &value, sizeof value) == sizeof value)
        lastReported = value;
    kill(child, SIGKILL);
    // Saves reported after the kill was sent still returned before it landed.
    while (read(pipeEnds[0], &value, sizeof value) == sizeof value)
        lastReported = value;
    ::close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself with " << WEXITSTATUS(status);
    ASSERT_GE(lastReported, 40);

    open();
    const auto tasks = fetch(QStringLiteral("Task"));
    QSet<int> priorities;
    for (ManagedObject *task : tasks)
        priorities.insert(task->valueForKey(QStringLiteral("priority")).toInt());
    for (int i = 1; i <= lastReported; ++i)
        EXPECT_TRUE(priorities.contains(i)) << "save " << i << " returned but is lost";
    EXPECT_LE(tasks.size(), lastReported + 1) << "at most the save under way when killed";
}

namespace {

// Two store files of the test model, side by side in a folder of the test.
class TwoFileStores
{
public:
    TwoFileStores(std::shared_ptr<ManagedObjectModel> model, const QString &folder)
        : m_model(std::move(model))
        , m_folder(folder)
    {
    }

    QString firstPath() const { return m_folder + QStringLiteral("/First.coredata"); }
    QString secondPath() const { return m_folder + QStringLiteral("/Second.coredata"); }

    // Opens both (the second first when told), as the program would.
    bool open(bool secondFirst = false)
    {
        coordinator = std::make_shared<PersistentStoreCoordinator>(m_model);
        for (bool isSecond : {secondFirst, !secondFirst}) {
            PersistentStore *store = coordinator->addPersistentStore(PersistentStore::Type::SQLite,
                                                                     isSecond ? secondPath() : firstPath());
            if (!store)
                return false;
            (isSecond ? second : first) = store;
        }
        return true;
    }

    // One task of that priority in each file, saved in one save.
    bool saveTaskInEach(ManagedObjectContext &context, int priority)
    {
        for (PersistentStore *store : {first, second}) {
            ManagedObject *task = context.insertNewObjectForEntityForName(QStringLiteral("Task"));
            task->setValueForKey(priority, QStringLiteral("priority"));
            context.assignObjectToPersistentStore(task, store);
        }
        return context.save();
    }

    QSet<int> priorities(PersistentStore *store) const
    {
        ManagedObjectContext reader(coordinator);
        FetchRequest request(QStringLiteral("Task"));
        request.affectedStores = {store};
        QSet<int> values;
        for (ManagedObject *task : reader.executeFetchRequest(request))
            values.insert(task->valueForKey(QStringLiteral("priority")).toInt());
        return values;
    }

    std::shared_ptr<PersistentStoreCoordinator> coordinator;
    PersistentStore *first = nullptr;
    PersistentStore *second = nullptr;

private:
    std::shared_ptr<ManagedObjectModel> m_model;
    QString m_folder;
};

QSet<int> upTo(int last)
{
    QSet<int> values;
    for (int i = 1; i <= last; ++i)
        values.insert(i);
    return values;
}

} // namespace

TEST_F(ObjectStoreTest, AProcessKilledBetweenTheCommitsOfASaveOverTwoFilesLeavesThemWhole)
{
    // The child stops inside the second commit of its fifth save, the first
    // file's part already committed, and is killed there.
    const struct
    {
        const char *name;
        bool reopenSecondFirst;
    } cases[] = {{"reopened in the same order", false}, {"reopened the other way round", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            CommitFaults faults;
            TwoFileStores stores(model, folder.path());
            if (!stores.open())
                _exit(3);
            ManagedObjectContext childContext(stores.coordinator);
            for (int i = 1; i <= 4; ++i) {
                if (!stores.saveTaskInEach(childContext, i))
                    _exit(4);
            }
            faults.failCommits({});
            faults.onCommit = [&](int number) {
                if (number != 2)
                    return;
                const qint32 stopped = -1;
                if (write(pipeEnds[1], &stopped, sizeof stopped) != sizeof stopped)
                    _exit(5);
                for (;;)
                    pause();
            };
            stores.saveTaskInEach(childContext, 5);
            _exit(6);
        }
        ::close(pipeEnds[1]);
        qint32 value = 0;
        const bool stopped = read(pipeEnds[0], &value, sizeof value) == sizeof value && value == -1;
        kill(child, SIGKILL);
        ::close(pipeEnds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(stopped) << "the child ended with " << WEXITSTATUS(status) << " before its fifth save";
        ASSERT_TRUE(WIFSIGNALED(status));

        TwoFileStores stores(model, folder.path());
        ASSERT_TRUE(stores.open(c.reopenSecondFirst));
        EXPECT_EQ(stores.priorities(stores.first), upTo(4));
        EXPECT_EQ(stores.priorities(stores.second), upTo(4));
    }
}

TEST_F(ObjectStoreTest, EverySaveOverTwoFilesIsWholeAfterSigkill)
{
    close();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeEnds[0]);
        TwoFileStores stores(model, folder.path());
        if (!stores.open())
            _exit(3);
        ManagedObjectContext childContext(stores.coordinator);
        for (qint32 i = 1;; ++i) {
            if (!stores.saveTaskInEach(childContext, i))
                _exit(4);
            if (write(pipeEnds[1], &i, sizeof i) != sizeof i)
                _exit(5);
        }
    }
    ::close(pipeEnds[1]);
    qint32 lastReported = 0;
    qint32 value = 0;
    while (lastReported < 30 && read(pipeEnds[0], &value, sizeof value) == sizeof value)
        lastReported = value;
    kill(child, SIGKILL);
    while (read(pipeEnds[0], &value, sizeof value) == sizeof value)
        lastReported = value;
    ::close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself with " << WEXITSTATUS(status);

    TwoFileStores stores(model, folder.path());
    ASSERT_TRUE(stores.open());
    const QSet<int> inFirst = stores.priorities(stores.first);
    EXPECT_EQ(inFirst, stores.priorities(stores.second)) << "a save is in one file and not the other";
    EXPECT_TRUE(inFirst.contains(upTo(lastReported))) << "a save that returned is lost";
    EXPECT_LE(inFirst.size(), lastReported + 1) << "at most the save under way when killed";
}
