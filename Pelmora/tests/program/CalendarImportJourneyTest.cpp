// Calendar files through the running program: File > Import Calendar… with
// the file chosen in its open panel, an .ics handed over on the command
// line (asked about first), the events listed at once and kept after a
// quit and a new start.

#include "ProgramFixture.h"

#include "platform/testmain/GalleryHelper.h"
#include "platform/testmain/MountedFolder.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonObject>

#include <algorithm>

namespace programtest {
namespace {

class CalendarImportJourney : public ProgramFixture
{
protected:
    // A calendar of that many events, every one titled "Imported event".
    QString writeCalendarOf(const QString &name, int count)
    {
        QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n";
        for (int i = 1; i <= count; ++i)
            text += "BEGIN:VEVENT\r\nUID:long-" + QByteArray::number(i)
                + "\r\nDTSTART:20260105T100000Z\r\nDTEND:20260105T110000Z\r\nSUMMARY:Imported event\r\nEND:VEVENT\r\n";
        return writeHomeFile(name, text + "END:VCALENDAR\r\n");
    }
    // A calendar long enough for its import to be cancelled while it runs.
    QString writeLongCalendar() { return writeCalendarOf(QStringLiteral("long.ics"), 200000); }
    // The alerts shown once an import ended, joined; each then answered.
    QString importReport()
    {
        EXPECT_TRUE(eventually([&] { return alerts().join(QLatin1Char('|')).contains(QLatin1String("Import")); }));
        const QString told = alerts().join(QLatin1Char('|'));
        while (!alerts().isEmpty())
            answer(QStringLiteral("OK"));
        return told;
    }
    bool importShown() { return windowTitles().contains(QStringLiteral("Import")); }
    // Cancel on the running import's panel: the panel goes and the alert
    // that follows says the import was cancelled and, the file being taken
    // back whole, that nothing of it was imported.
    void cancelTheImport()
    {
        click({.window = QStringLiteral("Import"), .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("Cancel")});
        ASSERT_TRUE(eventually([&] { return !importShown(); }));
        ASSERT_TRUE(eventually([&] { return !alerts().isEmpty(); }));
        const QString told = alerts().join(QLatin1Char('|'));
        EXPECT_TRUE(told.startsWith(QLatin1String("Import cancelled\nNothing was imported."))) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("\u201clong.ics\u201d was not imported"))) << told.toStdString();
        EXPECT_FALSE(told.contains(QLatin1String("Imported:"))) << told.toStdString();
        while (!alerts().isEmpty())
            answer(QStringLiteral("OK"));
    }
};

// Two events today and a task, as another calendar publishes them.
QString writeCalendar(const QString &folder, const QString &name)
{
    QDir().mkpath(folder);
    const QString day = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    const QString path = folder + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                              "BEGIN:VTODO\r\nUID:t-1\r\nSUMMARY:Book the tickets\r\nEND:VTODO\r\n"
                              "BEGIN:VEVENT\r\nUID:e-1\r\nDTSTART:%1T090000\r\nDTEND:%1T093000\r\n"
                              "SUMMARY:Dentist visit\r\nEND:VEVENT\r\n"
                              "BEGIN:VEVENT\r\nUID:e-2\r\nDTSTART:%1T140000\r\nDTEND:%1T150000\r\n"
                              "SUMMARY:Budget review\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
                   .arg(day)
                   .toUtf8());
    return path;
}

bool anyRowHas(const QStringList &rows, const QString &text)
{
    return std::any_of(rows.begin(), rows.end(), [&text](const QString &row) { return row.contains(text); });
}

