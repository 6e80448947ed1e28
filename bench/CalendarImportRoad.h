#pragma once

// A calendar file imported the way File > Import Calendar… imports it, for
// the benchmarks that time that road: the import engine behind the menu item
// reads the file through the iCalendar importer into an event store made as
// the events module makes its own, and the store is saved at the end, as the
// import sheet saves it. A benchmark using this links the program's objects
// (PelmoraShell).

#include "WABCalendarImportEngine.h"
#include "WBRKDayWindows.h"
#include "WBRKEventManager.h"

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>
#include <QVariantList>
#include <QVariantMap>

#include <chrono>
#include <cstdio>
#include <optional>

namespace benchcalendar {

// Saves the store when the import is done, as the import sheet does.
class SavingObserver : public WABCalendarImportObserver
{
public:
    explicit SavingObserver(WBRKEventManager *events) : m_events(events) { }
    void importerDidFinishImporting(WABCalendarImportEngine *, bool) override { saved = m_events->saveToArchive(); }
    bool saved = false;

private:
    WBRKEventManager *m_events;
};

// Seconds for one import of the file of `count` events at `path` into a new
// event store, opened inside the timing (its recurrences expanded into the
// seven days from now, as the events module opens it) and saved at the end;
// nothing when it did not import and save every event.
inline std::optional<double> importThroughEngine(const QString &path, int count)
{
    QTemporaryDir dir;
    const QVariantList nodes{ QVariantMap{ { QStringLiteral("path"), path }, { QStringLiteral("name"), QStringLiteral("Bench") },
        { QStringLiteral("importEvents"), true }, { QStringLiteral("importTasks"), false } } };
    const auto start = std::chrono::steady_clock::now();
    const QDateTime now = QDateTime::currentDateTime();
    WBRKEventManager events(dir.filePath(QStringLiteral("Events.coredata")), WBRKDayWindows::between({ { now, now.addDays(7) } }));
    WABCalendarImportEngine engine;
    engine.setEventManager(&events);
    SavingObserver observer(&events);
    engine.setObserver(&observer);
    engine.importNodes(nodes, false);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!observer.saved || engine.outcomes().value(0).events != count) {
        std::fprintf(stderr, "the import of %d events gave %d and %s\n", count, engine.outcomes().value(0).events,
            observer.saved ? "saved" : "did not save");
        return std::nullopt;
    }
    return seconds;
}

} // namespace benchcalendar
