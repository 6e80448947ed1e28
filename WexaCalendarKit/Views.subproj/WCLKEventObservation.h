#pragma once

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QString>

#include <functional>
#include <utility>

class WBRKEvent;

// The records a calendar view listens to: each event of its list is
// observed exactly once, from the moment it enters the list until it leaves
// it or the view lets the list go.
class WCLKEventObservation
{
public:
    using Handler = std::function<void(WBRKEvent *event, const QString &key)>;

    explicit WCLKEventObservation(Handler handler) : m_handler(std::move(handler)) {}
    ~WCLKEventObservation() { clear(); }
    WCLKEventObservation(const WCLKEventObservation &) = delete;
    WCLKEventObservation &operator=(const WCLKEventObservation &) = delete;

    // Observes the events new to the list and drops those gone from it.
    void setEvents(const QList<WBRKEvent *> &events);
    void clear();
    bool isObserving(const WBRKEvent *event) const { return m_connections.contains(event); }
    qsizetype count() const { return m_connections.size(); }

private:
    Handler m_handler;
    QHash<const WBRKEvent *, std::pair<QMetaObject::Connection, QMetaObject::Connection>> m_connections;
};
