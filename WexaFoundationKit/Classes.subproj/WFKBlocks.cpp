#include "WFKBlocks.h"

#include <QCoreApplication>
#include <QThread>

void performBlockInBackground(std::function<void()> block)
{
    if (!block)
        return;
    QThread *thread = QThread::create(std::move(block));
    thread->setObjectName(QStringLiteral("performBlockInBackground"));
    // The thread object belongs to the main thread, whose event loop deletes
    // it once the block has returned; the calling thread may have no loop.
    if (const QCoreApplication *app = QCoreApplication::instance())
        thread->moveToThread(app->thread());
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

InterThreadResult performBlockOnThread(QThread *thread, bool waitUntilDone,
                                       std::function<void()> block)
{
    return InterThreadMessaging::performInThread(std::move(block), thread, waitUntilDone);
}

InterThreadResult performBlockOnMainThread(bool waitUntilDone, std::function<void()> block)
{
    const QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return InterThreadResult::InvalidArgument;
    return InterThreadMessaging::performInThread(std::move(block), app->thread(), waitUntilDone);
}
