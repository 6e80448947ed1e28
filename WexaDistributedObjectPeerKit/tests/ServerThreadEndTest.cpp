// A peer's stop ends its server thread; a thread that does not end in time
// (a call that never comes back) must outlive the stop, not be deleted
// running, which aborts the whole program.

#include "WexaDistributedObjectPeerKit/Classes.subproj/private/WDOPKPeer_p.h"

#include "platform/testmain/EventuallyChecks.h"

#include <QPointer>
#include <QSemaphore>
#include <QThread>

#include <gtest/gtest.h>

namespace {

class StuckServerThread : public QThread
{
public:
    explicit StuckServerThread(QSemaphore &release) : m_release(release) {}

protected:
    void run() override { m_release.acquire(); }

private:
    QSemaphore &m_release;
};

} // namespace

// A running thread held on a semaphore, with a server object beside it.
class ServerThreadEnd : public ::testing::Test
{
protected:
    void SetUp() override { thread->start(); }

    QSemaphore release;
    StuckServerThread *thread = new StuckServerThread(release);
    QPointer<QObject> server = new QObject;
    QPointer<QThread> watched = thread;
};

TEST_F(ServerThreadEnd, AThreadThatEndsInTimeGoesAtOnceWithItsServer)
{
    release.release();
    EXPECT_TRUE(endServerThread(thread, server, 5000));
    EXPECT_TRUE(server.isNull());
    EXPECT_TRUE(watched.isNull());
}

TEST_F(ServerThreadEnd, AThreadStillBusyIsDeletedOnlyOnceItEnds)
{
    EXPECT_FALSE(endServerThread(thread, server, 20));
    EXPECT_FALSE(watched.isNull());
    EXPECT_FALSE(server.isNull());
    release.release();
    EXPECT_EVENTUALLY(watched.isNull());
    EXPECT_TRUE(server.isNull());
}
