#pragma once

#include "WBRKCalendarElement.h"

#include "platform/objectstore/ManagedObjectID.h"

#include <QSet>
#include <optional>

namespace platform {
class PersistentStore;
}

// A task (entity "Todo").
//
// Four kinds share the entity: a plain task, a recurring source (a rule other
// than "FREQ=NONE"), a generated occurrence (in the in-memory store, carrying
// its source's unique id) and a detached occurrence (stored, linked to its
// source through "todo"). Its dates are days: `dtstart`, `due` and
// `completedDate` are stored as 12:00:00 GMT of the local calendar day, so the
// GMT calendar of the stored instant gives the day in any zone.
class WBRKTodo : public WBRKCalendarElement
{
    Q_OBJECT

public:
    explicit WBRKTodo(QObject *parent = nullptr);
    ~WBRKTodo() override;

    // 12:00:00 GMT of the local calendar day of `date`; invalid for none.
    static QDateTime storedDayFromDate(const QDateTime &date);
    // The local day a stored day stands for: local midnight of the GMT date
    // of the stored instant (WFKDateAdditions::localDayFromGmtNoonDate).
    // Whatever shows, counts or bounds a task's days by the local calendar
    // reads them through it: read as a local moment, the stored instant
    // lies in the next day east of +12 and in the previous one west of -12.
    static QDateTime localDay(const QDateTime &stored);
    // The start, due and completion days so read; invalid for none.
    QDateTime startDay() const;
    QDateTime dueDay() const;
    QDateTime completedDay() const;
    // The recurrence id an occurrence of `source` read as `instant` stands
    // for: the moment itself when it is one of the source's timed extra
    // instances (RDATE with a time), else the stored day of that moment
    // (the rule's instances are days).
    static QDateTime recurrenceIdForInstant(const QDateTime &instant, const WBRKTodo *source);
    // Whether this occurrence replaces a timed extra instance of its source:
    // its recurrence id is then a moment, not a day.
    bool replacesTimedExtraInstance() const;

    QDateTime dtstart() const override;
    void setDtstart(const QDateTime &date);
    QDateTime due() const;
    void setDue(const QDateTime &date);
    void setCompletedDate(const QDateTime &date);
    icaltimetype dtstartAsIcaltime() const override;
    icaltimetype dueAsIcaltime() const;

    WBRKTodo *parentTodo() const;
    void setParentTodo(WBRKTodo *parent);
    // The record of the answer this reply copy carries (a "ReplyTodo"), not a task.
    platform::ManagedObject *replytodo() const;
    void setReplytodo(platform::ManagedObject *reply);

    // The source: the stored link of a detached occurrence, the cached (or
    // found by unique id) source of a generated one; nothing for the others.
    WBRKTodo *todo() const;
    void setTodo(WBRKTodo *source) { setTodo(source, true); }
    void setTodo(WBRKTodo *source, bool notify);
    WBRKCalendarElement *sourceCalendarElement() const override;
    using WBRKCalendarElement::setSourceCalendarElement;
    void setSourceCalendarElement(WBRKCalendarElement *source, bool notify) override;

    // The generated occurrences of a source as whole tasks; nothing for an
    // occurrence. A store keeping occurrences in compact form makes those
    // of this source not made yet.
    QList<WBRKTodo *> occurences() const;
    // The generated occurrences made as tasks so far, from the source's cache
    // (filled by one fetch on first use); makes none.
    QList<WBRKTodo *> madeOccurences() const;
    void addOccurencesObject(WBRKTodo *occurrence);
    void addOccurencesObjects(const QList<WBRKTodo *> &occurrences);
    void removeOccurencesObject(WBRKTodo *occurrence);
    void removeOccurencesObjects(const QList<WBRKTodo *> &occurrences);
    bool hasOccurrenceCache() const { return m_occurrenceCache.has_value(); }
    // Detached occurrences go to the stored "recurtodos", the others to the
    // occurrence cache.
    QList<WBRKTodo *> recurtodos() const;
    void addRecurtodosObject(WBRKTodo *occurrence);
    void removeRecurtodosObject(WBRKTodo *occurrence);
    void addRecurtodos(const QList<WBRKTodo *> &occurrences);
    void removeRecurtodos(const QList<WBRKTodo *> &occurrences);

