// Calendar file import: the engine over small .ics and .vcs files, its
// messages to the observer, the desktop's calendars, and the controller's
// sheets.

#include "WABCalendarImportEngine.h"
#include "WABCalendarImportReport.h"
#include "WABCalendarSources.h"
#include "WABCategory.h"
#include "WABCategoryController.h"
#include "WABTaskImportController.h"

#include "Pelmora/Controllers/WABCalendarChoiceView.h"

#include "WBRKAlarm.h"
#include "WBRKCalendarConstants.h"
#include "WBRKDayClock.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKSpotlightQueue.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "WTKCheckButtonDelegate.h"
#include "WTKImageTextCellDelegate.h"
#include "WTKTableView.h"

#include "platform/objectstore/FetchRequest.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/ui/Alert.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QColor>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QScreen>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTimeZone>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

QString ics(const QString &method, const QString &body)
{
    return QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n") + method + body
        + QStringLiteral("END:VCALENDAR\r\n");
}

const QString publishBody = QStringLiteral(
    "BEGIN:VTODO\r\nUID:task-1\r\nDTSTART:20260105T090000Z\r\nSUMMARY:Pay rent\r\n"
    "BEGIN:VALARM\r\nACTION:PROCEDURE\r\nATTACH:file:///tmp/run-me.sh\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n"
    "END:VTODO\r\n"
    "BEGIN:VEVENT\r\nUID:weekly\r\nDTSTART:20260105T100000Z\r\nDTEND:20260105T110000Z\r\n"
    "RRULE:FREQ=WEEKLY;COUNT=4\r\nSUMMARY:Team meeting\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:weekly\r\nRECURRENCE-ID:20260112T100000Z\r\nDTSTART:20260112T140000Z\r\n"
    "DTEND:20260112T150000Z\r\nSUMMARY:Team meeting (moved)\r\nEND:VEVENT\r\n");

class RecordingObserver : public WABCalendarImportObserver
{
public:
    bool importerShouldNotifyProgressForEachFile(WABCalendarImportEngine *) override { return perFile; }
    void importerWillStartImportingNode(WABCalendarImportEngine *engine, const QVariantMap &, int type, int index,
                                        int count) override
    {
        log << QStringLiteral("start %1 %2/%3").arg(type).arg(index).arg(count);
        if (type == 1 && index == eventsBeforeWork && work)
            work();
        if (cancelAtFirst || (type == 1 && index == eventsBeforeCancel))
            engine->cancelImport();
    }
    void importerDidCancelImporting(WABCalendarImportEngine *) override { log << QStringLiteral("cancel"); }
    void importerDidFinishImportingFile(WABCalendarImportEngine *, const QString &path) override
    {
        log << QStringLiteral("file ") + QFileInfo(path).fileName();
    }
    void importerDidFinishImporting(WABCalendarImportEngine *, bool cancelled) override
    {
        log << QStringLiteral("end %1").arg(cancelled);
    }
    QStringList log;
    bool perFile = false;
    bool cancelAtFirst = false;
    // What the program does while the import lets events through, after
    // that many events were read; and the event after which it is cancelled.
    std::function<void()> work;
    int eventsBeforeWork = -1;
    int eventsBeforeCancel = -1;
};

class CalendarImport : public testing::Test
{
protected:
    void SetUp() override
    {
        platform::Alert::setResponder([this](const platform::AlertRequest &request) {
            alerts << request;
            return platform::AlertAnswer{0, false};
        });
        tasks = std::make_unique<WBRKTodoManager>(dir.filePath(QStringLiteral("Tasks.coredata")),
                                                  WBRKOccurrenceWindows::none());
        events = std::make_unique<WBRKEventManager>(dir.filePath(QStringLiteral("Events.coredata")),
                                                    WBRKDayWindows::noExpansion());
        ASSERT_TRUE(tasks->isOpen() && events->isOpen());
        engine.setTodoManager(tasks.get());
        engine.setEventManager(events.get());
        engine.setObserver(&observer);
    }
    void TearDown() override
    {
        // The alerts an import ends with are answered on the event loop:
        // before the responder that records them goes.
        QCoreApplication::processEvents();
        platform::Alert::setResponder({});
    }

    QString write(const QString &name, const QString &text)
    {
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        return path;
    }
    static QVariantMap node(const QString &path)
    {
        return {{"path", path}, {"importTasks", true}, {"importEvents", true}};
    }
    // count events "Imported event N", each with an alarm.
    static QString numberedEventsWithAlarms(int count)
    {
        QString body;
        for (int i = 1; i <= count; ++i)
            body += QStringLiteral("BEGIN:VEVENT\r\nUID:many-%1\r\nDTSTART:20260105T100000Z\r\n"
                                   "DTEND:20260105T110000Z\r\nSUMMARY:Imported event %1\r\nBEGIN:VALARM\r\n"
                                   "ACTION:DISPLAY\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\nEND:VEVENT\r\n")
                        .arg(i);
        return body;
    }
    // An event of the events store made as an editor makes one, not saved.
    WBRKEvent *makeEvent(const QString &title)
    {
        auto *context = events->managedObjectContext();
        auto *made = context->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
        context->assignObjectToPersistentStore(made, events->primaryStore());
        made->setSummary(title);
        made->setDtstart(QDateTime(QDate(2026, 1, 6), QTime(9, 0), QTimeZone::utc()));
        made->setDtend(QDateTime(QDate(2026, 1, 6), QTime(10, 0), QTimeZone::utc()));
        return made;
    }
    // The titles of the events stored, read back from the file as the next
    // start does (the store is closed first).
    QStringList titlesReadBack()
    {
        events.reset();
        WBRKEventManager reopened(dir.filePath(QStringLiteral("Events.coredata")), WBRKDayWindows::noExpansion());
        QStringList titles;
        for (WBRKEvent *event : reopened.findAllEvents())
            titles << event->summary();
        titles.sort();
        EXPECT_TRUE(reopened.managedObjectContext()->executeFetchRequest(platform::FetchRequest(QStringLiteral("Alarm"))).isEmpty())
            << "the alarms of the file's events stayed";
        return titles;
    }
    QList<WBRKEvent *> storedEvents() const
    {
        QList<WBRKEvent *> found;
        for (WBRKEvent *event : events->findAllEvents())
            if (!event->isRecurrence() || event->isIcsDetached())
                found << event;
        return found;
    }

    QTemporaryDir dir;
    std::unique_ptr<WBRKTodoManager> tasks;
    std::unique_ptr<WBRKEventManager> events;
    WABCalendarImportEngine engine;
    RecordingObserver observer;
    QList<platform::AlertRequest> alerts;
};

// The import controller over the fixture's stores; its alerts come on the
// event loop, as a dialog's would.
class CalendarImportController : public CalendarImport
{
protected:
    void SetUp() override
    {
        CalendarImport::SetUp();
        controller->setStores(tasks.get(), events.get());
        controller->setHomePath(dir.path());
    }
    void TearDown() override
    {
        controller->setStores(nullptr, nullptr);
        CalendarImport::TearDown();
    }
    // The alerts the imports ended with.
    QList<platform::AlertRequest> reports()
    {
        QCoreApplication::processEvents();
        return std::exchange(alerts, {});
    }

    WABTaskImportController *controller = WABTaskImportController::sharedInstance();
};