TEST_F(CalendarImportJourney, ImportCalendarFromTheFileMenuListsTheEventsAtOnceAndKeepsThem)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Events"));
    const QString path = writeCalendar(home() + QStringLiteral("/Desktop"), QStringLiteral("elsewhere.ics"));
    ASSERT_FALSE(path.isEmpty());

    ASSERT_TRUE(menuEnabled(QStringLiteral("File > Import Calendar…")));
    ASSERT_TRUE(menu(QStringLiteral("File > Import Calendar…")));
    sync();
    chooseFile(path);
    sync();
    const QString shown = alerts().join(QLatin1Char('\n'));
    EXPECT_TRUE(shown.contains(QLatin1String("2 events and 1 task"))) << shown.toStdString();
    answer(QStringLiteral("OK"));
    sync();

    const QStringList listed = rows();
    EXPECT_TRUE(anyRowHas(listed, QStringLiteral("Dentist visit"))) << listed.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(anyRowHas(listed, QStringLiteral("Budget review")));
    chooseModule(QStringLiteral("Tasks"));
    EXPECT_TRUE(anyRowHas(rows(), QStringLiteral("Book the tickets")));

    EXPECT_EQ(quit(), 0);
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Events"));
    EXPECT_TRUE(anyRowHas(rows(), QStringLiteral("Dentist visit"))) << "kept";
}

