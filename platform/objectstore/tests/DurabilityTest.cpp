// A process killed in the middle of its saves leaves a store that opens and
// holds every save that had returned.

#include "ObjectStoreFixture.h"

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