TEST_F(CalendarImport, PublishedFileGivesTasksEventsAndDetachedOccurrences)
{
    const QString path = write(QStringLiteral("work.ics"), ics(QStringLiteral("METHOD:PUBLISH\r\n"), publishBody));
    ASSERT_TRUE(engine.importNodes({node(path)}, false));
    EXPECT_EQ(observer.log, (QStringList{"start 0 0/1", "start 1 0/2", "start 1 1/2", "file work.ics", "end 0"}));

    const QList<WBRKTodo *> allTasks = tasks->findAllTasks();
    ASSERT_EQ(allTasks.size(), 1);
    // The summary is kept as read, and the id is a new one.
    EXPECT_EQ(allTasks.first()->summary(), QStringLiteral("Pay rent"));
    EXPECT_NE(allTasks.first()->uniqueId(), QStringLiteral("task-1"));
    // A procedure from a file never runs: it becomes a reminder on screen.
    ASSERT_EQ(allTasks.first()->alarms().size(), 1);
    EXPECT_EQ(allTasks.first()->alarms().first()->mode().toInt(), int(WBRKAlarmModeDisplay));

    const QList<WBRKEvent *> imported = storedEvents();
    ASSERT_EQ(imported.size(), 2);
    WBRKEvent *detached = imported.at(0)->isIcsDetached() ? imported.at(0) : imported.at(1);
    EXPECT_TRUE(detached->isIcsDetached());
    EXPECT_EQ(detached->summary(), QStringLiteral("Team meeting (moved)"));
}

// The recurring tasks and events of a file are expanded into the period each
// module shows, beside the next seven days: series of a far later year (so
// that the next seven days hold none of them) have their occurrences of the
// month shown there, and none outside it.
TEST_F(CalendarImport, RecurrencesAreExpandedIntoThePeriodsTheModulesShow)
{
    const QDateTime march(QDate(2091, 3, 1), QTime(0, 0), QTimeZone::utc());
    const QDateTime april(QDate(2091, 4, 1), QTime(0, 0), QTimeZone::utc());
    QList<bool> asked;
    engine.setShownPeriodProvider([&](bool events) -> std::optional<std::pair<QDateTime, QDateTime>> {
        asked << events;
        return std::pair{march, april};
    });
    const QString path = write(QStringLiteral("series.ics"),
                               ics(QString(), QStringLiteral("BEGIN:VTODO\r\nUID:plants\r\nDTSTART:20910106T090000Z\r\n"
                                                             "DUE:20910106T100000Z\r\nRRULE:FREQ=WEEKLY\r\n"
                                                             "SUMMARY:Water the plants\r\nEND:VTODO\r\n"
                                                             "BEGIN:VEVENT\r\nUID:choir\r\nDTSTART:20910101T190000Z\r\n"
                                                             "DTEND:20910101T210000Z\r\nRRULE:FREQ=WEEKLY\r\n"
                                                             "SUMMARY:Choir practice\r\nEND:VEVENT\r\n")));
    ASSERT_TRUE(engine.importNodes({node(path)}, false));
    engine.setShownPeriodProvider({});
    EXPECT_EQ(asked, (QList<bool>{false, true}));

    const auto inMarch = [&](const QDateTime &start) { return start >= march && start < april; };
    int taskOccurrences = 0, eventOccurrences = 0, elsewhere = 0;
    for (WBRKTodo *task : tasks->findAllTasks()) {
        if (!task->isRecurrence())
            continue;
        inMarch(task->dtstart()) ? ++taskOccurrences : ++elsewhere;
    }
    for (WBRKEvent *event : events->findAllEvents()) {
        if (!event->isRecurrence())
            continue;
        inMarch(event->dtstart()) ? ++eventOccurrences : ++elsewhere;
    }
    // Five Saturdays and four Mondays in March 2091.
    EXPECT_EQ(taskOccurrences, 5);
    EXPECT_EQ(eventOccurrences, 4);
    EXPECT_EQ(elsewhere, 0);
}

// Without a period shown by the modules, a run expands the events it brings
// into the seven days from the moment it runs: from that moment, not from
// the start of its day, to the same moment seven days on.
TEST_F(CalendarImport, RecurrencesAreExpandedFromTheMomentOfTheRunToSevenDaysOn)
{
    const QDateTime now(QDate(2091, 3, 10), QTime(15, 30), QTimeZone::utc());
    WBRKDayClock::sharedInstance()->setNowProvider([now] { return now; });
    const auto restoreClock = qScopeGuard([] { WBRKDayClock::sharedInstance()->setNowProvider({}); });
    const QString path = write(QStringLiteral("daily.ics"),
                               ics(QString(), QStringLiteral("BEGIN:VEVENT\r\nUID:walk\r\nDTSTART:20910301T090000Z\r\n"
                                                             "DTEND:20910301T100000Z\r\nRRULE:FREQ=DAILY\r\n"
                                                             "SUMMARY:Morning walk\r\nEND:VEVENT\r\n")));
    ASSERT_TRUE(engine.importNodes({node(path)}, false));

    // Daily at 09:00: the run's own day is past that hour, the seventh day
    // on is not yet.
    QList<int> expected;
    for (int day = 11; day <= 17; ++day)
        expected << day;
    QList<int> days;
    for (WBRKEvent *event : events->findAllEvents())
        if (event->isRecurrence())
            days << event->dtstart().toUTC().date().day();
    std::sort(days.begin(), days.end());
    EXPECT_EQ(days, expected);
}

// Of two versions of an event in one file only the later is kept, the other
// counted as set aside, however their UIDs are written: with a parameter,
// with an escape, beside an X-UID.
TEST_F(CalendarImport, OlderVersionsAreSetAsideHoweverTheirUidIsWritten)
{
    const auto event = [](const QString &uidLines, const QString &more, const QString &summary) {
        return QStringLiteral("BEGIN:VEVENT\r\n") + uidLines + QStringLiteral("DTSTART:20260105T100000Z\r\n") + more
            + QStringLiteral("SUMMARY:") + summary + QStringLiteral("\r\nEND:VEVENT\r\n");
    };
    const QString body = event(QStringLiteral("UID;X-LABEL=a:same-1\r\n"), QStringLiteral("SEQUENCE:1\r\n"),
                             QStringLiteral("Parameter newer"))
        + event(QStringLiteral("UID:esc\\,2\r\n"), QString(), QStringLiteral("Escaped older"))
        + event(QStringLiteral("UID:x-3\r\nX-UID:x-3\r\n"), QStringLiteral("DTSTAMP:20210101T000000Z\r\n"),
            QStringLiteral("X newer"))
        + event(QStringLiteral("UID:same-1\r\n"), QString(), QStringLiteral("Parameter older"))
        + event(QStringLiteral("UID:esc\\,2\r\n"), QStringLiteral("SEQUENCE:3\r\n"), QStringLiteral("Escaped newer"))
        + event(QStringLiteral("UID:x-3\r\n"), QStringLiteral("DTSTAMP:20200101T000000Z\r\n"), QStringLiteral("X older"));
    const QString path = write(QStringLiteral("versions.ics"), ics(QString(), body));
    ASSERT_TRUE(engine.importNodes({node(path)}, false));
    const WABCalendarImportEngine::FileOutcome outcome = engine.outcomes().value(0);
    EXPECT_EQ(outcome.events, 3);
    EXPECT_EQ(outcome.olderEvents, 3);
    QStringList kept;
    for (WBRKEvent *imported : storedEvents())
        kept << imported->summary();
    kept.sort();
    EXPECT_EQ(kept, (QStringList{"Escaped newer", "Parameter newer", "X newer"}));
}

