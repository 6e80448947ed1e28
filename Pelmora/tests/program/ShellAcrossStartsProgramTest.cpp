// The shell around the modules across starts, as a person meets it: the
// module the window opens in and the one a quit leaves for the next start,
// the window title that follows the module shown, records named by a link
// or a record file handed over at launch and while the program runs, the
// search files written again when a restore asked for it or the General
// preferences' button is pressed, and what the General pane's boxes do.

#include "DesktopEntry.h"
#include "ProgramFixture.h"

#include "WFKTimeZoneArchive.h"

#include "platform/foundation/PropertyList.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <functional>
#include <optional>

namespace programtest {
namespace {

class ShellAcrossStarts : public ProgramFixture
{
protected:
    // The module shown: the one whose View menu item is disabled (empty when
    // not exactly one is).
    QString shownModule()
    {
        QStringList shown;
        for (const QString &module : moduleNames())
            if (!menuEnabled(QStringLiteral("View > ") + module))
                shown << module;
        return shown.size() == 1 ? shown.first() : shown.join(u'+');
    }

    QString mainWindowTitle()
    {
        for (const QString &title : windowTitles())
            if (title.startsWith(QLatin1String("Pelmora")))
                return title;
        return {};
    }

    // Every metadata file below the search files' folder, by its path there.
    QStringList metadataFiles() const
    {
        QStringList files;
        const QString root = home() + QStringLiteral("/.cache/Metadata/Pelmora");
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(root).relativeFilePath(it.next());
        files.sort();
        return files;
    }

    QString uniqueIdOf(Store store, const QString &title) const
    {
        return storeRows(store,
                     QStringLiteral("SELECT a_uniqueId FROM t_CalendarElement WHERE a_summary = ?"), {title})
            .value(0)
            .value(0)
            .toString();
    }

    // The program's private scratch folder in the runtime folder.
    QString scratchFolder() const
    {
        const QDir run(home() + QStringLiteral("/run"));
        const QStringList found = run.entryList({QStringLiteral("*-Pelmora")}, QDir::Dirs | QDir::NoDotAndDotDot);
        return found.size() == 1 ? run.filePath(found.first()) : QString();
    }

    // File > Back Up Database… into that package, waiting until it is written.
    void backUpTo(const QString &package)
    {
        ASSERT_TRUE(menu(QStringLiteral("File > Back Up Database…")));
        sync();
        chooseFile(package);
        ASSERT_TRUE(eventually([&] { return QFileInfo::exists(package); })) << alerts().join(u'|').toStdString();
        sync();
    }

    // A new event's window in the events module, its title typed and not
    // saved.
    void startEditingANewEvent(const QString &title)
    {
        chooseModule(QStringLiteral("Events"));
        ASSERT_TRUE(menu(QStringLiteral("File > New > New Event")));
        sync();
        click({.window = QStringLiteral("WTKIconWindow"), .cls = QStringLiteral("WTKARTitleTextField")});
        key(QStringLiteral("Ctrl+A"));
        type(title);
        sync();
    }

    // The height of the row of a list that shows that text in one of its
    // cells (0 when none does).
    int rowHeight(const Locator &list, const QString &text)
    {
        const QJsonArray shown = call(QStringLiteral("rows"), {{QLatin1String("view"), list.toJson()}})
                                     .value(QLatin1String("rows"))
                                     .toArray();
        for (const QJsonValue &row : shown)
            if (row.toObject().value(QLatin1String("text")).toString().split(u'\t').contains(text))
                return row.toObject().value(QLatin1String("rect")).toArray().at(3).toInt();
        return 0;
    }

    bool windowShown(const QString &title)
    {
        return eventually([&] { return windowTitles().contains(title); });
    }

    void openGeneralPane()
    {
        ASSERT_NO_FATAL_FAILURE(openPreferencePane(QStringLiteral("Main")));
    }

    Locator generalBox(const QString &text) const
    {
        return {.window = QStringLiteral("Preferences"), .cls = QStringLiteral("QCheckBox"), .text = text};
    }

    bool ticked(const QString &text) { return value(generalBox(text)).value(QLatin1String("checked")).toBool(); }

    // The arguments the desktop's autostart folder starts this program with
    // at login (the helper's own entry aside), the program first; none when
    // it does not start it.
    QStringList loginArguments()
    {
        QDirIterator it(home() + QStringLiteral("/.config/autostart"), {QStringLiteral("*.desktop")}, QDir::Files);
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const auto entry = DesktopEntry::parse(file.readAll());
            const auto arguments = entry ? DesktopEntry::splitExec(entry->value(QStringLiteral("Exec"))) : std::nullopt;
            if (arguments && arguments->value(0) == process().program())
                return *arguments;
        }
        return {};
    }

    bool startsAtLogin() { return !loginArguments().isEmpty(); }

    // The main window as the windows' list describes it (empty when it is
    // not shown).
    QJsonObject mainWindow()
    {
        for (const QJsonValue &window : windows())
            if (window.toObject().value(QLatin1String("class")).toString() == QLatin1String("WABMainWindow"))
                return window.toObject();
        return {};
    }
};

// What the stored defaults say decides the module the window opens in; an
// unknown module number opens the contacts; the older key is read only
// without the newer one. A quit stores the module left for the next start.
TEST_F(ShellAcrossStarts, TheWindowOpensInTheModuleStoredAndAQuitStoresTheOneShown)
{
    skipAssistant();
    const struct
    {
        QVariant mode, olderMode;
        const char *shown;
    } cases[] = {
        {3, {}, "Communications"}, {7, {}, "Contacts"}, {-1, {}, "Contacts"}, {4, 2, "Projects"},
        {{}, 2, "Communications"}, {{}, 1, "Tasks"},    {{}, 5, "Contacts"},
    };
    for (const auto &c : cases) {
        setStoredDefault(QStringLiteral("3_WABDefaultMode"), c.mode);
        setStoredDefault(QStringLiteral("WABDefaultMode"), c.olderMode);
        ASSERT_TRUE(startAndDismissQuestions());
        EXPECT_EQ(shownModule(), QLatin1String(c.shown))
            << "3_WABDefaultMode " << c.mode.toString().toStdString() << ", WABDefaultMode "
            << c.olderMode.toString().toStdString();
        ASSERT_EQ(quit(), 0);
    }

    // The older synchronisation switch becomes the two newer ones; a start
    // empties the scratch folder a quit left.
    setStoredDefault(QStringLiteral("3_SyncEnabled"), false);
    setStoredDefault(QStringLiteral("35_SyncEventsEnabled"), true);
    setStoredDefault(QStringLiteral("35_SyncTasksEnabled"), true);
    ASSERT_FALSE(scratchFolder().isEmpty());
    QDir().mkpath(scratchFolder() + QStringLiteral("/left/over"));
    QFile leftOver(scratchFolder() + QStringLiteral("/left/over/file"));
    ASSERT_TRUE(leftOver.open(QIODevice::WriteOnly));
    leftOver.close();

    // The title follows the module shown; choosing the module shown again
    // changes nothing.
    ASSERT_TRUE(startAndDismissQuestions());
    const struct
    {
        const char *module, *title;
    } titles[] = {{"Projects", "Pelmora - Project Manager"},
                  {"Events", "Pelmora - Event Manager"},
                  {"Tasks", "Pelmora - Task Manager"}};
    for (const auto &t : titles) {
        chooseModule(QLatin1String(t.module));
        EXPECT_EQ(mainWindowTitle(), QLatin1String(t.title)) << t.module;
    }
    // The switcher's segments do the same, in the modules' order; the module
    // a segment chose is the one the quit keeps.
    for (const int segment : {3, 0, 4}) {
        click({.window = QStringLiteral("Pelmora"), .cls = QStringLiteral("WABBGButton"), .index = segment});
        sync();
        EXPECT_EQ(shownModule(), moduleNames().at(segment)) << "segment " << segment;
    }
    EXPECT_FALSE(QFileInfo::exists(scratchFolder() + QStringLiteral("/left"))) << scratchFolder().toStdString();
    EXPECT_TRUE(QFileInfo(scratchFolder()).isDir());
    ASSERT_EQ(quit(), 0);
    EXPECT_FALSE(storedDefault(QStringLiteral("3_SyncEnabled")).isValid());
    EXPECT_FALSE(storedDefault(QStringLiteral("35_SyncEventsEnabled")).toBool());
    EXPECT_FALSE(storedDefault(QStringLiteral("35_SyncTasksEnabled")).toBool());
    EXPECT_EQ(storedDefault(QStringLiteral("3_WABDefaultMode")).toInt(), 4);
    ASSERT_TRUE(startAndDismissQuestions());
    EXPECT_EQ(shownModule(), QStringLiteral("Projects"));
    EXPECT_EQ(mainWindowTitle(), QStringLiteral("Pelmora - Project Manager"));
}

// Contacts dragged from the list and held on the Tasks segment: the
// segment shows the drag, then blinks, and the tasks module comes up on its
// own list, ready for the drop; the blink ends with the segment drawn as a
// click leaves it.
TEST_F(ShellAcrossStarts, ADragHeldOnASegmentSwitchesToThatModule)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_NO_FATAL_FAILURE(makeSampleRecords({QStringLiteral("Ada")}, 0));
    const QString main = QStringLiteral("WABMainWindow");
    const Locator tasksSegment{.window = main, .cls = QStringLiteral("WABBGButton"), .index = 1};
    const QString path = home() + QStringLiteral("/segment.png");
    const auto segmentPicture = [&] {
        screenshot(path, main);
        return QImage(path).copy(rectOf(value(tasksSegment)));
    };

