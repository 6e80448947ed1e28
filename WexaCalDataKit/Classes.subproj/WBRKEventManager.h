#pragma once

#include "WBRKCategoryLookup.h"
#include "WBRKDayWindows.h"
#include "WBRKExpansionOptions.h"
#include "WBRKIcalPointers.h"
#include "WBRKCompactOccurrences.h"
#include "WBRKElementStore.h"

#include "platform/objectstore/ContextNotification.h"
#include "platform/objectstore/ObjectStoreError.h"

#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <memory>

namespace platform {
class ManagedObject;
class ManagedObjectModel;
class PersistentStore;
class PersistentStoreCoordinator;
}
class WBRKAlarm;
class WBRKEvent;
class WBRKManagedObjectContext;

// The event store: one calendar context over an event file (or memory) and an
// in-memory store beside it for the generated occurrences of recurring
// events. Opening repairs known defects of older files, then expands the
// recurring events within the requested day windows. In the compact form only
// the sources whose occurrences carry alarms are expanded while opening (their
// alarms are scheduled from then on); the others are expanded, with the same
// windows, by the first question about occurrences, so that a store nobody
// asks about occurrences opens without walking every rule.
class WBRKEventManager : public WBRKElementStore
{
    Q_OBJECT

public:
    // The one-time repairs, recorded in the primary store's metadata.
    static inline const QString kReplyOwnerPatchFlag
        = QStringLiteral("370_isReplyOwnerCalendarElementsPatchApplied_Event");
    static inline const QString kOrphanDetachedPatchFlag
        = QStringLiteral("311_OrphanDetachedCalendarElementsPatchApplied_Event");
    static inline const QString kAllDayZonePatchFlag
        = QStringLiteral("389_AllDayWrongTimeZonePatchApplied_Event");
    // Set once absolute alarm triggers have been re-read as GMT (and on every
    // new file, whose triggers are GMT already), so that never happens twice.
    static inline const QString kTriggerDatesRereadFlag
        = QStringLiteral("AlarmTriggerDatesRereadAsGMTApplied_Event");

    // An empty path keeps both stores in memory.
    explicit WBRKEventManager(
        const QString &archivePath = {}, bool createAllOccurences = true, QObject *parent = nullptr);
    WBRKEventManager(const QString &archivePath, const WBRKDayWindows &windows, QObject *parent = nullptr);

    // How the expansion keeps generated occurrences. Full: each is a whole
    // event of the in-memory store. Compact: each is a row of the occurrence
    // table, and the whole event is made only when something asks for it
    // (eventForOccurrence, eventsBetween, a source's occurences(), the
    // occurrence and uncompleted-event queries) or when its source's alarms
    // are managed. Callers get the same answers in both forms.
    enum class OccurrenceForm { Full, Compact };
    // The form of managers made without one (Compact unless changed).
    static OccurrenceForm defaultOccurrenceForm();
    static void setDefaultOccurrenceForm(OccurrenceForm form);
    WBRKEventManager(const QString &archivePath, const WBRKDayWindows &windows, OccurrenceForm form,
        QObject *parent = nullptr);
    ~WBRKEventManager() override;

    std::shared_ptr<const platform::ManagedObjectModel> managedObjectModel() const;
    WBRKManagedObjectContext *managedObjectContext() const override { return m_context.get(); }
    std::shared_ptr<platform::PersistentStoreCoordinator> persistentStoreCoordinator() const
    {
        return m_coordinator;
    }
    platform::PersistentStore *primaryStore() const override { return m_primaryStore; }
    platform::PersistentStore *inMemoryStore() const override { return m_inMemoryStore; }
    bool isOpen() const override { return m_primaryStore && m_inMemoryStore; }
    // Why a store could not be added, when the manager is not open.
    const platform::ObjectStoreError &openFailure() const { return m_openFailure; }
    QString openError() const override { return m_openFailure.description(); }
    // Saving (saveToArchive), finding a source by id, removing a category
    // (removeCategoryWithUniqueId) and the alarm queries (findAlarmsSinceNow,
    // findAlarmsFiringBetween, findTodayAlarms, findUnfiredAlarms...) are the
    // element store's. An event's detached occurrences are its recurevents;
    // its calendar is the export's (seriesToWrite, then calendarWithEvents).
    QList<WBRKCalendarElement *> detachedOccurrences(const WBRKCalendarElement *source) const override;
    void addDetachedOccurrence(WBRKCalendarElement *source, WBRKCalendarElement *occurrence) override;
    WBRKIcalComponentPtr calendarWithElements(const QList<WBRKCalendarElement *> &elements) const override;

