#include "WABLongOperation.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QTimer>

#include <utility>

namespace {

struct LongOperations
{
    QList<WABLongOperation *> running;
    QList<std::function<void()>> afterwards;
};

LongOperations &longOperations()
{
    static LongOperations operations;
    return operations;
}

// Posted, so it runs from the event loop the operation has returned to,
// not from the operation's own last step.
void runAfterwards()
{
    LongOperations &operations = longOperations();
    if (!operations.running.isEmpty() || operations.afterwards.isEmpty())
        return;
    QObject *context = QCoreApplication::instance();
    if (!context)
        return;
    QTimer::singleShot(0, context, [] {
        // Anything started by one of them waits again for what it started.
        while (!longOperations().afterwards.isEmpty() && !WABLongOperation::isAnyRunning())
            longOperations().afterwards.takeFirst()();
    });
}

} // namespace

WABLongOperation::WABLongOperation(std::function<void()> cancel)
    : m_cancel(std::move(cancel))
{
    longOperations().running.append(this);
}

WABLongOperation::~WABLongOperation()
{
    longOperations().running.removeOne(this);
    runAfterwards();
}

bool WABLongOperation::isAnyRunning()
{
    return !longOperations().running.isEmpty();
}

void WABLongOperation::cancelAll()
{
    // A copy: a cancel may end its operation at once.
    const QList<WABLongOperation *> running = longOperations().running;
    for (WABLongOperation *operation : running)
        if (longOperations().running.contains(operation) && operation->m_cancel)
            operation->m_cancel();
}

void WABLongOperation::whenNoneRunning(std::function<void()> call)
{
    if (!isAnyRunning()) {
        call();
        return;
    }
    longOperations().afterwards.append(std::move(call));
}

void WABLongOperation::later(int ms, QObject *context, std::function<void()> call)
{
    QTimer::singleShot(ms, context, [guard = QPointer<QObject>(context), call = std::move(call)] {
        whenNoneRunning([guard, call] {
            if (guard)
                call();
        });
    });
}
