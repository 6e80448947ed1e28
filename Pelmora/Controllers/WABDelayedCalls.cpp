#include "WABDelayedCalls.h"

#include <QHash>
#include <QPointer>
#include <QTimer>

namespace {

class TimerCalls : public WABDelayedCalls
{
public:
    Id after(int milliseconds, QObject *context, std::function<void()> call) override
    {
        const Id id = ++m_last;
        auto *timer = new QTimer(context);
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, context, [this, id, call = std::move(call)] {
            if (QTimer *t = m_timers.take(id).data())
                t->deleteLater();
            call();
        });
        m_timers.insert(id, timer);
        timer->start(milliseconds);
        return id;
    }

    void cancel(Id id) override
    {
        if (QTimer *timer = m_timers.take(id).data()) {
            timer->stop();
            timer->deleteLater();
        }
    }

private:
    Id m_last = 0;
    QHash<Id, QPointer<QTimer>> m_timers;
};

} // namespace

WABDelayedCalls *WABDelayedCalls::timers()
{
    static TimerCalls calls;
    return &calls;
}
