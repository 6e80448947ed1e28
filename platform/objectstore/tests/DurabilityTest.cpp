// A process killed in the middle of its saves leaves stores that open and
// hold every save that had returned, each save in every store it wrote to
// or in none.

#include "CommitFaults.h"
#include "ObjectStoreFixture.h"

#include "platform/objectstore/FetchRequest.h"

#include <QFile>

#include <functional>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;

namespace {

struct KilledChild
{
    qint32 lastReport = 0;
    bool killed = false;
    int exitCode = 0;
};

// Forks. The child runs `body`, which reports numbers to this process (and
// ends with _exit when something fails); it is killed as soon as `enough`
// answers true for a report. Reports sent before the kill landed count too.
KilledChild runAndKill(const std::function<void(const std::function<void(qint32)> &report)> &body,
                       const std::function<bool(qint32)> &enough)
{
    KilledChild result;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return result;
    const pid_t child = fork();
    if (child < 0)
        return result;
    if (child == 0) {
        // No gtest, no Qt event loop from here on.
        ::close(pipeEnds[0]);
        body([&](qint32 value) {
            if (write(pipeEnds[1], &value, sizeof value) != sizeof value)
                _exit(5);
        });
        _exit(6);
    }
    ::close(pipeEnds[1]);
    qint32 value = 0;
    bool stop = false;
    while (!stop && read(pipeEnds[0], &value, sizeof value) == sizeof value) {
        result.lastReport = value;
        stop = enough(value);
    }
    kill(child, SIGKILL);
    while (read(pipeEnds[0], &value, sizeof value) == sizeof value)
        result.lastReport = value;
    ::close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    result.killed = WIFSIGNALED(status);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 0;
    return result;
}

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

TEST_F(ObjectStoreTest, EverySaveThatReturnedSurvivesSigkill)
{
    close();
    // The child saves one task at a time and reports each save that returned.
    const KilledChild child = runAndKill(
        [this](const std::function<void(qint32)> &report) {
            auto childCoordinator = std::make_shared<PersistentStoreCoordinator>(model);
            if (!childCoordinator->addPersistentStore(PersistentStore::Type::SQLite, path()))
                _exit(3);
            ManagedObjectContext childContext(childCoordinator);
            for (qint32 i = 1;; ++i) {
                ManagedObject *task = childContext.insertNewObjectForEntityForName(QStringLiteral("Task"));
                task->setValueForKey(i, QStringLiteral("priority"));
                task->setValueForKey(QString(200, QLatin1Char('x')), QStringLiteral("title"));
                if (!childContext.save())
                    _exit(4);
                report(i);
            }
        },
        [](qint32 saved) { return saved >= 40; });
    ASSERT_TRUE(child.killed) << "child ended by itself with " << child.exitCode;
    ASSERT_GE(child.lastReport, 40);

    open();
    const auto tasks = fetch(QStringLiteral("Task"));
    QSet<int> priorities;
    for (ManagedObject *task : tasks)
        priorities.insert(task->valueForKey(QStringLiteral("priority")).toInt());
    for (int i = 1; i <= child.lastReport; ++i)
        EXPECT_TRUE(priorities.contains(i)) << "save " << i << " returned but is lost";
    EXPECT_LE(tasks.size(), child.lastReport + 1) << "at most the save under way when killed";
}

TEST_F(ObjectStoreTest, AProcessKilledBetweenTheCommitsOfASaveOverTwoFilesLeavesThemWhole)
{
    close();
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
        const KilledChild child = runAndKill(
            [&](const std::function<void(qint32)> &report) {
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
                    report(-1);
                    for (;;)
                        pause();
                };
                stores.saveTaskInEach(childContext, 5);
            },
            [](qint32 report) { return report == -1; });
        ASSERT_TRUE(child.killed && child.lastReport == -1)
            << "the child ended with " << child.exitCode << " before its fifth save";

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
    const KilledChild child = runAndKill(
        [&](const std::function<void(qint32)> &report) {
            TwoFileStores stores(model, folder.path());
            if (!stores.open())
                _exit(3);
            ManagedObjectContext childContext(stores.coordinator);
            for (qint32 i = 1;; ++i) {
                if (!stores.saveTaskInEach(childContext, i))
                    _exit(4);
                report(i);
            }
        },
        [](qint32 saved) { return saved >= 30; });
    ASSERT_TRUE(child.killed) << "child ended by itself with " << child.exitCode;

    TwoFileStores stores(model, folder.path());
    ASSERT_TRUE(stores.open());
    const QSet<int> inFirst = stores.priorities(stores.first);
    EXPECT_EQ(inFirst, stores.priorities(stores.second)) << "a save is in one file and not the other";
    EXPECT_TRUE(inFirst.contains(upTo(child.lastReport))) << "a save that returned is lost";
    EXPECT_LE(inFirst.size(), child.lastReport + 1) << "at most the save under way when killed";
}
