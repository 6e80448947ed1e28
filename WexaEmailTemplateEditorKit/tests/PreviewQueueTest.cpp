// The shared queue of previews: order, waiting readers, the busy flag.

#include "CWPreviewQueue.h"

#include "platform/foundation/NotificationCenter.h"

#include <QObject>
#include <QThread>

#include <gtest/gtest.h>

namespace {

TEST(PreviewQueue, FirstInFirstOutPopTakesTheLastAndAReaderWaits)
{
    CWPreviewQueue queue;
    EXPECT_TRUE(queue.isEmpty());
    EXPECT_FALSE(queue.pop().isValid()) << "an empty queue gives nothing";
    EXPECT_FALSE(queue.firstObject().isValid());
    for (const char *v : { "a", "b", "c" })
        queue.enqueue(QString::fromLatin1(v));
    EXPECT_EQ(queue.size(), 3);
    EXPECT_EQ(queue.firstObject().toString(), QStringLiteral("a"));
    EXPECT_EQ(queue.pop().toString(), QStringLiteral("c"));
    EXPECT_EQ(queue.dequeue().toString(), QStringLiteral("a"));
    EXPECT_EQ(queue.dequeue().toString(), QStringLiteral("b"));
    EXPECT_TRUE(queue.isEmpty());

    // A reader on another thread waits until a value comes.
    QString got;
    QThread *reader = QThread::create([&] { got = queue.dequeue().toString(); });
    reader->start();
    queue.enqueue(QStringLiteral("late"));
    ASSERT_TRUE(reader->wait(10000));
    delete reader;
    EXPECT_EQ(got, QStringLiteral("late"));

    queue.setBusy(true);
    EXPECT_TRUE(queue.busy());

    QObject context;
    int told = 0;
    platform::NotificationCenter::defaultCenter().addObserver(&context, CWTemplatePreviewDidChange, nullptr,
                                                              [&told](const platform::Notification &) { ++told; });
    CWPreviewQueue::previewImageSaved();
    EXPECT_EQ(told, 1);
}

} // namespace
