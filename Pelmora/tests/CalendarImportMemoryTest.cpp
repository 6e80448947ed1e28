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
#include <QTimeZone>

#include <tuple>

#include <malloc.h>

namespace {

// A calendar of `count` events in the zone it describes: each with a
// description of `sentences` sentences and a location; every fourth recurs,
// every 500th comes again later as a newer version (SEQUENCE:1, its summary
// "Meeting N, moved"), every 1000th after it has no start. `title` begins
// every summary.
QByteArray importMemoryCalendar(int count, int sentences, const QByteArray &title = "Meeting")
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
    const auto event = [&](int i, const QByteArray &summary, int sequence, bool withStart) {
        const QByteArray n = QByteArray::number(i);
        const int day = 1 + i % 28;
        const int month = 1 + (i / 28) % 12;
        const QByteArray date = QByteArray("2031") + (month < 10 ? "0" : "") + QByteArray::number(month)
            + (day < 10 ? "0" : "") + QByteArray::number(day);
        out += "BEGIN:VEVENT\r\nUID:memory-" + n + "\r\nDTSTAMP:20300101T000000Z\r\n";
        if (sequence)
            out += "SEQUENCE:" + QByteArray::number(sequence) + "\r\n";
        out += "SUMMARY:" + summary + "\r\n";
        out += "LOCATION:Room " + QByteArray::number(i % 97) + ", Harbour Office\r\n";
        // A long description, folded as files fold it.
        QByteArray description = "DESCRIPTION:" + title + " " + n + ". " + words.repeated(sentences);
        for (qsizetype at = 74; at < description.size(); at += 75)
            description.insert(at, "\r\n "), at += 3;
        out += description + "\r\n";
        if (withStart)
            out += "DTSTART;TZID=Europe/Paris:" + date + "T100000\r\nDTEND;TZID=Europe/Paris:" + date + "T110000\r\n";
        if (i % 4 == 3)
            out += "RRULE:FREQ=WEEKLY;COUNT=10\r\n";
        out += "END:VEVENT\r\n";
    };
    for (int i = 0; i < count; ++i)
        event(i, title + " " + QByteArray::number(i), 0, i % 1000 != 1);
    for (int i = 0; i < count; i += 500)
        event(i, title + " " + QByteArray::number(i) + ", moved", 1, true);
    return out + "END:VCALENDAR\r\n";
}

// What a file of importMemoryCalendar gives: the events imported, those set
// aside as older versions, those refused for want of a start.
struct ImportMemoryCounts
{
    int events;
    int older;
    int withoutStart;
};

ImportMemoryCounts importMemoryExpected(int count)
{
    const int withoutStart = (count + 998) / 1000;
    return { count - withoutStart, (count + 499) / 500, withoutStart };
}

// Saves the event store after each file and at the end, as the import sheet does.
class ImportMemorySaver : public WABCalendarImportObserver
{
public:
    explicit ImportMemorySaver(WBRKEventManager *events) : m_events(events) { }
    void importerWillStartImportingNode(WABCalendarImportEngine *engine, const QVariantMap &, int type, int index,
                                        int) override
    {
        if (type == 1 && index == eventsBeforeCancel) {
            unsavedAtCancel = int(m_events->managedObjectContext()->insertedObjects().size());
            engine->cancelImport();
        }
    }
    void importerDidFinishImportingFile(WABCalendarImportEngine *, const QString &) override
    {
        saved = m_events->saveToArchive() && saved;
    }
    void importerDidFinishImporting(WABCalendarImportEngine *, bool) override
    {
        saved = m_events->saveToArchive() && saved;
    }
    bool saved = true;
    int eventsBeforeCancel = -1;
    int unsavedAtCancel = -1; // the records not saved yet when it cancelled

private:
    WBRKEventManager *m_events;
};

struct ImportMemoryRun
{
    qint64 fileBytes = 0;
    qint64 peakGrowth = 0; // the peak resident size above the size before the import
    WABCalendarImportEngine::FileOutcome outcome;
    bool saved = false;
    int unsavedAtCancel = -1;
};