TEST_F(CalendarImport, FileImportedAgainUpdatesItsItemsInsteadOfCopyingThem)
{
    const QString path = write(QStringLiteral("work.ics"), ics(QStringLiteral("METHOD:PUBLISH\r\n"), publishBody));
    ASSERT_TRUE(engine.importNodes({node(path)}, false));
    tasks->saveToArchive();
    events->saveToArchive();
    const QString taskId = tasks->findAllTasks().value(0)->uniqueId();
    const qsizetype allEvents = events->findAllEvents().size();

    // The same items, edited in the calendar that published them.
    QString edited = publishBody;
    edited.replace(QStringLiteral("Pay rent"), QStringLiteral("Pay the rent"));
    edited.replace(QStringLiteral("Team meeting (moved)"), QStringLiteral("Team meeting (moved again)"));
    write(QStringLiteral("work.ics"), ics(QStringLiteral("METHOD:PUBLISH\r\n"), edited));
    // Imported twice more: once saved in between, once not.
    ASSERT_TRUE(engine.importNodes({node(path)}, false));
    tasks->saveToArchive();
    events->saveToArchive();
    ASSERT_TRUE(engine.importNodes({node(path)}, false));
    tasks->saveToArchive();
    events->saveToArchive();

    const QList<WBRKTodo *> allTasks = tasks->findAllTasks();
    ASSERT_EQ(allTasks.size(), 1);
    EXPECT_EQ(allTasks.first()->uniqueId(), taskId);
    EXPECT_EQ(allTasks.first()->summary(), QStringLiteral("Pay the rent"));
    EXPECT_EQ(allTasks.first()->alarms().size(), 1);
    EXPECT_EQ(events->findAllEvents().size(), allEvents);
    const QList<WBRKEvent *> imported = storedEvents();
    ASSERT_EQ(imported.size(), 2);
    WBRKEvent *detached = imported.at(0)->isIcsDetached() ? imported.at(0) : imported.at(1);
    EXPECT_EQ(detached->summary(), QStringLiteral("Team meeting (moved again)"));

    // An item with another UID is a new one.
    write(QStringLiteral("other.ics"),
          ics(QString(), QStringLiteral("BEGIN:VTODO\r\nUID:task-2\r\nSUMMARY:Pay rent\r\nEND:VTODO\r\n")));
    ASSERT_TRUE(engine.importNodes({node(dir.filePath(QStringLiteral("other.ics")))}, false));
    EXPECT_EQ(tasks->findAllTasks().size(), 2);
}

// The events an earlier import stored are found in the store itself, not
// only among the records loaded since: imported again into a store opened
// afresh, the series and its moved instance are updated, not copied.
TEST_F(CalendarImport, FileImportedAgainIntoAStoreOpenedAfreshUpdatesItsEvents)
{
    const QString path = write(QStringLiteral("work.ics"), ics(QStringLiteral("METHOD:PUBLISH\r\n"), publishBody));
    ASSERT_TRUE(engine.importNodes({node(path)}, false));
    ASSERT_TRUE(events->saveToArchive());
    ASSERT_EQ(storedEvents().size(), 2);

    engine.setEventManager(nullptr);
    events.reset();
    events = std::make_unique<WBRKEventManager>(dir.filePath(QStringLiteral("Events.coredata")),
                                                WBRKDayWindows::noExpansion());
    ASSERT_TRUE(events->isOpen());
    engine.setEventManager(events.get());
    QString edited = publishBody;
    edited.replace(QStringLiteral("SUMMARY:Team meeting\r\n"), QStringLiteral("SUMMARY:Team sync\r\n"));
    edited.replace(QStringLiteral("Team meeting (moved)"), QStringLiteral("Team sync (moved)"));
    write(QStringLiteral("work.ics"), ics(QStringLiteral("METHOD:PUBLISH\r\n"), edited));
    ASSERT_TRUE(engine.importNodes({node(path)}, false));
    ASSERT_TRUE(events->saveToArchive());

    QStringList summaries;
    for (WBRKEvent *event : storedEvents())
        summaries << event->summary();
    summaries.sort();
    EXPECT_EQ(summaries, (QStringList{QStringLiteral("Team sync"), QStringLiteral("Team sync (moved)")}));
}

// A request imports nothing; a moved instance whose series is in no file
// stands alone at its new time rather than being lost.
TEST_F(CalendarImport, RequestsImportNothingAndAnOrphanOccurrenceStandsAlone)
{
    const QString request = write(QStringLiteral("invite.ics"), ics(QStringLiteral("METHOD:REQUEST\r\n"), publishBody));
    const QString orphan = write(
        QStringLiteral("orphan.ics"),
        ics(QString(), QStringLiteral("BEGIN:VEVENT\r\nUID:nobody\r\nRECURRENCE-ID:20260112T100000Z\r\n"
                                      "DTSTART:20260112T140000Z\r\nSUMMARY:Lost\r\nEND:VEVENT\r\n")));
    ASSERT_TRUE(engine.importNodes({node(request), node(orphan), node(dir.filePath(QStringLiteral("none.ics")))},
                                   false));
    EXPECT_TRUE(tasks->findAllTasks().isEmpty());
    const QList<WBRKEvent *> stored = storedEvents();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first()->summary(), QStringLiteral("Lost"));
    EXPECT_FALSE(stored.first()->isRecurrence());
    EXPECT_EQ(stored.first()->dtstart(), QDateTime(QDate(2026, 1, 12), QTime(14, 0), QTimeZone::utc()));
    EXPECT_EQ(observer.log,
              (QStringList{"file invite.ics", "start 1 0/1", "file orphan.ics", "file none.ics", "end 0"}));
}

TEST_F(CalendarImport, VCalendarIsConvertedWithoutWritingBesideIt)
{
    const QString path = write(QStringLiteral("old.vcs"),
                               QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nUID:v1\r\n"
                                              "DTSTART:20260105T100000Z\r\nDTEND:20260105T110000Z\r\n"
                                              "SUMMARY;CHARSET=UTF-8:Dentist\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"));
    ASSERT_TRUE(engine.importNodes({node(path)}, false));
    ASSERT_EQ(storedEvents().size(), 1);
    EXPECT_EQ(storedEvents().first()->summary(), QStringLiteral("Dentist"));
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("old.vcs*")}, QDir::Files),
              QStringList{QStringLiteral("old.vcs")});
}