    chooseModule(QStringLiteral("Tasks"));
    const QString tasksTitle = mainWindowTitle();
    const QImage chosen = segmentPicture();
    ASSERT_FALSE(chosen.isNull());
    chooseModule(QStringLiteral("Contacts"));
    const QImage notChosen = segmentPicture();
    ASSERT_NE(chosen, notChosen);

    const QRect segment = rectOf(value(tasksSegment));
    dragOver({QStringLiteral("Ada")}, {.window = main, .cls = QStringLiteral("WABContactTableView")}, tasksSegment,
             {QPoint(segment.width() / 2, segment.height() / 2)});
    const QImage hovered = segmentPicture();
    EXPECT_NE(hovered, notChosen) << "the segment shows the drag";
    EXPECT_NE(hovered, chosen);
    EXPECT_TRUE(waitUntil([&] { return shownModule() == QLatin1String("Tasks"); })) << shownModule().toStdString();
    EXPECT_EQ(mainWindowTitle(), tasksTitle);
    EXPECT_TRUE(waitUntil([&] { return segmentPicture() == chosen; })) << "the blink ends unhighlighted";
}

// A start on the contacts keeps the communication center's duties: the
// mailboxes ticked in an earlier session are watched from the start, before
// the center is ever shown, and the first switch to it lists what came
// meanwhile; a later start keeps what a start that never showed it stored.
TEST_F(ShellAcrossStarts, AModuleNotShownAtStartWatchesItsMailboxesAndListsTheirMailOnTheFirstSwitch)
{
    const auto message = [](const char *subject, const char *id) {
        return QByteArray("From: Ada Lovelace <ada@example.org>\r\nTo: me@example.org\r\nSubject: ") + subject
            + "\r\nDate: Tue, 14 Nov 2023 10:00:00 +0000\r\nMessage-ID: <" + id + "@example.org>\r\n\r\nText.\r\n";
    };
    writeMaildirMessage(QStringLiteral("cur/1700000000.M1P1.probe:2,S"), message("Engine figures", "figures"));
    // The center's layout away from its defaults.
    const QStringList layoutKeys{QStringLiteral("ComCenterSplitViewHeight"), QStringLiteral("3.7_ComCalendarWidth")};
    setStoredDefault(layoutKeys[0], 170);
    setStoredDefault(layoutKeys[1], 230);
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_FALSE(observeMaildir().isEmpty());
    ASSERT_TRUE(eventually([&] { return storesHold(QStringLiteral("Engine figures")); })) << programOutput().toStdString();
    dismissWindows();
    chooseModule(QStringLiteral("Communications"));
    chooseModule(QStringLiteral("Contacts"));
    ASSERT_EQ(quit(), 0);
    QVariantList layout;
    for (const QString &key : layoutKeys)
        layout << storedDefault(key);

    // Started on the contacts: the center is not shown, yet its watcher runs.
    ASSERT_TRUE(startAndDismissQuestions());
    EXPECT_EQ(shownModule(), QStringLiteral("Contacts"));
    writeMaildirMessage(QStringLiteral("new/1700000100.M2P1.probe"), message("Gear ratios", "ratios"));
    EXPECT_TRUE(eventually([&] { return storesHold(QStringLiteral("Gear ratios")); })) << programOutput().toStdString();
    ASSERT_EQ(quit(), 0);
    for (int i = 0; i < layoutKeys.size(); ++i)
        EXPECT_EQ(storedDefault(layoutKeys[i]), layout[i]) << layoutKeys[i].toStdString();

    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Communications"));
    EXPECT_EQ(shownModule(), QStringLiteral("Communications"));
    const Locator results{.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("WABComCenterResultTable")};
    QStringList listed;
    EXPECT_TRUE(eventually([&] {
        listed = rows(results);
        return listed.join(u'|').contains(QLatin1String("Engine figures"))
            && listed.join(u'|').contains(QLatin1String("Gear ratios"));
    })) << listed.join(u'|').toStdString();
    EXPECT_EQ(quit(), 0);
}

