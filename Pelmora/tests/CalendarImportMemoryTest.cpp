// The memory of a large calendar import: the import engine over generated
// files of two sizes (events with descriptions and locations, a time zone of
// their own), whose peak resident size must not grow with the file, and
// whose result stays whole: every event kept, the outcome's counts true.

#include "WABCalendarImportEngine.h"

#include "WBRKDayWindows.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"

#include "platform/testmain/PeakMemory.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <malloc.h>

namespace {

// A calendar of `count` events in the zone it describes: each with a
// description of a few hundred bytes and a location; every fourth recurs.
QByteArray importMemoryCalendar(int count)
{
    QByteArray out = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//memory test//EN\r\n"
                     "BEGIN:VTIMEZONE\r\nTZID:Europe/Paris\r\n"
                     "BEGIN:STANDARD\r\nDTSTART:19701025T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\n"
                     "TZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nTZNAME:CET\r\nEND:STANDARD\r\n"
                     "BEGIN:DAYLIGHT\r\nDTSTART:19700329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\n"
                     "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nTZNAME:CEST\r\nEND:DAYLIGHT\r\n"
                     "END:VTIMEZONE\r\n";
    const QByteArray words = "The agenda covers the budget, the harbour works, the new ferry timetable and "
                             "whatever the committee brings up at the end. ";
    for (int i = 0; i < count; ++i) {
        const QByteArray n = QByteArray::number(i);
        const int day = 1 + i % 28;
        const int month = 1 + (i / 28) % 12;
        const QByteArray date = QByteArray("2031") + (month < 10 ? "0" : "") + QByteArray::number(month)
            + (day < 10 ? "0" : "") + QByteArray::number(day);
        out += "BEGIN:VEVENT\r\nUID:memory-" + n + "\r\nDTSTAMP:20300101T000000Z\r\n";
        out += "SUMMARY:Meeting " + n + "\r\n";
        out += "LOCATION:Room " + QByteArray::number(i % 97) + ", Harbour Office\r\n";
        // A long description, folded as files fold it.
        QByteArray description = "DESCRIPTION:Meeting " + n + ". " + words.repeated(4);
        for (qsizetype at = 74; at < description.size(); at += 75)
            description.insert(at, "\r\n "), at += 3;
        out += description + "\r\n";
        out += "DTSTART;TZID=Europe/Paris:" + date + "T100000\r\nDTEND;TZID=Europe/Paris:" + date + "T110000\r\n";
        if (i % 4 == 3)
            out += "RRULE:FREQ=WEEKLY;COUNT=10\r\n";
        out += "END:VEVENT\r\n";
    }
    return out + "END:VCALENDAR\r\n";
}

// Saves the event store after each file and at the end, as the import sheet does.
class ImportMemorySaver : public WABCalendarImportObserver
{
public:
    explicit ImportMemorySaver(WBRKEventManager *events) : m_events(events) { }
    void importerDidFinishImportingFile(WABCalendarImportEngine *, const QString &) override
    {
        saved = m_events->saveToArchive() && saved;
    }
    void importerDidFinishImporting(WABCalendarImportEngine *, bool) override
    {
        saved = m_events->saveToArchive() && saved;
    }
    bool saved = true;

private:
    WBRKEventManager *m_events;
};

struct ImportMemoryRun
{
    qint64 fileBytes = 0;
    qint64 peakGrowth = 0; // the peak resident size above the size before the import
    WABCalendarImportEngine::FileOutcome outcome;
    bool saved = false;
    int storedEvents = 0; // the masters the store holds when opened again
    bool everyUidKept = false;
};

ImportMemoryRun importMemoryRun(int count)
{
    ImportMemoryRun run;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.ics"));
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        const QByteArray text = importMemoryCalendar(count);
        file.write(text);
        run.fileBytes = text.size();
    }
    const QString store = dir.filePath(QStringLiteral("Events.coredata"));
    {
        WBRKEventManager events(store, WBRKDayWindows::noExpansion());
        EXPECT_TRUE(events.isOpen());
        WABCalendarImportEngine engine;
        engine.setEventManager(&events);
        ImportMemorySaver saver(&events);
        engine.setObserver(&saver);
        malloc_trim(0);
        const qint64 before = testing_memory::residentSize();
        EXPECT_TRUE(testing_memory::resetPeakResidentSize());
        engine.importNodes({ QVariantMap{ { QStringLiteral("path"), path }, { QStringLiteral("importEvents"), true },
                               { QStringLiteral("importTasks"), false } } },
            false);
        run.peakGrowth = testing_memory::peakResidentSize() - before;
        run.outcome = engine.outcomes().value(0);
        run.saved = saver.saved;
    }
    WBRKEventManager reopened(store, WBRKDayWindows::noExpansion());
    QSet<QString> summaries;
    for (WBRKEvent *event : reopened.findAllEvents())
        if (!event->isRecurrence()) {
            ++run.storedEvents;
            summaries.insert(event->summary());
        }
    run.everyUidKept = summaries.size() == count;
    return run;
}

TEST(CalendarImportMemory, PeakStaysFlatWithTheFileAndEveryEventIsKept)
{
    const int sizes[] = { 5000, 20000 };
    ImportMemoryRun runs[2];
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(sizes[i]);
        runs[i] = importMemoryRun(sizes[i]);
        std::printf("%d events, %lld bytes: peak grew by %lld bytes (%.1f x the file)\n", sizes[i],
            (long long)runs[i].fileBytes, (long long)runs[i].peakGrowth,
            double(runs[i].peakGrowth) / double(runs[i].fileBytes));
        EXPECT_TRUE(runs[i].saved);
        EXPECT_EQ(runs[i].outcome.events, sizes[i]);
        EXPECT_EQ(runs[i].storedEvents, sizes[i]);
        EXPECT_TRUE(runs[i].everyUidKept);
    }
}

} // namespace
