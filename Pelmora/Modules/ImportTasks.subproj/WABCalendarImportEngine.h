#pragma once

#include "WBRKICSImporter.h"
#include "WBRKICSImporterManager.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QVariantList>

class WABCalendarImportEngine;

namespace platform {
class ManagedObjectContext;
}

// What a calendar import reports, all optional.
class WABCalendarImportObserver
{
public:
    virtual ~WABCalendarImportObserver() = default;
    // True: one progress step per file of a calendar folder; else one per
    // component.
    virtual bool importerShouldNotifyProgressForEachFile(WABCalendarImportEngine *) { return false; }
    // type: 0 tasks, 1 events, 2 files.
    virtual void importerWillStartImportingNode(WABCalendarImportEngine *, const QVariantMap &, int /*type*/,
                                                int /*index*/, int /*count*/)
    { }
    virtual void importerDidCancelImporting(WABCalendarImportEngine *) { }
    virtual void importerDidFinishImportingFile(WABCalendarImportEngine *, const QString &) { }
    virtual void importerDidFinishImporting(WABCalendarImportEngine *, bool /*wasCanceled*/) { }
};

// Imports calendar nodes into the task and event stores: a node is a map
// with "path" (an ".ics" or ".vcs" file, or a calendar folder holding one
// item file per event in "Events/"), "name", "importTasks", "importEvents"
// and "ThemeColor". Every imported master gets a unique id of its own, the
// same at each import of its item: a file imported again updates its tasks
// and events (and their detached occurrences, matched by RECURRENCE-ID)
// instead of adding copies. Detached occurrences find their master among
// those imported in the same run.
// The records a file adds are saved in batches while it is read, and their
// values let go of (read again when used), the memory freed and the pages of
// the store's file the save read given back to the system, so that a large
// file does not keep every record it gave in memory: a file that reads into a record it did
// not add (an earlier import of its items) keeps every record unsaved
// instead, for a cancel to give the earlier values back. The rest stays
// unsaved in the stores' contexts: the observer saves it.
//
// While it runs the engine lets the event loop run now and then (the
// progress panel repaints, its cancel button answers). A cancel, by that
// button or by a quit (the engine is a WABLongOperation meanwhile), stops
// after the record being read and takes back everything the file being
// imported had changed: a file is kept whole or not at all. Records the
// file added are deleted again even when something saved a store while the
// import let events through (the deletions stand for the next save). What
// was changed while the import let events through (a record edited in
// another window, saved or not) is not the file's and stays. Files finished
// before the cancel stay, for the observer to save.
//
// Each file is checked first (WBRKICSImporter::checkFileAtPath): one that
// cannot be imported is left alone, and outcomes() tells what became of it;
// one that can is imported from the calendar the check read.
class WABCalendarImportEngine : public WBRKICSImporterManager
{
    Q_OBJECT

public:
    explicit WABCalendarImportEngine(QObject *parent = nullptr);
    ~WABCalendarImportEngine() override;

    void setObserver(WABCalendarImportObserver *observer) { m_observer = observer; }
    // The category every imported master gets when no category is made for
    // its node; cleared at the end of every run.
    void setCategoryToAssign(const QString &uniqueId) { m_categoryToAssign = uniqueId; }
    QString categoryToAssign() const { return m_categoryToAssign; }
    // The period the tasks module (events true: the events module) shows:
    // the recurrences a file brings are expanded into it too, beside the
    // next seven days.
    using ShownPeriodProvider = std::function<std::optional<std::pair<QDateTime, QDateTime>>(bool events)>;
    void setShownPeriodProvider(ShownPeriodProvider provider) { m_shownPeriod = std::move(provider); }
    // Makes one category per node (named and coloured after it); the
    // function answers the new category's unique id.
    using CategoryMaker = std::function<QString(const QVariantMap &node)>;
    void setCategoryMaker(CategoryMaker maker) { m_categoryMaker = std::move(maker); }

    // What became of one file of a node that asked for something.
    struct FileOutcome
    {
        QString path;
        WBRKICSImporter::FileCheck::Verdict verdict = WBRKICSImporter::FileCheck::Verdict::Importable;
        int events = 0; // the events and tasks imported from it, detached
        int tasks = 0;  // occurrences not counted
        // Events of a file refused for want of a start (a calendar folder's
        // items are not refused).
        int eventsWithoutStart = 0;
        // Components set aside as older versions of an item (one UID) the
        // file holds again: the latest version is the one imported.
        int olderEvents = 0;
        int olderTasks = 0;
        // Of the events and tasks counted, those a batch saved while the
        // file was read: the stores hold them whatever becomes of the save
        // at the file's end.
        int eventsSaved = 0;
        int tasksSaved = 0;
        // The import was cancelled while this file was read: everything it
        // gave was taken back (its counts are 0).
        bool cancelled = false;
    };
    // The files of the last run, in the order they were met.
    QList<FileOutcome> outcomes() const { return m_outcomes; }

    bool isRunning() const { return m_running; }
    // Runs synchronously; a second run while one is going is refused (false).
    // A quit meanwhile cancels it, and runs once it has returned.
    bool importNodes(const QVariantList &nodes, bool createCategories);
    void cancelImport();
    bool shouldCancel() const { return m_cancel; }

    // The importer's delegate.
    QString categoryUniqueIdForImportedCalendarElement(WBRKCalendarElement *element,
                                                       WBRKICSImporter *importer) override;
    bool importerShouldImportCalendarElementComponent(WBRKICSImporter *importer, icalcomponent *root) override;
    void importerDidImportElement(WBRKICSImporter *importer, WBRKCalendarElement *element) override;

private:
    // fileNode: the node is this one file rather than a calendar folder.
    void importFile(const QVariantMap &node, const QString &path, bool fileNode);
    // Takes back what the file being imported added or changed.
    void discardFileChanges();
    QList<platform::ManagedObjectContext *> storeContexts() const;
    // Turns the stores' recording of changes on or off.
    void setRecordingChanges(bool on);
    // Lets the event loop run, at most a few times a second.
    void letEventsThrough();
    // Saves the records the file added so far and lets go of their values
    // (see importerDidImportElement); withMovedOccurrences: the file moves
    // occurrences of its series.
    void saveFileBatch(bool withMovedOccurrences);

    WABCalendarImportObserver *m_observer = nullptr;
    CategoryMaker m_categoryMaker;
    ShownPeriodProvider m_shownPeriod;
    QString m_categoryToAssign;
    QString m_nodeCategory;
    QVariantMap m_node;
    bool m_perFile = false;
    bool m_running = false;
    bool m_cancel = false;
    bool m_createCategories = false;
    bool m_categoryMade = false;
    int m_counts[2] = {0, 0};
    int m_indexes[2] = {0, 0};
    // A record the file being imported touched, and whether the file added it.
    struct FileElement
    {
        QPointer<WBRKCalendarElement> element;
        bool added = false;
    };
    QList<FileElement> m_fileElements;
    // The records of the file added since the last save of a batch, the
    // characters of their notes, and the first of m_fileElements not saved
    // by one yet.
    int m_unsavedAdded = 0;
    qsizetype m_unsavedNoteCharacters = 0;
    qsizetype m_firstUnsaved = 0;
    // Whether the file may still be saved in batches: it has read into no
    // record it did not add, and no save of a batch failed.
    bool m_savesBatches = true;
    QElapsedTimer m_sinceEvents;
    int m_imported = 0;
    QList<FileOutcome> m_outcomes;
};
