// A process killed in the middle of its saves leaves stores that open and
// hold every save that had returned, each save in every store it wrote to
// or in none.

#include "CommitFaults.h"
#include "ObjectStoreFixture.h"

#include "platform/objectstore/FetchRequest.h"
#include "platform/testmain/CrashSafety.h"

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

// Two store files of the test model in one folder.
class TwoFileStores
{
public:
    explicit TwoFileStores(const QString &folder)
        : m_model(makeTestModel())
        , m_folder(folder)
    {
    }

    // Opens both (the second first when told), as the program would.
    bool open(bool secondFirst = false)
    {
        coordinator = std::make_shared<PersistentStoreCoordinator>(m_model);
        for (bool isSecond : {secondFirst, !secondFirst}) {
            PersistentStore *store = coordinator->addPersistentStore(
                PersistentStore::Type::SQLite,
                m_folder + (isSecond ? QStringLiteral("/Second.coredata") : QStringLiteral("/First.coredata")));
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

// Save n puts a task of priority n in each of the two files of the folder.
const bool twoFilesRegistered = testsupport::registerCrashWriter(
    "two-files", [](const QString &folder, int first, const testsupport::Acknowledge &acknowledge) {
        TwoFileStores stores(folder);
        if (!stores.open())
            return;
        ManagedObjectContext context(stores.coordinator);
        for (int n = first;; ++n) {
            if (!stores.saveTaskInEach(context, n))
                return;
            acknowledge(n);
        }
    });

// Saves 1 to 4 as above, then stops inside the second commit of save 5 (the
// first file's part committed, the deciding file's not) and reports -1.
const bool stoppedRegistered = testsupport::registerCrashWriter(
    "two-files-stopped-between-commits",
    [](const QString &folder, int, const testsupport::Acknowledge &acknowledge) {
        CommitFaults faults;
        TwoFileStores stores(folder);
        if (!stores.open())
            return;
        ManagedObjectContext context(stores.coordinator);
        for (int n = 1; n <= 4; ++n) {
            if (!stores.saveTaskInEach(context, n))
                return;
            acknowledge(n);
        }
        faults.failCommits({});
        faults.onCommit = [&](int number) {
            if (number != 2)
                return;
            acknowledge(-1);
            for (;;)
                pause();
        };
        stores.saveTaskInEach(context, 5);
    });

QSet<int> upTo(int last)
{
    QSet<int> values;
    for (int i = 1; i <= last; ++i)
        values.insert(i);
    return values;
}

} // namespace

TEST(CrossStoreCrashSafety, AKillBetweenTheCommitsOfASaveOverTwoFilesLeavesThemWhole)
{
    const struct
    {
        const char *name;
        bool reopenSecondFirst;
    } cases[] = {{"reopened in the same order", false}, {"reopened the other way round", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        // Long enough for four saves to return and the fifth to stop.
        const testsupport::KilledWriter run
            = testsupport::runWriterUntilKilled("two-files-stopped-between-commits", folder.path(), 1, 1500);
        ASSERT_TRUE(run.error.isEmpty()) << run.error.toStdString();
        ASSERT_TRUE(run.acknowledged.contains(-1)) << "the writer did not reach the fifth save's second commit";

        TwoFileStores stores(folder.path());
        ASSERT_TRUE(stores.open(c.reopenSecondFirst));
        EXPECT_EQ(stores.priorities(stores.first), upTo(4));
        EXPECT_EQ(stores.priorities(stores.second), upTo(4));
    }
}

TEST(CrossStoreCrashSafety, EverySaveOverTwoFilesIsWholeAfterAKill)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    testsupport::killWriterRepeatedly("two-files", folder.path(), 5, 150, [&](const QList<int> &acknowledged) {
        TwoFileStores stores(folder.path());
        ASSERT_TRUE(stores.open()) << "the stores do not open";
        const QSet<int> inFirst = stores.priorities(stores.first);
        EXPECT_EQ(inFirst, stores.priorities(stores.second)) << "a save is in one file and not the other";
        for (int n : acknowledged)
            EXPECT_TRUE(inFirst.contains(n)) << "save " << n << " returned but is lost";
    });
}
