#include "WABProjectSpotlightQueue.h"

#include "WABProject.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QQueue>
#include <QThread>
#include <QWaitCondition>

struct WABProjectSpotlightQueue::Private
{
    QMutex mutex;
    QWaitCondition available;
    QWaitCondition idle;
    QQueue<QVariantList> items;
    int busy = 0;
    bool stopping = false;
    QThread *thread = nullptr;

    QVariantList take()
    {
        QMutexLocker locker(&mutex);
        while (items.isEmpty() && !stopping)
            available.wait(&mutex);
        if (items.isEmpty())
            return {};
        ++busy;
        return items.dequeue();
    }
    void done()
    {
        QMutexLocker locker(&mutex);
        if (--busy == 0 && items.isEmpty())
            idle.wakeAll();
    }
};

WABProjectSpotlightQueue::WABProjectSpotlightQueue()
    : d(std::make_unique<Private>())
{
    d->thread = QThread::create([this] {
        for (;;) {
            const QVariantList item = d->take();
            if (item.isEmpty())
                return;
            performItem(item);
            d->done();
        }
    });
    d->thread->setObjectName(QStringLiteral("WABProjectSpotlightQueue"));
    d->thread->start();
}

WABProjectSpotlightQueue::~WABProjectSpotlightQueue()
{
    {
        QMutexLocker locker(&d->mutex);
        d->stopping = true;
        d->available.wakeAll();
    }
    d->thread->wait();
    delete d->thread;
}

void WABProjectSpotlightQueue::enqueue(const QVariantList &item)
{
    if (item.size() < 2)
        return;
    QMutexLocker locker(&d->mutex);
    if (d->stopping)
        return;
    d->items.enqueue(item);
    d->available.wakeOne();
}

void WABProjectSpotlightQueue::enqueueWrite(const QString &uniqueId, const QVariantMap &dictionary)
{
    enqueue({ true, uniqueId, dictionary });
}

void WABProjectSpotlightQueue::enqueueRemoval(const QString &uniqueId)
{
    enqueue({ false, uniqueId });
}

void WABProjectSpotlightQueue::waitUntilIdle()
{
    QMutexLocker locker(&d->mutex);
    while (!d->items.isEmpty() || d->busy > 0)
        d->idle.wait(&d->mutex);
}

bool WABProjectSpotlightQueue::performItem(const QVariantList &item)
{
    if (item.size() < 2)
        return false;
    const QString uniqueId = item.at(1).toString();
    const QString path = WABProject::metadataFilePathForUniqueId(uniqueId);
    if (path.isEmpty()) {
        platform::log(
            QStringLiteral("WABProjectSpotlightQueue,performItem refused the metadata file of uniqueId:%1")
                .arg(uniqueId));
        return false;
    }
    if (!item.at(0).toBool()) {
        const QFileInfo info(path);
        return (info.isFile() || info.isSymLink()) && QFile::remove(path);
    }
    const QVariantMap dictionary = item.value(2).toMap();
    if (dictionary.isEmpty())
        return false; // never replaces a good file by an empty one
    QString error;
    if (platform::PropertyList::write(dictionary, platform::PlistFormat::Xml, &error).isEmpty()) {
        platform::log(
            QStringLiteral("%1,%2 error when propertizing metadata for project with uniqueId:%3 error:%4")
                .arg(QStringLiteral("WABProject"), QStringLiteral("updateSpotlightMetadataFiles:"), uniqueId,
                    error));
        return false;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!platform::PropertyList::writeFile(path, dictionary, platform::PlistFormat::Xml, &error)) {
        platform::log(
            QStringLiteral("%1,%2 error when writing metadata for project with uniqueId:%3 to path:%4")
                .arg(QStringLiteral("WABProject"), QStringLiteral("updateSpotlightMetadataFiles:"), uniqueId,
                    path));
        return false;
    }
    return true;
}