// A start on the contacts leaves the projects module's list and views for
// its first showing: a quit before then keeps its stored dividers and its
// store as they were, a "New Project" from the menu bar still works, and
// the first switch lists the projects, laid out as stored.
TEST_F(ShellAcrossStarts, AModuleNotShownAtStartListsItsDataLaidOutAsStoredOnTheFirstSwitch)
{
    const auto storedTitles = [this] {
        QStringList titles;
        for (const QVariantList &row : storeRows(Store::Projects, QStringLiteral("SELECT a_summary FROM t_Project ORDER BY a_summary")))
            titles << row.value(0).toString();
        return titles;
    };
    const QString leftColumnKey = QStringLiteral("3.2_ProjectVerticalSplitPosition");
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_NO_FATAL_FAILURE(makeProject(QStringLiteral("Hull survey")));
    chooseModule(QStringLiteral("Contacts"));
    ASSERT_EQ(quit(), 0);
    setStoredDefault(leftColumnKey, 230);

    ASSERT_TRUE(startAndDismissQuestions());
    EXPECT_EQ(shownModule(), QStringLiteral("Contacts"));
    ASSERT_EQ(quit(), 0);
    EXPECT_EQ(storedDefault(leftColumnKey).toInt(), 230);
    EXPECT_EQ(storedTitles(), QStringList{QStringLiteral("Hull survey")});

    // The menu bar's "New Project" from the contacts opens the editor.
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_TRUE(menu(QStringLiteral("File > New > New Project")));
    sync();
    EXPECT_TRUE(windowTitles().join(QLatin1Char('|')).contains(QLatin1String("Edition: No Title")))
        << windowTitles().join(QLatin1Char('|')).toStdString();
    closeWindow(QStringLiteral("Edition: No Title"));
    chooseModule(QStringLiteral("Projects"));
    EXPECT_EQ(shownModule(), QStringLiteral("Projects"));
    QStringList listed;
    EXPECT_TRUE(eventually([&] {
        listed = rows({.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABProjectTableView")});
        return listed.join(u'|').contains(QLatin1String("Hull survey"));
    })) << listed.join(u'|').toStdString();
    // Laid out from the stored divider, which the quit stores back.
    ASSERT_EQ(quit(), 0);
    EXPECT_EQ(storedDefault(leftColumnKey).toInt(), 230);
}

// A start on the contacts leaves the events module's list and views for
// their first showing, while its duties run from the start: an invitation
// handed over is taken into the store, and a quit keeps the stored layout,
// columns and tasks panel. The first switch lists the events in the stored
// row size and lays them out as stored.
TEST_F(ShellAcrossStarts, TheEventsModuleNotShownAtStartTakesInvitationsThenShowsItsEventsAsLeft)
{
    const QString stamp = QStringLiteral("yyyyMMdd'T'HHmmss'Z'");
    const QString widthKey = QStringLiteral("3_EventCalendarWidth");
    const QString columnsKey = QStringLiteral("3.0_EventTableViewColumns");
    const QString rowSizeKey = QStringLiteral("EventFontSizeIndex");
    const Locator list{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABEventTableView")};
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    // Yesterday's first meeting of a daily series with no end, with a
    // reminder, and an event later today.
    const QDateTime due = QDateTime::currentDateTimeUtc().addSecs(45 * timeScale());
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Start//EN\r\n"
                                  "BEGIN:VEVENT\r\nUID:daily-1\r\nDTSTAMP:20261201T000000Z\r\nDTSTART:%1\r\n"
                                  "DURATION:PT30M\r\nRRULE:FREQ=DAILY\r\nSUMMARY:Stand-up\r\nBEGIN:VALARM\r\n"
                                  "ACTION:DISPLAY\r\nDESCRIPTION:Stand-up\r\nTRIGGER:PT0S\r\nEND:VALARM\r\nEND:VEVENT\r\n"
                                  "BEGIN:VEVENT\r\nUID:dentist-1\r\nDTSTAMP:20261201T000000Z\r\nDTSTART:%2\r\n"
                                  "DURATION:PT1H\r\nSUMMARY:Dentist\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
                       .arg(due.addDays(-1).toString(stamp), due.addSecs(7200).toString(stamp)));
    chooseModule(QStringLiteral("Events"));
    const int smallRows = rowHeight(list, QStringLiteral("Dentist"));
    ASSERT_GT(smallRows, 0) << rows(list).join(u'|').toStdString();
    chooseModule(QStringLiteral("Contacts"));
    ASSERT_EQ(quit(), 0);
    setStoredDefault(widthKey, 230);
    // The tasks panel beside the events' details, left 180 high.
    const QString panelKey = QStringLiteral("3.2_TaskForEventShowViewPosition");
    setStoredDefault(panelKey, 180);
    const QVariant columns = storedDefault(columnsKey);

    ASSERT_TRUE(startAndDismissQuestions());
    EXPECT_EQ(shownModule(), QStringLiteral("Contacts"));
    dismissWindows();
    const QString invitation = writeInvitationFile(
        QStringLiteral("invitation.ics"),
        QStringLiteral("BEGIN:VEVENT\r\nUID:invitation-1\r\nDTSTAMP:20261201T080000Z\r\n"
                       "DTSTART:%1\r\nDURATION:PT1H\r\nSUMMARY:Budget review\r\n")
                .arg(due.addSecs(3 * 3600).toString(stamp))
            + invitationPeople() + QStringLiteral("END:VEVENT\r\n"));
    EXPECT_EQ(secondLaunch({invitation}), 0);
    ASSERT_TRUE(eventually([&] { return alerts().join(u'\n').contains(QLatin1String("invitation.ics")); }))
        << alerts().join(u'|').toStdString();
    answer(QStringLiteral("Apply"));
    EXPECT_TRUE(eventually([&] { return storesHold(QStringLiteral("Budget review")); }));
    EXPECT_EQ(shownModule(), QStringLiteral("Contacts"));
    ASSERT_EQ(quit(), 0);
    EXPECT_EQ(storedDefault(widthKey).toInt(), 230);
    EXPECT_EQ(storedDefault(columnsKey), columns);
    EXPECT_EQ(storedDefault(panelKey).toInt(), 180);

    // Large rows chosen while the program does not run: the list built on
    // the first switch takes them.
    setStoredDefault(rowSizeKey, 2);
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Events"));
    EXPECT_EQ(shownModule(), QStringLiteral("Events"));
    QStringList listed;
    EXPECT_TRUE(eventually([&] {
        listed = rows(list);
        const QString all = listed.join(u'|');
        return all.contains(QLatin1String("Dentist")) && all.contains(QLatin1String("Budget review"));
    })) << listed.join(u'|').toStdString();
    EXPECT_GT(rowHeight(list, QStringLiteral("Dentist")), smallRows);
    // Laid out from the stored width, which the quit stores back.
    ASSERT_EQ(quit(), 0);
    EXPECT_EQ(storedDefault(widthKey).toInt(), 230);
}

// A command for the tasks module's source before that module was ever
// shown (File > New > New Task while the events show since the start)
// opens the new task's window.
TEST_F(ShellAcrossStarts, ANewTaskFromAnotherModuleBeforeTheTasksWereShownOpensItsWindow)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Events"));
    ASSERT_EQ(quit(), 0);

    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_EQ(shownModule(), QStringLiteral("Events"));
    const qsizetype before = windowTitles().size();
    ASSERT_TRUE(menu(QStringLiteral("File > New > New Task")));
    EXPECT_TRUE(eventually([&] { return windowTitles().size() > before; }))
        << windowTitles().join(u'|').toStdString();
    EXPECT_EQ(shownModule(), QStringLiteral("Events"));
}

// A task:// link or a task's record file given at launch opens the task's
// window once the program has started; links handed to the running copy
// open the card or, with "?edit", the editor; a subscription link is
// answered, not followed.
TEST_F(ShellAcrossStarts, LinksAndRecordFilesHandedOverOpenTheirRecords)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_NO_FATAL_FAILURE(makeSampleRecords({}, 1));
    ASSERT_EQ(quit(), 0);
    const QString task = QStringLiteral("Sample task 1"), event = QStringLiteral("Sample event 1");
    const QString taskId = uniqueIdOf(Store::Tasks, task);
    const QString eventId = uniqueIdOf(Store::Events, event);
    ASSERT_FALSE(taskId.isEmpty());
    ASSERT_FALSE(eventId.isEmpty());

    // At launch: queued, then opened after the start.
    ASSERT_TRUE(startAndDismissQuestions({QStringLiteral("task://") + taskId}));
    EXPECT_TRUE(windowShown(task)) << windowTitles().join(u'|').toStdString();
    dismissWindows();
    ASSERT_EQ(quit(), 0);
    const QString file = writeHomeFile(taskId + QStringLiteral(".nv4task"), {});
    ASSERT_TRUE(startAndDismissQuestions({file}));
    EXPECT_TRUE(windowShown(task)) << windowTitles().join(u'|').toStdString();
    dismissWindows();

    // While it runs; the later launch leaves the running copy's scratch
    // files alone.
    ASSERT_FALSE(scratchFolder().isEmpty());
    const QString scratch = writeHomeFile(QStringLiteral("scratch"), "in use");
    ASSERT_TRUE(QFile::rename(scratch, scratchFolder() + QStringLiteral("/in-use")));
    EXPECT_EQ(secondLaunch({QStringLiteral("event://") + eventId}), 0);
    EXPECT_TRUE(QFileInfo::exists(scratchFolder() + QStringLiteral("/in-use")));
    EXPECT_TRUE(windowShown(event)) << windowTitles().join(u'|').toStdString();
    dismissWindows();
    // The card shows the task's boxes for reading only; the editor lets
    // them be changed.
    const Locator privateBox{.window = task, .cls = QStringLiteral("WTKCheckBoxButton")};
    const auto editable = [&] { return !value(privateBox).value(QLatin1String("disabled")).toBool(); };
    EXPECT_EQ(secondLaunch({QStringLiteral("task://") + taskId}), 0);
    ASSERT_TRUE(windowShown(task)) << windowTitles().join(u'|').toStdString();
    EXPECT_FALSE(editable());
    dismissWindows();
    EXPECT_EQ(secondLaunch({QStringLiteral("task://") + taskId + QStringLiteral("?edit")}), 0);
    ASSERT_TRUE(windowShown(task)) << windowTitles().join(u'|').toStdString();
    EXPECT_TRUE(editable());
    dismissWindows();
    // A project's record file names it by the unique id it holds.
    const QString projectId = storeRows(Store::Projects, QStringLiteral("SELECT a_uniqueId FROM t_Project WHERE a_summary = ?"),
                                    {QStringLiteral("Sample project 1")})
                                  .value(0)
                                  .value(0)
                                  .toString();
    ASSERT_FALSE(projectId.isEmpty());
    const QString projectFile = writeHomeFile(
        QStringLiteral("plan.nv4project"),
        platform::PropertyList::write(QVariantMap{{QStringLiteral("uniqueId"), projectId}}, platform::PlistFormat::Xml));
    ASSERT_FALSE(windowTitles().join(u'|').contains(QLatin1String("Sample project 1")));
    EXPECT_EQ(secondLaunch({projectFile}), 0);
    EXPECT_TRUE(eventually([&] { return windowTitles().join(u'|').contains(QLatin1String("Sample project 1")); }))
        << windowTitles().join(u'|').toStdString();
    dismissWindows();
    // A link to a record that is not there opens nothing and ends nothing.
    EXPECT_EQ(secondLaunch({QStringLiteral("task://no-such-task")}), 0);
    syncPast(1200);
    EXPECT_TRUE(isRunning());
    // A backup package handed over asks before restoring it; a folder that
    // is no backup is refused.
    const QString notABackup = home() + QStringLiteral("/Empty.plmbackup");
    ASSERT_TRUE(QDir().mkpath(notABackup));
    EXPECT_EQ(secondLaunch({notABackup}), 0);
    EXPECT_TRUE(eventually([&] {
        return alerts().join(u'|').contains(QLatin1String("does not seem to be a Pelmora Backup package"));
    })) << alerts().join(u'|').toStdString();
    dismissWindows();
    const QString package = home() + QStringLiteral("/Kept.plmbackup");
    ASSERT_NO_FATAL_FAILURE(backUpTo(package));
    // The package names the program that wrote it.
    const QVariantMap version
        = platform::PropertyList::readFile(package + QStringLiteral("/version.plist")).toMap();
    const QString identifier = version.value(QStringLiteral("WexaIdentifier")).toString();
    EXPECT_TRUE(identifier.startsWith(QLatin1String("NV-APPL-0-")) && !identifier.contains(u'.'))
        << identifier.toStdString();
    EXPECT_EQ(version.value(QStringLiteral("NV")).toMap().value(QStringLiteral("APPL")).toMap().value(QStringLiteral("0")).toString(),
              identifier.section(u'-', 3));
    EXPECT_TRUE(QFileInfo::exists(package + QStringLiteral("/Info.plist")));
    EXPECT_EQ(secondLaunch({package}), 0);
    EXPECT_TRUE(eventually([&] {
        return alerts().join(u'|').contains(QLatin1String("Are you sure you want to restore data from the selected file?"));
    })) << alerts().join(u'|').toStdString();
    answer(QStringLiteral("Cancel"));
    sync();
    EXPECT_TRUE(isRunning());
    EXPECT_EQ(secondLaunch({QStringLiteral("webcal://example.org/calendar.ics")}), 0);
    EXPECT_TRUE(eventually([&] { return !alerts().isEmpty(); })) << windowTitles().join(u'|').toStdString();
    dismissWindows();
    EXPECT_EQ(quit(), 0);
}

