#include "WCMKSpotlightQueue.h"

#include "WCMKCoreRecord.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QQueue>
#include <QThread>
#include <QWaitCondition>

struct WCMKSpotlightQueue::Private
{
    QMutex mutex;
    QWaitCondition available;
    QWaitCondition idle;
    QQueue<QVariantList> items;
    int busy = 0;
    bool stopping = false;
    QThread *thread = nullptr;
};

namespace {

bool isInsideMetadataFolder(const QString &path)
{
    const QString folder = QDir::cleanPath(QFileInfo(WCMKCoreRecord::metadataDirectoryPath()).absoluteFilePath());
    const QString target = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return !folder.isEmpty() && target.startsWith(folder + QLatin1Char('/'));
}

} // namespace

WCMKSpotlightQueue &WCMKSpotlightQueue::shared()
{
    static WCMKSpotlightQueue queue;
    return queue;
}

WCMKSpotlightQueue::WCMKSpotlightQueue()
    : d(std::make_unique<Private>())
{
    d->thread = QThread::create([this] {
        for (;;) {
            const QVariantList item = dequeue();
            if (item.isEmpty())
                return;
            performItem(item);
            QMutexLocker locker(&d->mutex);
            --d->busy;
            if (d->busy == 0 && d->items.isEmpty())
                d->idle.wakeAll();
        }
    });
    d->thread->setObjectName(QStringLiteral("WCMKSpotlightQueue"));
    d->thread->start();
}

WCMKSpotlightQueue::~WCMKSpotlightQueue()
{
    stop();
    d->thread->wait();
    delete d->thread;
}

void WCMKSpotlightQueue::enqueue(const QVariantList &item)
{
    if (item.size() < 2)
        return;
    QMutexLocker locker(&d->mutex);
    if (d->stopping)
        return;
    d->items.enqueue(item);
    d->available.wakeOne();
}

void WCMKSpotlightQueue::enqueueWrite(const QString &path, const QVariantMap &dictionary)
{
    enqueue({true, path, dictionary});
}

void WCMKSpotlightQueue::enqueueDelete(const QString &path)
{
    enqueue({false, path});
}

QVariantList WCMKSpotlightQueue::dequeue()
{
    QMutexLocker locker(&d->mutex);
    while (d->items.isEmpty() && !d->stopping)
        d->available.wait(&d->mutex);
    if (d->items.isEmpty())
        return {};
    ++d->busy;
    return d->items.dequeue();
}

void WCMKSpotlightQueue::waitUntilIdle()
{
    QMutexLocker locker(&d->mutex);
    while (!d->items.isEmpty() || d->busy > 0)
        d->idle.wait(&d->mutex);
}

void WCMKSpotlightQueue::stop()
{
    QMutexLocker locker(&d->mutex);
    d->stopping = true;
    d->available.wakeAll();
}

bool WCMKSpotlightQueue::performItem(const QVariantList &item)
{
    if (item.size() < 2)
        return false;
    const QString path = item.at(1).toString();
    if (!isInsideMetadataFolder(path)) {
        platform::log(QStringLiteral("WCMKSpotlightQueue,performItem refused a metadata path outside its folder:%1").arg(path));
        return false;
    }
    if (!item.at(0).toBool()) {
        const QFileInfo info(path);
        if (info.isFile() || info.isSymLink())
            return QFile::remove(path);
        return false;
    }
    const QVariantMap dictionary = item.value(2).toMap();
    QString error;
    const QByteArray data = platform::PropertyList::write(dictionary, platform::PlistFormat::Xml, &error);
    if (data.isEmpty()) {
        platform::log(QStringLiteral("WCMKSpotlightQueue,performItem error when propertizing metadata for communication "
                                     "destinated to path:%1 error:%2").arg(path, error));
        platform::log(QStringLiteral("WCMKSpotlightQueue,performItem error when writing metadata for for communication "
                                     "destinated to path:%1").arg(path));
        return false;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!platform::PropertyList::writeFile(path, dictionary, platform::PlistFormat::Xml, &error)) {
        platform::log(QStringLiteral("WCMKSpotlightQueue,performItem error when writing metadata for for communication "
                                     "destinated to path:%1").arg(path));
        return false;
    }
    return true;
}
