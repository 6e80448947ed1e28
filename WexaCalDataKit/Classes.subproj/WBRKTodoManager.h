#pragma once

#include "WBRKIcalPointers.h"
#include "WBRKCategoryLookup.h"
#include "WBRKElementStore.h"
#include "WBRKExpansionOptions.h"
#include "WBRKOccurrenceTable.h"

#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QVariant>

#include <memory>
#include <optional>

namespace platform {
class ManagedObject;
class PersistentStore;
class PersistentStoreCoordinator;
struct ObjectStoreError;
struct ContextNotification;
}
class WBRKAlarm;
class WBRKManagedObjectContext;
class WBRKTodo;

// A day window [start, end] in which occurrences are generated.
using WBRKDateWindow = QPair<QDateTime, QDateTime>;

// How the store generates occurrences while opening: every occurrence of
// every finite rule (no window), none at all, or those in the windows.
struct WBRKOccurrenceWindows
{
    enum class Mode { All, None, Windows };
    Mode mode = Mode::All;
    QList<WBRKDateWindow> windows;

    static WBRKOccurrenceWindows all() { return {}; }
    static WBRKOccurrenceWindows none() { return { Mode::None, {} }; }
    static WBRKOccurrenceWindows between(const QList<WBRKDateWindow> &windows)
    {
        return { Mode::Windows, windows };
    }
};

// The task store: one task file (or memory) plus an in-memory store of the
// occurrences generated from recurring tasks, in one context owned here.
// Opening repairs old data once (three patches recorded in the file's
// metadata), expands the recurring tasks and saves.
class WBRKTodoManager : public WBRKElementStore
{
    Q_OBJECT

public:
    // Without a path the primary store lives in memory.
    explicit WBRKTodoManager(const QString &archivePath = {},
        const WBRKOccurrenceWindows &windows = WBRKOccurrenceWindows::all(), QObject *parent = nullptr);
    ~WBRKTodoManager() override;

    // False when the task file could not be opened; then the store holds
    // nothing and refuses every change (openError says why).
    bool isOpen() const override;
    QString openError() const override;

    WBRKManagedObjectContext *managedObjectContext() const override;
    std::shared_ptr<platform::PersistentStoreCoordinator> persistentStoreCoordinator() const;
    platform::PersistentStore *primaryStore() const override;
    platform::PersistentStore *inMemoryStore() const override;
    // Saving (saveToArchive), finding a source by id, removing a category
    // (removeCategoryWithUniqueId) and the alarm queries (findAlarmsSinceNow,
    // findAlarmsFiringBetween, findTodayAlarms, findUnfiredAlarms...) are the
    // element store's; the generated occurrences' alarms fire from the
    // in-memory store. A task's detached occurrences are its recurtodos; its
    // calendar is the export's (seriesToWrite, then calendarWithTasks).
    QList<WBRKCalendarElement *> detachedOccurrences(const WBRKCalendarElement *source) const override;
    void addDetachedOccurrence(WBRKCalendarElement *source, WBRKCalendarElement *occurrence) override;
    WBRKIcalComponentPtr calendarWithElements(const QList<WBRKCalendarElement *> &elements) const override;
    QString archivePath() const;

    const WBRKCategoryLookup &categoryController() const;
    void setCategoryController(WBRKCategoryLookup controller);
    bool shouldManageAlarms() const;
    void setShouldManageAlarms(bool manage);
    bool shouldCreateMetadata() const;
    void setShouldCreateMetadata(bool create);
    QString metadataDirectoryPath() const;
    void setMetadataDirectoryPath(const QString &path);
    QString metadataFileExtension() const;
    void setMetadataFileExtension(const QString &extension);

    // Rebuilds every metadata file; false when metadata is off.
    bool createLackingMetadataFiles();
    void resetMetadataDirectory();

    // The patch keys of the task file's metadata.
    static QStringList patchKeys();

    // --- Recurrence expansion -------------------------------------------------------
    // Answers how many instances of the rule were looked at.
    int resetRecurrenceForTask(WBRKTodo *task, const WBRKExpansionOptions &options = {});
    // A generated occurrence made into a stored task of its own; nothing when
    // it is already detached. The caller deletes the old occurrence and saves.
    WBRKTodo *detachFromSource(WBRKTodo *occurrence);

    // --- Occurrences in compact form ---------------------------------------------------
    // The expansion keeps a generated occurrence as a row of the occurrence
    // table; a whole task of the in-memory store is made for it only when
    // asked for (below, the store's queries, a source's occurences()) or
    // when its source's alarms are managed.
    //
    // Every task of [left, right] (both ends count; a task spans from its
    // start, else its due date, to its due date): single tasks and detached
    // occurrences of the primary store, and the generated occurrences of the
    // table. Sorted by start. Makes no task.
    QList<WBRKOccurrence> occurrencesBetween(const QDateTime &left, const QDateTime &right);
    // The whole task of an occurrence, made for a generated one on first use
    // (the same task every time after); null when its source has gone.
    WBRKTodo *taskForOccurrence(const WBRKOccurrence &occurrence);
    // Makes the whole tasks of generated occurrences not made yet: those of
    // a source (overlapping [left, right] when given), of a range, or all.
    void makeOccurrencesOf(WBRKTodo *source);
    void makeOccurrencesOf(WBRKTodo *source, const QDateTime &left, const QDateTime &right);
    void makeOccurrencesBetween(const QDateTime &left, const QDateTime &right);
    void makeEveryOccurrence();
    const WBRKOccurrenceTable &occurrenceTable() const;

