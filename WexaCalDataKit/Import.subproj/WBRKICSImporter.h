#pragma once

#include "WBRKIcalPointers.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class WBRKCalendarElement;
class WBRKCalendarElementStore;
class WBRKElementStore;
class WBRKEventManager;
class WBRKICSImporterDelegate;

// Imports one iCalendar (".ics") or vCalendar (".vcs") file, or one iCalendar
// text, into a task store and an event store: the to-dos first, then the
// events, each directly inside the VCALENDAR. Identity and categories come
// from the delegate. Imported records are inserted, validated (a record that
// fails is deleted again) and have their alarms started; the caller saves the
// stores.
class WBRKICSImporter : public QObject
{
    Q_OBJECT

public:
    explicit WBRKICSImporter(QObject *parent = nullptr);
    ~WBRKICSImporter() override;
    static std::unique_ptr<WBRKICSImporter> newImporter();

    WBRKICSImporterDelegate *delegate() const { return m_delegate; }
    void setDelegate(WBRKICSImporterDelegate *delegate) { m_delegate = delegate; }
    // The task store, reached through the task side's registered provider.
    QObject *todoManager() const { return m_todoManager; }
    void setTodoManager(QObject *manager) { m_todoManager = manager; }
    WBRKEventManager *eventManager() const;
    void setEventManager(WBRKEventManager *manager);
    // Reads into `store` the elements of its kind, and nothing of the other.
    void setStore(WBRKElementStore *store);

    // The running import stops after the component it is working on.
    void cancel() { m_shouldCancel = true; }
    bool shouldCancel() const { return m_shouldCancel; }

    // An event without a start (no DTSTART) is refused rather than made a
    // blank event; a detached occurrence takes its start from its series
    // and is not refused. Off by default.
    void setRefusesEventsWithoutStart(bool refuses) { m_refusesEventsWithoutStart = refuses; }
    // What the imports of this importer left out, for a report: the events
    // refused for want of a start, and the components set aside as older
    // versions of an item (one UID, one instance) the same file holds again.
    struct Tally
    {
        int eventsWithoutStart = 0;
        int olderEvents = 0;
        int olderTasks = 0;
    };
    const Tally &tally() const { return m_tally; }

    // Each answers the last imported element, or nothing.
    WBRKCalendarElement *importFileAtPath(const QString &path);
    WBRKCalendarElement *importIcsString(const QString &text);
    WBRKCalendarElement *_importIcsString(const QString &text);

    // What a calendar being imported holds, for a delegate that weighs it
    // before the import: the to-dos and the events directly inside the
    // VCALENDAR, and whether it is published (no METHOD, or METHOD:PUBLISH)
    // rather than a scheduling message. Nothing for no calendar.
    struct Contents {
        int todos = 0;
        int events = 0;
        bool published = true;
    };
    static Contents contentsOf(icalcomponent *calendar);
    // What the calendar being imported holds, from before the delegate is
    // asked whether to import it (importerShouldImportCalendarElementComponent).
    const Contents &importedContents() const { return m_contents; }
    // Whether the components of the kind being imported hold moved
    // occurrences (those come after every series and single item).
    bool importsMovedOccurrences() const { return m_importsMovedOccurrences; }

    // A calendar whose records are parsed one at a time as they are
    // imported (in the .cpp).
    struct CalendarRecords;

    // What a file would give, read as importFileAtPath reads it, before
    // anything is imported: a file that cannot be read, that is not a
    // calendar (random bytes, a lone VEVENT, a vCard), that stops before its
    // END:VCALENDAR, or whose calendar holds no published event or to-do, is
    // not importable. A scheduling message (an invitation, a reply) holds
    // items but is answered by opening it, not imported.
    struct FileCheck {
        enum class Verdict { Importable, Unreadable, NotACalendar, Incomplete, NothingToImport, SchedulingMessage };
        Verdict verdict = Verdict::Unreadable;
        Contents contents;
        QString reason; // the system's words for an unreadable file
        // An importable file's calendar as read, for importCheckedFileAtPath
        // to import without reading the file again.
        std::shared_ptr<icalcomponent> calendar;
        // When set, the calendar above holds all but these records, which
        // the import parses one at a time: a large file is never held parsed
        // whole.
        std::shared_ptr<const CalendarRecords> records;
    };
    static FileCheck checkFileAtPath(const QString &path);
    // Imports the file a check found importable from the calendar the check
    // read (it is imported once: the import may change it); any other check
    // imports the file as importFileAtPath does.
    WBRKCalendarElement *importCheckedFileAtPath(const QString &path, const FileCheck &check);

    // A component of a file as one walk of its properties reads it: whether
    // it is an instance (it has a RECURRENCE-ID), whether it has a start,
    // its UID, and the id it is read with (its X-UID when it has one, else
    // its UID).
    struct ReadComponent
    {
        icalcomponent *component = nullptr;
        bool isInstance = false;
        bool hasStart = false; // a DTSTART
        QString uid;
        QString readId;
        // Which version of the item it is: its SEQUENCE, and its
        // LAST-MODIFIED (its DTSTAMP without one) in seconds, when it has one.
        int sequence = 0;
        std::optional<qint64> stamp;
        // An instance's RECURRENCE-ID as an instant, in ms.
        qint64 instant = 0;
        // The record it is parsed from when imported (see CalendarRecords);
        // -1 when `component` is at hand.
        int record = -1;
    };

private:
    // Imports the to-dos and events of a parsed calendar, and the records
    // of `records` beside it.
    WBRKCalendarElement *importCalendar(icalcomponent *root, const CalendarRecords *records = nullptr);
    // The series and single items a file gave, by UID.
    using ImportedSeries = QHash<QString, QPointer<WBRKCalendarElement>>;
    // The store's source elements by unique id, for one import (in the .cpp).
    class SourceIndex;
    // Imports one component; answers the new running result (null when
    // what it gave is not valid), or nothing when the component is skipped
    // (an instance without a UID). `series` gathers the series read for the
    // instances that follow them; nothing when none follows.
    std::optional<WBRKCalendarElement *> importComponent(
        SourceIndex &sources, const ReadComponent &read, ImportedSeries *series);
    // Imports a series or a single item, known by readId.
    WBRKCalendarElement *importSeries(SourceIndex &sources, icalcomponent *component, const QString &readId);

    WBRKICSImporterDelegate *m_delegate = nullptr;
    QPointer<QObject> m_todoManager;
    QPointer<QObject> m_eventManager;
    bool m_shouldCancel = false;
    bool m_refusesEventsWithoutStart = false;
    Tally m_tally;
    Contents m_contents;
    bool m_importsMovedOccurrences = false;
};
