#pragma once

#include "WBRKIcalPointers.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace platform {
class ManagedObject;
class PersistentStore;
struct ObjectStoreError;
}
class WBRKAlarm;
class WBRKCalendarElement;
class WBRKManagedObjectContext;
struct WBRKElementStorePrivate;

// What the event store and the task store share: one context over a primary
// store (a file, or memory) and an in-memory store of generated occurrences,
// the elements of one entity in it, their saving, fetching, finding,
// inserting, deleting and the notice of their changes. The event and task
// managers derive from it and add only their own fields and rules; a caller
// that works on either kind holds this and never asks which kind it holds.
class WBRKElementStore : public QObject
{
    Q_OBJECT

public:
    // The category types the two kinds file their elements under.
    static constexpr qint16 kEventCategoryType = 16;
    static constexpr qint16 kTaskCategoryType = 4;

    ~WBRKElementStore() override;

    // --- The stores ------------------------------------------------------------
    virtual WBRKManagedObjectContext *managedObjectContext() const = 0;
    virtual platform::PersistentStore *primaryStore() const = 0;
    virtual platform::PersistentStore *inMemoryStore() const = 0;
    virtual bool isOpen() const = 0;
    // Why the primary store could not be opened; empty when it was.
    virtual QString openError() const { return {}; }

    // --- The kind --------------------------------------------------------------
    // "Event" or "Todo".
    QString entityName() const;
    qint16 categoryType() const;
    // `object` as an element of this store's kind; null for any other object.
    WBRKCalendarElement *elementOf(platform::ManagedObject *object) const;
    // The occurrences changed on their own and stored apart from `source`'s
    // series.
    virtual QList<WBRKCalendarElement *> detachedOccurrences(const WBRKCalendarElement *source) const = 0;
    virtual void addDetachedOccurrence(WBRKCalendarElement *source, WBRKCalendarElement *occurrence) = 0;
    // The calendar the store's iCalendar export writes for the elements (a
    // series whole, as its source and the instances moved from it).
    virtual WBRKIcalComponentPtr calendarWithElements(const QList<WBRKCalendarElement *> &elements) const = 0;

    // --- Saving ----------------------------------------------------------------
    // Saves the context; what a failed save did not write stays in it, for
    // the next save. A store whose file is not open refuses, with an error.
    // A failed save is shown in an error alert when no error is asked for; a
    // caller that takes the error tells the user itself.
    bool saveToArchive(platform::ObjectStoreError *error = nullptr);

    // --- Fetching --------------------------------------------------------------
    // The elements of this kind in the primary store that match the
    // predicate format, unsaved changes seen, deleted ones left out;
    // nothing when the fetch fails (logged).
    std::optional<QList<WBRKCalendarElement *>> fetchElements(
        const QString &format, const QVariantList &arguments = {}) const;
    // The series source or single element of that unique id in the primary
    // store; null when there is none. Two of one id (two imports of one
    // file) are logged and the last is answered.
    WBRKCalendarElement *findSourceWithUniqueId(const QString &uniqueId) const;

    // --- Alarms ----------------------------------------------------------------
    // The alarms of the primary store (or of those stores) that fire from
    // now on.
    QList<WBRKAlarm *> findAlarmsSinceNow();
    QList<WBRKAlarm *> findAlarmsSinceNowAndAffectedStores(const QList<platform::PersistentStore *> &stores);
    // The alarms firing from `first` to `last`, both included: those of the
    // primary store, and those of the generated occurrences where the kind
    // fires them from the in-memory store. findTodayAlarms() is those of the
    // current local day.
    QList<WBRKAlarm *> findAlarmsFiringBetween(const QDateTime &first, const QDateTime &last);
    QList<WBRKAlarm *> findTodayAlarms();
    // The alarms not fired that were due after `date` and before now: in
    // both stores, or in those given. findUnfiredAlarms() is those of the
    // primary store since the end of the local day a week ago.
    QList<WBRKAlarm *> findUnfiredAlarmsSinceDate(const QDateTime &date);
    QList<WBRKAlarm *> findUnfiredAlarmsSinceDate(
        const QDateTime &date, const QList<platform::PersistentStore *> &stores);
    QList<WBRKAlarm *> findUnfiredAlarms();

    // --- Changing --------------------------------------------------------------
    // A new element of this kind, inserted into the context and assigned to
    // the primary store; null when the store has no context.
    WBRKCalendarElement *insertNewElement();
    // Deletes the element from its context; a series source takes its
    // detached occurrences with it. The deletion is written at the next save.
    void deleteElement(WBRKCalendarElement *element);
    // Deletes the category record of that id (the last of several); the
    // change is written at the next save.
    void removeCategoryWithUniqueId(const QString &uniqueId);

