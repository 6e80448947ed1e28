#pragma once

#include <QMutex>
#include <QObject>
#include <QVariant>
#include <QVariantList>
#include <QWaitCondition>

#include <atomic>

inline const QString CWTemplatePreviewDidChange = QStringLiteral("CWTemplatePreviewDidChange");

// A first-in, first-out queue of values that several threads share: dequeue
// waits until the queue holds something; the other operations never wait.
// The busy flag is for the callers and is read and written without the lock.
class CWPreviewQueue
{
public:
    void enqueue(const QVariant &object);
    // The first value, waiting until there is one.
    QVariant dequeue();
    // The last value, taken without waiting; nothing when the queue is empty.
    QVariant pop();
    // The first value, left in the queue; nothing when empty.
    QVariant firstObject() const;
    bool isEmpty() const;
    // Read without the lock: a figure of the moment.
    qsizetype size() const { return m_size.load(); }

    bool busy() const { return m_busy.load(); }
    void setBusy(bool busy) { m_busy.store(busy); }

    // Tells observers of "CWTemplatePreviewDidChange" (no object) that a
    // preview picture was saved.
    static void previewImageSaved();

private:
    mutable QMutex m_lock;
    QWaitCondition m_filled;
    QVariantList m_objects;
    std::atomic<qsizetype> m_size = 0;
    std::atomic<bool> m_busy = false;
};