    // Display values (texts from "WBRKStrings").
    QString showRecurrence() const;
    QList<WBRKAttendee *> showAttendees() const;
    // The categories' unique ids; {"0"} when there are none.
    QStringList showCategories() const;
    QString beforedue() const;
    int beforedueValue() const;
    // The same measured from `now` (tests and callers with a clock of their own).
    static int overdueDays(const QDateTime &due, const QDateTime &now);
    int duration() const;
    QString durationAsString() const;
    static QSet<QString> keyPathsForValuesAffectingValueForKey(const QString &key);

    // Actions of the user. None sets the status: callers that complete or
    // cancel set the code themselves.
    void startAlarms();
    void stopAlarms();
    void completeTodo();
    void cancelTodo();
    void uncompleteTodo();
    // On the family: the task (or the source of an occurrence) and all its
    // generated and detached occurrences.
    void disableUpdate();
    void enableUpdate();
    void disableInvitation();
    void enableInvitation();

    // Short texts.
    QString prettyPrintSchedule() const;
    QString pasteboardRepresentation() const;
    // Titled tasks first, by title; then by unique id. -1, 0 or 1.
    int ascendingSummaryOrder(const WBRKTodo *other) const;
    // The scratch folder of task files inside the private temporary folder.
    static QString fileCachePath();
    static bool createFileCache();
    static void cleanFileCache();

    // The tasks as separated text in the file (WBRKElementCsv); false when it
    // cannot be written.
    static bool csvExportTasks(const QList<WBRKTodo *> &tasks, const QStringList &keys,
        const QString &separator, const QString &path);

    // iCalendar (WBRKElementIcal; the caller owns the component).
    WBRKIcalComponentPtr _createCoreComponent() const override;
    WBRKIcalComponentPtr _createComponent() const override;
    void loadFromComponent(icalcomponent *component, platform::PersistentStore *store, bool withAlarms,
        bool withAttendees, bool withCategory, bool enableLog = false) override;

    // Metadata file of the task (WBRKElementMetadataFile).
    QVariantMap metaDataRepresentation() const override;
    void updateSpotlightMetadata() override;
    QSet<QString> propertiesUsedForMetadataRepresentation() const override;

    // --- Sync dictionary form (WBRKElementSyncDictionary) ------------------
    static const QSet<QString> &attributeNamesForSync();
    static const QSet<QString> &flagNamesForSync();
    static const QSet<QString> &relationshipNamesForSync();
    static const QSet<QString> &propertyNamesForSync();
    // After a merge: a completed task without completion date is stamped
    // today; a task not completed has none.
    void validateCoherence() override;

    QVariant valueForKey(const QString &key) const override;
    bool setValueForKey(const QVariant &value, const QString &key) override;

    void awakeFromInsert() override;
    void prepareForDeletion() override;
    void willSave() override;
    void didSave() override;
    // A fault forgets its generated occurrences: they are fetched again.
    void didTurnIntoFault() override;
    bool validateConsistency(platform::ObjectStoreError *error, int fixInconsistency) override;

protected:
    const WBRKDependentKeys *dependentKeys() const override;

private:
    static const WBRKDependentKeys &todoDependentKeys();
    void setDayValue(const QDateTime &date, const QString &key);
    WBRKTodo *findGeneratedSource() const;
    QList<WBRKTodo *> fetchOccurrencesIntoCache() const;

    mutable std::optional<QSet<platform::ManagedObjectID>> m_occurrenceCache;
    QVariantMap m_pendingMetadataRemoval;
};
