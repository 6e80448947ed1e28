#include "WABCalendarImportEngine.h"

#include "WABLongOperation.h"
#include "WBRKDayClock.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKICSImporter.h"
#include "WBRKIcalPointers.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodoManager.h"
#include "WBRKVcsConversion.h"

#include "platform/objectstore/ManagedObjectContext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopedValueRollback>

#include <malloc.h>

namespace {

// How often a running import lets the event loop run.
constexpr int eventsIntervalMs = 50;

// How many records a file adds before the engine saves them (see
// WABCalendarImportEngine::saveFileBatch), or how many characters their
// notes hold, whichever comes first: enough that the saves cost little
// beside the reading, few enough that a batch weighs little in memory
// however long the records' texts.
constexpr int recordsPerSavedBatch = 8000;
constexpr qsizetype noteCharactersPerSavedBatch = 1024 * 1024;

// A calendar file rather than a calendar folder. The names are taken in any
// case, as the drops that hand files to the import take them: "X.VCS" is a
// file to read, not a folder to look into. An ".ics.txt" file, which the
// open panel offers (calendars saved as text by mail programs), is iCalendar
// text too: looked into as a folder it would give nothing without a word.
bool isFilePath(const QString &path)
{
    return path.endsWith(QLatin1String(".ics"), Qt::CaseInsensitive)
        || path.endsWith(QLatin1String(".ics.txt"), Qt::CaseInsensitive) || WBRKVcsConversion::isVcsFileName(path);
}

bool wantsSomething(const QVariantMap &node)
{
    return node.value(QStringLiteral("importTasks")).toBool() || node.value(QStringLiteral("importEvents")).toBool();
}

} // namespace

WABCalendarImportEngine::WABCalendarImportEngine(QObject *parent)
    : WBRKICSImporterManager(parent)
{
}

WABCalendarImportEngine::~WABCalendarImportEngine() = default;

void WABCalendarImportEngine::cancelImport()
{
    m_cancel = true;
}

bool WABCalendarImportEngine::importNodes(const QVariantList &nodes, bool createCategories)
{
    if (m_running)
        return false;
    QScopedValueRollback running(m_running, true);
    const WABLongOperation operation([this] { cancelImport(); });
    m_sinceEvents.start();
    m_perFile = m_observer && m_observer->importerShouldNotifyProgressForEachFile(this);
    m_cancel = false;
    m_createCategories = createCategories;
    m_outcomes.clear();
    // The recurrences are expanded into the seven days from now (the
    // moment of this run, not of the engine's making: from that moment to
    // the same moment seven days on, as the stores do when they open) and
    // into the periods the tasks and events modules show.
    const QDateTime now = WBRKDayClock::sharedInstance()->now();
    setLowerDateBoundForRecurrenceReset(now);
    setHigherDateBoundForRecurrenceReset(now.addDays(7));
    for (const bool events : {false, true}) {
        QList<std::pair<QDateTime, QDateTime>> shown;
        if (m_shownPeriod)
            if (const auto period = m_shownPeriod(events); period && period->first.isValid() && period->second.isValid())
                shown.append(*period);
        setAdditionalRecurrenceWindows(events, shown);
    }
    for (const QVariant &value : nodes) {
        if (m_cancel)
            break;
        m_node = value.toMap();
        m_nodeCategory.clear();
        m_categoryMade = false;
        const QString path = m_node.value(QStringLiteral("path")).toString();
        if (isFilePath(path)) {
            if (QFileInfo::exists(path)) {
                // A calendar kept in one file (the desktop's local calendars)
                // is one step of a per-file progress.
                if (m_perFile && m_observer)
                    m_observer->importerWillStartImportingNode(this, m_node, 2, 0, 1);
                importFile(m_node, path, true);
            } else if (wantsSomething(m_node)) {
                m_outcomes.append({path, WBRKICSImporter::FileCheck::Verdict::Unreadable});
            }
        } else {
            const QDir events(QDir(path).filePath(QStringLiteral("Events")));
            const QStringList entries = events.exists() ? events.entryList(QDir::Files, QDir::Name) : QStringList();
            for (int i = 0; i < entries.size() && !m_cancel; ++i) {
                if (m_perFile && m_observer)
                    m_observer->importerWillStartImportingNode(this, m_node, 2, i, int(entries.size()));
                importFile(m_node, events.filePath(entries.at(i)), false);
            }
        }
        if (m_observer)
            m_observer->importerDidFinishImportingFile(this, path);
    }
    if (m_observer)
        m_observer->importerDidFinishImporting(this, m_cancel);
    m_categoryToAssign.clear();
    return true;
}

