#pragma once

#include "platform/foundation/Predicate.h"

#include <QList>
#include <QString>

class QObject;
namespace platform {
class PersistentStore;
}

// How a filter pane drives its browser: the predicate of its period, the
// stores to fetch from, the status segment to apply again, and printing.
// The event browser also lets the pane hold and release its calendar views'
// reloading around a fetch.
class WABBasicProtocol
{
public:
    virtual ~WABBasicProtocol() = default;

    // With `fetchImmediatly` the next fetch runs at once.
    virtual void setFetchPredicate(const platform::Predicate &predicate, bool fetchImmediatly) = 0;
    virtual void statusSegmentControlActivated(QObject *sender) = 0;
    virtual void setAffectedStores(const QList<platform::PersistentStore *> &stores) = 0;
    // A pane asks before it sends print().
    virtual bool answersPrint() const { return false; }
    virtual void print(QObject *sender) { Q_UNUSED(sender) }

    // Calendar views by their keys: "monthCalendarView", "weekCalendarView",
    // "dayCalendarView". Browsers without them ignore these.
    virtual void lockDataReloading() {}
    virtual void unlockAndReloadCalendarView(const QString &key) { Q_UNUSED(key) }
};
