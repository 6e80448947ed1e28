#include "WBRKDayClock.h"

#include <QCoreApplication>
#include <QMutex>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace {

constexpr qint64 kMaximumCheckInterval = 60 * 60 * 1000;

} // namespace

struct WBRKDayClock::Private
{
    mutable QMutex lock;
    NowProvider provider;
    QDate lastDay;
    QTimer *timer = nullptr;
};

WBRKDayClock::WBRKDayClock()
    : d(std::make_unique<Private>())
{
    d->lastDay = today();
    d->timer = new QTimer(this);
    d->timer->setSingleShot(true);
    connect(d->timer, &QTimer::timeout, this, [this] {
        checkDayChange();
        armTimer();
    });
}

WBRKDayClock::~WBRKDayClock() = default;

WBRKDayClock *WBRKDayClock::sharedInstance()
{
    static WBRKDayClock *const instance = [] {
        auto *clock = new WBRKDayClock;
        if (QCoreApplication *app = QCoreApplication::instance()) {
            clock->moveToThread(app->thread());
            QMetaObject::invokeMethod(
                clock, [clock] { clock->armTimer(); }, Qt::QueuedConnection);
        }
        return clock;
    }();
    return instance;
}

QDateTime WBRKDayClock::now() const
{
    QMutexLocker locker(&d->lock);
    return d->provider ? d->provider() : QDateTime::currentDateTime();
}

QDate WBRKDayClock::today() const
{
    return now().toLocalTime().date();
}

void WBRKDayClock::setNowProvider(NowProvider provider)
{
    {
        QMutexLocker locker(&d->lock);
        d->provider = std::move(provider);
    }
    checkDayChange();
}

void WBRKDayClock::checkDayChange()
{
    const QDate day = today();
    {
        QMutexLocker locker(&d->lock);
        if (day == d->lastDay)
            return;
        d->lastDay = day;
    }
    Q_EMIT dayChanged(day);
}

int WBRKDayClock::millisecondsToNextCheck(const QDateTime &now)
{
    const QDateTime local = now.toLocalTime();
    const QDateTime next = local.date().addDays(1).startOfDay().addSecs(1);
    return int(std::clamp<qint64>(local.msecsTo(next), 1000, kMaximumCheckInterval));
}

void WBRKDayClock::armTimer()
{
    d->timer->start(millisecondsToNextCheck(QDateTime::currentDateTime()));
}
