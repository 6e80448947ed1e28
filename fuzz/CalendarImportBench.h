#pragma once

// Shared by the calendar harnesses: an in-memory event store and task store
// made once for the whole run, and the import as a folder import drives it
// (the folder importer as the importer's delegate, then the expansion of the
// imported recurring elements in one week). Everything imported is read
// back through the views' accessors and the iCalendar writers, and
// forgotten before the next input.
//
// The import itself never saves, so forgetting is a reset of the contexts
// and of the stores' occurrence rows.
// One input in sixteen (by its hash) is also saved: what it saved is deleted
// and that saved too, and only when that leaves a row behind are new stores
// made (making the in-memory SQLite stores costs far more than the import).

#include "FuzzSupport.h"
#include "StoreEmptying.h"

#include "WBRKContactLookup.h"
#include "WBRKElementSyncDictionary.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKICSImporter.h"
#include "WBRKICSImporterManager.h"
#include "WBRKIcalPointers.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"

#include "platform/foundation/Log.h"
#include "platform/objectstore/ManagedObject.h"
#include "platform/objectstore/ObjectStoreError.h"

#include <libical/ical.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>

namespace fuzz {

class CalendarImportBench
{
public:
    // What an input is imported into.
    enum Stores { Events = 1, Tasks = 2 };