void WABCalendarImportEngine::importFile(const QVariantMap &node, const QString &path, bool fileNode)
{
    if (!wantsSomething(node))
        return;
    const bool tasks = node.value(QStringLiteral("importTasks")).toBool();
    const bool events = node.value(QStringLiteral("importEvents")).toBool();
    WBRKICSImporter::FileCheck check = WBRKICSImporter::checkFileAtPath(path);
    m_outcomes.append({path, check.verdict});
    if (check.verdict != WBRKICSImporter::FileCheck::Verdict::Importable)
        return;
    const std::unique_ptr<WBRKICSImporter> importer = WBRKICSImporter::newImporter();
    importer->setDelegate(this);
    importer->setTodoManager(tasks ? todoManager() : nullptr);
    importer->setEventManager(events ? eventManager() : nullptr);
    // An event of a calendar file without a start would be a blank event; a
    // calendar folder's item files are each one item, taken as they are.
    importer->setRefusesEventsWithoutStart(fileNode);
    m_counts[0] = m_counts[1] = 0;
    m_indexes[0] = m_indexes[1] = 0;
    m_fileElements.clear();
    m_unsavedAdded = 0;
    m_unsavedNoteCharacters = 0;
    m_firstUnsaved = 0;
    m_savesBatches = true;
    // What the event store's opening left to expand is expanded before the
    // file adds its records (its search would go through all of them) and
    // is not the file's: a cancel keeps it.
    if (events && eventManager())
        eventManager()->expandDeferredSources();
    // The file's own changes are recorded, not what is done while the import
    // lets events through (a record edited meanwhile, work of the program
    // that comes due): a cancel takes back the file's alone.
    setRecordingChanges(true);
    importer->importCheckedFileAtPath(path, check);
    setRecordingChanges(false);
    // The records hold nothing of the calendar read: it goes off the path
    // the save and the report wait on.
    WBRKReleaseCalendarInBackground(std::move(check.calendar));
    check.records.reset();
    FileOutcome &outcome = m_outcomes.last();
    outcome.eventsWithoutStart = importer->tally().eventsWithoutStart;
    outcome.olderEvents = importer->tally().olderEvents;
    outcome.olderTasks = importer->tally().olderTasks;
    if (m_cancel) {
        discardFileChanges();
        // Nothing of the file stays: the report counts nothing of it.
        outcome.cancelled = true;
        outcome.events = outcome.tasks = 0;
        outcome.eventsSaved = outcome.tasksSaved = 0;
        if (m_observer)
            m_observer->importerDidCancelImporting(this);
    }
    _importingElementsAtPathDidFinishWithSuccess(path, !m_cancel);
    m_fileElements.clear();
    for (platform::ManagedObjectContext *context : storeContexts())
        context->clearRecordedChanges();
}

void WABCalendarImportEngine::setRecordingChanges(bool on)
{
    for (platform::ManagedObjectContext *context : storeContexts())
        context->setRecordingChanges(on);
}

QList<platform::ManagedObjectContext *> WABCalendarImportEngine::storeContexts() const
{
    QList<platform::ManagedObjectContext *> contexts;
    if (auto *tasks = qobject_cast<WBRKTodoManager *>(todoManager()); tasks && tasks->managedObjectContext())
        contexts.append(tasks->managedObjectContext());
    if (WBRKEventManager *events = eventManager(); events && events->managedObjectContext())
        contexts.append(events->managedObjectContext());
    return contexts;
}

