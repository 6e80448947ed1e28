// The blocking queue of metadata requests and its writer thread.

#include "WFKMetadataQueue.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <thread>

#include <algorithm>
#include <atomic>
#include <optional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(MetadataQueueTest, DequeueWaitsForAnotherThreadAndPopLeavesAnEmptyQueueUsable)
{
    WFKMetadataQueue queue;
    EXPECT_FALSE(queue.pop().isValid());
    EXPECT_FALSE(queue.firstObject().isValid());
    EXPECT_TRUE(queue.isEmpty());

    std::atomic<bool> enqueued = false;
    QThread *producer = QThread::create([&] {
        // The request comes late: the reader waits for it first.
        QThread::msleep(50);
        enqueued = true;
        queue.enqueue(QStringLiteral("late"));
    });
    producer->start();
    const QVariant first = queue.dequeue();
    EXPECT_TRUE(enqueued.load());
    EXPECT_EQ(first.toString(), QStringLiteral("late"));
    producer->wait();
    delete producer;

    queue.enqueue(1);
    queue.enqueue(2);
    queue.enqueue(3);
    EXPECT_EQ(queue.size(), 3);
    EXPECT_EQ(queue.firstObject().toInt(), 1);
    EXPECT_EQ(queue.pop().toInt(), 3);
    EXPECT_EQ(queue.dequeue().toInt(), 1);
    EXPECT_EQ(queue.dequeue().toInt(), 2);
    EXPECT_TRUE(queue.isEmpty());
}

TEST(MetadataQueueTest, WriterThreadHandlesRequestsInOrderAndFinishesThemWhenStopped)
{
    QMutex mutex;
    QList<int> handled;
    {
        WFKMetadataQueue queue([&](const QVariant &request) {
            // Each request takes a moment to handle.
            QThread::msleep(2);
            QMutexLocker locker(&mutex);
            handled.append(request.toInt());
        });
        for (int i = 0; i < 10; ++i)
            queue.enqueue(i);
        queue.waitUntilIdle();
        EXPECT_EQ(handled.size(), 10);
        for (int i = 10; i < 20; ++i)
            queue.enqueue(i);
        queue.stop();
        queue.enqueue(99); // refused once stopping
    } // the destructor waits for the thread
    QList<int> expected;
    for (int i = 0; i < 20; ++i)
        expected.append(i);
    EXPECT_EQ(handled, expected);
}

TEST(MetadataQueueTest, FilesAreWrittenWholeAndOnlyPlainFilesAreRemoved)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sub/one.plist"));
    ASSERT_TRUE(WFKMetadataQueue::writePropertyListFile(
        path, { { QStringLiteral("summary"), QStringLiteral("A") } }));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("<string>A</string>"));
    file.close();
    // No temporary file of the atomic write is left beside it.
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("sub"))).entryList(QDir::Files), QStringList { "one.plist" });

    const QString folder = dir.filePath(QStringLiteral("folder.plist"));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/inner")));
    EXPECT_FALSE(WFKMetadataQueue::removeFile(folder));
    EXPECT_TRUE(QDir(folder + QStringLiteral("/inner")).exists());
    EXPECT_TRUE(WFKMetadataQueue::removeFile(path));
    EXPECT_FALSE(QFile::exists(path));
}

// A file written again is replaced whole, readable as before, and the
// temporary file of the write (hidden or not) never stays beside it; a write
// that cannot be made says so and leaves the old file as it was.
TEST(MetadataQueueTest, AFileWrittenAgainIsReplacedAndAFailedWriteKeepsTheOldOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("two.plist"));
    const auto everything = [&] {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };
    const auto contents = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    };
    ASSERT_TRUE(WFKMetadataQueue::writeFile(path, "first, and longer than the second"));
    ASSERT_TRUE(WFKMetadataQueue::writeFile(path, "second"));
    EXPECT_EQ(contents(), QByteArray("second"));
    EXPECT_EQ(everything(), QStringList { "two.plist" });
    EXPECT_TRUE(QFileInfo(path).permissions().testFlags(QFileDevice::ReadOwner | QFileDevice::ReadOther));

    // A folder where the file should be is not replaced.
    const QString taken = dir.filePath(QStringLiteral("taken.plist"));
    ASSERT_TRUE(QDir().mkpath(taken + QStringLiteral("/inner")));
    EXPECT_FALSE(WFKMetadataQueue::writeFile(taken, "x"));
    EXPECT_TRUE(QDir(taken + QStringLiteral("/inner")).exists());
    EXPECT_EQ(everything(), (QStringList { "taken.plist", "two.plist" }));

    // The folder cannot take a new file: the write fails, nothing changes
    // (the superuser writes into any folder).
    if (::geteuid() == 0)
        return;
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    QString error;
    const bool written = WFKMetadataQueue::writeFile(path, "third", &error);
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(contents(), QByteArray("second"));
    EXPECT_EQ(everything(), (QStringList { "taken.plist", "two.plist" }));
}