// Files that hold events an import cannot take as they are: events with no
// start are left out, not made blank events; an event the file holds twice
// under one UID is imported once, as its later version. The report counts
// what was left out.
TEST_F(CalendarImportJourney, TheReportCountsTheEventsAFileLeavesOut)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    QByteArray blank;
    for (int i = 1; i <= 20; ++i)
        blank += "BEGIN:VEVENT\r\nUID:blank-" + QByteArray::number(i) + "\r\nEND:VEVENT\r\n";
    const QByteArray day = QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toLatin1();
    const QByteArray twice = "BEGIN:VEVENT\r\nUID:twice\r\nSEQUENCE:0\r\nDTSTART:" + day
        + "T090000\r\nSUMMARY:Planning first draft\r\nEND:VEVENT\r\n"
          "BEGIN:VEVENT\r\nUID:twice\r\nSEQUENCE:1\r\nDTSTART:"
        + day + "T100000\r\nSUMMARY:Planning moved\r\nEND:VEVENT\r\n";
    const struct
    {
        const char *name;
        QByteArray events;
        QString report;
        QStringList stored; // the titles of the events stored after it, sorted
    } cases[] = {
        {"blank.ics", blank,
         QStringLiteral("Nothing was imported\n\u201cblank.ics\u201d holds 20 events without a start, which the "
                        "import leaves out."),
         {}},
        {"twice.ics", twice,
         QStringLiteral("Import finished\nImported: 1 event.\nLeft out as older versions of an item the file holds "
                        "again (the same UID): 1 event."),
         {QStringLiteral("Planning moved")}},
        {"mixed.ics", blank.left(blank.indexOf("BEGIN:VEVENT", 1)) + QByteArray(twice).replace("twice", "mixed"),
         QStringLiteral("Some events could not be imported\nImported: 1 event.\nLeft out as older versions of an "
                        "item the file holds again (the same UID): 1 event.\n\u201cmixed.ics\u201d holds 1 event "
                        "without a start, which the import leaves out."),
         {QStringLiteral("Planning moved"), QStringLiteral("Planning moved")}},
        // A moved instance without a UID belongs to no series: it is left
        // out, and the event before it is counted once.
        {"nameless.ics",
         "BEGIN:VEVENT\r\nUID:daily\r\nDTSTART:" + day + "T090000\r\nRRULE:FREQ=DAILY;COUNT=2\r\n"
             "SUMMARY:Daily call\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\nRECURRENCE-ID:" + day
             + "T090000\r\nDTSTART:" + day + "T100000\r\nSUMMARY:Nameless move\r\nEND:VEVENT\r\n",
         QStringLiteral("Import finished\nImported: 1 event."),
         {QStringLiteral("Daily call"), QStringLiteral("Planning moved"), QStringLiteral("Planning moved")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeHomeFile(QLatin1String(c.name),
                                           "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n" + c.events
                                               + "END:VCALENDAR\r\n");
        chooseModule(QStringLiteral("Events"));
        ASSERT_TRUE(menu(QStringLiteral("File > Import Calendar…")));
        sync();
        chooseFile(path);
        ASSERT_TRUE(eventually([&] { return !alerts().isEmpty(); }));
        EXPECT_EQ(alerts().join(QLatin1Char('|')).toStdString(), c.report.toStdString());
        if (&c == &cases[2])
            screenshot(galleryDirectory() + QStringLiteral("/program/import-report-left-out.png"),
                       QStringLiteral("QMessageBox"));
        answer(QStringLiteral("OK"));
        QStringList stored;
        for (const QVariantList &row : storeRows(Store::Events, QStringLiteral("SELECT a_summary FROM t_CalendarElement")))
            stored << row.value(0).toString();
        stored.sort();
        EXPECT_EQ(stored.join(QLatin1Char('|')).toStdString(), c.stored.join(QLatin1Char('|')).toStdString());
    }
}

// A disk with no room left for the imported events: the report says the
// import failed and why, not that it finished.
TEST_F(CalendarImportJourney, AnImportTheDiskHasNoRoomForSaysItFailed)
{
    skipAssistant();
    MountedFolder data(dataFolder(), "32m");
    if (!data.isMounted())
        GTEST_SKIP() << "no file system can be mounted here";
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Events"));
    const QString path = writeCalendarOf(QStringLiteral("many.ics"), 5000);
    ASSERT_TRUE(data.fill());

    ASSERT_TRUE(menu(QStringLiteral("File > Import Calendar…")));
    sync();
    chooseFile(path);
    const QString told = importReport();
    EXPECT_TRUE(told.contains(QLatin1String("Import failed\n5000 events could not be saved: the store answered")))
        << told.toStdString();
    EXPECT_FALSE(told.contains(QLatin1String("Import finished"))) << told.toStdString();
    EXPECT_FALSE(told.contains(QLatin1String("Imported:"))) << told.toStdString();
    QFile::remove(dataFolder() + QStringLiteral("/filler"));
    quit();
}

// Stores that cannot be opened or moved aside at the start (a read-only
// folder, here a folder of their name that is a mount point) stand in
// memory: they take every save and keep nothing. The report says the import
// failed, not that it finished.
TEST_F(CalendarImportJourney, AnImportIntoStoresThatKeepNothingSaysItFailed)
{
    skipAssistant();
    MountedFolder events(storeFile(Store::Events));
    MountedFolder tasks(storeFile(Store::Tasks));
    if (!events.isMounted() || !tasks.isMounted())
        GTEST_SKIP() << "no file system can be mounted here";
    ASSERT_TRUE(startAndDismissQuestions());
    // The start says that the two stores could not be opened.
    for (int round = 0; round < 4 && !alerts().isEmpty(); ++round)
        answer(QStringLiteral("OK"));
    chooseModule(QStringLiteral("Events"));
    const QString path = writeCalendar(home() + QStringLiteral("/Desktop"), QStringLiteral("elsewhere.ics"));

    ASSERT_TRUE(menu(QStringLiteral("File > Import Calendar…")));
    sync();
    chooseFile(path);
    const QString told = importReport();
    EXPECT_TRUE(told.startsWith(QLatin1String("Import failed\n"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QLatin1String("2 events could not be saved: their store could not be opened")))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QLatin1String("1 task could not be saved:"))) << told.toStdString();
    EXPECT_FALSE(told.contains(QLatin1String("Imported:"))) << told.toStdString();
    quit();
}

