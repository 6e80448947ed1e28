#pragma once

#include <QDateTime>
#include <QHash>

#include <functional>

class QTimer;

// Delayed work of the helper by name: scheduling a name again replaces what
// was pending under it. The clock is injected so that tests move time by hand.
class PHScheduler
{
public:
    virtual ~PHScheduler() = default;
    virtual void schedule(const QString &name, qint64 msecs, std::function<void()> work) = 0;
    virtual void cancel(const QString &name) = 0;
    virtual bool isPending(const QString &name) const = 0;
    virtual QDateTime now() const = 0;
};

// The program's scheduler: single-shot timers on the GUI thread.
class PHTimerScheduler final : public PHScheduler
{
public:
    PHTimerScheduler() = default;
    ~PHTimerScheduler() override;
    void schedule(const QString &name, qint64 msecs, std::function<void()> work) override;
    void cancel(const QString &name) override;
    bool isPending(const QString &name) const override;
    QDateTime now() const override { return QDateTime::currentDateTime(); }

private:
    QHash<QString, QTimer *> m_timers;
};