// Imports `text` as a file into the event store at `store` and measures the
// peak; cancelled after that many events when not -1.
ImportMemoryRun importMemoryRun(const QString &store, const QByteArray &text, int eventsBeforeCancel = -1)
{
    ImportMemoryRun run;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.ics"));
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        run.fileBytes = text.size();
    }
    WBRKEventManager events(store, WBRKDayWindows::noExpansion());
    EXPECT_TRUE(events.isOpen());
    WABCalendarImportEngine engine;
    engine.setEventManager(&events);
    ImportMemorySaver saver(&events);
    saver.eventsBeforeCancel = eventsBeforeCancel;
    engine.setObserver(&saver);
    // What earlier runs freed is given back first: the peak is this run's.
    malloc_trim(0);
    const qint64 before = testing_memory::residentSize();
    EXPECT_TRUE(testing_memory::resetPeakResidentSize());
    engine.importNodes({ QVariantMap{ { QStringLiteral("path"), path }, { QStringLiteral("importEvents"), true },
                           { QStringLiteral("importTasks"), false } } },
        false);
    run.peakGrowth = testing_memory::peakResidentSize() - before;
    run.outcome = engine.outcomes().value(0);
    run.saved = saver.saved;
    run.unsavedAtCancel = saver.unsavedAtCancel;
    return run;
}

// What the store keeps of an event: its description's length, its location,
// whether it recurs, its start as an instant and the zone it is in.
using StoredEvent = std::tuple<qsizetype, QString, bool, QDateTime, QString>;

// The events of the store as the next start reads them, by summary.
QHash<QString, StoredEvent> importMemoryStored(const QString &store)
{
    WBRKEventManager reopened(store, WBRKDayWindows::noExpansion());
    QHash<QString, StoredEvent> stored;
    for (WBRKEvent *event : reopened.findAllEvents())
        if (!event->isRecurrence())
            stored.insert(event->summary(),
                { event->note().size(), event->location(), event->hasRecurrenceRule(), event->dtstart().toUTC(),
                    event->dtstartTimezone() });
    return stored;
}

// Every event of a file of importMemoryCalendar(count, sentences) is in the
// store at `store` as the file has it.
void expectEveryEventKept(const QString &store, int count, int sentences)
{
    const ImportMemoryCounts expected = importMemoryExpected(count);
    const auto stored = importMemoryStored(store);
    EXPECT_EQ(stored.size(), expected.events);
    // The description as read: the space that ends the file's is not kept.
    const qsizetype sentence = qsizetype(qstrlen("The agenda covers the budget, the harbour works, the new "
                                                 "ferry timetable and whatever the committee brings up at "
                                                 "the end. "));
    // The start at 10:00 in the file's zone (its winter and summer
    // rules are those of Paris), and the zone's name: the first event's,
    // the same for all.
    const QTimeZone paris("Europe/Paris");
    const QString zone = std::get<4>(stored.value(QStringLiteral("Meeting 0, moved")));
    EXPECT_FALSE(zone.isEmpty());
    int wrong = 0;
    for (int n = 0; n < count; ++n) {
        if (n % 1000 == 1)
            continue; // refused for want of a start
        const QString summary = QStringLiteral("Meeting %1").arg(n) + (n % 500 == 0 ? QStringLiteral(", moved") : QString());
        const auto found = stored.constFind(summary);
        const QDate day(2031, 1 + (n / 28) % 12, 1 + n % 28);
        const StoredEvent want{ qsizetype(QStringLiteral("Meeting %1. ").arg(n).size()) + sentences * sentence - 1,
            QStringLiteral("Room %1, Harbour Office").arg(n % 97), n % 4 == 3,
            QDateTime(day, QTime(10, 0), paris).toUTC(), zone };
        if (found == stored.cend() || *found != want) {
            if (++wrong == 1)
                ADD_FAILURE() << summary.toStdString() << " is not kept as the file has it";
        }
    }
    EXPECT_EQ(wrong, 0) << "events not kept as the file has them";
}

} // namespace