// The calendars of this computer, from File > Import Tasks…: the local
// calendar is listed and a web calendar is not; Import waits until a kind
// is chosen; the events arrive, filed under a category named after their
// calendar.
TEST_F(CalendarImportJourney, TheCalendarsOfThisComputerBringTheirEventsUnderTheirCategory)
{
    skipAssistant();
    const QString sources = home() + QStringLiteral("/.config/evolution/sources");
    QDir().mkpath(sources);
    const auto writeText = [](const QString &path, const QByteArray &text) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(text);
    };
    writeText(sources + QStringLiteral("/allotment.source"),
              "[Data Source]\nDisplayName=Allotment\nEnabled=true\n\n[Calendar]\nBackendName=local\nColor=#3465a4\n");
    writeText(sources + QStringLiteral("/holidays.source"),
              "[Data Source]\nDisplayName=Holidays online\nEnabled=true\n\n[Calendar]\nBackendName=webcal\n");
    ASSERT_FALSE(writeCalendar(home() + QStringLiteral("/.local/share/evolution/calendar/allotment"),
                               QStringLiteral("calendar.ics"))
                     .isEmpty());
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Events"));

    ASSERT_TRUE(menu(QStringLiteral("File > Import Tasks...")));
    sync();
    click({.window = QStringLiteral("Import Tasks and Events"), .text = QStringLiteral("The calendars of this computer")});
    answer(QStringLiteral("OK"));
    sync();
    const QString sheet = QStringLiteral("Import Calendars");
    const QStringList listed = rows({.window = sheet, .cls = QStringLiteral("WTKTableView")});
    EXPECT_TRUE(anyRowHas(listed, QStringLiteral("Allotment"))) << listed.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(anyRowHas(listed, QStringLiteral("Holidays online"))) << listed.join(QLatin1Char('|')).toStdString();
    const Locator import{.window = sheet, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("Import")};
    EXPECT_TRUE(value(import).value(QLatin1String("disabled")).toBool());
    click({.window = sheet, .cls = QStringLiteral("QCheckBox"), .text = QStringLiteral("All events")}, QPoint(8, 10));
    click({.window = sheet, .cls = QStringLiteral("QCheckBox"), .text = QStringLiteral("Create a category per calendar")},
          QPoint(8, 10));
    ASSERT_FALSE(value(import).value(QLatin1String("disabled")).toBool());
    click(import);
    syncPast(1500);
    for (int round = 0; round < 3 && !alerts().isEmpty(); ++round)
        answer(QStringLiteral("OK"));

    EXPECT_TRUE(eventually([&] {
        return storeRows(Store::Events, QStringLiteral("SELECT 1 FROM t_CalendarElement WHERE a_summary = ?"),
                         {QStringLiteral("Dentist visit")})
                   .size()
            == 1;
    }));
    // Tasks were not asked for.
    EXPECT_TRUE(storeRows(Store::Tasks, QStringLiteral("SELECT 1 FROM t_CalendarElement WHERE a_summary = ?"),
                              {QStringLiteral("Book the tickets")})
                    .isEmpty());
    // The calendar's category serves tasks and events, after every other.
    const QList<QVariantList> made = storeRows(
        Store::Categories, QStringLiteral("SELECT a_uniqueId, a_types, a_index FROM t_Category WHERE a_name = ?"),
        {QStringLiteral("Allotment")});
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made.first().value(1).toInt(), 20);
    const int highestOther = storeRows(Store::Categories,
                                       QStringLiteral("SELECT MAX(a_index) FROM t_Category WHERE a_name IS NOT ?"),
                                       {QStringLiteral("Allotment")})
                                 .value(0)
                                 .value(0)
                                 .toInt();
    EXPECT_EQ(made.first().value(2).toInt(), highestOther + 1);
    const QList<QVariantList> carried = storeRows(
        Store::Events,
        QStringLiteral("SELECT c.a_uniqueId FROM t_CalendarElement e JOIN j_Category_events j ON j.dst = e.pk "
                       "JOIN t_Category c ON c.pk = j.src WHERE e.a_summary = ?"),
        {QStringLiteral("Dentist visit")});
    ASSERT_EQ(carried.size(), 1);
    EXPECT_EQ(carried.first().value(0), made.first().value(0));
    EXPECT_TRUE(anyRowHas(rows(), QStringLiteral("Dentist visit"))) << rows().join(QLatin1Char('|')).toStdString();
}