// A file handed to the import with its extension in capitals, as a drop
// takes it, is read as the file it is: "X.VCS" converted as vCalendar (its
// alarm line becomes the event's alarm), "X.ICS" as iCalendar, neither
// looked into as a folder; so is an ".ics.txt" file the open panel offers.
TEST_F(CalendarImport, AFileNamedInCapitalsIsReadAsItsKind)
{
    const struct {
        const char *name;
        const char *summary;
        const char *text;
        qsizetype alarms;
    } cases[] = {
        {"PHONE.VCS", "Dentist",
         "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nUID:caps-v\r\nDTSTART:20260105T100000Z\r\n"
         "DTEND:20260105T110000Z\r\nSUMMARY:Dentist\r\nDALARM:20260105T094500Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
         1},
        {"DESK.ICS", "Optician",
         "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\nBEGIN:VEVENT\r\nUID:caps-i\r\n"
         "DTSTAMP:20260101T000000Z\r\nDTSTART:20260105T100000Z\r\nDTEND:20260105T110000Z\r\n"
         "SUMMARY:Optician\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
         0},
        {"saved.ics.txt", "Hairdresser",
         "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\nBEGIN:VEVENT\r\nUID:text-i\r\n"
         "DTSTAMP:20260101T000000Z\r\nDTSTART:20260106T100000Z\r\nDTEND:20260106T110000Z\r\n"
         "SUMMARY:Hairdresser\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
         0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = write(QString::fromLatin1(c.name), QString::fromLatin1(c.text));
        ASSERT_TRUE(engine.importNodes({node(path)}, false));
        QList<WBRKEvent *> imported = storedEvents();
        imported.removeIf([&](WBRKEvent *event) { return event->summary() != QLatin1String(c.summary); });
        ASSERT_EQ(imported.size(), 1);
        EXPECT_EQ(imported.first()->alarms().size(), c.alarms);
    }
}

// A file is read in the encoding it comes in, and what the parser cannot
// take as written (a character set parameter in any case, a scheduling
// status) is rewritten first, whether the file is UTF-8 or not.
TEST_F(CalendarImport, EveryEncodingAFileComesInGivesItsText)
{
    const auto file = [](const QByteArray &summaryLine, const QByteArray &extra = {}) {
        return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:" + QByteArray::number(qHash(summaryLine))
            + "\r\nDTSTART:20260105T100000Z\r\nDTEND:20260105T110000Z\r\n" + summaryLine + "\r\n" + extra
            + "END:VEVENT\r\nEND:VCALENDAR\r\n";
    };
    const QByteArray attendee = "ATTENDEE;SCHEDULE-STATUS=2.0:mailto:ann@example.org\r\n";
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    const QByteArray wide = utf16.encode(QString::fromUtf8(file("SUMMARY:Caf\xC3\xA9 wide")));
    QStringDecoder roman("macintosh");
    const QString romanE = roman.isValid() ? roman.decode(QByteArray("\x8E")) : QString(QChar(0x8E));
    const struct
    {
        const char *name;
        QByteArray bytes;
        QString summary;
        int attendees;
    } cases[] = {
        {"UTF-8", file("SUMMARY:Caf\xC3\xA9 plain"), QStringLiteral("Caf\u00E9 plain"), 0},
        {"UTF-8 after a byte order mark", "\xEF\xBB\xBF" + file("SUMMARY:Caf\xC3\xA9 marked"),
         QStringLiteral("Caf\u00E9 marked"), 0},
        {"UTF-16 after its byte order mark", wide, QStringLiteral("Caf\u00E9 wide"), 0},
        {"UTF-8 with a character set in lower case", file("SUMMARY;charset=utf-8:Caf\xC3\xA9 named"),
         QStringLiteral("Caf\u00E9 named"), 0},
        {"UTF-8 with a scheduling status", file("SUMMARY:Caf\xC3\xA9 invited", attendee),
         QStringLiteral("Caf\u00E9 invited"), 1},
        {"not UTF-8", file("SUMMARY:Caf\x8E old"), QStringLiteral("Caf") + romanE + QStringLiteral(" old"), 0},
        {"not UTF-8, with a scheduling status", file("SUMMARY:Caf\x8E old invited", attendee),
         QStringLiteral("Caf") + romanE + QStringLiteral(" old invited"), 1},
        // Only parameter names are rewritten, never a value's words.
        {"a title that speaks of the parameters", file("SUMMARY;CHARSET=UTF-8:Set CHARSET=UTF-8 and SCHEDULE-STATUS=2.0", attendee),
         QStringLiteral("Set CHARSET=UTF-8 and SCHEDULE-STATUS=2.0"), 1},
        {"a character set on a folded line", file("SUMMARY;LANGUAGE=fr;\r\n CHARSET=UTF-8:Caf\xC3\xA9 folded"),
         QStringLiteral("Caf\u00E9 folded"), 0},
    };
    int number = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("case-%1.ics").arg(++number));
        {
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(c.bytes);
        }
        ASSERT_TRUE(engine.importNodes({node(path)}, false));
        ASSERT_EQ(engine.outcomes().value(0).events, 1);
        WBRKEvent *found = nullptr;
        for (WBRKEvent *event : storedEvents())
            if (event->summary() == c.summary)
                found = event;
        ASSERT_NE(found, nullptr) << "no event titled " << c.summary.toStdString();
        EXPECT_EQ(found->attendees().size(), c.attendees);
    }
}

TEST_F(CalendarImport, CancelStopsAfterTheComponentAndKeepsNothingOfTheFile)
{
    observer.cancelAtFirst = true;
    const QString path = write(QStringLiteral("work.ics"), ics(QString(), publishBody));
    const QString second = write(QStringLiteral("second.ics"), ics(QString(), publishBody));
    ASSERT_TRUE(engine.importNodes({node(path), node(second)}, false));
    EXPECT_EQ(observer.log, (QStringList{"start 0 0/1", "cancel", "file work.ics", "end 1"}));
    // The task read before the cancel is taken back, the events never read.
    EXPECT_TRUE(tasks->findAllTasks().isEmpty());
    EXPECT_TRUE(storedEvents().isEmpty());
    ASSERT_TRUE(tasks->saveToArchive() && events->saveToArchive());
    EXPECT_TRUE(tasks->findAllTasks().isEmpty());
}

// Something saves the stores while the import lets events through (a
// record made meanwhile, work of the program that came due); the cancel
// still keeps nothing of the file, and what was made meanwhile stays.
TEST_F(CalendarImport, ACancelAfterASaveDuringTheImportStillKeepsNothingOfTheFile)
{
    const QString path = write(QStringLiteral("many.ics"), ics(QString(), numberedEventsWithAlarms(6)));
    observer.eventsBeforeWork = 2;
    observer.work = [this] {
        makeEvent(QStringLiteral("Made meanwhile"));
        ASSERT_TRUE(events->saveToArchive() && tasks->saveToArchive());
    };
    observer.eventsBeforeCancel = 4;
    ASSERT_TRUE(engine.importNodes({node(path)}, false));
    ASSERT_TRUE(observer.log.contains(QStringLiteral("cancel")));
    ASSERT_TRUE(tasks->saveToArchive() && events->saveToArchive());
    EXPECT_EQ(titlesReadBack(), QStringList{QStringLiteral("Made meanwhile")});
}

// Edits made while the import lets events through and not saved (a
// record retitled in its window, one made and not saved yet) are not the
// file's: the cancel keeps them, unsaved, for the person to save.
TEST_F(CalendarImport, ACancelKeepsTheUnsavedEditsMadeDuringTheImport)
{
    auto *context = events->managedObjectContext();
    WBRKEvent *existing = makeEvent(QStringLiteral("Dentist"));
    ASSERT_TRUE(events->saveToArchive() && tasks->saveToArchive());
    ASSERT_FALSE(context->hasChanges()) << "the stores are clean when the import starts";

    const QString path = write(QStringLiteral("many.ics"), ics(QString(), numberedEventsWithAlarms(20)));
    // After the second event the person's edits come through the event
    // loop, the next time the import lets it run, and so does the cancel.
    observer.eventsBeforeWork = 2;
    observer.work = [&] {
        QTimer::singleShot(0, context, [&] {
            existing->setSummary(QStringLiteral("Dentist at nine"));
            makeEvent(QStringLiteral("Made meanwhile"));
            engine.cancelImport();
        });
        // The import lets the event loop run at most every 50 ms.
        QThread::msleep(80);
    };
    ASSERT_TRUE(engine.importNodes({node(path)}, false));
    ASSERT_TRUE(observer.log.contains(QStringLiteral("cancel")));
    EXPECT_EQ(existing->summary(), QStringLiteral("Dentist at nine"));
    EXPECT_TRUE(context->hasChanges()) << "the edits are still to save";
    ASSERT_TRUE(tasks->saveToArchive() && events->saveToArchive());
    EXPECT_EQ(titlesReadBack(), (QStringList{QStringLiteral("Dentist at nine"), QStringLiteral("Made meanwhile")}));
}

