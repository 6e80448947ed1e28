#include "WFKBlocks.h"

#include "InterThreadManager.h"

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
    // Unlike a performed selector, a block the calling thread hands to itself
    // without waiting runs from its event loop after the caller returns, as a
    // queued call does; a waiting one runs at once, since nothing else could
    // run it while the caller waits.
    return InterThreadManager::instance().post(std::move(block), thread, waitUntilDone, true,
                                               InterThreadManager::CallingThread::QueueUnlessWaiting);
}

InterThreadResult performBlockOnMainThread(bool waitUntilDone, std::function<void()> block)
{
    const QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return InterThreadResult::InvalidArgument;
    return performBlockOnThread(app->thread(), waitUntilDone, std::move(block));
}
