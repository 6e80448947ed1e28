#pragma once

#include "WABFilterPeriod.h"

#include "platform/foundation/Predicate.h"

#include <QList>

namespace platform {
class PersistentStore;
}
class WBRKCalendarElement;
class WBRKEventManager;
class WBRKTodoManager;

// What a filter hands its browser: the predicate and the stores to fetch from.
struct WABPeriodFetch
{
    platform::Predicate predicate;
    QList<platform::PersistentStore *> affectedStores; // primary, then in-memory
};

// Turns a period into a fetch: the recurring records of the store get their
// occurrences for the period and for the seven days from now, then the
// predicate keeps occurrences and plain records of the period and leaves
// out recurring sources and replies. The task and event filters differ only
// in the adapter below.
class WABPeriodFetchCore
{
public:
    virtual ~WABPeriodFetchCore() = default;

    WABPeriodFetch prepareFetch(const WABDateBounds &local, const QDateTime &now);
    // Every record that is neither an occurrence nor a reply; no expansion.
    WABPeriodFetch prepareAllFetch();

protected:
    virtual QList<WBRKCalendarElement *> recurringSources(const WABDateBounds &local, const WABDateBounds &gmt) = 0;
    virtual void expand(WBRKCalendarElement *source, const WABDateBounds &local, const WABDateBounds &gmt,
                        const QDateTime &now) = 0;
    virtual platform::Predicate periodPredicate(const WABDateBounds &local, const WABDateBounds &gmt) const = 0;
    virtual QList<platform::PersistentStore *> stores() const = 0;
};

// Tasks are matched by start or due date against the GMT days.
class WABTaskPeriodFetch : public WABPeriodFetchCore
{
public:
    explicit WABTaskPeriodFetch(WBRKTodoManager *store) : m_store(store) {}

protected:
    QList<WBRKCalendarElement *> recurringSources(const WABDateBounds &local, const WABDateBounds &gmt) override;
    void expand(WBRKCalendarElement *source, const WABDateBounds &local, const WABDateBounds &gmt,
                const QDateTime &now) override;
    platform::Predicate periodPredicate(const WABDateBounds &local, const WABDateBounds &gmt) const override;
    QList<platform::PersistentStore *> stores() const override;

private:
    WBRKTodoManager *m_store;
};

// Timed events are matched against the local bounds, all-day and zone-less
// ones against the same days in GMT; an event spanning the period counts.
class WABEventPeriodFetch : public WABPeriodFetchCore
{
public:
    explicit WABEventPeriodFetch(WBRKEventManager *store) : m_store(store) {}

protected:
    QList<WBRKCalendarElement *> recurringSources(const WABDateBounds &local, const WABDateBounds &gmt) override;
    void expand(WBRKCalendarElement *source, const WABDateBounds &local, const WABDateBounds &gmt,
                const QDateTime &now) override;
    platform::Predicate periodPredicate(const WABDateBounds &local, const WABDateBounds &gmt) const override;
    QList<platform::PersistentStore *> stores() const override;

private:
    WBRKEventManager *m_store;
};
