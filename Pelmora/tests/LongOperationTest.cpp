// Work the program leaves for later (what a start defers by some seconds)
// never runs inside a long operation that lets the event loop run, such as
// an import: it waits until the operation has returned. Work whose context
// went away meanwhile never runs.

#include "WABLongOperation.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QTest>

#include <memory>

namespace {

// Lets the event loop run for a while, as a long operation does between its steps.
void letEventsThrough(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(LongOperation, WorkComingDueDuringAnOperationRunsOnceItHasReturned)
{
    QStringList order;
    QObject context;
    WABLongOperation::later(0, &context, [&order] { order << QStringLiteral("later"); });
    {
        const WABLongOperation operation([] {});
        letEventsThrough(100);
        order << QStringLiteral("operation returned");
    }
    for (int round = 0; round < 50 && order.size() < 2; ++round)
        QTest::qWait(10);
    EXPECT_EQ(order, (QStringList{QStringLiteral("operation returned"), QStringLiteral("later")}));
}

TEST(LongOperation, WorkWhoseContextWentAwayNeverRuns)
{
    bool ran = false;
    auto context = std::make_unique<QObject>();
    WABLongOperation::later(0, context.get(), [&ran] { ran = true; });
    {
        const WABLongOperation operation([] {});
        letEventsThrough(100);
        context.reset();
    }
    // Work left later still, on a context that stays, runs after the first
    // would have.
    bool fenceRan = false;
    QObject fence;
    WABLongOperation::later(0, &fence, [&fenceRan] { fenceRan = true; });
    ASSERT_TRUE(QTest::qWaitFor([&fenceRan] { return fenceRan; }, 5000));
    EXPECT_FALSE(ran);
}

} // namespace
