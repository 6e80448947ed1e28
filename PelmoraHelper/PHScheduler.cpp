#include "PHScheduler.h"

#include <QTimer>

#include <algorithm>
#include <limits>

PHTimerScheduler::~PHTimerScheduler()
{
    qDeleteAll(m_timers);
}

void PHTimerScheduler::schedule(const QString &name, qint64 msecs, std::function<void()> work)
{
    cancel(name);
    auto *timer = new QTimer;
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, timer, [this, name, work = std::move(work)] {
        // The timer goes before the work runs: the work may schedule the name again.
        if (QTimer *done = m_timers.take(name))
            done->deleteLater();
        work();
    });
    m_timers.insert(name, timer);
    timer->start(int(std::clamp<qint64>(msecs, 0, std::numeric_limits<int>::max())));
}

void PHTimerScheduler::cancel(const QString &name)
{
    if (QTimer *timer = m_timers.take(name)) {
        timer->stop();
        timer->deleteLater();
    }
}

bool PHTimerScheduler::isPending(const QString &name) const
{
    return m_timers.contains(name);
}