// What the running copy is handed by a later launch, kind by kind: a
// contact's link and its Address Book person file open the contact's card,
// an event's record file opens the event, a vCard file and a vCalendar
// file are imported, and a file of another kind opens nothing and leaves
// the program running.
TEST_F(ShellAcrossStarts, EachKindOfFileAndLinkHandedOverReachesItsRecord)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_NO_FATAL_FAILURE(makeSampleRecords({QStringLiteral("Annabel")}, 1));
    const QString contactId = storeRows(Store::AddressBook, QStringLiteral("SELECT uid FROM records WHERE kind = ?"),
                                        {QStringLiteral("ABPerson")})
                                  .value(0)
                                  .value(0)
                                  .toString();
    const QString event = QStringLiteral("Sample event 1");
    const QString eventId = uniqueIdOf(Store::Events, event);
    ASSERT_FALSE(contactId.isEmpty());
    ASSERT_FALSE(eventId.isEmpty());
    dismissWindows();
    const auto showsContact = [&] {
        return eventually([&] { return windowTitles().join(u'|').contains(QLatin1String("Annabel")); });
    };

    const struct {
        QString argument;
        std::function<bool()> reached;
    } cases[] = {
        {QStringLiteral("addressbook://") + contactId, showsContact},
        {QStringLiteral("addressbook://") + contactId + QStringLiteral("?edit"), showsContact},
        {writeHomeFile(QStringLiteral("card.abcdp"),
                       platform::PropertyList::write(QVariantMap{{QStringLiteral("UID"), contactId}},
                                                     platform::PlistFormat::Xml)),
         showsContact},
        {writeHomeFile(eventId + QStringLiteral(".nv4event"), {}), [&] { return windowShown(event); }},
        {writeHomeFile(QStringLiteral("grace.vcf"),
                       "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Quillfeather;Grace;;;\r\nFN:Grace Quillfeather\r\nEND:VCARD\r\n"),
         [&] {
             // The import asks first, as one chosen from the menu does.
             if (!eventually([&] { return alerts().join(u'|').contains(QLatin1String("Adding 1 contact")); }))
                 return false;
             answer(QStringLiteral("OK"));
             return eventually([&] { return storesHold(QStringLiteral("Quillfeather")); });
         }},
        {writeHomeFile(QStringLiteral("survey.vcs"),
                       "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VTODO\r\nUID:kestrel-1\r\n"
                       "SUMMARY:Kestrel survey\r\nEND:VTODO\r\nEND:VCALENDAR\r\n"),
         [&] {
             // The task import saves the file's task and says it has ended.
             return eventually([&] { return storesHold(QStringLiteral("Kestrel survey")); })
                 && eventually([&] { return alerts().join(u'|').contains(QLatin1String("Import finished")); });
         }},
    };
    for (const auto &c : cases) {
        // Each starts with no record window left from the one before.
        const QString titles = windowTitles().join(u'|');
        ASSERT_FALSE(titles.contains(QLatin1String("Annabel")) || titles.contains(event)) << titles.toStdString();
        EXPECT_EQ(secondLaunch({c.argument}), 0) << c.argument.toStdString();
        EXPECT_TRUE(c.reached()) << c.argument.toStdString() << ": " << windowTitles().join(u'|').toStdString()
                                 << " / " << alerts().join(u'|').toStdString();
        dismissWindows();
    }

    const QStringList before = windowTitles();
    EXPECT_EQ(secondLaunch({writeHomeFile(QStringLiteral("notes.txt"), "plain text")}), 0);
    syncPast(1200);
    EXPECT_TRUE(isRunning());
    EXPECT_EQ(windowTitles(), before);
    EXPECT_TRUE(alerts().isEmpty()) << alerts().join(u'|').toStdString();
    EXPECT_EQ(quit(), 0);
}