TEST_F(CalendarImport, ACancelledImportAgainLeavesTheEarlierImportAsItWas)
{
    const QString path = write(QStringLiteral("work.ics"), ics(QString(), publishBody));
    ASSERT_TRUE(engine.importNodes({node(path)}, false));
    ASSERT_TRUE(tasks->saveToArchive() && events->saveToArchive());
    const int eventsBefore = int(storedEvents().size());

    // The same items again, changed; cancelled while the first is read.
    QString changed = publishBody;
    changed.replace(QStringLiteral("SUMMARY:Pay rent"), QStringLiteral("SUMMARY:Pay the rent twice"));
    write(QStringLiteral("work.ics"), ics(QString(), changed));
    observer.cancelAtFirst = true;
    ASSERT_TRUE(engine.importNodes({node(path)}, false));
    const QList<WBRKTodo *> allTasks = tasks->findAllTasks();
    ASSERT_EQ(allTasks.size(), 1);
    EXPECT_EQ(allTasks.first()->summary(), QStringLiteral("Pay rent"));
    EXPECT_FALSE(tasks->managedObjectContext()->hasChanges());
    EXPECT_EQ(storedEvents().size(), eventsBefore);
}

TEST_F(CalendarImport, CalendarFolderReportsPerFileAndGivesNodeCategories)
{
    observer.perFile = true;
    const QString folder = dir.filePath(QStringLiteral("Library/Calendars/K1.calendar/"));
    for (int i = 0; i < 3; ++i)
        write(QStringLiteral("Library/Calendars/K1.calendar/Events/e%1.ics").arg(i),
              ics(QString(), QStringLiteral("BEGIN:VEVENT\r\nUID:e%1\r\nDTSTART:2026010%2T100000Z\r\n"
                                            "SUMMARY:E%1\r\nEND:VEVENT\r\n")
                                 .arg(i)
                                 .arg(i + 1)));
    QStringList made;
    engine.setCategoryMaker([&made](const QVariantMap &n) {
        made << n.value("name").toString();
        return QStringLiteral("CATEGORY-1");
    });
    QVariantMap calendar = node(folder);
    calendar.insert("name", "Home");
    ASSERT_TRUE(engine.importNodes({calendar}, true));
    EXPECT_EQ(observer.log, (QStringList{"start 2 0/3", "start 2 1/3", "start 2 2/3", "file ", "end 0"}));
    EXPECT_EQ(made, QStringList{"Home"});
    ASSERT_EQ(storedEvents().size(), 3);
    for (WBRKEvent *event : storedEvents())
        EXPECT_TRUE(event->categoryIds().contains(QStringLiteral("CATEGORY-1")));
}

TEST(CalendarSources, ListsLocalEvolutionAndCalendarFolders)
{
    QTemporaryDir home;
    auto write = [&home](const QString &relative, const QByteArray &bytes) {
        const QString path = home.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write(".config/evolution/sources/abc.source",
          "[Data Source]\nDisplayName=Personal\nEnabled=true\nParent=local-stub\n\n"
          "[Calendar]\nBackendName=local\nColor=#3465a4\n");
    write(".local/share/evolution/calendar/abc/calendar.ics", "BEGIN:VCALENDAR\nEND:VCALENDAR\n");
    write(".config/evolution/sources/web.source",
          "[Data Source]\nDisplayName=Holidays\n\n[Calendar]\nBackendName=webcal\nColor=#ff0000\n");
    auto plist = [](const QString &extra) {
        return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>%1</dict>"
                              "</plist>\n")
            .arg(extra)
            .toUtf8();
    };
    write("Library/Calendars/A.calendar/Info.plist",
          plist("<key>Key</key><string>A</string><key>Title</key><string>Work</string>"
                "<key>Color</key><string>not a colour</string>"));
    write("Library/Calendars/B.calendar/Info.plist",
          plist("<key>Key</key><string>B</string><key>Title</key><string>News</string>"
                "<key>SubscriptionID</key><string>x</string>"));
    write("Library/Calendars/C.calendar/Info.plist",
          plist("<key>Key</key><string>C</string><key>Title</key><string>Birthdays</string>"
                "<key>Type</key><string>Birthday</string>"));
    write("Library/Calendars/D.calendar/Info.plist", plist("<key>Key</key><string>D</string>"));

    const QVariantList rows = WABCalendarSources::calendarRows(home.path());
    ASSERT_EQ(rows.size(), 2);
    const QVariantMap evolution = rows.at(0).toMap();
    EXPECT_EQ(evolution.value("name").toString(), QStringLiteral("Personal"));
    EXPECT_EQ(evolution.value("ThemeColor").value<QColor>(), QColor(0x34, 0x65, 0xa4));
    EXPECT_TRUE(evolution.value("path").toString().endsWith(QStringLiteral("abc/calendar.ics")));
    const QVariantMap folder = rows.at(1).toMap();
    EXPECT_EQ(folder.value("name").toString(), QStringLiteral("Work"));
    EXPECT_EQ(folder.value("ThemeColor").value<QColor>(), QColor(Qt::black));
    EXPECT_EQ(folder.value("path").toString(), home.filePath("Library/Calendars/A.calendar/"));
    EXPECT_FALSE(folder.value("importEvents").toBool());
}

