#include "IdleWatch.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QHash>
#include <QMetaEnum>
#include <QThreadPool>
#include <QTimer>

#include <unistd.h>

namespace {

// Timer ids are handed out from the lowest free one up: past this many
// unregistered ids after the last registered one, none is registered.
constexpr int kTimerIdGap = 256;
constexpr int kCheckEveryMs = 10;
constexpr int kCalmChecks = 2;

bool isBelow(const QObject *object, const QObject *ancestor)
{
    for (; object; object = object->parent()) {
        if (object == ancestor)
            return true;
    }
    return false;
}

QString eventName(QEvent::Type type)
{
    const char *name = QMetaEnum::fromType<QEvent::Type>().valueToKey(type);
    return name ? QString::fromLatin1(name) : QString::number(type);
}

// Another thread of this process that is running (or ready to run) or
// waiting for the disk; empty when none is.
QString busyThread()
{
    const QString self = QString::number(::getpid());
    const QString caller = QString::number(::gettid());
    const QStringList tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &task : tasks) {
        if (task == self || task == caller)
            continue;
        QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(task));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        if (close < 0 || close + 2 >= line.size())
            continue;
        const char state = line.at(close + 2);
        if (state == 'R' || state == 'D') {
            const qsizetype open = line.indexOf('(');
            return QStringLiteral("thread %1 (%2)").arg(task, QString::fromUtf8(line.mid(open + 1, close - open - 1)));
        }
    }
    return {};
}

QString busyPool()
{
    QList<QThreadPool *> pools = QCoreApplication::instance()->findChildren<QThreadPool *>();
    pools.prepend(QThreadPool::globalInstance());
    for (QThreadPool *pool : std::as_const(pools)) {
        if (pool->activeThreadCount() > 0)
            return QStringLiteral("a thread pool's %1 running jobs").arg(pool->activeThreadCount());
    }
    return {};
}

} // namespace

struct IdleWatch::Private
{
    QObject *own = nullptr;
    QTimer every;
    QElapsedTimer waited;
    int boundMs = 0;
    int horizonMs = IdleWatch::defaultHorizonMs;
    std::function<void(bool, const QString &)> done;
    bool worked = false;
    QString lastWork;
    int calm = 0;
    int highestTimerId = 0;
    // How often each timer fired during this wait: one that fired twice
    // repeats (an animation, a blinking mark), and is no work still to come.
    QHash<int, int> fired;

    // A timer of the main thread, not the driver's, due soon.
    QString timerDueSoon(const QObject *watch) const
    {
        QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread());
        if (!dispatcher)
            return {};
        QList<int> ownIds;
        for (const QObject *object : {static_cast<const QObject *>(&every), watch})
            for (const auto &timer : dispatcher->registeredTimers(const_cast<QObject *>(object)))
                ownIds << timer.timerId;
        QString due;
        int highest = 0;
        for (int id = 1; id <= highest + kTimerIdGap || id <= highestTimerId; ++id) {
            const int remaining = dispatcher->remainingTime(id);
            if (remaining < 0)
                continue;
            highest = id;
            if (due.isEmpty() && remaining <= horizonMs && !ownIds.contains(id) && fired.value(id) < 2)
                due = QStringLiteral("timer %1 due in %2 ms").arg(id).arg(remaining);
        }
        const_cast<Private *>(this)->highestTimerId = highest;
        return due;
    }
};

IdleWatch::IdleWatch(QObject *own, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
    d->own = own;
    d->every.setInterval(kCheckEveryMs);
    connect(&d->every, &QTimer::timeout, this, [this] {
        // Posted: the check runs after every event posted before it.
        QMetaObject::invokeMethod(this, &IdleWatch::check, Qt::QueuedConnection);
    });
    QCoreApplication::instance()->installEventFilter(this);
}

IdleWatch::~IdleWatch()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

void IdleWatch::whenIdle(int boundMs, int horizonMs, std::function<void(bool, const QString &)> done)
{
    if (d->done)
        std::exchange(d->done, {})(false, QStringLiteral("another wait"));
    d->done = std::move(done);
    d->boundMs = boundMs;
    d->horizonMs = horizonMs;
    d->worked = false;
    d->lastWork.clear();
    d->calm = 0;
    d->fired.clear();
    d->waited.start();
    QMetaObject::invokeMethod(this, &IdleWatch::check, Qt::QueuedConnection);
    d->every.start();
}

bool IdleWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (d->done && watched != this && watched != &d->every && !isBelow(watched, d->own)) {
        if (event->type() == QEvent::Timer) {
            const int id = static_cast<QTimerEvent *>(event)->timerId();
            if (++d->fired[id] > 2)
                return false; // a repeating timer's turn
        }
        d->worked = true;
        d->lastWork = QStringLiteral("%1 for a %2").arg(eventName(event->type()),
                                                      QString::fromLatin1(watched->metaObject()->className()));
    }
    return false;
}

void IdleWatch::check()
{
    if (!d->done)
        return;
    QString busy;
    if (d->worked)
        busy = d->lastWork;
    if (busy.isEmpty())
        busy = d->timerDueSoon(this);
    if (busy.isEmpty())
        busy = busyPool();
    if (busy.isEmpty())
        busy = busyThread();
    d->worked = false;
    if (busy.isEmpty()) {
        if (++d->calm < kCalmChecks)
            return;
    } else {
        d->calm = 0;
        d->lastWork = busy;
        if (d->waited.elapsed() < d->boundMs)
            return;
    }
    d->every.stop();
    std::exchange(d->done, {})(busy.isEmpty(), busy);
}