// A backup package handed over while the program starts is offered for
// restoring once it has started, as one handed to the running program; the
// task link given with it opens too.
TEST_F(ShellAcrossStarts, ABackupGivenAtLaunchIsOfferedOnceStarted)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_NO_FATAL_FAILURE(makeSampleRecords({}, 1));
    const QString package = home() + QStringLiteral("/AtLaunch.plmbackup");
    ASSERT_NO_FATAL_FAILURE(backUpTo(package));
    ASSERT_EQ(quit(), 0);
    const QString task = QStringLiteral("Sample task 1");
    const QString taskId = uniqueIdOf(Store::Tasks, task);
    ASSERT_FALSE(taskId.isEmpty());

    ASSERT_TRUE(start({package, QStringLiteral("task://") + taskId}));
    EXPECT_TRUE(eventually([&] {
        return alerts().join(u'|').contains(QLatin1String("restore data from the selected file"));
    })) << alerts().join(u'|').toStdString();
    answer(QStringLiteral("Cancel"));
    sync();
    answerYourCardLater();
    EXPECT_TRUE(windowShown(task)) << windowTitles().join(u'|').toStdString();
    EXPECT_TRUE(isRunning());
    EXPECT_TRUE(runningProgram(QStringLiteral("PLMBackupRestore")).isEmpty());
}

// A start after a restore asked for it writes every record's search file
// again and clears the request; the General pane's button does the same at
// any time.
TEST_F(ShellAcrossStarts, SearchFilesAreWrittenAgainWhenAskedAtStartOrFromTheGeneralPane)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_NO_FATAL_FAILURE(makeSampleRecords({}, 2));
    chooseModule(QStringLiteral("Communications"));
    ASSERT_NO_FATAL_FAILURE(logCommunication(QStringLiteral("File > New > New Chat"), QStringLiteral("Sample chat")));
    ASSERT_EQ(quit(), 0);
    const QStringList written = metadataFiles();
    for (const auto &[kind, count] : {std::pair{"Tasks/", 2}, {"Events/", 2}, {"Projects/", 2}, {"Communications/", 1}})
        ASSERT_EQ(written.filter(QLatin1String(kind)).size(), count) << kind << written.join(u'|').toStdString();

    ASSERT_TRUE(QDir(home() + QStringLiteral("/.cache/Metadata/Pelmora")).removeRecursively());
    setStoredDefault(QStringLiteral("370_ForceRebuildMetadataFiles"), true);
    ASSERT_TRUE(startAndDismissQuestions());
    EXPECT_EQ(metadataFiles(), written);
    ASSERT_EQ(quit(), 0);
    EXPECT_FALSE(storedDefault(QStringLiteral("370_ForceRebuildMetadataFiles")).toBool());

    // Without the request a start leaves the folder as it is.
    ASSERT_TRUE(QDir(home() + QStringLiteral("/.cache/Metadata/Pelmora")).removeRecursively());
    ASSERT_TRUE(startAndDismissQuestions());
    sync();
    EXPECT_TRUE(metadataFiles().isEmpty()) << metadataFiles().join(u'|').toStdString();
    ASSERT_NO_FATAL_FAILURE(openGeneralPane());
    click({.window = QStringLiteral("Preferences"), .text = QStringLiteral("Rebuild Search Files")});
    sync();
    EXPECT_EQ(metadataFiles(), written);
}

// The General pane: emptying the trashes at quit removes the trash stores
// only when ticked; opening at login writes the autostart entry; Restore
// Defaults turns opening at login and emptying off and showing items on.
TEST_F(ShellAcrossStarts, TheGeneralPanesBoxesTakeEffect)
{
    skipAssistant();
    const QStringList trashes{QStringLiteral("trashedContacts.data"), QStringLiteral("TrashedTasks.coredata"),
                              QStringLiteral("TrashedEvents.coredata"), QStringLiteral("TrashedProjects.coredata")};
    const auto writeTrashes = [&] {
        for (const QString &name : trashes) {
            QFile file(dataFolder() + QLatin1Char('/') + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("trashed");
        }
    };
    const auto trashesLeft = [&] {
        QStringList left;
        for (const QString &name : trashes)
            if (QFileInfo::exists(dataFolder() + QLatin1Char('/') + name))
                left << name;
        return left;
    };
    ASSERT_NO_FATAL_FAILURE(writeTrashes());
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_EQ(quit(), 0);
    EXPECT_EQ(trashesLeft(), trashes) << "not asked for: the trashes stay";

    const QString emptyBox = QStringLiteral("Empty the trashes when Pelmora quits");
    const QString loginBox = QStringLiteral("Open Pelmora at login");
    const QString showBox = QStringLiteral("Show items");
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_NO_FATAL_FAILURE(openGeneralPane());
    ASSERT_FALSE(ticked(emptyBox));
    ASSERT_FALSE(ticked(loginBox));
    // Never chosen: the counts show, as the source lists draw them.
    EXPECT_TRUE(ticked(showBox));
    click(generalBox(emptyBox), QPoint(8, 10));
    click(generalBox(loginBox), QPoint(8, 10));
    sync();
    EXPECT_TRUE(startsAtLogin());
    ASSERT_EQ(quit(), 0);
    EXPECT_TRUE(trashesLeft().isEmpty()) << trashesLeft().join(u'|').toStdString();
    EXPECT_TRUE(QFileInfo::exists(dataFolder() + QStringLiteral("/Tasks.coredata"))) << "only the trashes go";

    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_NO_FATAL_FAILURE(openGeneralPane());
    EXPECT_TRUE(ticked(emptyBox));
    EXPECT_TRUE(ticked(loginBox));
    click({.window = QStringLiteral("Preferences"), .text = QStringLiteral("Restore Defaults")});
    sync();
    EXPECT_FALSE(ticked(emptyBox));
    EXPECT_FALSE(ticked(loginBox));
    EXPECT_TRUE(ticked(showBox));
    EXPECT_FALSE(startsAtLogin());
    ASSERT_NO_FATAL_FAILURE(writeTrashes());
    ASSERT_EQ(quit(), 0);
    EXPECT_EQ(trashesLeft(), trashes);
    EXPECT_TRUE(storedDefault(QStringLiteral("ShowItems")).toBool());
}

// "Open Pelmora at login" starts Pelmora hidden, as the desktop starts it at
// login from its entry: the window comes up minimised; Window > Main Window
// brings it back. An ordinary start shows it.
TEST_F(ShellAcrossStarts, TheLoginEntryStartsPelmoraMinimised)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    EXPECT_FALSE(mainWindow().value(QLatin1String("minimized")).toBool());
    ASSERT_NO_FATAL_FAILURE(openGeneralPane());
    click(generalBox(QStringLiteral("Open Pelmora at login")), QPoint(8, 10));
    sync();
    const QStringList arguments = loginArguments();
    ASSERT_EQ(arguments, (QStringList{process().program(), QStringLiteral("--hidden")}));
    ASSERT_EQ(quit(), 0);

    ASSERT_TRUE(start(arguments.mid(1)));
    EXPECT_TRUE(eventually([&] { return mainWindow().value(QLatin1String("minimized")).toBool(); }))
        << QJsonDocument(windows()).toJson().toStdString();
    ASSERT_TRUE(menu(QStringLiteral("Window > Main Window")));
    sync();
    EXPECT_FALSE(mainWindow().value(QLatin1String("minimized")).toBool());
    EXPECT_FALSE(mainWindow().isEmpty());
}