TEST_F(CalendarImport, ControllerListsCalendarsAndImportsFiles)
{
    WABTaskImportController *controller = WABTaskImportController::sharedInstance();
    controller->setStores(tasks.get(), events.get());
    controller->setHomePath(dir.path());
    write(QStringLiteral(".config/evolution/sources/a.source"),
          QStringLiteral("[Data Source]\nDisplayName=Personal\n\n[Calendar]\nBackendName=local\nColor=#4e9a06\n"));
    write(QStringLiteral(".local/share/evolution/calendar/a/calendar.ics"), ics(QString(), publishBody));
    write(QStringLiteral(".config/evolution/sources/b.source"),
          QStringLiteral("[Data Source]\nDisplayName=Family\n\n[Calendar]\nBackendName=local\nColor=#c4a000\n"));
    write(QStringLiteral(".local/share/evolution/calendar/b/calendar.ics"), ics(QString(), QString()));

    controller->import();
    EXPECT_TRUE(controller->dialogPanel()->isVisible());
    EXPECT_TRUE(controller->choiceButton(0)->isChecked());
    saveGalleryImage(QStringLiteral("ImportCalendarChoice"), galleryGrab(*controller->dialogPanel()));
    controller->choiceButton(1)->setChecked(true);
    controller->validImportDialogActivated();
    EXPECT_FALSE(controller->dialogPanel()->isVisible());
    ASSERT_TRUE(controller->importICalPanel()->isVisible());
    EXPECT_FALSE(controller->importICalImageView()->pixmap().isNull()) << "the calendar application's picture";
    ASSERT_EQ(controller->iCalCalendarTableView()->model()->rowCount(), 2);
    EXPECT_FALSE(controller->importICalImportButton()->isEnabled());

    // Events on for all, then off: no box is on, the import button goes off.
    controller->selectAllEventsButton()->click();
    EXPECT_TRUE(controller->importICalImportButton()->isEnabled());
    controller->selectAllEventsButton()->click();
    EXPECT_FALSE(controller->importICalImportButton()->isEnabled());
    controller->setRowChecked(0, QStringLiteral("importTasks"), true);
    controller->setRowChecked(0, QStringLiteral("importEvents"), true);
    EXPECT_TRUE(controller->importICalImportButton()->isEnabled());

    const QImage list = galleryGrab(*controller->importICalPanel());
    saveGalleryImage(QStringLiteral("ImportCalendarList"), list);
    // The first row's label and its two boxes are drawn in its calendar's colour.
    for (int column = 0; column < 3; ++column) {
        SCOPED_TRACE(column);
        const QRect cell = controller->iCalCalendarTableView()->visualRect(
            controller->iCalCalendarTableView()->model()->index(0, column));
        const QPoint origin = controller->iCalCalendarTableView()->viewport()->mapTo(controller->importICalPanel(),
                                                                                     cell.topLeft());
        bool coloured = false;
        for (int x = 0; x < (column == 0 ? 30 : cell.width()) && !coloured; ++x)
            for (int y = 0; y < cell.height() && !coloured; ++y) {
                const QColor c = list.pixelColor(origin + QPoint(x, y));
                coloured = c.saturation() > 150
                    && (qAbs(c.hue() - QColor("#c4a000").hue()) < 12 || qAbs(c.hue() - QColor("#4e9a06").hue()) < 12);
            }
        EXPECT_TRUE(coloured);
    }

    controller->importICalImportActivated();
    EXPECT_FALSE(controller->panelImporting()->isVisible());
    EXPECT_EQ(controller->panelTitle()->text(), QStringLiteral("Import items from iCal"));
    EXPECT_EQ(tasks->findAllTasks().size(), 1);
    EXPECT_EQ(storedEvents().size(), 2);
    EXPECT_FALSE(tasks->managedObjectContext()->hasChanges());
    EXPECT_TRUE(controller->statusHistory().contains(QStringLiteral("Saving database...")));
    EXPECT_TRUE(controller->statusHistory().contains(QStringLiteral("Importing data from \"Personal\"...")));

    // Files open straight from the desktop.
    const QString file = write(QStringLiteral("more.ics"),
                               ics(QString(), QString(publishBody).replace(QStringLiteral("task-1"),
                                                                           QStringLiteral("task-9"))));
    controller->importEventsAndTasksWithFilenames({file});
    EXPECT_EQ(tasks->findAllTasks().size(), 2);
    EXPECT_EQ(controller->panelTitle()->text(), QStringLiteral("Import calendar (ics,vcs) files"));
    controller->setStores(nullptr, nullptr);
}

// Notes the modality and the centre of a panel each time it shows.
class ImportPanelShowWatch : public QObject
{
public:
    explicit ImportPanelShowWatch(QWidget *panel)
        : m_panel(panel)
    {
        panel->installEventFilter(this);
    }
    ~ImportPanelShowWatch() override { m_panel->removeEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            modalities.append(m_panel->windowModality());
            centres.append(m_panel->geometry().center());
        }
        return false;
    }
    QList<Qt::WindowModality> modalities;
    QList<QPoint> centres;

private:
    QWidget *m_panel;
};

// The progress statuses that name what is being imported, in order.
QStringList importingStatuses(const WABTaskImportController &controller)
{
    QStringList named;
    for (const QString &status : controller.statusHistory())
        if (status.startsWith(QLatin1String("Importing ")))
            named << status;
    return named;
}

// The first-run assistant's import: its panel is headed for it and keeps the
// assistant's window from input while it runs; a calendar without a name is
// reported as "iCal" there only.
TEST_F(CalendarImport, TheAssistantsImportIsHeadedForItAndNamesANamelessCalendarICal)
{
    WABTaskImportController *controller = WABTaskImportController::sharedInstance();
    controller->setStores(tasks.get(), events.get());
    const QString file = write(QStringLiteral("nameless.ics"), ics(QString(), publishBody));
    const QVariantList rows{QVariantMap{{QStringLiteral("path"), file},
                                        {QStringLiteral("importEvents"), true},
                                        {QStringLiteral("importTasks"), true}}};
    QWidget assistantWindow;
    assistantWindow.setGeometry(200, 150, 600, 400);
    ImportPanelShowWatch watch(controller->panelImporting());
    controller->importCalendars(rows, false, &assistantWindow);
    const QList<Qt::WindowModality> modalities = watch.modalities;
    EXPECT_EQ(tasks->findAllTasks().size(), 1);
    EXPECT_FALSE(controller->panelImporting()->isVisible());
    EXPECT_EQ(modalities, QList<Qt::WindowModality>{Qt::ApplicationModal});
    ASSERT_EQ(watch.centres.size(), 1);
    EXPECT_LE((watch.centres.first() - assistantWindow.geometry().center()).manhattanLength(), 2)
        << "the panel stands over the assistant's window";
    EXPECT_EQ(controller->panelImporting()->windowModality(), Qt::NonModal);
    EXPECT_EQ(controller->panelImporting()->findChild<QLabel *>()->text(), QStringLiteral("Importing iCal selected datas"));
    QStringList named = importingStatuses(*controller);
    ASSERT_FALSE(named.isEmpty());
    for (const QString &status : std::as_const(named))
        EXPECT_TRUE(status.endsWith(QLatin1String(" from \"iCal\"..."))) << status.toStdString();

    // A file imported from the menu later is named after itself again, its
    // panel in the middle of the screen.
    controller->importEventsAndTasksWithFilenames({file});
    ASSERT_EQ(watch.centres.size(), 2);
    EXPECT_LE((watch.centres.last() - controller->panelImporting()->screen()->availableGeometry().center())
                  .manhattanLength(),
              2);
    named = importingStatuses(*controller);
    ASSERT_FALSE(named.isEmpty());
    EXPECT_TRUE(named.first().endsWith(QLatin1String(" from \"nameless.ics\"..."))) << named.first().toStdString();
    controller->setStores(nullptr, nullptr);
}

// The progress status names the file as it is called, even when its name
// holds the placeholder the status text is written with.
TEST_F(CalendarImport, TheStatusNamesAFileWhoseNameHoldsThePlaceholder)
{
    WABTaskImportController *controller = WABTaskImportController::sharedInstance();
    controller->setStores(tasks.get(), events.get());
    const QString file = write(QStringLiteral("50%@home.ics"), ics(QString(), publishBody));
    controller->importEventsAndTasksWithFilenames({file});
    EXPECT_EQ(tasks->findAllTasks().size(), 1);
    QStringList named = importingStatuses(*controller);
    ASSERT_FALSE(named.isEmpty());
    for (const QString &status : std::as_const(named))
        EXPECT_TRUE(status == QLatin1String("Importing Todos from \"50%@home.ics\"...")
                    || status == QLatin1String("Importing Events from \"50%@home.ics\"..."))
            << status.toStdString();
    controller->setStores(nullptr, nullptr);
}