    // The category store that resolves category ids for the writer.
    const WBRKCategoryLookup &categoryController() const { return m_categoryController; }
    void setCategoryController(WBRKCategoryLookup lookup) { m_categoryController = std::move(lookup); }
    bool shouldManageAlarms() const { return m_shouldManageAlarms; }
    void setShouldManageAlarms(bool manage) { m_shouldManageAlarms = manage; }
    QString archivePath() const { return m_archivePath; }
    bool shouldCreateMetadata() const { return m_shouldCreateMetadata; }
    void setShouldCreateMetadata(bool create) { m_shouldCreateMetadata = create; }
    QString metadataDirectoryPath() const { return m_metadataDirectoryPath; }
    void setMetadataDirectoryPath(const QString &path) { m_metadataDirectoryPath = path; }
    QString metadataFileExtension() const { return m_metadataFileExtension; }
    void setMetadataFileExtension(const QString &extension) { m_metadataFileExtension = extension; }
    QDateTime latestInfiniteEventSourceDate() const { return m_latestInfiniteDate; }
    OccurrenceForm occurrenceForm() const { return m_occurrenceForm; }
    // Applies to the expansions that follow.
    void setOccurrenceForm(OccurrenceForm form) { m_occurrenceForm = form; }

    // --- Metadata files --------------------------------------------------------
    // Removes the metadata files of the folder (its files with the metadata
    // extension, never sub-folders or what links point to), then the folder
    // when nothing else is left in it.
    void resetMetadataDirectory();
    // Empties the folder and queues the writing of the file of every event
    // that has one; always true.
    bool createLackingMetadataFiles();

    // --- Recurrence expansion ------------------------------------------------
    // Answers how many instances of the rule were looked at.
    int resetRecurrenceForEvent(WBRKEvent *event, const WBRKExpansionOptions &options = {});
    bool _validateEventForResetRecurrence(const WBRKEvent *event, platform::ObjectStoreError *error) const;
    void _updateOccurence(WBRKEvent *occurrence, WBRKEvent *source, int type, const QDateTime &start,
        const QString &zoneName, const QDateTime &end, WBRKManagedObjectContext *context,
        platform::PersistentStore *store, bool manageAlarms);
    // --- Occurrences in compact form -------------------------------------------
    // Every event of [left, right] (both ends count; an event counts when
    // it overlaps the range): single events and detached occurrences of the
    // primary store, and generated occurrences read from the occurrence
    // table, whichever the form. Sorted by start. Makes no event.
    QList<WBRKOccurrence> occurrencesBetween(const QDateTime &left, const QDateTime &right);
    // The same as whole events: the generated ones are made when not made
    // yet.
    QList<WBRKEvent *> eventsBetween(const QDateTime &left, const QDateTime &right);
    // The whole event of an occurrence, made for a generated one on first
    // use (the same event every time after); null when its source has gone.
    WBRKEvent *eventForOccurrence(const WBRKOccurrence &occurrence);
    // Makes the whole events of the generated occurrences of `source` not
    // made yet; nothing in the full form or for a source of another context.
    void makeOccurrencesOf(WBRKEvent *source);
    const WBRKOccurrenceTable &occurrenceTable();