// What the user chooses is stored when chosen: a run that ends in a crash
// right afterwards leaves the next start with a box ticked on a preference
// pane, the contacts shown as covers and the tasks sorted by the column
// clicked.
TEST_F(ShellAcrossStarts, ChoicesMadeBeforeACrashHoldAtTheNextStart)
{
    skipAssistant();
    const QString emptyBox = QStringLiteral("Empty the trashes when Pelmora quits");
    const QString taskSort = QStringLiteral("3.8.7_TaskTableViewDescriptors");
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_NO_FATAL_FAILURE(openGeneralPane());
    ASSERT_FALSE(ticked(emptyBox));
    click(generalBox(emptyBox), QPoint(8, 10));
    ASSERT_TRUE(eventually([&] { return ticked(emptyBox); }));
    closeWindow(QStringLiteral("Preferences"));
    chooseModule(QStringLiteral("Contacts"));
    ASSERT_TRUE(menu(QStringLiteral("Contacts > Show as Cover Flow View")));
    showTasks();
    // The header across the top of the tasks' list, and a click on the
    // middle of its first titled column.
    const QJsonObject list = value(taskList());
    const QRect listRect = rectOf(list);
    std::optional<Locator> header;
    for (int index = 0; index < 16 && !header; ++index) {
        const Locator candidate{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("QHeaderView"),
                                .index = index};
        const QRect rect = rectOf(value(candidate));
        if (!rect.isEmpty() && listRect.contains(rect.topLeft()) && rect.width() > listRect.width() / 2)
            header = candidate;
    }
    ASSERT_TRUE(header) << "no header over the tasks' list";
    const QJsonArray columns = list.value(QLatin1String("columns")).toArray();
    int column = 0;
    while (column < columns.size() && columns.at(column).toString().isEmpty())
        ++column;
    ASSERT_LT(column, columns.size());
    click(*header, QPoint(list.value(QLatin1String("columnLefts")).toArray().at(column).toInt()
                              + list.value(QLatin1String("columnWidths")).toArray().at(column).toInt() / 2,
                          rectOf(value(*header)).height() / 2));
    // Written as made: the file holds the choices while the program runs.
    EXPECT_TRUE(eventually([&] { return storedDefault(QStringLiteral("PO_emptyTrashAtQuit")).toBool(); }));
    EXPECT_TRUE(eventually([&] { return storedDefault(QStringLiteral("3.6_DisplayContactCoverFlow")).toBool(); }));
    EXPECT_TRUE(eventually([&] { return storedDefault(taskSort).isValid(); }));
    const QVariant sorted = storedDefault(taskSort);

    EXPECT_EQ(kill(), -1);
    EXPECT_TRUE(storedDefault(QStringLiteral("PO_emptyTrashAtQuit")).toBool());
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_NO_FATAL_FAILURE(openGeneralPane());
    EXPECT_TRUE(ticked(emptyBox));
    closeWindow(QStringLiteral("Preferences"));
    chooseModule(QStringLiteral("Contacts"));
    EXPECT_TRUE(menuEnabled(QStringLiteral("Contacts > Show as List")));
    ASSERT_EQ(quit(), 0);
    EXPECT_EQ(storedDefault(taskSort), sorted) << "the sort read at the start is the one chosen";
}

// The default calendar chosen on the General pane gets the calendar files
// and no URL scheme; Pelmora chosen as the address book gets the contact
// files and the addressbook: links.
TEST_F(ShellAcrossStarts, TheDefaultApplicationsChosenOnTheGeneralPaneGetTheirFiles)
{
    skipAssistant();
    ASSERT_TRUE(QDir().mkpath(home() + QStringLiteral("/.local/share/applications")));
    writeHomeFile(QStringLiteral(".local/share/applications/diary.desktop"),
                  "[Desktop Entry]\nType=Application\nName=Diary\nExec=true\nMimeType=text/calendar;\n");
    writeHomeFile(QStringLiteral(".local/share/applications/cards.desktop"),
                  "[Desktop Entry]\nType=Application\nName=Cards\nExec=true\nMimeType=text/vcard;\n");
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_NO_FATAL_FAILURE(openGeneralPane());
    const auto choose = [&](const QString &label, const QString &application) {
        const Locator popUp{.window = QStringLiteral("Preferences"), .cls = QStringLiteral("QComboBox"), .label = label};
        ASSERT_TRUE(value(popUp).value(QLatin1String("items")).toArray().contains(application))
            << QJsonDocument(value(popUp)).toJson().toStdString();
        focus(popUp);
        type(application);
        sync();
        EXPECT_EQ(value(popUp).value(QLatin1String("current")).toString(), application);
    };
    // What the desktop now takes for each type.
    const auto defaultFor = [&](const QString &type) {
        QString chosen;
        for (const QString &line : launches())
            if (line.contains(QLatin1String("xdg-mime default ")) && line.split(u' ').contains(type))
                chosen = line.section(u' ', 2, 2);
        return chosen;
    };
    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("Default calendar:"), QStringLiteral("Diary")));
    EXPECT_EQ(defaultFor(QStringLiteral("text/calendar")), QStringLiteral("diary.desktop")) << launches().join(u'\n').toStdString();
    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("Default address book:"), QStringLiteral("Cards")));
    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("Default address book:"), QStringLiteral("Pelmora")));
    EXPECT_EQ(defaultFor(QStringLiteral("text/vcard")), QStringLiteral("com.norvale.Pelmora.desktop")) << launches().join(u'\n').toStdString();
    EXPECT_EQ(defaultFor(QStringLiteral("x-scheme-handler/addressbook")), QStringLiteral("com.norvale.Pelmora.desktop"));
    for (const QString &line : launches())
        EXPECT_FALSE(line.contains(QLatin1String("diary.desktop")) && line.contains(QLatin1String("x-scheme-handler")))
            << line.toStdString();
}


