#pragma once

//
//  W A R N I N G
//  -------------
//
// This file is not part of the WexaCalDataKit API. It is an implementation detail
// of the sources in the folder and may change or disappear without notice; only
// WexaCalDataKit itself and its own tests can include it.
//

#include "WBRKDayWindows.h"

#include <libical/ical.h>

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

namespace platform {
class PersistentStore;
}
class WBRKCalendarElement;
class WBRKElementStore;
class WBRKEventManager;
class WBRKManagedObjectContext;

// One kind of calendar element (events or tasks) in one store, as the
// iCalendar import and the remote stores walk it: they insert, load, match
// and expand elements through this, whichever kind the store holds. What
// every store does (its context, inserting, finding, the detached
// occurrences) is the element store's; this adds the reading of iCalendar
// components and the expansion the reading asks for.
class WBRKCalendarElementStore
{
public:
    // `core`: the store the shared calls go to (none for a reader that
    // answers them itself).
    explicit WBRKCalendarElementStore(WBRKElementStore *core = nullptr);
    virtual ~WBRKCalendarElementStore() = default;

    // ICAL_VEVENT_COMPONENT or ICAL_VTODO_COMPONENT.
    virtual icalcomponent_kind componentKind() const = 0;
    virtual WBRKManagedObjectContext *managedObjectContext() const;
    // A new record inserted into the context and assigned to the primary store.
    virtual WBRKCalendarElement *insertNewElement();
    // Reads the component into the element; new related records go to the
    // primary store. Alarms read from here never open files or run programs.
    virtual void loadFromComponent(
        WBRKCalendarElement *element, icalcomponent *component, bool withAlarms, bool withCategory)
        = 0;
    virtual WBRKCalendarElement *findSourceWithUniqueId(const QString &uniqueId);
    // Every source element (series or single, no occurrence) of the primary
    // store, saved or not, so that a caller looking many up builds one index
    // instead of asking findSourceWithUniqueId each time; nothing when the
    // store cannot list them.
    virtual std::optional<QList<WBRKCalendarElement *>> allSources() { return std::nullopt; }
    virtual QList<WBRKCalendarElement *> detachedOccurrences(WBRKCalendarElement *source) const;
    virtual void addDetachedOccurrence(WBRKCalendarElement *source, WBRKCalendarElement *occurrence);
    virtual void startAlarms(WBRKCalendarElement *element) = 0;
    // Regenerates the element's occurrences within the windows, as a new source.
    virtual void resetRecurrence(
        WBRKCalendarElement *element, int type, bool updateNotNewOccurences, const WBRKDayWindows &windows)
        = 0;
    // The sources whose rule never ends that start on or before the date.
    virtual QList<WBRKCalendarElement *> findInfiniteSourcesBeforeDate(const QDateTime &date) = 0;
    // Whether the store holds no element of its kind, saved or not (false
    // when it cannot tell cheaply).
    virtual bool holdsNoElements() const { return false; }
    // findInfiniteSourcesBeforeDate for a store that held no element before
    // `added` were read into it (with their detached occurrences): a store
    // may test only those.
    virtual QList<WBRKCalendarElement *> findInfiniteSourcesBeforeDateAmong(
        const QDateTime &date, const QList<WBRKCalendarElement *> &added)
    {
        Q_UNUSED(added);
        return findInfiniteSourcesBeforeDate(date);
    }
    // The date the component's RECURRENCE-ID stands for, in the form the
    // elements keep their recurrence ids (tasks keep days, or the moment of
    // a timed extra instance of `source`).
    virtual QDateTime recurrenceDate(icalcomponent *component, WBRKCalendarElement *source) const
    {
        Q_UNUSED(source);
        return recurrenceInstant(component);
    }

    // insertNewElement for an element read from the component at once: when
    // the component names a UID the element is inserted without a minted
    // unique id, since the reading sets that one first thing.
    WBRKCalendarElement *insertNewElementToRead(icalcomponent *component);
    // Validates with repairs; an element that stays invalid is deleted from
    // its context, so that no later save writes it.
    bool keepIfValid(WBRKCalendarElement *element);
    // Loads a component with a RECURRENCE-ID into the first detached
    // occurrence of the source that stands for that date (by its start or its
    // recurrence id) and is valid afterwards; it keeps its unique id. Nothing
    // when none does.
    WBRKCalendarElement *loadIntoDetachedOccurrence(
        WBRKCalendarElement *source, icalcomponent *component, bool withAlarms, bool withCategory);
    // A new detached occurrence, added to the source when there is one, and
    // loaded from the component (not yet validated).
    WBRKCalendarElement *insertDetachedOccurrence(
        WBRKCalendarElement *source, icalcomponent *component, bool withAlarms, bool withCategory);
    // The instant the component's RECURRENCE-ID stands for.
    static QDateTime recurrenceInstant(icalcomponent *component);

    // The events of an event store.
    static std::unique_ptr<WBRKCalendarElementStore> forEventManager(WBRKEventManager *manager);
    // The tasks of a task store: a WBRKTodoManager directly, any other object
    // through the one registered under "WBRKTodoManager" (a
    // WBRKTodoElementStoreProvider); nothing when neither answers for it.
    static std::unique_ptr<WBRKCalendarElementStore> forTodoManager(QObject *todoManager);

private:
    QPointer<WBRKElementStore> m_core;
};

// What the task side registers under "WBRKTodoManager" with
// platform::ClassRegistry so that the calendar data library reaches its task
// stores without linking them.
class WBRKTodoElementStoreProvider
{
public:
    virtual ~WBRKTodoElementStoreProvider() = default;
    virtual std::unique_ptr<WBRKCalendarElementStore> elementStoreForTodoManager(QObject *todoManager) = 0;
};

#define WBRKTodoElementStoreProvider_iid "com.norvale.WexaCalDataKit.WBRKTodoElementStoreProvider"
Q_DECLARE_INTERFACE(WBRKTodoElementStoreProvider, WBRKTodoElementStoreProvider_iid)