    // --- Queries ------------------------------------------------------------------------
    // The bounds of the stored days of the local days from `left` to
    // `right`: the first second of the first day and the last second of the
    // last one, in GMT (a day is stored as 12:00 GMT).
    static WBRKDateWindow storedDaysBetween(const QDateTime &left, const QDateTime &right);
    QList<WBRKTodo *> findTasksFromDate(const QDateTime &left, const QDateTime &right);
    // The tasks neither completed nor cancelled whose start (or due) day
    // is one of the local days from `left` to `right`.
    QList<WBRKTodo *> findUncompletedTasksFromStartDate(const QDateTime &left, const QDateTime &right);
    QList<WBRKTodo *> findUncompletedTasksFromDueDate(const QDateTime &left, const QDateTime &right);
    QList<WBRKTodo *> findDeterminatedRecurTasks();
    QList<WBRKTodo *> findInfiniteTasksFromDate(const QDateTime &date);
    WBRKTodo *findSourceTaskWithUniqueId(const QString &uniqueId);
    WBRKTodo *findDetachedOccurenceTaskWithUniqueId(const QString &uniqueId);
    QList<WBRKTodo *> findOccurencesTaskWithUniqueId(const QString &uniqueId);
    // Any stored task with that id, source, occurrence or detached alike
    // (the first of several, which is logged). Kept for old callers: it
    // logs that findSourceTaskWithUniqueId or findOccurencesTaskWithUniqueId
    // say what they want instead.
    WBRKTodo *findTaskWithUniqueId(const QString &uniqueId);
    WBRKTodo *findTaskWithURI(const QUrl &uri);
    QList<WBRKTodo *> findAllTasks();
    QList<WBRKTodo *> findAllSpotlightedTasks();
    // Meant for the trash store file, whose tasks are all trashed ones.
    QList<WBRKTodo *> findAllTrashedTasks();
    // The task smart groups (TodoSmartGroup objects).
    QList<platform::ManagedObject *> findTaskSmartFilters();
    QList<WBRKTodo *> findAllRecurTasks();
    QList<WBRKTodo *> findAllInvitTasks();
    // Alarm repair: alarms of plain tasks that have no fire date get one.
    void resetAlarmsWithNoFireDate();
    // Alarm repair: absolute triggers from yesterday on, once stored as local
    // wall-clock readings, become the same reading in GMT. It moves every
    // trigger it touches, so it runs once per store; `triggerDatesRereadKey`
    // in the store's metadata records that it has (a new file gets it at once).
    void resetAlarmsWithTriggerDate();
    static QString triggerDatesRereadKey();

    // --- iCalendar export ---------------------------------------------------------------
    // The calendar icsDataWithTasks writes, for a caller that changes it
    // before writing it itself.
    WBRKIcalComponentPtr calendarWithTasks(const QList<WBRKTodo *> &tasks, const QString &productId = {},
        const QStringList &categoryLines = {}) const;
    // That calendar without its tasks (its own properties), for a caller that
    // writes the tasks after it one at a time.
    WBRKIcalComponentPtr calendarHeadForTasks(const QString &productId = {}, const QStringList &categoryLines = {}) const;
    // The tasks a file holds for those asked, in that order: each series once
    // with its moved occurrences after all the series, no generated occurrence.
    static QList<WBRKTodo *> seriesToWrite(const QList<WBRKTodo *> &tasks);
    // A VCALENDAR of the tasks. `categoryLines` are whole property lines
    // added after the calendar's own, in their order: "X-CATEGORYID:" lines
    // ("X-CATEGORYID:id<![name]!>#RRGGBB") by their value, any other one as
    // libical reads it (nothing when it cannot, or when it holds a line
    // break). Empty on failure.
    QByteArray icsDataWithTasks(const QList<WBRKTodo *> &tasks, const QString &productId = {},
        const QStringList &categoryLines = {}) const;
    // Writes the file; on failure the sentence to show the user comes back
    // in `error` (this library shows nothing itself).
    bool saveToIcsFile(const QString &path, const QList<WBRKTodo *> &tasks, const QString &productId = {},
        QString *error = nullptr) const;

protected:
    // Forgets the cache of never-ending sources.
    void forgetInfiniteSources();
    // Forgets every record: the context is reset and, for a store without
    // file, both in-memory stores are replaced by empty ones.
    void resetContents();

private:
    // Starts the alarms of the alarm's owner again unless it repeats.
    static void restartPlainOwner(WBRKAlarm *alarm);
    void mocObjectsDidChange(const platform::ContextNotification &notification);
    QList<WBRKTodo *> findInfiniteTasksBeforeDate(const QDateTime &date);

    struct Private;
    std::unique_ptr<Private> d;
    friend struct Private;
};
