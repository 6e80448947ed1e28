#include "WFKMetadataQueue.h"

#include "platform/foundation/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QQueue>
#include <QTemporaryFile>
#include <QThread>
#include <QWaitCondition>

#include <cerrno>
#include <cstdio>
#include <cstring>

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
            // Everything queued is taken at once: a save of many records
            // queues as many requests, carried out without a lock each.
            QQueue<QVariant> batch;
            {
                QMutexLocker locker(&d->mutex);
                while (d->items.isEmpty() && !d->stopping)
                    d->available.wait(&d->mutex);
                if (d->items.isEmpty())
                    return;
                batch.swap(d->items);
                d->busy += int(batch.size());
            }
            for (const QVariant &request : std::as_const(batch))
                d->handler(request);
            QMutexLocker locker(&d->mutex);
            d->busy -= int(batch.size());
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
    const QByteArray bytes = platform::PropertyList::write(dictionary, platform::PlistFormat::Xml, error);
    return !bytes.isEmpty() && writeFile(path, bytes, error);
}

bool WFKMetadataQueue::writeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    // Written beside the file and renamed over it, so that a reader sees the
    // old file or the whole new one. Not forced to the disk one by one: the
    // files are derived from the stores (made again from them when lacking),
    // and a flush per file made a save of thousands of records, and the quit
    // that waits for their files, last minutes.
    const QFileInfo info(path);
    QDir().mkpath(info.absolutePath());
    QTemporaryFile file(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    file.setAutoRemove(true);
    const auto fail = [&](const QString &what) {
        if (error)
            *error = QStringLiteral("cannot write %1: %2").arg(path, what);
        return false;
    };
    if (!file.open())
        return fail(file.errorString());
    if (file.write(bytes) != bytes.size() || !file.flush())
        return fail(file.errorString());
    // A temporary file is private to its owner; the index reads it as any file.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
        | QFileDevice::ReadOther);
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    file.setAutoRemove(false);
    return true;
}

bool WFKMetadataQueue::removeFile(const QString &path)
{
    const QFileInfo info(path);
    return (info.isFile() || info.isSymLink()) && QFile::remove(path);
}
