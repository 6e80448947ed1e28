#include "WABAssistantImport.h"

#include <QThread>

struct WABAssistantImport::Private
{
    QThread *thread = nullptr;
    std::shared_ptr<std::atomic<bool>> cancelled;
};

WABAssistantImport::WABAssistantImport(QObject *parent)
    : QObject(parent)
    , d(new Private)
{
}

WABAssistantImport::~WABAssistantImport()
{
    cancel();
    wait(30000);
}

bool WABAssistantImport::start(const QList<Part> &parts)
{
    if (isRunning())
        return false;
    if (d->thread) {
        d->thread->wait();
        delete d->thread;
    }
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    d->cancelled = cancelled;
    // Signals are queued to this object's thread; the worker touches
    // nothing else of it.
    d->thread = QThread::create([this, parts, cancelled] {
        QStringList completed;
        QString error;
        for (const Part &part : parts) {
            if (*cancelled)
                break;
            const Report report = [this](int done, int total, const QString &text) {
                QMetaObject::invokeMethod(this, [this, done, total, text] { Q_EMIT progress(done, total, text); },
                                          Qt::QueuedConnection);
            };
            const QString problem = part.run ? part.run(report, *cancelled) : QString();
            if (!problem.isEmpty() && error.isEmpty())
                error = problem;
            if (*cancelled)
                break;
            if (problem.isEmpty())
                completed.append(part.name);
        }
        const bool wasCancelled = *cancelled;
        QMetaObject::invokeMethod(this, [this, completed, wasCancelled, error] {
            Q_EMIT finished(completed, wasCancelled, error);
        }, Qt::QueuedConnection);
    });
    d->thread->start();
    return true;
}

void WABAssistantImport::cancel()
{
    if (d->cancelled)
        *d->cancelled = true;
}

bool WABAssistantImport::isCancelled() const
{
    return d->cancelled && *d->cancelled;
}

bool WABAssistantImport::isRunning() const
{
    return d->thread && d->thread->isRunning();
}

bool WABAssistantImport::wait(int timeoutMs)
{
    return !d->thread || d->thread->wait(QDeadlineTimer(timeoutMs));
}