// A new file is readable by anyone whatever the process's file mask, and a
// folder removed since the last write is made again by the next one.
TEST(MetadataQueueTest, NewFilesAreReadableByAnyoneAndTheirFolderIsMadeAgain)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Metadata"));
    const mode_t mask = ::umask(077);
    const bool first = WFKMetadataQueue::writeFile(folder + QStringLiteral("/a.plist"), "a");
    ::umask(mask);
    ASSERT_TRUE(first);
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/a.plist"))
                    .permissions()
                    .testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                        | QFileDevice::ReadOther));

    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(WFKMetadataQueue::writeFile(folder + QStringLiteral("/b.plist"), "b"));
    QFile file(folder + QStringLiteral("/b.plist"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("b"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList { "b.plist" });
}

// The writer thread runs below the priority of the thread that queues: its
// files wait, the interface does not.
TEST(MetadataQueueTest, TheWriterThreadGivesWayToTheOthers)
{
    errno = 0;
    const int ours = ::getpriority(PRIO_PROCESS, pid_t(::gettid()));
    std::atomic<int> writers = -100;
    {
        WFKMetadataQueue queue([&](const QVariant &) { writers = ::getpriority(PRIO_PROCESS, pid_t(::gettid())); });
        queue.enqueue(1);
        queue.waitUntilIdle();
    }
    EXPECT_GT(writers.load(), ours);

    // Also for a program started under nice: below that, not at a fixed level.
    int niced = 0;
    std::atomic<int> nicedWriters = -100;
    std::thread started([&] {
        const int before = ::getpriority(PRIO_PROCESS, pid_t(::gettid()));
        ::setpriority(PRIO_PROCESS, pid_t(::gettid()), std::max(before, 10));
        niced = ::getpriority(PRIO_PROCESS, pid_t(::gettid()));
        WFKMetadataQueue queue([&](const QVariant &) { nicedWriters = ::getpriority(PRIO_PROCESS, pid_t(::gettid())); });
        queue.enqueue(1);
        queue.waitUntilIdle();
    });
    started.join();
    ASSERT_GE(niced, 10);
    ASSERT_LT(niced, 19) << "no room below to give way";
    EXPECT_GT(nicedWriters.load(), niced);
}

// The requests made while the queue is held, and what gets them carried
// out: the end of the last hold, a wait for the queue to empty, its stop
// (the quit) with the hold still standing.
TEST(MetadataQueueTest, AHeldWriterLeavesTheRequestsUntilTheLastHoldEndsOrSomeoneWaits)
{
    enum class Release { EndOfHolds, WaitUntilIdle, Stop };
    for (const Release release : { Release::EndOfHolds, Release::WaitUntilIdle, Release::Stop }) {
        SCOPED_TRACE(int(release));
        QMutex mutex;
        QList<int> handled;
        const auto handledNow = [&] {
            QMutexLocker locker(&mutex);
            return handled;
        };
        {
            WFKMetadataQueue queue([&](const QVariant &request) {
                QMutexLocker locker(&mutex);
                handled.append(request.toInt());
            });
            auto outer = std::make_optional<WFKMetadataQueue::Hold>(queue);
            auto inner = std::make_optional<WFKMetadataQueue::Hold>(queue);
            for (int i = 0; i < 5; ++i)
                queue.enqueue(i);
            // Nothing is handled within the wait while held.
            QThread::msleep(30);
            EXPECT_TRUE(handledNow().isEmpty());
            inner.reset(); // another hold still stands
            // Nothing is handled within the wait while the other hold stands.
            QThread::msleep(30);
            EXPECT_TRUE(handledNow().isEmpty());
            EXPECT_EQ(queue.size(), 5);

            if (release == Release::EndOfHolds || release == Release::Stop) {
                if (release == Release::EndOfHolds)
                    outer.reset();
                else
                    queue.stop();
                QElapsedTimer timer;
                timer.start();
                while (handledNow().size() < 5 && timer.elapsed() < 10000)
                    QThread::msleep(1);
                EXPECT_EQ(handledNow(), (QList<int> { 0, 1, 2, 3, 4 }));
            } else if (release == Release::WaitUntilIdle) {
                queue.waitUntilIdle(); // held, and returns
                EXPECT_EQ(handledNow(), (QList<int> { 0, 1, 2, 3, 4 }));
                // The hold still stands for what comes after.
                queue.enqueue(5);
                // Nothing more is handled within the wait.
                QThread::msleep(30);
                EXPECT_EQ(handledNow().size(), 5);
                outer.reset();
                queue.waitUntilIdle();
            }
            outer.reset();
        }
        QList<int> expected { 0, 1, 2, 3, 4 };
        if (release == Release::WaitUntilIdle)
            expected << 5;
        EXPECT_EQ(handled, expected);
    }
}
