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

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How much lower than the program's the writer thread's priority stands.
constexpr int writerNiceness = 10;

// The file's permissions: its owner writes it, anyone reads it (the index
// reads it as any file).
constexpr mode_t filePermissions = S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH;

bool failWith(QString *error, const QString &path, const QString &what)
{
    if (error)
        *error = QStringLiteral("cannot write %1: %2").arg(path, what);
    return false;
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool writeAll(int fd, const QByteArray &bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

// Written beside the file under a temporary name and renamed over it: where
// the folder's file system cannot make a file without a name.
bool writeByRenaming(const QString &path, const QByteArray &bytes, QString *error)
{
    const QFileInfo info(path);
    QTemporaryFile file(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    file.setAutoRemove(true);
    if (!file.open())
        return failWith(error, path, file.errorString());
    if (file.write(bytes) != bytes.size() || !file.flush())
        return failWith(error, path, file.errorString());
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
        | QFileDevice::ReadOther);
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return failWith(error, path, systemError());
    file.setAutoRemove(false);
    return true;
}

// The written file without a name (`fd`) given one: `path` when no file has
// it yet, so that a reader finds no file or the whole one; otherwise a
// temporary name renamed over the old file. False with errno set otherwise.
bool linkWrittenFile(int fd, const QByteArray &folder, const QByteArray &path)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, path.constData(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    if (errno != EEXIST)
        return false;
    const QByteArray name = path.mid(path.lastIndexOf('/') + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray temporary = folder + "/." + name + '.' + QByteArray::number(quint64(::getpid())) + '-'
            + QByteArray::number(quint64(::gettid())) + '-' + QByteArray::number(attempt);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, temporary.constData(), AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        if (std::rename(temporary.constData(), path.constData()) == 0)
            return true;
        const int renameError = errno;
        ::unlink(temporary.constData());
        errno = renameError;
        return false;
    }
    errno = EEXIST;
    return false;
}

} // namespace

struct WFKMetadataQueue::Private
{
    mutable QMutex mutex;
    QWaitCondition available;
    QWaitCondition idle;
    QQueue<QVariant> items;
    int busy = 0;
    int holds = 0;
    int waiters = 0;
    bool stopping = false;
    Handler handler;
    QThread *thread = nullptr;

    // Whether the writer thread leaves the queue alone for now.
    bool writerWaits() const
    {
        return !stopping && (items.isEmpty() || (holds > 0 && waiters == 0));
    }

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
        // The files are derived and nobody waits for them but the quit: the
        // writer gives way to the interface's thread. A save of thousands of
        // records queues as many files, and the writer would otherwise take
        // the time of a core from the main thread while it saves and shows
        // the records.
        // Relative to the thread that made it, so that a program started
        // under nice still has its writer below it (19 is the lowest).
        const int ownNiceness = getpriority(PRIO_PROCESS, pid_t(gettid()));
        setpriority(PRIO_PROCESS, pid_t(gettid()), qMin(19, ownNiceness + writerNiceness));
        for (;;) {
            // Everything queued is taken at once: a save of many records
            // queues as many requests, carried out without a lock each.
            QQueue<QVariant> batch;
            {
                QMutexLocker locker(&d->mutex);
                while (d->writerWaits())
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
    // A held writer thread is not woken for each request only to find it
    // must go on waiting (a save of thousands of records would wake it as
    // often): the end of the hold, a wait for the queue or its stop wake it.
    // Threads draining a queue without a writer take no holds into account.
    if (!d->thread || !d->writerWaits())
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
    ++d->waiters;
    d->available.wakeAll();
    while (!d->items.isEmpty() || d->busy > 0)
        d->idle.wait(&d->mutex);
    --d->waiters;
}

WFKMetadataQueue::Hold::Hold(WFKMetadataQueue &queue)
    : m_queue(queue)
{
    QMutexLocker locker(&m_queue.d->mutex);
    ++m_queue.d->holds;
}

WFKMetadataQueue::Hold::~Hold()
{
    QMutexLocker locker(&m_queue.d->mutex);
    if (--m_queue.d->holds == 0)
        m_queue.d->available.wakeAll();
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
    // Made as a file without a name in the folder and linked in whole, so
    // that a reader sees the old file or the whole new one. A new file (what
    // a save of new records writes) takes its name at once, without a
    // temporary name to rename. Not forced to the disk one by one: the files
    // are derived from the stores (made again from them when lacking), and a
    // flush per file made a save of thousands of records, and the quit that
    // waits for their files, last minutes.
    const QFileInfo info(path);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    int fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, filePermissions);
    if (fd < 0 && errno == ENOENT && QDir().mkpath(info.absolutePath()))
        fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, filePermissions);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL))
        return writeByRenaming(path, bytes, error);
    if (fd < 0)
        return failWith(error, path, systemError());
    // The permissions as asked, whatever the process's mask.
    const bool written = writeAll(fd, bytes) && ::fchmod(fd, filePermissions) == 0;
    const bool linked = written && linkWrittenFile(fd, folder, target);
    const int failure = errno;
    ::close(fd);
    if (linked)
        return true;
    // Without the process's file table under /proc the file cannot be
    // named: it is written again the other way.
    if (written && failure == ENOENT && !QFileInfo::exists(QStringLiteral("/proc/self/fd")))
        return writeByRenaming(path, bytes, error);
    errno = failure;
    return failWith(error, path, systemError());
}

bool WFKMetadataQueue::removeFile(const QString &path)
{
    const QFileInfo info(path);
    return (info.isFile() || info.isSymLink()) && QFile::remove(path);
}