// The peak of an import does not follow the size of its file: events with
// descriptions eight times as long (a file more than four times larger)
// leave it near where it was, and four times as many events make it grow
// by far less than the file held parsed made it grow. Every event is kept as it was read, and the
// outcome's counts are those of the file.
TEST(CalendarImportMemory, ThePeakDoesNotFollowTheFileAndEveryEventIsKept)
{
    if (!testing_memory::resetPeakResidentSize())
        GTEST_SKIP() << "the peak resident size cannot be reset here";
    const struct
    {
        int count;
        int sentences;
    } files[] = { { 5000, 4 }, { 5000, 32 }, { 20000, 4 } };
    ImportMemoryRun runs[3];
    for (int i = 0; i < 3; ++i) {
        const auto [count, sentences] = files[i];
        SCOPED_TRACE(testing::Message() << count << " events of " << sentences << " sentences");
        QTemporaryDir dir;
        const QString store = dir.filePath(QStringLiteral("Events.coredata"));
        runs[i] = importMemoryRun(store, importMemoryCalendar(count, sentences));
        std::printf("%d events of %d sentences, %lld bytes: the peak grew by %lld bytes (%.2f times the file)\n",
            count, sentences, (long long)runs[i].fileBytes, (long long)runs[i].peakGrowth,
            double(runs[i].peakGrowth) / double(runs[i].fileBytes));
        EXPECT_TRUE(runs[i].saved);
        const ImportMemoryCounts expected = importMemoryExpected(count);
        EXPECT_EQ(runs[i].outcome.events, expected.events);
        EXPECT_EQ(runs[i].outcome.olderEvents, expected.older);
        EXPECT_EQ(runs[i].outcome.eventsWithoutStart, expected.withoutStart);
        EXPECT_FALSE(runs[i].outcome.cancelled);

        expectEveryEventKept(store, count, sentences);
    }
    // Longer descriptions: the peak grows by less than half what the file
    // grows (it grew by several times as much while the file was held parsed
    // whole and every event in memory).
    EXPECT_GT(runs[1].fileBytes, 4 * runs[0].fileBytes);
    EXPECT_LT(runs[1].peakGrowth - runs[0].peakGrowth, (runs[1].fileBytes - runs[0].fileBytes) / 2);
    // More events: the peak grows by less than four bytes a byte of file
    // (it grew by more than nine while the file was held parsed whole and
    // every event in memory).
    EXPECT_LT(runs[2].peakGrowth - runs[0].peakGrowth, 4 * (runs[2].fileBytes - runs[0].fileBytes));
}

// A file the parser is not given as it stands (a line naming a character
// set, a byte that is not UTF-8) is read a piece at a time as a plain one
// is, not whole: its import peaks where the plain file's does (read whole,
// its text, decoded and prepared, weighed several times the file), and
// keeps every event as the file has it.
TEST(CalendarImportMemory, AFileToDecodeIsReadAPieceAtATime)
{
    if (!testing_memory::resetPeakResidentSize())
        GTEST_SKIP() << "the peak resident size cannot be reset here";
    constexpr int count = 20000;
    constexpr int sentences = 4;
    const QByteArray plain = importMemoryCalendar(count, sentences);
    QByteArray decoded = plain;
    decoded.replace("PRODID:-//memory test//EN\r\n",
        "PRODID:-//memory test//EN\r\nX-WR-CALDESC;CHARSET=ISO-8859-1:Agenda du caf\xE9\r\n");
    ImportMemoryRun runs[2];
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i ? "the file to decode" : "the plain file");
        QTemporaryDir dir;
        const QString store = dir.filePath(QStringLiteral("Events.coredata"));
        runs[i] = importMemoryRun(store, i ? decoded : plain);
        std::printf("%s: the peak grew by %lld bytes (%.2f times the file)\n", i ? "to decode" : "plain",
            (long long)runs[i].peakGrowth, double(runs[i].peakGrowth) / double(runs[i].fileBytes));
        EXPECT_TRUE(runs[i].saved);
        EXPECT_EQ(runs[i].outcome.events, importMemoryExpected(count).events);
        expectEveryEventKept(store, count, sentences);
    }
    EXPECT_LT(runs[1].peakGrowth - runs[0].peakGrowth, runs[1].fileBytes / 2);
}