// The commands of the menus follow the module shown: the calendar commands
// only where there is a calendar, each module's own commands only in it;
// the toolbar-labels item says what it will do. The search menu keeps its
// choice per module: a syntax chosen in one module is stored for it alone,
// and case sensitivity chosen twice is back where it was.
TEST_F(ShellAcrossStarts, TheMenusFollowTheModuleShownAndTheSearchMenuKeepsEachModulesChoice)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    const struct
    {
        const char *module, *command;
        bool enabled;
    } cases[] = {
        {"Projects", "View > Month", false},        {"Projects", "View > Next Month", false},
        {"Projects", "View > Today", false},        {"Events", "View > Month", true},
        {"Events", "View > Today", true},          {"Tasks", "View > Week", true},
        {"Contacts", "View > Day", false},          {"Contacts", "Tasks > New Smart Filter…", false},
        {"Tasks", "Tasks > New Smart Filter…", true}, {"Tasks", "Contacts > Show My Card", false},
        {"Communications", "Events > Show as Calendar View", false},
        {"Communications", "Comm. > New Smart Filter…", true},
    };
    for (const auto &c : cases) {
        chooseModule(QLatin1String(c.module));
        EXPECT_EQ(menuEnabled(QString::fromUtf8(c.command)), c.enabled) << c.module << ": " << c.command;
    }

    // The export menu is titled for the module shown as it opens; a kind
    // without categories offers only the editing of categories.
    const struct
    {
        const char *module, *all, *selected;
    } exports[] = {{"Contacts", "All Contact(s)...", "Selected Contact(s)..."},
                   {"Tasks", "All Task(s)...", "Selected Task(s)..."},
                   {"Events", "All Event(s)...", "Selected Event(s)..."},
                   {"Communications", "All Communication(s)...", "Selected Communication(s)..."},
                   {"Projects", "All Project(s)...", "Selected Project(s)..."}};
    for (const auto &e : exports) {
        chooseModule(QLatin1String(e.module));
        // A title the menu does not show fails the look-up itself.
        menuEnabled(QStringLiteral("File > Export > ") + QLatin1String(e.all));
        menuEnabled(QStringLiteral("File > Export > ") + QLatin1String(e.selected));
    }

    // The imports show their module first, except tasks from the events.
    const struct
    {
        const char *from, *command, *shown;
    } imports[] = {{"Projects", "File > Import Contacts…", "Contacts"},
                   {"Contacts", "File > Import Tasks…", "Tasks"},
                   {"Events", "File > Import Tasks…", "Events"}};
    for (const auto &i : imports) {
        chooseModule(QLatin1String(i.from));
        ASSERT_TRUE(menu(QString::fromUtf8(i.command))) << i.command;
        sync();
        EXPECT_FALSE(windowTitles().filter(QStringLiteral("Import")).isEmpty())
            << i.command << ": " << windowTitles().join(u'|').toStdString();
        dismissWindows();
        EXPECT_EQ(shownModule(), QLatin1String(i.shown)) << i.from << ", " << i.command;
    }

    // The period commands reach the events module: its calendar shows a
    // month, then every event, where showing events otherwise is refused.
    chooseModule(QStringLiteral("Events"));
    ASSERT_TRUE(menu(QStringLiteral("View > Month")));
    sync();
    EXPECT_TRUE(menuEnabled(QStringLiteral("Events > Show as Calendar View")));
    ASSERT_TRUE(menu(QStringLiteral("View > All")));
    sync();
    EXPECT_FALSE(menuEnabled(QStringLiteral("Events > Show as Calendar View")));

    // The labels' item reads what choosing it does next.
    ASSERT_TRUE(menuEnabled(QStringLiteral("View > Hide Toolbar Labels")));
    ASSERT_TRUE(menu(QStringLiteral("View > Hide Toolbar Labels")));
    sync();
    EXPECT_TRUE(menuEnabled(QStringLiteral("View > Show Toolbar Labels")));
    ASSERT_TRUE(menu(QStringLiteral("View > Show Toolbar Labels")));
    sync();
    EXPECT_TRUE(menuEnabled(QStringLiteral("View > Hide Toolbar Labels")));

    // The magnifying glass at the start of the search field.
    const Locator glass{.window = QStringLiteral("Pelmora"), .cls = QStringLiteral("QLineEditIconButton")};
    const auto chooseInSearchMenu = [&](const QString &item) {
        click(glass);
        sync();
        choosePopupItem(item);
        sync();
    };
    chooseModule(QStringLiteral("Tasks"));
    // Find puts the typing into the search field.
    ASSERT_TRUE(menu(QStringLiteral("Edit > Find")));
    sync();
    bool searchFocused = false;
    for (const QJsonValue &field : widgets(QStringLiteral("Pelmora"), QStringLiteral("QLineEdit")))
        searchFocused = searchFocused
            || (field.toObject().value(QLatin1String("name")).toString() == QLatin1String("SearchModuleToolbarItem")
                && field.toObject().value(QLatin1String("focus")).toBool());
    EXPECT_TRUE(searchFocused);
    ASSERT_NO_FATAL_FAILURE(chooseInSearchMenu(QStringLiteral("All Words")));
    ASSERT_NO_FATAL_FAILURE(chooseInSearchMenu(QStringLiteral("Case Sensitive")));
    chooseModule(QStringLiteral("Events"));
    ASSERT_NO_FATAL_FAILURE(chooseInSearchMenu(QStringLiteral("Case Sensitive")));
    ASSERT_NO_FATAL_FAILURE(chooseInSearchMenu(QStringLiteral("Case Sensitive")));
    ASSERT_EQ(quit(), 0);
    EXPECT_EQ(storedDefault(QStringLiteral("WABTaskControllerSearchFieldSyntaxTag")).toInt(), 1);
    EXPECT_TRUE(storedDefault(QStringLiteral("WABTaskControllerSearchFieldIsCaseSensitive")).toBool());
    EXPECT_EQ(storedDefault(QStringLiteral("WABEventControllerSearchFieldSyntaxTag")).toInt(), 0);
    EXPECT_FALSE(storedDefault(QStringLiteral("WABEventControllerSearchFieldIsCaseSensitive")).toBool());
    for (const char *other : {"WABContactController", "WABComCenterController", "WABProjectController"})
        EXPECT_FALSE(storedDefault(QLatin1String(other) + QStringLiteral("SearchFieldSyntaxTag")).isValid()) << other;
}

// A record window with changes holds up a quit: the quit asks about it, and
// Cancel keeps the program and the window; the window closed afterwards
// without saving leaves the program running; the next quit ends it.
TEST_F(ShellAcrossStarts, AnEditedRecordWindowHoldsUpTheQuit)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_NO_FATAL_FAILURE(startEditingANewEvent(QStringLiteral("Unsaved plan")));
    const QString editor = QStringLiteral("WTKIconWindow");

    // The quit, without waiting for an end.
    QString quitPath;
    for (const QJsonValue &top : menus())
        for (const QJsonValue &item : top.toObject().value(QLatin1String("items")).toArray())
            if (item.toObject().value(QLatin1String("shortcut")).toString() == QLatin1String("Ctrl+Q"))
                quitPath = top.toObject().value(QLatin1String("text")).toString() + QStringLiteral(" > ")
                    + item.toObject().value(QLatin1String("text")).toString();
    ASSERT_FALSE(quitPath.isEmpty());
    call(QStringLiteral("menu"), {{QLatin1String("path"), quitPath}});
    ASSERT_TRUE(eventually([&] { return !alerts().isEmpty(); })) << windowTitles().join(u'|').toStdString();
    answer(QStringLiteral("Cancel"));
    syncPast(1000);
    ASSERT_TRUE(isRunning());
    EXPECT_TRUE(windowTitles().filter(QStringLiteral("Pelmora - ")).size() == 1) << windowTitles().join(u'|').toStdString();
    const auto editorShown = [&] {
        for (const QJsonValue &window : windows())
            if (window.toObject().value(QLatin1String("class")).toString().endsWith(QLatin1String("IconWindow")))
                return true;
        return false;
    };
    ASSERT_TRUE(editorShown());

    closeWindow(editor);
    ASSERT_TRUE(eventually([&] { return !alerts().isEmpty(); })) << windowTitles().join(u'|').toStdString();
    answer(QStringLiteral("Don't Save"));
    syncPast(1000);
    EXPECT_TRUE(isRunning()) << "closing the window later ended the program";
    EXPECT_FALSE(editorShown());
    if (isRunning())
        EXPECT_EQ(quit(), 0);
}