TEST_F(CalendarImportJourney, AnOpenedCalendarAsksFirstAndAFileThatIsNoCalendarSaysSo)
{
    skipAssistant();
    const QString path = writeCalendar(home(), QStringLiteral("handed.ics"));
    const QString junk = home() + QStringLiteral("/junk.ics");
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("BEGIN:VCARD\r\nFN:Ann Lee\r\n");
    file.close();
    ASSERT_TRUE(startAndDismissQuestions({path}));
    QString asked;
    for (int wait = 0; wait < 20 && !asked.contains(QLatin1String("handed.ics")); ++wait) {
        sync();
        asked = alerts().join(QLatin1Char('\n'));
    }
    EXPECT_TRUE(asked.contains(QLatin1String("handed.ics"))) << asked.toStdString();
    EXPECT_TRUE(asked.contains(QLatin1String("2 events and 1 task")));
    answer(QStringLiteral("Import"));
    sync();
    answer(QStringLiteral("OK"));
    chooseModule(QStringLiteral("Events"));
    EXPECT_TRUE(anyRowHas(rows(), QStringLiteral("Dentist visit")));

    ASSERT_TRUE(menu(QStringLiteral("File > Import Calendar…")));
    sync();
    chooseFile(junk);
    sync();
    const QString refused = alerts().join(QLatin1Char('\n'));
    EXPECT_TRUE(refused.contains(QLatin1String("Nothing was imported"))) << refused.toStdString();
    EXPECT_TRUE(refused.contains(QLatin1String("junk.ics")));
}

// An invitation is answered by opening it, not imported: Import Calendar
// says so of the file and stores nothing; the file opened is then waiting
// among the invitations.
TEST_F(CalendarImportJourney, ImportCalendarTellsThatAnInvitationIsOpenedNotImported)
{
    skipAssistant();
    const QString path = home() + QStringLiteral("/invite.ics");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\nMETHOD:REQUEST\r\n"
                              "BEGIN:VEVENT\r\nUID:invite-import\r\nDTSTAMP:20261201T080000Z\r\n"
                              "DTSTART:%1T150000Z\r\nDTEND:%1T160000Z\r\nSUMMARY:Budget review\r\n"
                              "ORGANIZER;CN=Bob Stone:mailto:bob@example.org\r\n"
                              "ATTENDEE;PARTSTAT=NEEDS-ACTION;RSVP=TRUE:mailto:me@example.org\r\n"
                              "END:VEVENT\r\nEND:VCALENDAR\r\n")
                   .arg(QDate::currentDate().addDays(2).toString(QStringLiteral("yyyyMMdd")))
                   .toUtf8());
    file.close();
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Events"));
    ASSERT_TRUE(menu(QStringLiteral("File > Import Calendar…")));
    sync();
    chooseFile(path);
    sync();
    const QString report = alerts().join(QLatin1Char('\n'));
    EXPECT_TRUE(report.contains(QStringLiteral("\u201cinvite.ics\u201d is an invitation or a reply")))
        << report.toStdString();
    EXPECT_FALSE(report.contains(QLatin1String("holds no event or task"))) << report.toStdString();
    answer(QStringLiteral("OK"));
    sync();
    EXPECT_FALSE(anyRowHas(rows(), QStringLiteral("Budget review")));

    ASSERT_EQ(quit(), 0);
    ASSERT_NO_FATAL_FAILURE(startOnCalendarFile(path));
    chooseModule(QStringLiteral("Events"));
    EXPECT_TRUE(anyRowHas(rows(), QStringLiteral("Budget review"))) << rows().join(u'|').toStdString();
}

