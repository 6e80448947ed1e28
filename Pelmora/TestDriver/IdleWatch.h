#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// Tells when the program has come to rest, for the driver's "idle" answer.
// The program is at rest when, over two checks in a row:
// - nothing but the driver itself received an event on the main thread
//   (a check is a posted call, so every event posted before it has been
//   delivered when it runs);
// - no timer of the main thread other than the driver's is due within
//   the wait's horizon (300 ms by default: a debounce or a deferred reload
//   still to come);
// - no thread of its thread pools has work, and no other thread of the
//   process is running or waiting for the disk (a save, an import).
// A timer that keeps firing (an animation) is no work still to come: past
// its second turn in a wait, neither it nor its turns count.
// A timer due later (a question a second after a window, an autosave) is
// the program waiting on time, not working: tests wait for its effect, or
// give a wider horizon to let every step scheduled within it run.
class IdleWatch : public QObject
{
    Q_OBJECT

public:
    // Events for `own` and the objects below it are not the program's work.
    explicit IdleWatch(QObject *own, QObject *parent = nullptr);
    ~IdleWatch() override;

    static constexpr int defaultHorizonMs = 300;

    // Calls done(true, {}) once the program is at rest with no timer due
    // within horizonMs, or done(false, what kept it busy last) after boundMs. One wait at a time: a new one
    // replaces the one running, which is answered as not at rest.
    void whenIdle(int boundMs, int horizonMs, std::function<void(bool idle, const QString &busyWith)> done);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void check();
    struct Private;
    std::unique_ptr<Private> d;
};