void WABCalendarImportEngine::discardFileChanges()
{
    // Every unsaved change the file made is taken back: its records not
    // saved yet go, records read again into (an earlier import of the same
    // items) and the alarms, attendees and categories it touched get their
    // saved values back. Changes made while the import let events through
    // are not the file's and stay, saved or not.
    for (platform::ManagedObjectContext *context : storeContexts()) {
        context->rollbackObjects(context->recordedChanges());
        context->clearRecordedChanges();
    }
    // Records of the file a save stored meanwhile are deleted (the views
    // showing them are told), their alarms and attendees with them.
    for (const FileElement &entry : std::as_const(m_fileElements)) {
        WBRKCalendarElement *element = entry.element;
        platform::ManagedObjectContext *context = element ? element->managedObjectContext() : nullptr;
        if (!context || element->isDeleted())
            continue;
        if (entry.added)
            context->deleteObject(element);
        else
            context->refreshObject(element, false);
    }
    for (platform::ManagedObjectContext *context : storeContexts())
        context->processPendingChanges();
}

void WABCalendarImportEngine::saveFileBatch(bool withMovedOccurrences)
{
    m_unsavedAdded = 0;
    m_unsavedNoteCharacters = 0;
    QList<WBRKCalendarElement *> batch;
    for (qsizetype i = m_firstUnsaved; i < m_fileElements.size(); ++i)
        if (WBRKCalendarElement *element = m_fileElements.at(i).element)
            batch.append(element);
    m_firstUnsaved = m_fileElements.size();
    // The records whose occurrences are made now are saved whole and need
    // not be read again; moved occurrences, and the series of a file that
    // moves some, wait for the end of the file, where their occurrences are
    // made with all of them known.
    const QList<WBRKCalendarElement *> done = resetElementsNow(batch, !withMovedOccurrences);
    bool saved = true;
    if (auto *tasks = qobject_cast<WBRKTodoManager *>(todoManager());
        tasks && tasks->managedObjectContext() && tasks->managedObjectContext()->hasChanges())
        saved = tasks->saveToArchive() && saved;
    if (WBRKEventManager *events = eventManager();
        events && events->managedObjectContext() && events->managedObjectContext()->hasChanges())
        saved = events->saveToArchive() && saved;
    if (!saved) {
        // What could not be saved stays unsaved, for the observer's save to
        // try again and report.
        m_savesBatches = false;
        return;
    }
    // Everything the file gave so far is in the stores: what a cancel takes
    // back of it is found in m_fileElements, and the stores' notes of the
    // changes saved would only grow with the file (a change made again is
    // noted again).
    for (platform::ManagedObjectContext *context : storeContexts())
        context->clearRecordedChanges();
    if (!m_outcomes.isEmpty()) {
        m_outcomes.last().eventsSaved = m_outcomes.last().events;
        m_outcomes.last().tasksSaved = m_outcomes.last().tasks;
    }
    // The saved records are read again from their stores when used; a
    // cancel still finds them in m_fileElements and deletes them.
    QHash<platform::ManagedObjectContext *, QList<platform::ManagedObject *>> byContext;
    for (WBRKCalendarElement *element : done)
        if (platform::ManagedObjectContext *context = element->managedObjectContext())
            byContext[context].append(element);
    for (auto it = byContext.cbegin(); it != byContext.cend(); ++it)
        it.key()->releaseSavedValues(it.value());
    // The values let go of and what the save used lie between the records
    // kept: their pages go back to the system now, before the next batch
    // fills the heap again, or each batch would raise the peak by them. So
    // do the pages of the stores' files their saves read through a mapping,
    // or the resident size would grow with the store.
    malloc_trim(0);
    for (platform::ManagedObjectContext *context : storeContexts())
        context->releaseMappedStorePages();
}