    explicit CalendarImportBench(int stores)
        : m_stores(stores)
    {
        // Nothing of the user's: every folder the stores may touch is a fresh one.
        for (const char *name : { "HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME",
                 "XDG_RUNTIME_DIR" })
            qputenv(name, m_home.path().toUtf8());
        qputenv("TZ", "Europe/Paris");
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz";
        static char *argv[] = { name, nullptr };
        static QCoreApplication app(argc, argv);

        // Failures are logged for every bad input: a line costs more than the parse.
        platform::setLogSink([](const QString &) { });
        // A small contact store: one known address, and "me".
        WBRKContactLookup::setResolver([](const QString &uniqueId) -> std::optional<WBRKContactCard> {
            if (uniqueId == QLatin1String("ann:ABPerson"))
                return WBRKContactCard { QStringLiteral("Ann"), QStringLiteral("ann@example.org") };
            if (uniqueId == QLatin1String("me:ABPerson"))
                return WBRKContactCard { QStringLiteral("Me"), QStringLiteral("me@example.org") };
            return std::nullopt;
        });
        WBRKContactLookup::setEmailResolver([](const QString &email) {
            WBRKContactLookup::WBRKEmailMatches matches;
            matches.meUniqueId = QStringLiteral("me:ABPerson");
            if (email.compare(QLatin1String("ann@example.org"), Qt::CaseInsensitive) == 0)
                matches.uniqueIds = { QStringLiteral("ann:ABPerson") };
            else if (email.compare(QLatin1String("me@example.org"), Qt::CaseInsensitive) == 0)
                matches.uniqueIds = { QStringLiteral("me:ABPerson") };
            return matches;
        });

        if (m_stores & Events) {
            m_events = std::make_unique<EventStore>();
            check(m_events->isOpen(), "no in-memory event store");
            m_events->setShouldManageAlarms(false);
        }
        if (m_stores & Tasks)
            openTaskStore();
        // A fixed week: the same input always expands alike.
        m_folderImport.setLowerDateBoundForRecurrenceReset(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
        m_folderImport.setHigherDateBoundForRecurrenceReset(QDateTime(QDate(2024, 3, 8), QTime(0, 0)));
        m_folderImport.setEventManager(m_events.get());
        m_folderImport.setTodoManager(m_tasks.get());
    }

    // Imports the text, expands what it gave, reads every element back and
    // (for some inputs) saves; then forgets everything.
    void run(const QString &text)
    {
        const bool save = qHash(text, 0) % 16 == 0;
        // The folder importer lives across runs, as it does in a folder
        // import: each run hands over only its own elements.
        WBRKICSImporter importer;
        importer.setDelegate(&m_folderImport);
        importer.setEventManager(m_events.get());
        importer.setTodoManager(m_tasks.get());
        const bool imported = importer.importIcsString(text) != nullptr;
        m_folderImport._importingElementsAtPathDidFinishWithSuccess(QString(), imported);
        // What the event loop does next: change notifications, delayed repairs.
        QCoreApplication::processEvents();

        if (m_events)
            checkEvents(save);
        if (m_tasks)
            checkTasks(save);
        reset(save);
    }

private:
    // The event store's own way to forget every record.
    class EventStore : public WBRKEventManager
    {
    public:
        EventStore()
            : WBRKEventManager(QString(), WBRKDayWindows::noExpansion())
        { }
        using WBRKEventManager::resetContents;
        // Enough when nothing was saved: the stores hold no rows.
        void forgetUnsaved()
        {
            managedObjectContext()->reset();
            forgetInfiniteSources();
        }
    };

    // The task store's own way to forget every record.
    class TaskStore : public WBRKTodoManager
    {
    public:
        TaskStore()
            : WBRKTodoManager(QString(), WBRKOccurrenceWindows::none())
        { }
        using WBRKTodoManager::resetContents;
        // Enough when nothing was saved: the stores hold no rows.
        void forgetUnsaved()
        {
            managedObjectContext()->reset();
            forgetInfiniteSources();
        }
    };

    void openTaskStore()
    {
        m_tasks = std::make_unique<TaskStore>();
        check(m_tasks->isOpen(), "no in-memory task store", [&] { return m_tasks->openError(); });
        m_tasks->setShouldManageAlarms(false);
    }

    template <class Store> static void saveAll(Store &store, const char *what)
    {
        platform::ObjectStoreError error;
        check(store.managedObjectContext()->save(&error), what, [&] { return error.description(); });
    }

    // A calendar the writer made is one whole calendar, and (for the inputs
    // that are saved too) parses again. The parse runs libical alone, none of
    // the kit's code, and costs as much as the import's own parse: the other
    // inputs skip it.
    static void checkWritten(const QByteArray &ics, const char *what, bool parse)
    {
        const QByteArray text = ics.trimmed();
        check(text.startsWith("BEGIN:VCALENDAR") && text.endsWith("END:VCALENDAR"), what,
            [&] { return QString::fromUtf8(ics.left(4000)); });
        if (!parse)
            return;
        const WBRKIcalComponentPtr parsed(icalparser_parse_string(ics.constData()));
        check(bool(parsed), what, [&] { return QString::fromUtf8(ics.left(4000)); });
    }

    void checkEvents(bool save)
    {
        // Whatever the import kept passed its validation: it must save.
        if (save)
            saveAll(*m_events, "imported events do not save");
        const QList<WBRKEvent *> events = m_events->findAllEvents();
        for (WBRKEvent *event : events) {
            event->showRecurrence();
            event->prettyPrintSchedule();
            event->pasteboardRepresentation();
            event->durationAsPrettyPrintString();
            WBRKElementSyncDictionary::write(*event);
            event->metaDataRepresentation();
        }
        if (!events.isEmpty())
            checkWritten(m_events->icsDataWithEvents(events), "imported events do not write back", save);
    }

    void checkTasks(bool save)
    {
        if (save)
            saveAll(*m_tasks, "imported tasks do not save");
        const QList<WBRKTodo *> tasks = m_tasks->findAllTasks();
        for (WBRKTodo *task : tasks) {
            task->showRecurrence();
            task->prettyPrintSchedule();
            task->pasteboardRepresentation();
            task->durationAsString();
            task->beforedue();
            task->metaDataRepresentation();
        }
        if (!tasks.isEmpty())
            checkWritten(m_tasks->icsDataWithTasks(tasks), "imported tasks do not write back", save);
    }

    void reset(bool saved)
    {
        if (m_events) {
            forgetOccurrenceRows(*m_events);
            if (saved && !emptyInPlace(*m_events->managedObjectContext(), m_eventsSaved))
                m_events->resetContents();
            else
                m_events->forgetUnsaved();
            dropForgotten(*m_events->managedObjectContext());
        }
        if (m_tasks) {
            forgetOccurrenceRows(*m_tasks);
            if (saved && !emptyInPlace(*m_tasks->managedObjectContext(), m_tasksSaved))
                m_tasks->resetContents();
            else
                m_tasks->forgetUnsaved();
            dropForgotten(*m_tasks->managedObjectContext());
        }
        QCoreApplication::processEvents();
    }

    QTemporaryDir m_home;
    int m_stores;
    std::unique_ptr<EventStore> m_events;
    std::unique_ptr<TaskStore> m_tasks;
    SavedRecords m_eventsSaved, m_tasksSaved;
    WBRKICSImporterManager m_folderImport;
};

} // namespace fuzz