// A zone the file defines itself, whose daylight rules moved in 2007: the
// same wall-clock time in mid-March is standard time in 2006 and daylight
// time in 2007. Both are stored at their own instants and written back as
// the file wrote them, with the whole definition.
TEST_F(CalendarImportJourney, AZoneTheFileDefinesKeepsItsEarlierRulesThroughImportAndExport)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Events"));
    const QString path = home() + QStringLiteral("/harbour.ics");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray text = "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Harbour Office//EN\n"
                      "BEGIN:VTIMEZONE\nTZID:Old Harbour\n"
                      "BEGIN:STANDARD\nDTSTART:19671029T020000\n"
                      "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU;UNTIL=20061029T060000Z\n"
                      "TZOFFSETFROM:-0400\nTZOFFSETTO:-0500\nEND:STANDARD\n"
                      "BEGIN:DAYLIGHT\nDTSTART:19870405T020000\n"
                      "RRULE:FREQ=YEARLY;BYMONTH=4;BYDAY=1SU;UNTIL=20060402T070000Z\n"
                      "TZOFFSETFROM:-0500\nTZOFFSETTO:-0400\nEND:DAYLIGHT\n"
                      "BEGIN:DAYLIGHT\nDTSTART:20070311T020000\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\n"
                      "TZOFFSETFROM:-0500\nTZOFFSETTO:-0400\nEND:DAYLIGHT\n"
                      "BEGIN:STANDARD\nDTSTART:20071104T020000\nRRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\n"
                      "TZOFFSETFROM:-0400\nTZOFFSETTO:-0500\nEND:STANDARD\n"
                      "END:VTIMEZONE\n"
                      "BEGIN:VEVENT\nUID:h-2006\nDTSTAMP:20060101T000000Z\nSUMMARY:Harbour board 2006\n"
                      "DTSTART;TZID=Old Harbour:20060314T100000\nDTEND;TZID=Old Harbour:20060314T110000\n"
                      "END:VEVENT\n"
                      "BEGIN:VEVENT\nUID:h-2007\nDTSTAMP:20070101T000000Z\nSUMMARY:Harbour board 2007\n"
                      "DTSTART;TZID=Old Harbour:20070314T100000\nDTEND;TZID=Old Harbour:20070314T110000\n"
                      "END:VEVENT\nEND:VCALENDAR\n";
    file.write(text.replace("\n", "\r\n"));
    file.close();

    ASSERT_TRUE(menu(QStringLiteral("File > Import Calendar…")));
    sync();
    chooseFile(path);
    sync();
    answer(QStringLiteral("OK"));
    sync();

    const auto start = [this](const char *summary) {
        const QList<QVariantList> found = storeRows(Store::Events, QStringLiteral("SELECT a_dtstart FROM t_CalendarElement WHERE a_summary = ?"),
            {QString::fromLatin1(summary)});
        EXPECT_EQ(found.size(), 1) << summary;
        return found.isEmpty() ? qint64(0) : found[0][0].toLongLong() / 1000;
    };
    // 10:00 at -0500 in 2006, at -0400 in 2007: a year less an hour apart.
    EXPECT_EQ(start("Harbour board 2007") - start("Harbour board 2006"), 365 * 24 * 3600 - 3600);

    const QString written = home() + QStringLiteral("/harbour-out.ics");
    ASSERT_TRUE(menu(QStringLiteral("File > Export > All Event(s)...")));
    sync();
    chooseFile(written);
    sync();
    QFile out(written);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QByteArray exported = out.readAll();
    EXPECT_TRUE(exported.contains("DTSTART;TZID=Old Harbour:20060314T100000")) << exported.constData();
    EXPECT_TRUE(exported.contains("DTSTART;TZID=Old Harbour:20070314T100000")) << exported.constData();
    // The definition goes out whole, its earlier rules included.
    EXPECT_TRUE(exported.contains("UNTIL=20060402T070000Z")) << exported.constData();
}

