#include "WFKMetadataQueue.h"

#include "platform/foundation/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QQueue>
#include <QThread>
#include <QWaitCondition>

struct WFKMetadataQueue::Private
{
    mutable QMutex mutex;
    QWaitCondition available;
    QWaitCondition idle;
    QQueue<QVariant> items;
    int busy = 0;
    bool stopping = false;
    Handler handler;
    QThread *thread = nullptr;

    void wakeIdleWhenDone()
    {
        if (busy == 0 && items.isEmpty())
            idle.wakeAll();
    }
};

WFKMetadataQueue::WFKMetadataQueue(Handler handler, const QString &threadName)
    : d(std::make_unique<Private>())
{
    d->handler = std::move(handler);
    if (!d->handler)
        return;
    d->thread = QThread::create([this] {
        for (;;) {
            QVariant request;
            {
                QMutexLocker locker(&d->mutex);
                while (d->items.isEmpty() && !d->stopping)
                    d->available.wait(&d->mutex);
                if (d->items.isEmpty())
                    return;
                ++d->busy;
                request = d->items.dequeue();
            }
            d->handler(request);
            QMutexLocker locker(&d->mutex);
            --d->busy;
            d->wakeIdleWhenDone();
        }
    });
    d->thread->setObjectName(threadName.isEmpty() ? QStringLiteral("WFKMetadataQueue") : threadName);
    d->thread->start();
}

WFKMetadataQueue::~WFKMetadataQueue()
{
    stop();
    if (d->thread) {
        d->thread->wait();
        delete d->thread;
    }
}

void WFKMetadataQueue::enqueue(const QVariant &request)
{
    QMutexLocker locker(&d->mutex);
    if (d->stopping)
        return;
    d->items.enqueue(request);
    d->available.wakeOne();
}

QVariant WFKMetadataQueue::dequeue()
{
    QMutexLocker locker(&d->mutex);
    while (d->items.isEmpty() && !d->stopping)
        d->available.wait(&d->mutex);
    if (d->items.isEmpty())
        return {};
    const QVariant request = d->items.dequeue();
    d->wakeIdleWhenDone();
    return request;
}

QVariant WFKMetadataQueue::pop()
{
    QMutexLocker locker(&d->mutex);
    if (d->items.isEmpty())
        return {};
    const QVariant request = d->items.takeLast();
    d->wakeIdleWhenDone();
    return request;
}

QVariant WFKMetadataQueue::firstObject() const
{
    QMutexLocker locker(&d->mutex);
    return d->items.isEmpty() ? QVariant() : d->items.head();
}

bool WFKMetadataQueue::isEmpty() const
{
    QMutexLocker locker(&d->mutex);
    return d->items.isEmpty();
}

qsizetype WFKMetadataQueue::size() const
{
    QMutexLocker locker(&d->mutex);
    return d->items.size();
}

void WFKMetadataQueue::waitUntilIdle()
{
    QMutexLocker locker(&d->mutex);
    while (!d->items.isEmpty() || d->busy > 0)
        d->idle.wait(&d->mutex);
}

void WFKMetadataQueue::stop()
{
    QMutexLocker locker(&d->mutex);
    d->stopping = true;
    d->available.wakeAll();
}

bool WFKMetadataQueue::writePropertyListFile(
    const QString &path, const QVariantMap &dictionary, QString *error)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return platform::PropertyList::writeFile(path, dictionary, platform::PlistFormat::Xml, error);
}

bool WFKMetadataQueue::removeFile(const QString &path)
{
    const QFileInfo info(path);
    return (info.isFile() || info.isSymLink()) && QFile::remove(path);
}