// The calendar sheet's table: the toolkit's table with vertical separators,
// names in the image-text cell at 11 points with the subscription button on
// subscribed calendars only, a row's own tool tip alone, labels coloured
// only where the tag is opaque, and the calendar application's picture.
TEST(CalendarChoiceTable, TheSheetsTableIsSetUpAsTheToolkitsTable)
{
    WABCalendarChoiceView choice;
    choice.setRows({QVariantMap{{QStringLiteral("name"), QStringLiteral("Work")},
                                {QStringLiteral("ThemeColor"), QColor(200, 30, 30)},
                                {QStringLiteral("tooltip"), QStringLiteral("Shared by the office")},
                                {QStringLiteral("subscribed"), true}},
                    QVariantMap{{QStringLiteral("name"), QStringLiteral("Home")},
                                {QStringLiteral("path"), QStringLiteral("/home/someone/calendar")}}});
    WTKTableView *table = choice.table();
    EXPECT_TRUE(table->drawsVerticalSeparators());
    QStandardItemModel *rows = choice.rowsModel();
    ASSERT_EQ(rows->rowCount(), 2);
    EXPECT_EQ(rows->item(0, WABCalendarChoiceView::NameColumn)->toolTip(), QStringLiteral("Shared by the office"));
    EXPECT_TRUE(rows->item(1, WABCalendarChoiceView::NameColumn)->toolTip().isEmpty()) << "no tool tip of its own";

    auto *names = qobject_cast<WTKImageTextCellDelegate *>(table->itemDelegateForColumn(WABCalendarChoiceView::NameColumn));
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->cell().font().pointSize(), 11);
    table->resize(400, 200);
    QImage canvas(400, 40, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&canvas);
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 300, 20);
        option.font = table->font();
        names->paint(&painter, option, rows->index(row, WABCalendarChoiceView::NameColumn));
        EXPECT_EQ(names->cell().showActionCell(), row == 0) << "only the subscribed calendar shows its button";
    }
    painter.end();

    // The label: the colour on the tag's opaque pixels, its corners left clear.
    const QImage red = rows->item(0, WABCalendarChoiceView::NameColumn)->data(Qt::DecorationRole).value<QImage>();
    ASSERT_EQ(red.size(), QSize(12, 10));
    const QImage bare = WABCalendarChoiceView::calendarLabel(QColor());
    EXPECT_LT(qAlpha(red.pixel(0, 0)), 255);
    EXPECT_EQ(qAlpha(red.pixel(0, 0)), qAlpha(bare.pixel(0, 0))) << "the colour stays inside the tag";
    const QColor middle = red.pixelColor(6, 8);
    EXPECT_GT(middle.red(), 150);
    EXPECT_LT(middle.green(), 90);
    // A calendar without a colour is drawn in black.
    const QImage black = rows->item(1, WABCalendarChoiceView::NameColumn)->data(Qt::DecorationRole).value<QImage>();
    EXPECT_LT(black.pixelColor(6, 8).lightness(), 40);
    EXPECT_EQ(rows->item(1, WABCalendarChoiceView::EventsColumn)->data(WTKCheckButtonDelegate::ColorRole).value<QColor>(),
              QColor(Qt::black));
    // No colour at all leaves the tag as it is.
    EXPECT_NE(bare.pixelColor(6, 8), middle);

    EXPECT_FALSE(WABTaskImportController::calendarApplicationImage().isNull());
}

// A good file ends with the count of what came in (a moved occurrence is
// part of its event, not one more); the records are saved.
// With a category per calendar, each calendar that brings something gets
// one of its own: its name and colour, for tasks and events, numbered after
// every category there was; and its items carry it.
TEST_F(CalendarImportController, EachCalendarGetsACategoryOfItsNameAndColourAfterTheOthers)
{
    WABCategoryController::setSharedInstance(
        WABCategoryController::open({.storePath = dir.filePath(QStringLiteral("Categories.coredata"))}));
    const auto restore = qScopeGuard([] { WABCategoryController::setSharedInstance(nullptr); });
    WABCategoryController *categories = WABCategoryController::sharedInstance();
    ASSERT_NE(categories, nullptr);
    qint16 highest = 0;
    for (WABCategory *category : categories->categories())
        highest = std::max(highest, category->index());

    const auto calendar = [this](const QString &name, const QColor &color, const QString &uid) {
        QVariantMap calendar = node(write(name + QStringLiteral(".ics"),
                                          ics(QString(), QStringLiteral("BEGIN:VEVENT\r\nUID:%1\r\nDTSTART:20260105T090000Z"
                                                                        "\r\nSUMMARY:%2 meeting\r\nEND:VEVENT\r\n")
                                                             .arg(uid, name))));
        calendar.insert(QStringLiteral("name"), name);
        calendar.insert(QStringLiteral("ThemeColor"), color);
        return calendar;
    };
    controller->importCalendars({calendar(QStringLiteral("Allotment"), QColor(0x34, 0x65, 0xa4), QStringLiteral("a-1")),
                                 calendar(QStringLiteral("Choir"), QColor(0xc4, 0xa0, 0x00), QStringLiteral("c-1"))},
                                true);
    reports();

    const struct {
        QString name;
        QColor color;
        qint16 index;
    } expected[] = {{QStringLiteral("Allotment"), QColor(0x34, 0x65, 0xa4), qint16(highest + 1)},
                    {QStringLiteral("Choir"), QColor(0xc4, 0xa0, 0x00), qint16(highest + 2)}};
    for (const auto &e : expected) {
        SCOPED_TRACE(e.name.toStdString());
        WABCategory *made = nullptr;
        for (WABCategory *category : categories->categories())
            if (category->name() == e.name)
                made = category;
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->types(), 20);
        EXPECT_EQ(made->index(), e.index);
        EXPECT_EQ(made->color().rgb(), e.color.rgb());
        EXPECT_TRUE(made->isEditable());
        const QList<WBRKEvent *> carried = storedEvents();
        EXPECT_EQ(std::count_if(carried.cbegin(), carried.cend(),
                                [&](WBRKEvent *event) {
                                    return event->summary() == e.name + QStringLiteral(" meeting")
                                        && event->categoryIds().contains(made->uniqueId());
                                }),
                  1);
    }
}

TEST_F(CalendarImportController, AGoodFileEndsWithTheCountImported)
{
    const QString path = write(QStringLiteral("work.ics"), ics(QString(), publishBody));
    controller->importEventsAndTasksWithFilenames({path});
    const QList<platform::AlertRequest> shown = reports();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first().messageText, QStringLiteral("Import finished"));
    EXPECT_EQ(shown.first().informativeText, QStringLiteral("Imported: 1 event and 1 task."));
    EXPECT_EQ(shown.first().style, platform::AlertRequest::Style::Informational);
    EXPECT_EQ(tasks->findAllTasks().size(), 1);
    EXPECT_EQ(storedEvents().size(), 2);
    EXPECT_FALSE(events->managedObjectContext()->hasChanges()) << "saved";

    EXPECT_EQ(WABCalendarImportReport::countText(3, 0), QStringLiteral("3 events"));
    EXPECT_EQ(WABCalendarImportReport::countText(0, 2), QStringLiteral("2 tasks"));
}

// Once a file's records are saved they let go of their values, which are
// read again from the stores when next used.
TEST_F(CalendarImportController, SavedRecordsLetGoOfTheirValuesUntilUsed)
{
    controller->importEventsAndTasksWithFilenames({write(QStringLiteral("work.ics"), ics(QString(), publishBody))});
    ASSERT_EQ(reports().size(), 1);
    ASSERT_FALSE(events->managedObjectContext()->hasChanges());
    const auto faultsOf = [](platform::ManagedObjectContext *context, const QMetaObject &kind) {
        int faults = 0;
        for (platform::ManagedObject *object : context->registeredObjects())
            if (object->metaObject()->inherits(&kind) && object->isFault())
                ++faults;
        return faults;
    };
    // The task, the weekly event and its moved occurrence.
    EXPECT_GE(faultsOf(tasks->managedObjectContext(), WBRKTodo::staticMetaObject), 1);
    EXPECT_GE(faultsOf(events->managedObjectContext(), WBRKEvent::staticMetaObject), 2);

    QStringList titles;
    for (WBRKEvent *event : storedEvents())
        titles << event->summary();
    for (WBRKTodo *task : tasks->findAllTasks())
        titles << task->summary();
    titles.sort();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Pay rent"), QStringLiteral("Team meeting"),
                                   QStringLiteral("Team meeting (moved)")}));
}

