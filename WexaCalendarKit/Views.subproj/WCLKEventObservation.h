#pragma once

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QString>

#include <functional>
#include <utility>

namespace platform {
class ManagedObject;
}

// The records a calendar view listens to: each event of its list is
// observed exactly once, from the moment it enters the list until it leaves
// it or the view lets the list go.
class WCLKEventObservation
{
public:
    using Handler = std::function<void(platform::ManagedObject *record, const QString &key)>;

    explicit WCLKEventObservation(Handler handler) : m_handler(std::move(handler)) {}
    ~WCLKEventObservation() { clear(); }
    WCLKEventObservation(const WCLKEventObservation &) = delete;
    WCLKEventObservation &operator=(const WCLKEventObservation &) = delete;

    // Observes the records new to the list and drops those gone from it.
    template<class Record>
    void setEvents(const QList<Record *> &records)
    {
        QList<platform::ManagedObject *> list;
        list.reserve(records.size());
        for (Record *record : records)
            list.append(record);
        setRecords(list);
    }
    void setRecords(const QList<platform::ManagedObject *> &records);
    void clear();
    bool isObserving(const platform::ManagedObject *record) const { return m_connections.contains(record); }
    qsizetype count() const { return m_connections.size(); }

private:
    Handler m_handler;
    // The list last observed: the same list again (each layout of an
    // unchanged view) needs no look-ups. Emptied when a record is freed, so
    // a new record at a freed one's address is never taken as observed.
    QList<platform::ManagedObject *> m_listed;
    QHash<const platform::ManagedObject *, std::pair<QMetaObject::Connection, QMetaObject::Connection>> m_connections;
};