    // Turns a generated occurrence into a detached one of the primary store.
    WBRKEvent *detachFromSource(WBRKEvent *occurrence);
    QList<WBRKEvent *> findInfiniteEventsFromDate(const QDateTime &date);
    QList<WBRKEvent *> _findInfiniteEventsBeforeDate(const QDateTime &date, bool prefetch);
    // The same as _findInfiniteEventsBeforeDate(date, true) when every event
    // of the store is among `added` (the store held none before they were
    // read into it): only they are tested, not each unsaved record again.
    QList<WBRKEvent *> _findInfiniteEventsBeforeDateAmong(const QDateTime &date, const QList<WBRKEvent *> &added);
    // Whether the primary store holds no event, saved or not.
    bool holdsNoEvents() const;
    // Expands, as opening would have, the sources opening left for the first
    // reader of occurrences; nothing once done. Every reader of the
    // occurrence table and of the events made for it calls it first; a
    // caller about to add many records calls it before, so that the query
    // finding those sources does not go through the records added.
    void expandDeferredSources();
    QList<WBRKEvent *> findDeterminatedRecurEvents();
    QList<WBRKEvent *> _findDeterminatedRecurEventsWithPrefetching(bool prefetch);

    // --- Queries -------------------------------------------------------------
    QList<WBRKEvent *> findAllEvents();
    QList<WBRKEvent *> findAllRecurEvents();
    QList<WBRKEvent *> findAllInvitEvents();
    QList<WBRKEvent *> findAllSpotlightedEvents();
    QList<platform::ManagedObject *> findEventSmartFilters();
    QSet<WBRKEvent *> findUncompletedEventsFromStartDate(const QDateTime &left, const QDateTime &right);
    QSet<WBRKEvent *> findUncompletedEventsFromDueDate(const QDateTime &left, const QDateTime &right);
    platform::ManagedObject *findEventWithURI(const QUrl &uri);
    WBRKEvent *findSourceEventWithUniqueId(const QString &uniqueId);
    WBRKEvent *findDetachedOccurenceEventWithUniqueId(const QString &uniqueId);
    QList<WBRKEvent *> findOccurencesEventWithUniqueId(const QString &uniqueId);
    WBRKEvent *findEventWithUniqueId(const QString &uniqueId);
    void resetAlarmsWithNoFireDate();
    void resetAlarmsWithTriggerDate();