    // --- Observing -------------------------------------------------------------
    // The elements of this kind a change touched.
    struct Changes
    {
        QList<WBRKCalendarElement *> inserted;
        QList<WBRKCalendarElement *> updated;
        QList<WBRKCalendarElement *> deleted;
        bool isEmpty() const { return inserted.isEmpty() && updated.isEmpty() && deleted.isEmpty(); }
    };
    // Changed: as the context processes its changes (a deleted element can
    // still be read then). Saved: once a save has written them.
    enum class Moment { Changed, Saved };
    // Calls `handler`, on `receiver`'s thread, with the elements of this kind
    // each change of the context touched (changes touching none are not
    // passed on), until stopObserving(receiver) or the receiver's end.
    void observe(QObject *receiver, Moment moment, std::function<void(const Changes &)> handler) const;
    // Ends every observation made for `receiver` (a receiver of its own,
    // since all its notices end).
    static void stopObserving(QObject *receiver);

    // A kind's list as elements, and the elements that are of a kind's
    // class.
    template <class T> static QList<WBRKCalendarElement *> asElements(const QList<T *> &typed)
    {
        return QList<WBRKCalendarElement *>(typed.begin(), typed.end());
    }
    template <class T> static QList<T *> ofClass(const QList<WBRKCalendarElement *> &elements)
    {
        QList<T *> typed;
        for (WBRKCalendarElement *element : elements) {
            if (auto *one = qobject_cast<T *>(element))
                typed.append(one);
        }
        return typed;
    }

protected:
    // What a kind tells the core about itself.
    struct KindDescription
    {
        QString entityName;
        qint16 categoryType = 0;
        // The class of the kind's elements; elementOf answers its instances.
        const QMetaObject *elementClass = nullptr;
        // "event" or "task", as the user reads of its file.
        QString fileNoun;
        // The name the store's log lines begin with.
        QString logName;
        // Whether the alarms of generated occurrences fire from the
        // in-memory store (findAlarmsFiringBetween looks there too).
        bool occurrenceAlarmsInMemory = false;
        // The name the alarm watcher's lines ("3_ShowAlarmWatcher") give it.
        QString alarmWatcherName;
        // How that line tells of the alarms found without fire date (the
        // task store's line has long said "with fire date").
        QString noFireDateWords = QStringLiteral("without fire date");
        // The line logged when two sources share an id (%1 the id): the
        // kind's own lookup names itself there.
        QString duplicateSourceLine;
    };
    explicit WBRKElementStore(const KindDescription &kind, QObject *parent = nullptr);

    // The objects that are of a class, in their order.
    template <class T> static QList<T *> objectsOfClass(const QList<platform::ManagedObject *> &objects)
    {
        QList<T *> typed;
        typed.reserve(objects.size());
        for (platform::ManagedObject *object : objects) {
            if (auto *one = qobject_cast<T *>(object))
                typed.append(one);
        }
        return typed;
    }

    // --- Fetching for the kind ------------------------------------------------
    // The line a failed fetch logs, from the request, the error and its
    // details, where an operation logs its own in place of the usual one.
    using FetchFailureLine
        = std::function<QString(const QString &request, const QString &error, const QString &details)>;
    // The objects of `entity` in `stores` (every store when empty) that
    // match the predicate format (all for an empty one); nothing when the
    // fetch fails, logged with `operation`.
    // `failureLine`, when given, makes the line a failed fetch logs.
    std::optional<QList<platform::ManagedObject *>> fetchObjects(const QString &entity, const QString &format,
        const QVariantList &arguments, const QList<platform::PersistentStore *> &stores, const char *operation,
        const FetchFailureLine &failureLine = {}) const;
    // The objects the model's fetch template of that name finds, in `stores`
    // when given (else where the template looks); nothing when the model has
    // no such template or the fetch fails (logged).
    std::optional<QList<platform::ManagedObject *>> fetchTemplateObjects(const QString &name,
        const QVariantMap &variables, const std::optional<QList<platform::PersistentStore *>> &stores = std::nullopt,
        const FetchFailureLine &failureLine = {}) const;

    // --- Alarm repairs at opening ----------------------------------------------
    // `restart` starts the alarms of the alarm's owner again when the owner
    // is a plain element of the kind (a recurring one's alarms are its
    // occurrences').
    using AlarmRestart = std::function<void(WBRKAlarm *alarm)>;
    // The alarms of the primary store without a fire date: each one's owner
    // is restarted, which gives them one; then saves.
    void repairAlarmsWithoutFireDate(const AlarmRestart &restart);
    // Once per store, recorded under `doneKey` in its metadata: the absolute
    // triggers from a day ago on, once stored as local wall clocks, are read
    // as GMT and their owners restarted. The key goes to the file in the same
    // save as the moved triggers (and stays set after a failed save, as the
    // context keeps them); a failed fetch leaves it unset, to try again.
    void rereadAlarmTriggersAsGMT(const QString &doneKey, const AlarmRestart &restart);

private:
    // saveToArchive, its failure logged as the operation's.
    bool saveFor(const char *operation, platform::ObjectStoreError *error = nullptr);

    friend struct WBRKElementStorePrivate;
    std::unique_ptr<WBRKElementStorePrivate> d;
};