// What a file brings again after batches saved what it met first joins
// it, whether or not the first is still in memory: a moved occurrence at
// the file's end joins its series from the file's start, and an item read
// again under the same id (another UID, the same X-UID) updates the event
// the first batch saved rather than adding a second.
TEST(CalendarImportMemory, WhatALaterBatchMeetsAgainJoinsWhatAnEarlierOneSaved)
{
    constexpr int count = 6000;
    // Notes of some thousand characters: a batch is saved every thousand
    // events or so.
    QByteArray text = importMemoryCalendar(count, 8);
    text.replace("UID:memory-2\r\n", "UID:memory-2\r\nX-UID:shared-item\r\n");
    const QByteArray later = "BEGIN:VEVENT\r\nUID:memory-3\r\nDTSTAMP:20300101T000000Z\r\n"
                             "RECURRENCE-ID;TZID=Europe/Paris:20310111T100000\r\n"
                             "DTSTART;TZID=Europe/Paris:20310111T120000\r\nDTEND;TZID=Europe/Paris:20310111T130000\r\n"
                             "SUMMARY:Meeting 3, moved once\r\nEND:VEVENT\r\n"
                             "BEGIN:VEVENT\r\nUID:again-later\r\nX-UID:shared-item\r\nDTSTAMP:20300101T000000Z\r\n"
                             "DTSTART;TZID=Europe/Paris:20310103T100000\r\nSUMMARY:Read again later\r\nEND:VEVENT\r\n";
    text.insert(text.lastIndexOf("END:VCALENDAR"), later);
    QTemporaryDir dir;
    const QString store = dir.filePath(QStringLiteral("Events.coredata"));
    const ImportMemoryRun run = importMemoryRun(store, text);
    EXPECT_TRUE(run.saved);
    EXPECT_GT(run.outcome.eventsSaved, 0) << "no batch was saved before the file's end";

    WBRKEventManager reopened(store, WBRKDayWindows::noExpansion());
    QHash<QString, WBRKEvent *> sources;
    for (WBRKEvent *event : reopened.findAllEvents())
        if (!event->isRecurrence())
            sources.insert(event->summary(), event);
    EXPECT_EQ(sources.size(), importMemoryExpected(count).events);
    EXPECT_TRUE(sources.contains(QStringLiteral("Read again later")));
    EXPECT_FALSE(sources.contains(QStringLiteral("Meeting 2")));
    EXPECT_FALSE(sources.contains(QStringLiteral("Meeting 3, moved once")));
    WBRKEvent *series = sources.value(QStringLiteral("Meeting 3"));
    ASSERT_NE(series, nullptr);
    QStringList moved;
    for (WBRKEvent *occurrence : series->recurevents())
        moved << occurrence->summary();
    EXPECT_EQ(moved, QStringList{ QStringLiteral("Meeting 3, moved once") });
}

// A cancel after the import saved some of the file's batches still keeps
// nothing of the file, and a cancelled import of a file imported before
// (whose records are read into again, not saved in batches) leaves the
// earlier import as it was.
TEST(CalendarImportMemory, ACancelAfterSavedBatchesKeepsNothingOfTheFile)
{
    QTemporaryDir dir;
    const QString store = dir.filePath(QStringLiteral("Events.coredata"));
    // Notes of some thousand characters: a batch is saved every thousand
    // events or so.
    const ImportMemoryRun first = importMemoryRun(store, importMemoryCalendar(2500, 8), 2200);
    EXPECT_TRUE(first.outcome.cancelled);
    EXPECT_EQ(first.outcome.events, 0);
    EXPECT_LT(first.unsavedAtCancel, 1200) << "no batch was saved before the cancel";
    EXPECT_TRUE(importMemoryStored(store).isEmpty());

    const ImportMemoryRun earlier = importMemoryRun(store, importMemoryCalendar(2500, 8));
    ASSERT_EQ(earlier.outcome.events, importMemoryExpected(2500).events);
    const auto before = importMemoryStored(store);
    const ImportMemoryRun again = importMemoryRun(store, importMemoryCalendar(2500, 8, "Renamed"), 2200);
    EXPECT_TRUE(again.outcome.cancelled);
    EXPECT_GE(again.unsavedAtCancel, 0);
    EXPECT_EQ(importMemoryStored(store), before);
}
