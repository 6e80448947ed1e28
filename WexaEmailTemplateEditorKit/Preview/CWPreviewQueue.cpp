#include "CWPreviewQueue.h"

#include "platform/foundation/NotificationCenter.h"

void CWPreviewQueue::enqueue(const QVariant &object)
{
    QMutexLocker locker(&m_lock);
    m_objects.append(object);
    m_size.store(m_objects.size());
    m_filled.wakeOne();
}

QVariant CWPreviewQueue::dequeue()
{
    QMutexLocker locker(&m_lock);
    while (m_objects.isEmpty())
        m_filled.wait(&m_lock);
    const QVariant first = m_objects.takeFirst();
    m_size.store(m_objects.size());
    // Another waiting reader may go on when values remain.
    if (!m_objects.isEmpty())
        m_filled.wakeOne();
    return first;
}

QVariant CWPreviewQueue::pop()
{
    QMutexLocker locker(&m_lock);
    if (m_objects.isEmpty())
        return {};
    const QVariant last = m_objects.takeLast();
    m_size.store(m_objects.size());
    return last;
}

QVariant CWPreviewQueue::firstObject() const
{
    QMutexLocker locker(&m_lock);
    return m_objects.isEmpty() ? QVariant() : m_objects.constFirst();
}

bool CWPreviewQueue::isEmpty() const
{
    QMutexLocker locker(&m_lock);
    return m_objects.isEmpty();
}

void CWPreviewQueue::previewImageSaved()
{
    platform::NotificationCenter::defaultCenter().postNotification(CWTemplatePreviewDidChange, nullptr);
}