void WABCalendarImportEngine::letEventsThrough()
{
    if (!QCoreApplication::instance() || m_sinceEvents.elapsed() < eventsIntervalMs)
        return;
    setRecordingChanges(false);
    QCoreApplication::processEvents();
    setRecordingChanges(true);
    m_sinceEvents.restart();
}

bool WABCalendarImportEngine::importerShouldImportCalendarElementComponent(WBRKICSImporter *importer, icalcomponent *)
{
    // The counts of the file give the progress of each kind.
    const WBRKICSImporter::Contents contents = importer->importedContents();
    m_counts[0] = contents.todos;
    m_counts[1] = contents.events;
    const bool publish = contents.published;
    const bool wanted = (m_node.value(QStringLiteral("importTasks")).toBool() && m_counts[0] > 0)
        || (m_node.value(QStringLiteral("importEvents")).toBool() && m_counts[1] > 0);
    // One entry per record the file touches, at most one per item: the
    // list is sized once rather than grown while a large file is read.
    if (publish && wanted) {
        m_fileElements.reserve(m_fileElements.size() + contents.todos + contents.events);
        // Likewise the stores' tables of objects, for the records the file adds.
        if (auto *tasks = qobject_cast<WBRKTodoManager *>(todoManager());
            tasks && tasks->managedObjectContext() && m_node.value(QStringLiteral("importTasks")).toBool())
            tasks->managedObjectContext()->reserveForInsertions(contents.todos);
        if (WBRKEventManager *events = eventManager();
            events && events->managedObjectContext() && m_node.value(QStringLiteral("importEvents")).toBool())
            events->managedObjectContext()->reserveForInsertions(contents.events);
    }
    // A node's category is made with the first file that brings something
    // of a kind the node takes (for a calendar folder, rather than as soon
    // as it lists a file): a calendar that gives nothing, or only items of
    // the kind left out, leaves no empty category behind.
    if (publish && wanted && m_createCategories && !m_categoryMade && m_categoryMaker) {
        m_categoryMade = true;
        m_nodeCategory = m_categoryMaker(m_node);
    }
    return publish;
}

QString WABCalendarImportEngine::categoryUniqueIdForImportedCalendarElement(WBRKCalendarElement *, WBRKICSImporter *)
{
    return m_nodeCategory.isEmpty() ? m_categoryToAssign : m_nodeCategory;
}

void WABCalendarImportEngine::importerDidImportElement(WBRKICSImporter *importer, WBRKCalendarElement *element)
{
    // Read before anything can save it: a record the file adds is still unsaved.
    const bool added = element->isInserted();
    WBRKICSImporterManager::importerDidImportElement(importer, element);
    const int kind = qobject_cast<WBRKEvent *>(element) ? 1 : 0;
    if (!m_outcomes.isEmpty() && !element->isRecurrence())
        ++(kind == 1 ? m_outcomes.last().events : m_outcomes.last().tasks);
    if (!m_perFile && m_observer)
        m_observer->importerWillStartImportingNode(this, m_node, kind, m_indexes[kind], m_counts[kind]);
    ++m_indexes[kind];
    m_fileElements.append({element, added});
    // A record read into again is saved with the file, not before: a cancel
    // gives it its earlier values back.
    if (!added)
        m_savesBatches = false;
    else if (m_savesBatches) {
        ++m_unsavedAdded;
        m_unsavedNoteCharacters += element->note().size();
    }
    if (m_savesBatches && !m_cancel
        && (m_unsavedAdded >= recordsPerSavedBatch || m_unsavedNoteCharacters >= noteCharactersPerSavedBatch))
        saveFileBatch(importer->importsMovedOccurrences());
    // Lets the progress panel repaint and a click on its cancel button (or a
    // quit) through; the running flag refuses a second run meanwhile.
    letEventsThrough();
    if (m_cancel)
        importer->cancel();
}