// The data picker and the categories panel open at a quit open again at the
// next start; the toolbar's picker button shows the picker open.
TEST_F(ShellAcrossStarts, PanelsOpenAtAQuitOpenAgainAtTheNextStart)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    const Locator pickerButton{.window = QStringLiteral("Pelmora"), .cls = QStringLiteral("QAbstractButton"),
                               .name = QStringLiteral("PickerModuleToolbarItem")};
    EXPECT_FALSE(value(pickerButton).value(QLatin1String("checked")).toBool());
    ASSERT_TRUE(menu(QStringLiteral("Window > Data Picker")));
    ASSERT_TRUE(menu(QStringLiteral("Window > Categories")));
    sync();
    EXPECT_TRUE(value(pickerButton).value(QLatin1String("checked")).toBool()) << QJsonDocument(value(pickerButton)).toJson().toStdString();
    const QStringList before = windowTitles();
    ASSERT_TRUE(before.contains(QStringLiteral("Data Picker - Contacts"))) << before.join(u'|').toStdString();
    ASSERT_TRUE(before.contains(QStringLiteral("Categories"))) << before.join(u'|').toStdString();
    ASSERT_EQ(quit(), 0);
    ASSERT_TRUE(startAndDismissQuestions());
    EXPECT_TRUE(eventually([&] {
        const QStringList titles = windowTitles();
        for (const QString &title : before)
            if (!titles.contains(title))
                return false;
        return true;
    })) << before.join(u'|').toStdString() << " / " << windowTitles().join(u'|').toStdString();
    EXPECT_TRUE(value(pickerButton).value(QLatin1String("checked")).toBool());
}

// A system time zone other than the default one is offered at start when
// event time zones are on: Cancel with "Do not ask me" keeps the default and
// asks no more; OK makes the system's zone the default, kept for the next
// starts.
TEST_F(ShellAcrossStarts, AChangedSystemTimeZoneIsOfferedAsTheDefault)
{
    skipAssistant();
    setEnvironment(QStringLiteral("TZ"), QStringLiteral("Europe/Paris"));
    setStoredDefault(QStringLiteral("3_EventTimeZoneSupport"), true);
    setStoredDefault(QStringLiteral("35_LocalTimeZoneData"), QStringLiteral("Asia/Tokyo"));
    const QString ask = QStringLiteral("AskWhenSystemAndDefaultTimeZoneAreDifferents");
    const auto offered = [&] {
        return alerts().join(u'|').contains(QLatin1String("Your computer's timezone has changed"));
    };
    const struct
    {
        const char *answer;
        bool suppress;
        const char *zoneKept;
    } cases[] = {{"Cancel", true, "Asia/Tokyo"}, {"OK", false, "Europe/Paris"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        setStoredDefault(ask, true);
        ASSERT_TRUE(start());
        ASSERT_TRUE(eventually(offered)) << windowTitles().join(u'|').toStdString();
        const QString said = alerts().join(u'|');
        EXPECT_TRUE(said.contains(QLatin1String("\"Asia/Tokyo\" to \"Europe/Paris\""))) << said.toStdString();
        if (c.suppress)
            click({.cls = QStringLiteral("QCheckBox"), .text = QStringLiteral("Do not ask me")});
        answer(QLatin1String(c.answer));
        syncPast(1500);
        answerYourCardLater();
        ASSERT_EQ(quit(), 0);
        EXPECT_EQ(WFKTimeZoneArchive::unarchivedTimeZone(storedDefault(QStringLiteral("35_LocalTimeZoneData"))).id(),
                  QByteArray(c.zoneKept));
        EXPECT_EQ(storedDefault(ask).toBool(), !c.suppress);
        // Not asked again: the zones agree now, or the user said not to.
        ASSERT_TRUE(startAndDismissQuestions());
        sync();
        EXPECT_FALSE(offered());
        ASSERT_EQ(quit(), 0);
    }
}

// Time zones turned on in the Events preferences keep the zone the program
// works in; after the computer moves to another zone, the next start (told
// not to ask) goes on in the kept one.
TEST_F(ShellAcrossStarts, TheZoneKeptByTheEventsPaneIsTheDefaultOfTheNextStart)
{
    skipAssistant();
    setEnvironment(QStringLiteral("TZ"), QStringLiteral("Asia/Tokyo"));
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_NO_FATAL_FAILURE(applyEventTimeZoneSupportBox());
    ASSERT_EQ(quit(), 0);
    const QVariant stored = storedDefault(QStringLiteral("35_LocalTimeZoneData"));
    EXPECT_EQ(stored.typeId(), QMetaType::QByteArray);
    EXPECT_EQ(WFKTimeZoneArchive::unarchivedTimeZone(stored).id(), QByteArray("Asia/Tokyo"));

    setEnvironment(QStringLiteral("TZ"), QStringLiteral("Europe/Paris"));
    setStoredDefault(QStringLiteral("AskWhenSystemAndDefaultTimeZoneAreDifferents"), false);
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Events"));
    EXPECT_EQ(text({.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("tzButton")}),
              QStringLiteral("Asia/Tokyo"));
    ASSERT_EQ(quit(), 0);
}

// A restore confirmed while a record window holds changes stops there: the
// window stays with its changes, the program runs on and no restorer starts.
TEST_F(ShellAcrossStarts, AnEditedRecordWindowHoldsUpARestore)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    const QString package = home() + QStringLiteral("/Saved.plmbackup");
    ASSERT_NO_FATAL_FAILURE(backUpTo(package));

    ASSERT_NO_FATAL_FAILURE(startEditingANewEvent(QStringLiteral("Unsaved plan")));
    const Locator title{.window = QStringLiteral("WTKIconWindow"), .cls = QStringLiteral("WTKARTitleTextField")};

    ASSERT_TRUE(menu(QStringLiteral("File > Restore Database…")));
    sync();
    chooseFile(package);
    ASSERT_TRUE(eventually([&] {
        return alerts().join(u'|').contains(QLatin1String("restore data from the selected file"));
    })) << alerts().join(u'|').toStdString();
    answer(QStringLiteral("Restore"));
    syncPast(1500);
    ASSERT_TRUE(isRunning());
    EXPECT_TRUE(runningProgram(QStringLiteral("PLMBackupRestore")).isEmpty());
    EXPECT_EQ(text(title), QStringLiteral("Unsaved plan"));
    dismissWindows();
}

// A home of an older release stores whether contacts were shared and
// browsed under its own keys and no status of this release: the start
// browses as they said, and the status it starts is stored from then on.
TEST_F(ShellAcrossStarts, ContactSharingStartsAsTheOlderKeysSaidWhenNoStatusIsStored)
{
    const QString mask = QStringLiteral("WABRDVControllerSharingStatusMask");
    skipAssistant();
    removeStoredDefault(mask);
    setStoredDefault(QStringLiteral("ShareOwnAB"), false);
    setStoredDefault(QStringLiteral("ScanSharedAB"), true);
    ASSERT_TRUE(startAndDismissQuestions());
    // The plug-ins start ten seconds after the contacts module: up to two
    // of the fixture's waits.
    ASSERT_TRUE(eventually([&] { return storedDefault(mask).isValid(); }) || eventually([&] { return storedDefault(mask).isValid(); }))
        << programOutput().toStdString();
    EXPECT_EQ(storedDefault(mask).toInt(), 1);
}

} // namespace
} // namespace programtest
