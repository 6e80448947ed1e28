#include "WCLKEventObservation.h"

#include "platform/objectstore/ManagedObject.h"

#include <QSet>

void WCLKEventObservation::setRecords(const QList<platform::ManagedObject *> &events)
{
    if (!events.isEmpty() && events == m_listed)
        return;
    m_listed = events;
    const QSet<const platform::ManagedObject *> wanted(events.cbegin(), events.cend());
    for (auto it = m_connections.begin(); it != m_connections.end();) {
        if (!wanted.contains(it.key())) {
            QObject::disconnect(it.value().first);
            QObject::disconnect(it.value().second);
            it = m_connections.erase(it);
        } else {
            ++it;
        }
    }
    for (platform::ManagedObject *event : events) {
        if (!event || m_connections.contains(event))
            continue;
        const auto changed = QObject::connect(event, &platform::ManagedObject::valueChanged, event,
                                              [this, event](const QString &key) { m_handler(event, key); });
        // A record freed while listed is forgotten with it.
        const auto freed = QObject::connect(event, &QObject::destroyed, event, [this, event] {
            m_connections.remove(event);
            m_listed.clear();
        });
        m_connections.insert(event, {changed, freed});
    }
}

void WCLKEventObservation::clear()
{
    for (const auto &[changed, freed] : std::as_const(m_connections)) {
        QObject::disconnect(changed);
        QObject::disconnect(freed);
    }
    m_connections.clear();
    m_listed.clear();
}
