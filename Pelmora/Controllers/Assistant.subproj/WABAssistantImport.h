#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

class QThread;

// An import of the assistant run on a worker thread: a list of named parts,
// each told how to report progress and whether it should stop. Progress and
// the end arrive as signals on the thread that started it, so the step's
// window stays live and its Cancel button works at once.
class WABAssistantImport : public QObject
{
    Q_OBJECT

public:
    // Reports (done, total, text); answers false to stop.
    using Report = std::function<void(int done, int total, const QString &text)>;
    struct Part
    {
        QString name;
        // Runs on the worker thread; answers an error text, or empty.
        std::function<QString(const Report &report, const std::atomic<bool> &cancelled)> run;
    };

    explicit WABAssistantImport(QObject *parent = nullptr);
    ~WABAssistantImport() override;

    // Starts the parts in order; false when an import runs already.
    bool start(const QList<Part> &parts);
    void cancel();
    // Whether the import last started was asked to stop.
    bool isCancelled() const;
    bool isRunning() const;
    // Waits for the end (tests, and the window closing).
    bool wait(int timeoutMs);

Q_SIGNALS:
    void progress(int done, int total, const QString &text);
    // The parts done in full, whether the import was cancelled, and the
    // first error.
    void finished(const QStringList &completed, bool cancelled, const QString &error);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