// An event retitled in the details pane while a long import runs, the
// pane still in edit mode (the title typed, not saved yet): cancelling the
// import keeps nothing of the file and leaves the edit alone. The typed
// title is the event's when the edit ends and after a new start.
TEST_F(CalendarImportJourney, ACancelledImportKeepsAnEditNotSavedYet)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    const QString main = QStringLiteral("WABMainWindow");
    chooseModule(QStringLiteral("Events"));
    newEvent(QStringLiteral("Dentist"));
    ASSERT_TRUE(select(QStringLiteral("Dentist"), {.window = main}));
    sync();
    const QString path = writeLongCalendar();
    // The pane in edit mode before the import; the title typed during it.
    const Locator pencil{.window = main, .cls = QStringLiteral("WABMetalOnOffButton"),
                         .text = QStringLiteral("Quick Edit Event")};
    click(pencil);

    ASSERT_TRUE(menu(QStringLiteral("File > Import Calendar…")));
    sync();
    const auto acting = actingDuringWork();
    chooseFile(path);
    ASSERT_TRUE(eventually([this] { return importShown(); })) << windowTitles().join(QLatin1Char('|')).toStdString();
    // The main window made active again: the import panel has the focus.
    focus({.window = main, .cls = QStringLiteral("WTKARTitleTextField")});
    key(QStringLiteral("Ctrl+A"));
    type(QStringLiteral("Dentist at nine"));
    // The field hands the title to the event; the edit is not saved yet.
    key(QStringLiteral("Tab"));
    ASSERT_TRUE(importShown()) << "the import ended before the edit was made";
    ASSERT_NO_FATAL_FAILURE(cancelTheImport());
    click(pencil);
    sync();

    const auto titles = [this] {
        QStringList found;
        for (const QVariantList &row : storeRows(Store::Events, QStringLiteral("SELECT a_summary FROM t_CalendarElement")))
            found << row.value(0).toString();
        return found.join(QLatin1Char('|')).toStdString();
    };
    EXPECT_EQ(titles(), "Dentist at nine");
    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    chooseModule(QStringLiteral("Events"));
    EXPECT_TRUE(anyRowHas(rows(), QStringLiteral("Dentist at nine"))) << rows().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(titles(), "Dentist at nine");
}

// A series saved before lists today's instance after a new start even when
// the first thing the program does with events is an import that is
// cancelled: the start leaves the series' instances to be made by the first
// reader of them, which is that import (begun from the Tasks module, where
// nothing lists events), and the cancel takes back the file's records alone.
TEST_F(CalendarImportJourney, ASeriesSavedBeforeKeepsItsInstancesThroughACancelledImportAfterAStart)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    // Weekly for twelve weeks from ten weeks ago: today's instance is one the
    // store makes, far from the series' own start.
    const QString first = QDate::currentDate().addDays(-70).toString(QStringLiteral("yyyyMMdd"));
    importCalendarFile(writeHomeFile(
        QStringLiteral("standup.ics"),
        QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                       "BEGIN:VEVENT\r\nUID:standup-1\r\nDTSTART:%1T090000\r\nDTEND:%1T091500\r\n"
                       "RRULE:FREQ=WEEKLY;COUNT=12\r\nSUMMARY:Weekly standup\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
            .arg(first)
            .toUtf8()));
    chooseModule(QStringLiteral("Events"));
    ASSERT_TRUE(anyRowHas(rows(), QStringLiteral("Weekly standup"))) << rows().join(QLatin1Char('|')).toStdString();

    const QString path = writeLongCalendar();
    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    chooseModule(QStringLiteral("Tasks"));
    ASSERT_TRUE(menu(QStringLiteral("File > Import Calendar…")));
    sync();
    const auto acting = actingDuringWork();
    chooseFile(path);
    ASSERT_TRUE(eventually([this] { return importShown(); })) << windowTitles().join(QLatin1Char('|')).toStdString();
    ASSERT_NO_FATAL_FAILURE(cancelTheImport());

    chooseModule(QStringLiteral("Events"));
    const QStringList listed = rows();
    EXPECT_TRUE(anyRowHas(listed, QStringLiteral("Weekly standup"))) << listed.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(anyRowHas(listed, QStringLiteral("Imported event")));
    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    chooseModule(QStringLiteral("Events"));
    EXPECT_TRUE(anyRowHas(rows(), QStringLiteral("Weekly standup"))) << "after the next start";
}

} // namespace
} // namespace programtest