// The metadata files of what an import saved are written once it is done,
// with nobody waiting for them (as the quit does).
TEST_F(CalendarImportController, TheImportedEventsGetTheirMetadataFilesAfterTheImport)
{
    events->setShouldCreateMetadata(true);
    events->setMetadataDirectoryPath(dir.filePath(QStringLiteral("meta")));
    events->setMetadataFileExtension(QStringLiteral("nv4event"));
    controller->importEventsAndTasksWithFilenames({write(QStringLiteral("work.ics"), ics(QString(), publishBody))});
    ASSERT_EQ(reports().size(), 1);
    QStringList expected;
    for (WBRKEvent *event : storedEvents())
        if (!event->isRecurrence())
            expected << WBRKSpotlightQueue::metadataFilePath(events->metadataDirectoryPath(), event->uniqueId(),
                                                             events->metadataFileExtension());
    ASSERT_FALSE(expected.isEmpty());
    QElapsedTimer timer;
    timer.start();
    const auto written = [&] {
        return std::all_of(expected.cbegin(), expected.cend(), [](const QString &file) { return QFile::exists(file); });
    };
    while (!written() && timer.elapsed() < 10000)
        QThread::msleep(5);
    EXPECT_TRUE(written()) << WBRKEvent::spotlightQueue().size() << " requests still queued";
}

// The report counts as imported only what the stores saved: a store saves
// after each file, so what it holds is what the first files gave; a
// cancelled run keeps the files finished before the cancel.
TEST(CalendarImportReport, OnlyWhatTheStoresSavedCountsAsImported)
{
    using Outcome = WABCalendarImportEngine::FileOutcome;
    using WABCalendarImportReport::Keeping;
    const Outcome first{QStringLiteral("/tmp/first.ics"), {}, 2, 0};
    const Outcome second{QStringLiteral("/tmp/second.ics"), {}, 3, 1};
    Outcome cancelledFile{QStringLiteral("/tmp/second.ics")};
    cancelledFile.cancelled = true;
    // A large file whose batches saved 16,000 of its events before its last
    // save failed.
    Outcome large{QStringLiteral("/tmp/large.ics"), {}, 20000, 0};
    large.eventsSaved = 16000;
    const QString full = QStringLiteral("the store answered \u201cdisk full\u201d.");
    const struct
    {
        const char *name;
        QList<Outcome> outcomes;
        bool cancelled;
        Keeping events;
        Keeping tasks;
        QString title;
        QString text;
    } cases[] = {
        {"all saved", {first, second}, false, {}, {}, QStringLiteral("Import finished"),
         QStringLiteral("Imported: 5 events and 1 task.")},
        {"the second file's events not saved", {first, second}, false, {1, full}, {}, QStringLiteral("Import failed"),
         QStringLiteral("Imported: 2 events and 1 task.\n3 events could not be saved: ") + full},
        {"nothing saved", {first, second}, false, {0, full}, {0, full}, QStringLiteral("Import failed"),
         QStringLiteral("5 events could not be saved: %1\n1 task could not be saved: %1").arg(full)},
        {"a large file's last save failed", {first, large}, false, {1, full}, {}, QStringLiteral("Import failed"),
         QStringLiteral("Imported: 16002 events.\n4000 events could not be saved: ") + full},
        {"cancelled in the second file", {first, cancelledFile}, true, {}, {}, QStringLiteral("Import cancelled"),
         QStringLiteral("Imported: 2 events.\n\u201csecond.ics\u201d was not imported: the import was cancelled "
                        "while it was read.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto report = WABCalendarImportReport::alertFor(c.outcomes, c.cancelled, c.events, c.tasks);
        ASSERT_TRUE(report);
        EXPECT_EQ(report->messageText, c.title);
        EXPECT_EQ(report->informativeText.toStdString(), c.text.toStdString());
    }
}

// A file that cannot be read, is no calendar, stops short or holds nothing
// to import is left alone, and the alert says which and why; beside a good
// file, the good one is imported and counted.
TEST_F(CalendarImportController, FilesThatGiveNothingEachSayWhy)
{
    QString truncated = ics(QString(), publishBody);
    truncated.truncate(truncated.indexOf(QStringLiteral("SUMMARY:Team meeting\r\n")));
    QByteArray noise(2048, 0);
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919 + 13) % 256);
    const struct
    {
        const char *name;
        QByteArray bytes; // empty: the file does not exist
        const char *reason;
    } cases[] = {
        {"noise.ics", noise, "is not a calendar file."},
        {"cut.ics", truncated.toUtf8(), "is incomplete: it stops before the end of its calendar."},
        {"bare.ics", "BEGIN:VEVENT\r\nUID:x\r\nDTSTART:20260105T100000Z\r\nSUMMARY:Alone\r\nEND:VEVENT\r\n",
         "is not a calendar file."},
        {"card.ics", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann Lee\r\nN:Lee;Ann;;;\r\n", "is not a calendar file."},
        {"cut.vcs", "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nDTSTART:20260105T100000Z\r\nSUMMARY:Half",
         "is incomplete: it stops before the end of its calendar."},
        {"empty.ics", ics(QString(), QString()).toUtf8(), "holds no event or task to import."},
        {"invite.ics", ics(QStringLiteral("METHOD:REQUEST\r\n"), publishBody).toUtf8(),
         "is an invitation or a reply, not a calendar to import: open the file to answer it."},
        {"missing.ics", QByteArray(), "could not be read."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QLatin1String(c.name));
        if (!c.bytes.isEmpty()) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.bytes);
        }
        controller->importEventsAndTasksWithFilenames({path});
        const QList<platform::AlertRequest> shown = reports();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown.first().messageText, QStringLiteral("Nothing was imported"));
        EXPECT_EQ(shown.first().informativeText,
                  QStringLiteral("\u201c%1\u201d %2").arg(QLatin1String(c.name), QLatin1String(c.reason)));
        EXPECT_EQ(shown.first().style, platform::AlertRequest::Style::Warning);
        EXPECT_TRUE(tasks->findAllTasks().isEmpty());
        EXPECT_TRUE(storedEvents().isEmpty());
    }

    const QString good = write(QStringLiteral("good.ics"), ics(QString(), publishBody));
    controller->importEventsAndTasksWithFilenames({dir.filePath(QStringLiteral("bare.ics")), good});
    const QList<platform::AlertRequest> shown = reports();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first().messageText, QStringLiteral("Some files could not be imported"));
    EXPECT_EQ(shown.first().informativeText,
              QStringLiteral("Imported: 1 event and 1 task.\n\u201cbare.ics\u201d is not a calendar file."));
    EXPECT_EQ(tasks->findAllTasks().size(), 1);
}

// File > Import Calendar\u2026 opens the open panel for calendar files; the
// chosen file is imported and counted.
TEST_F(CalendarImportController, TheOpenPanelLeadsToTheImport)
{
    const QString path = write(QStringLiteral("Desktop/work.ics"), ics(QString(), publishBody));
    controller->importIcsVcs();
    QFileDialog *panel = controller->openPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->nameFilters().join(QLatin1Char(' ')).contains(QStringLiteral("*.ics")));
    panel->selectFile(path);
    static_cast<QDialog *>(panel)->accept();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !tasks->findAllTasks().isEmpty(); }, 3000));
    EXPECT_EQ(storedEvents().size(), 2);
    const QList<platform::AlertRequest> shown = reports();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first().informativeText, QStringLiteral("Imported: 1 event and 1 task."));
}

} // namespace