    // --- iCalendar export ----------------------------------------------------
    // The calendar icsDataWithEvents writes, for a caller that changes it
    // before writing it itself.
    WBRKIcalComponentPtr calendarWithEvents(const QList<WBRKEvent *> &events, const QString &productId = {},
        const QStringList &categoryLines = {}) const;
    // The same calendar without its events: its properties and the zones the
    // events' own files defined, for a caller that writes the events itself.
    WBRKIcalComponentPtr calendarHeadForEvents(const QList<WBRKEvent *> &events, const QString &productId = {},
        const QStringList &categoryLines = {}) const;
    // An export of the events: each series once, as its source (rule, extra
    // and exception dates, attendees) followed by the instances moved from it
    // (RECURRENCE-ID); a generated instance stands for its series.
    QByteArray icsDataWithEvents(const QList<WBRKEvent *> &events, const QString &productId = {},
        const QStringList &categoryLines = {}) const;
    // The events an export writes for those asked, in that order.
    static QList<WBRKEvent *> seriesToWrite(const QList<WBRKEvent *> &events);
    // Writes the file; on failure the sentence to show the user comes back
    // in `error` (this library shows nothing itself).
    bool saveToIcsFile(const QString &path, const QList<WBRKEvent *> &events, const QString &productId = {},
        QString *error = nullptr) const;

protected:
    // Forgets the cache of never-ending sources.
    void forgetInfiniteSources();
    // Forgets every record: the context is reset and, for a store without
    // file, both in-memory stores are replaced by empty ones.
    void resetContents();

private Q_SLOTS:
    void mocObjectsDidChange(const platform::ContextNotification &notification);

private:
    // Starts the alarms of the alarm's owner again unless it repeats.
    static void restartPlainOwner(WBRKAlarm *alarm);
    void open(const WBRKDayWindows &windows);
    // Expands the recurring sources as opening does: those of a finite rule
    // and the never-ending ones, walked up to `reference`.
    void expandSources(const QList<WBRKEvent *> &finite, const QList<WBRKEvent *> &endless,
        const WBRKDayWindows &windows, const QDateTime &reference);
    void expandSourceAtOpening(WBRKEvent *source, bool endless, const WBRKDayWindows &windows,
        const QDateTime &reference);
    // Expands the sources whose occurrences carry alarms and leaves the
    // others to expandDeferredSources().
    void deferExpansion(const WBRKDayWindows &windows, const QDateTime &reference, const QDateTime &endOfDay);
    // The alarms of the primary store's recurring sources (not occurrences),
    // in the store's order.
    QList<platform::ManagedObject *> alarmsOfSourcesAtOpening() const;
    // Reads at once what expanding the sources reads of each: their moved
    // instances, exception dates and, when alarms are managed, alarms.
    void prefetchExpansionReads(const QList<platform::ManagedObject *> &sources) const;
    // Each answers whether its fetches ran: a patch whose fetch failed is
    // not recorded as applied.
    bool _patchOwnerIsAReply();
    bool _patchOrphanDetached();
    bool _patchAllDayWrongTimeZone();
    QList<platform::ManagedObject *> fetch(const QString &entity, const QString &format,
        const QVariantList &arguments, const QList<platform::PersistentStore *> &stores,
        const char *operation, bool *ok = nullptr, const FetchFailureLine &failureLine = {}) const;
    QList<platform::ManagedObject *> runTemplate(const QString &name, const QVariantMap &variables = {},
        bool *ok = nullptr, const FetchFailureLine &failureLine = {}) const;
    bool passesInfiniteTest(const WBRKEvent *event) const;
    // Whether the cache of never-ending sources was never filled since it
    // was last forgotten.
    bool infiniteSourcesUnasked() const;
    // In the compact form, makes the events of the generated occurrences
    // that overlap [left, right], so that store queries see them.
    void makeOccurrencesBetween(const QDateTime &left, const QDateTime &right);
    // In the compact form, makes the events of every generated occurrence:
    // for the questions about all events, which the full form answers with
    // them.
    void makeEveryOccurrence();
    // The compact store's adapter: the whole event of a generated row, and
    // the stored events of a range as occurrences.
    WBRKEvent *makeForRow(WBRKEvent *source, const WBRKOccurrence &occurrence);
    QList<WBRKOccurrence> storedBetween(const QDateTime &left, const QDateTime &right);

    std::shared_ptr<platform::PersistentStoreCoordinator> m_coordinator;
    std::unique_ptr<WBRKManagedObjectContext> m_context;
    platform::PersistentStore *m_primaryStore = nullptr;
    platform::PersistentStore *m_inMemoryStore = nullptr;
    platform::ObjectStoreError m_openFailure;
    WBRKCategoryLookup m_categoryController;
    QString m_archivePath;
    bool m_shouldCreateMetadata = false;
    QString m_metadataDirectoryPath;
    QString m_metadataFileExtension;
    std::unique_ptr<QSet<WBRKEvent *>> m_infiniteSources;
    QDateTime m_latestInfiniteDate;
    bool m_shouldManageAlarms = true;
    OccurrenceForm m_occurrenceForm = OccurrenceForm::Full;
    std::unique_ptr<WBRKCompactOccurrences> m_occurrences;
    struct DeferredExpansion;
    std::unique_ptr<DeferredExpansion> m_deferred;
};
