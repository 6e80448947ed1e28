// The helper beside the program, as a person meets it: its Day Board while
// Pelmora runs (nothing to show, it says why) and once Pelmora quit (the
// helper takes the stores a while later and shows the day's events,
// birthdays and tasks, ticks tasks, steps through the days and takes quick
// tasks into the store it holds); Pelmora started again takes the stores
// back, and a quick task typed then reaches Pelmora's task list. Alarms due
// while Pelmora is closed ring in the helper.

#include "MapServer.h"
#include "ProgramFixture.h"

#include "platform/foundation/UserDefaults.h"

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QProcess>
#include <QTest>
#include <QTimeZone>

#include <algorithm>

namespace programtest {
namespace {

class HelperDayBoard : public ProgramFixture
{
protected:
    const QString board = QStringLiteral("Day Board");
    const QString quickEntry = QStringLiteral("Task Quick Entry");

    static QString icsDay(const QDate &day) { return day.toString(QStringLiteral("yyyyMMdd")); }

    // The first texts of the visible widgets of a window of that class.
    QStringList textsOf(const QString &window, const QString &cls)
    {
        QStringList found;
        for (const QJsonValue &value : widgets(window, cls))
            for (const QJsonValue &text : value.toObject().value(QLatin1String("texts")).toArray())
                if (!text.toString().isEmpty())
                    found << text.toString();
        return found;
    }

    // The rows of the board's day list, as the list tells them ("" when the
    // list is not shown).
    QString dayList()
    {
        const QJsonArray lists = widgets(board, QStringLiteral("PHSunslateListView"));
        if (lists.isEmpty())
            return {};
        const QJsonArray texts = lists.first().toObject().value(QLatin1String("texts")).toArray();
        return texts.isEmpty() ? QString() : texts.first().toString();
    }
    QRect dayListRect()
    {
        const QJsonArray lists = widgets(board, QStringLiteral("PHSunslateListView"));
        return lists.isEmpty() ? QRect() : rectOf(lists.first().toObject());
    }
    // The day the board shows, as its band tells it.
    bool boardShowsDay(const QDate &day)
    {
        return textsOf(board, QStringLiteral("QWidget")).contains(QLocale::c().toString(day, QLocale::LongFormat));
    }

    // Waits, a longer bounded time than eventually() (the helper takes the
    // stores 15 seconds after Pelmora left), until the condition holds.
    bool within(int seconds, const std::function<bool()> &condition)
    {
        const QDateTime until = QDateTime::currentDateTime().addSecs(qint64(seconds) * timeScale());
        while (QDateTime::currentDateTime() < until) {
            if (condition())
                return true;
            sync();
        }
        return condition();
    }

    // Pelmora quits through its own menu; its helper stays.
    void quitPelmoraKeepingTheHelper()
    {
        talkToProgram();
        call(QStringLiteral("menu"), {{QLatin1String("path"), QStringLiteral("Pelmora > Quit Pelmora")}});
        ASSERT_EQ(waitForExit(30000), 0);
        ASSERT_TRUE(talkToHelper());
    }

    // The command a desktop key binding runs for a helper action.
    bool pressHotKey(const QString &option)
    {
        const QStringList helper = runningProgram(QStringLiteral("PelmoraHelper"));
        if (helper.isEmpty())
            return false;
        QProcess forward;
        forward.setProcessEnvironment(process().processEnvironment());
        forward.start(helper.first(), {option});
        return forward.waitForFinished(20000 * timeScale()) && forward.exitCode() == 0;
    }

    QVariant storedStatus(const QString &title) const
    {
        return storeRows(Store::Tasks, QStringLiteral("SELECT a_status FROM t_CalendarElement WHERE a_summary = ?"), {title})
            .value(0)
            .value(0);
    }

    // The quick task panel shown: a title typed, then OK.
    void enterQuickTask(const QString &title)
    {
        ASSERT_TRUE(eventually([&] { return windowTitles().contains(quickEntry); })) << windowTitles().join(u'|').toStdString();
        type(title, {.window = quickEntry, .cls = QStringLiteral("QLineEdit")});
        click({.window = quickEntry, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("OK")});
        sync();
    }
};

TEST_F(HelperDayBoard, WithPelmoraClosedTheBoardShowsTheDayTicksTasksStepsWeeksAndTakesQuickTasks)
{
    skipAssistant();
    const QDate today = QDate::currentDate();
    // Weeks start on today's weekday (0 Sunday ... 6 Saturday): the week of
    // tomorrow holds today and not the day a week from today.
    setStoredDefault(QStringLiteral("3_FirstDay"), today.dayOfWeek() % 7);
    setStoredDefault(QStringLiteral("3_WeekNumberMode"), 0);
    ASSERT_TRUE(startAndDismissQuestions());
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Board//EN\r\n"
                                  "BEGIN:VEVENT\r\nUID:board-e1\r\nDTSTART:%1T100000\r\nDTEND:%1T110000\r\n"
                                  "SUMMARY:Harbour meeting\r\nEND:VEVENT\r\n"
                                  "BEGIN:VTODO\r\nUID:board-t1\r\nDUE;VALUE=DATE:%1\r\nSUMMARY:Pay the ferry\r\nEND:VTODO\r\n"
                                  "BEGIN:VTODO\r\nUID:board-t2\r\nSUMMARY:Water the plants\r\nEND:VTODO\r\n"
                                  "BEGIN:VTODO\r\nUID:board-t3\r\nDUE;VALUE=DATE:%2\r\nSUMMARY:Buy stamps\r\nEND:VTODO\r\n"
                                  "END:VCALENDAR\r\n")
                       .arg(icsDay(today), icsDay(today.addDays(7))));
    showImportedCards(QStringLiteral("born.vcf"),
                      QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lee;Annabel;;;\r\nFN:Annabel Lee\r\nBDAY:%1\r\n"
                                     "END:VCARD\r\n")
                          .arg(QDate(1980, today.month(), today.day()).isValid()
                                   ? QDate(1980, today.month(), today.day()).toString(Qt::ISODate)
                                   : today.toString(Qt::ISODate))
                          .toUtf8());
    ASSERT_EQ(storedTaskCount(QStringLiteral("Pay the ferry")), 1);

    // Asked for from Pelmora's menu while it runs: the no-data form.
    ASSERT_TRUE(menu(QStringLiteral("Window > Day Board")));
    ASSERT_TRUE(talkToHelper());
    ASSERT_TRUE(eventually([&] { return windowTitles().contains(board); })) << windowTitles().join(u'|').toStdString();
    EXPECT_TRUE(textsOf(board, QStringLiteral("QLabel")).contains(QStringLiteral("Pelmora is running...")))
        << textsOf(board, QStringLiteral("QLabel")).join(u'|').toStdString();
    EXPECT_TRUE(dayList().isEmpty()) << "a list without the stores: " << dayList().toStdString();

    // Pelmora quits: the board says the stores are coming, then shows the day.
    ASSERT_NO_FATAL_FAILURE(quitPelmoraKeepingTheHelper());
    ASSERT_TRUE(within(45, [&] { return dayList().contains(QLatin1String("Harbour meeting")); }))
        << "the day never came: " << textsOf(board, QStringLiteral("QLabel")).join(u'|').toStdString();
    EXPECT_FALSE(textsOf(board, QStringLiteral("QLabel")).contains(QStringLiteral("Pelmora is running...")));
    EXPECT_TRUE(boardShowsDay(today));
    // Events, then birthdays, then tasks (a task without dates on every day);
    // the task of next week is not today's.
    const QString rows = dayList();
    const qsizetype event = rows.indexOf(QLatin1String("Harbour meeting"));
    const qsizetype birthday = rows.indexOf(QLatin1String("Annabel Lee's Birthday"));
    const qsizetype due = rows.indexOf(QLatin1String("Pay the ferry"));
    const qsizetype dateless = rows.indexOf(QLatin1String("Water the plants"));
    EXPECT_TRUE(event >= 0 && event < birthday && birthday < due && due >= 0 && dateless > birthday) << rows.toStdString();
    EXPECT_FALSE(rows.contains(QLatin1String("Buy stamps"))) << rows.toStdString();
    // A calendar's time without a zone is the same hour wherever it is read.
    EXPECT_TRUE(rows.contains(QLatin1String("Harbour meeting, Today 10:00")) && rows.contains(QLatin1String("to 11:00")))
        << rows.toStdString();

    // Ticking the due task's box completes it in the store the helper holds;
    // it stays listed, done, while completed tasks are shown.
    const QRect list = dayListRect();
    ASSERT_FALSE(list.isEmpty());
    const QStringList order = rows.split(QStringLiteral("; "));
    const qsizetype dueRow = std::find_if(order.begin(), order.end(),
                                          [](const QString &row) { return row.startsWith(QLatin1String("Pay the ferry")); })
        - order.begin();
    ASSERT_EQ(dueRow, 2) << rows.toStdString();
    const QPoint box(list.width() - 8, 36 + 25 + 25 / 2);
    click({.window = board, .cls = QStringLiteral("PHSunslateListView")}, box);
    EXPECT_TRUE(within(10, [&] { return storedStatus(QStringLiteral("Pay the ferry")).toInt() == 10031; }))
        << storedStatus(QStringLiteral("Pay the ferry")).toString().toStdString();
    EXPECT_TRUE(dayList().contains(QLatin1String("Pay the ferry (done)"))) << dayList().toStdString();
    click({.window = board, .cls = QStringLiteral("PHSunslateListView")}, box);
    EXPECT_TRUE(within(10, [&] { return storedStatus(QStringLiteral("Pay the ferry")).toInt() != 10031; }));
    EXPECT_FALSE(dayList().contains(QLatin1String("(done)"))) << dayList().toStdString();

    // The outer day buttons step a week; Today comes back.
    click({.window = board, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral(">>")});
    sync();
    EXPECT_TRUE(boardShowsDay(today.addDays(7)));
    EXPECT_TRUE(dayList().contains(QLatin1String("Buy stamps"))) << dayList().toStdString();
    EXPECT_FALSE(dayList().contains(QLatin1String("Harbour meeting"))) << dayList().toStdString();
    click({.window = board, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("<<")});
    sync();
    EXPECT_TRUE(boardShowsDay(today));
    click({.window = board, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral(">")});
    sync();
    EXPECT_FALSE(dayList().contains(QLatin1String("Harbour meeting"))) << dayList().toStdString();

    // Week in the drawer calendar's period bar (Day, Week, Month, All): the
    // day shown lists its whole week.
    click({.window = board, .cls = QStringLiteral("QAbstractButton"), .text = QStringLiteral("Calendar Drawer")});
    sync();
    const auto choosePeriod = [&](int segment) {
        const QJsonArray bars = widgets(board, QStringLiteral("WTKTRNavigationBar"));
        ASSERT_FALSE(bars.isEmpty()) << "no period bar in the drawer";
        const QRect bar = rectOf(bars.first().toObject());
        click({.window = board, .cls = QStringLiteral("WTKTRNavigationBar")},
              QPoint(bar.width() * (2 * segment + 1) / 8, bar.height() / 2));
        sync();
    };
    ASSERT_NO_FATAL_FAILURE(choosePeriod(1));
    click({.window = board, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("<")});
    click({.window = board, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral(">")});
    sync();
    EXPECT_TRUE(boardShowsDay(today.addDays(1)));
    EXPECT_TRUE(dayList().contains(QLatin1String("Harbour meeting"))) << dayList().toStdString();
    EXPECT_FALSE(dayList().contains(QLatin1String("Buy stamps"))) << dayList().toStdString();
    ASSERT_NO_FATAL_FAILURE(choosePeriod(0));
    click({.window = board, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("Today")});
    sync();
    EXPECT_TRUE(boardShowsDay(today));

    // A quick task from the board's bar goes into the store the helper holds
    // and onto the board (a task without dates is listed every day).
    click({.window = board, .cls = QStringLiteral("QAbstractButton"), .text = quickEntry});
    ASSERT_NO_FATAL_FAILURE(enterQuickTask(QStringLiteral("Call the plumber")));
    EXPECT_TRUE(eventually([&] { return !windowTitles().contains(quickEntry); })) << "OK closes the panel";
    EXPECT_TRUE(within(10, [&] { return storedTaskCount(QStringLiteral("Call the plumber")) == 1; }));
    EXPECT_TRUE(within(5, [&] { return dayList().contains(QLatin1String("Call the plumber")); })) << dayList().toStdString();

    // Pelmora started again takes the stores: the board goes back to the
    // no-data form, and Pelmora lists what was done in the helper.
    talkToProgram();
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_TRUE(talkToHelper());
    EXPECT_TRUE(within(15, [&] { return textsOf(board, QStringLiteral("QLabel")).contains(QStringLiteral("Pelmora is running...")); }));
    EXPECT_TRUE(dayList().isEmpty()) << dayList().toStdString();
    talkToProgram();
    showTasks();
    EXPECT_GE(taskRow(QStringLiteral("Call the plumber")), 0);
}

TEST_F(HelperDayBoard, AQuickTaskTypedWhilePelmoraRunsReachesItsTaskList)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    showTasks();
    ASSERT_FALSE(waitForProgram(QStringLiteral("PelmoraHelper")).isEmpty());

    // The event key has no entry of its own yet: it opens nothing.
    ASSERT_TRUE(talkToHelper());
    const QStringList before = windowTitles();
    talkToProgram();
    EXPECT_TRUE(pressHotKey(QStringLiteral("--new-event")));
    ASSERT_TRUE(talkToHelper());
    sync();
    EXPECT_EQ(windowTitles(), before);

    // The desktop's key binding for a quick task runs the helper's command.
    talkToProgram();
    ASSERT_TRUE(pressHotKey(QStringLiteral("--new-task")));
    ASSERT_TRUE(talkToHelper());
    ASSERT_NO_FATAL_FAILURE(enterQuickTask(QStringLiteral("Renew the passport")));
    // The panel closes from the helper's own loop after OK.
    EXPECT_TRUE(eventually([&] { return !windowTitles().contains(quickEntry); })) << "OK closes the panel";

    talkToProgram();
    EXPECT_TRUE(eventually([&] { return storedTaskCount(QStringLiteral("Renew the passport")) == 1; }));
    EXPECT_TRUE(eventually([&] { return taskRow(QStringLiteral("Renew the passport")) >= 0; }))
        << rows(taskList()).join(u'|').toStdString();

    // Pelmora's own Quick Task command opens the same panel; the priority
    // chosen on it is the task's in Pelmora.
    ASSERT_TRUE(menu(QStringLiteral("Window > Quick Task")));
    ASSERT_TRUE(talkToHelper());
    ASSERT_TRUE(eventually([&] { return windowTitles().contains(quickEntry); })) << windowTitles().join(u'|').toStdString();
    const Locator slider{.window = quickEntry, .cls = QStringLiteral("QSlider")};
    focus(slider);
    key(QStringLiteral("Right"), slider);
    key(QStringLiteral("Right"), slider);
    EXPECT_TRUE(eventually([&] { return textsOf(quickEntry, QStringLiteral("QLabel")).contains(QStringLiteral("Low Priority")); }))
        << textsOf(quickEntry, QStringLiteral("QLabel")).join(u'|').toStdString();
    ASSERT_NO_FATAL_FAILURE(enterQuickTask(QStringLiteral("Book the garage")));
    talkToProgram();
    EXPECT_TRUE(eventually([&] { return taskRow(QStringLiteral("Book the garage")) >= 0; }))
        << rows(taskList()).join(u'|').toStdString();
    EXPECT_EQ(storeRows(Store::Tasks, QStringLiteral("SELECT a_priority FROM t_CalendarElement WHERE a_summary = ?"),
                        {QStringLiteral("Book the garage")})
                  .value(0)
                  .value(0)
                  .toInt(),
              2)
        << "Low Priority";
}

// Pelmora's Day Board toolbar button follows the helper's board: on while
// the board is up (asked for from Pelmora's menu or by the helper's key),
// off once it is closed.
TEST_F(HelperDayBoard, PelmorasDayBoardButtonIsOnWhileTheBoardIsShown)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_FALSE(waitForProgram(QStringLiteral("PelmoraHelper")).isEmpty());
    // The button's checked state, as the main window shows it (-1: no button).
    const Locator button{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABMetalButton"),
                         .name = QStringLiteral("SunslateModuleToolbarItem")};
    const auto buttonOn = [&] {
        const QJsonObject shown = value(button);
        if (!shown.contains(QLatin1String("checked")))
            return -1;
        return shown.value(QLatin1String("checked")).toBool() ? 1 : 0;
    };
    ASSERT_EQ(buttonOn(), 0);
    const auto boardComesAndGoes = [&](const std::function<void()> &show) {
        show();
        ASSERT_TRUE(talkToHelper());
        ASSERT_TRUE(eventually([&] { return windowTitles().contains(board); })) << windowTitles().join(u'|').toStdString();
        talkToProgram();
        EXPECT_TRUE(eventually([&] { return buttonOn() == 1; })) << "the board is up, the button is off";
        ASSERT_TRUE(talkToHelper());
        closeWindow(board);
        talkToProgram();
        EXPECT_TRUE(eventually([&] { return buttonOn() == 0; })) << "the board closed, the button stays on";
    };
    boardComesAndGoes([&] { ASSERT_TRUE(menu(QStringLiteral("Window > Day Board"))); });
    boardComesAndGoes([&] { ASSERT_TRUE(pressHotKey(QStringLiteral("--toggle-sunslate"))); });
}

// With the tasks module not shown since the start, a quick task still
// reaches the store; the module's first showing lists it.
TEST_F(HelperDayBoard, AQuickTaskTypedBeforeTheTasksAreFirstShownIsStoredAndListed)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Contacts"));
    ASSERT_TRUE(menuEnabled(QStringLiteral("View > Tasks")));
    ASSERT_FALSE(waitForProgram(QStringLiteral("PelmoraHelper")).isEmpty());

    ASSERT_TRUE(pressHotKey(QStringLiteral("--new-task")));
    ASSERT_TRUE(talkToHelper());
    ASSERT_NO_FATAL_FAILURE(enterQuickTask(QStringLiteral("Oil the gate")));
    talkToProgram();
    EXPECT_TRUE(eventually([&] { return storedTaskCount(QStringLiteral("Oil the gate")) == 1; }));

    showTasks();
    EXPECT_TRUE(eventually([&] { return taskRow(QStringLiteral("Oil the gate")) >= 0; }))
        << rows(taskList()).join(u'|').toStdString();
}

// Alarms while Pelmora is closed are the helper's: one that fell due before
// the helper took the stores is offered once it has them, one due after
// rings by itself, and Pelmora started afterwards rings or offers neither.
TEST_F(HelperDayBoard, AlarmsDueWhilePelmoraIsClosedAreTheHelpers)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    const QString stamp = QStringLiteral("yyyyMMdd'T'HHmmss'Z'");
    const QDateTime missed = QDateTime::currentDateTimeUtc().addSecs(25 * timeScale());
    const QDateTime live = missed.addSecs(35 * timeScale());
    const auto event = [&](const char *uid, const char *summary, const QDateTime &fire) {
        return QStringLiteral("BEGIN:VEVENT\r\nUID:%1\r\nDTSTAMP:20261201T000000Z\r\nDTSTART:%2\r\nDTEND:%3\r\n"
                              "SUMMARY:%4\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:%4\r\n"
                              "TRIGGER;VALUE=DATE-TIME:%5\r\nEND:VALARM\r\nEND:VEVENT\r\n")
            .arg(QLatin1String(uid), fire.addSecs(3600).toString(stamp), fire.addSecs(5400).toString(stamp),
                 QLatin1String(summary), fire.toString(stamp));
    };
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Helper alarms//EN\r\n") +
                   event("helper-missed", "Feed the cat", missed) + event("helper-live", "Catch the bus", live) +
                   QStringLiteral("END:VCALENDAR\r\n"));
    // Pelmora quits ten seconds before the first alarm: it falls due in the
    // helper's wait for the stores.
    ASSERT_GT(QDateTime::currentDateTimeUtc().secsTo(missed), 10) << "the import took too long";
    while (QDateTime::currentDateTimeUtc().secsTo(missed) > 10)
        QTest::qWait(200);
    ASSERT_NO_FATAL_FAILURE(quitPelmoraKeepingTheHelper());

    const auto reminders = [this] {
        const QJsonArray all = windows();
        return int(std::count_if(all.begin(), all.end(), [](const QJsonValue &window) {
            return window.toObject().value(QLatin1String("class")).toString() == QLatin1String("WTKInfoWindow");
        }));
    };
    const auto offer = [this] {
        for (const QString &alert : alerts())
            if (alert.contains(QLatin1String("not been fired")))
                return alert;
        return QString();
    };
    ASSERT_TRUE(within(40, [&] { return !offer().isEmpty(); })) << alerts().join(u'|').toStdString();
    EXPECT_TRUE(offer().contains(QLatin1String("1 event old alarm has not been fired"))) << offer().toStdString();
    EXPECT_LT(QDateTime::currentDateTimeUtc(), live) << "offered too late to tell the two apart";
    answer(QStringLiteral("Fire"));
    EXPECT_TRUE(within(5, [&] { return reminders() == 1; })) << reminders();

    while (QDateTime::currentDateTimeUtc() < live.addSecs(2))
        QTest::qWait(250);
    EXPECT_TRUE(within(10, [&] { return reminders() == 2; })) << reminders();
    EXPECT_TRUE(offer().isEmpty()) << offer().toStdString();

    // Both are marked fired in the store the helper held.
    const QList<QVariantList> fired = storeRows(Store::Events, QStringLiteral("SELECT a.a_fired FROM t_Alarm a JOIN t_CalendarElement e "
                                                           "ON a.r_event = e.pk WHERE e.a_summary IN (?, ?)"),
                                            {QStringLiteral("Feed the cat"), QStringLiteral("Catch the bus")});
    ASSERT_EQ(fired.size(), 2);
    for (const QVariantList &row : fired)
        EXPECT_EQ(row.value(0).toInt(), 1);

    dismissWindows();
    talkToProgram();
    ASSERT_TRUE(startAndDismissQuestions());
    syncPast(12000);
    for (const QString &alert : alerts())
        EXPECT_FALSE(alert.contains(QLatin1String("not been fired"))) << alert.toStdString();
    EXPECT_EQ(reminders(), 0) << "rang again in Pelmora";
}

// The helper's keys and Pelmora's Hot Keys pane: while the pane is shown the
// keys rest (the pane takes key presses); closing it gives the helper the
// combinations typed there (one combination never serves two keys), which
// the pane shows again; and a Pelmora that quits with the pane shown leaves
// the keys working.
TEST_F(HelperDayBoard, TheHotKeysPaneRestsTheKeysAndHandsItsCombinationsToTheHelper)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_FALSE(waitForProgram(QStringLiteral("PelmoraHelper")).isEmpty());
    const auto boardAnswersItsKey = [&] {
        talkToProgram();
        EXPECT_TRUE(pressHotKey(QStringLiteral("--toggle-sunslate")));
        EXPECT_TRUE(talkToHelper());
        const bool shown = within(3, [&] { return windowTitles().contains(board); });
        if (shown)
            closeWindow(board);
        talkToProgram();
        return shown;
    };
    ASSERT_TRUE(boardAnswersItsKey());

    const QString window = QStringLiteral("Preferences");
    const auto openPane = [&] {
        openPreferencePane(QStringLiteral("Hot Keys"));
        sync();
    };
    const Locator boardField{.window = window, .cls = QStringLiteral("QLineEdit"), .label = QStringLiteral("Show the day board")};
    const Locator taskField{.window = window, .cls = QStringLiteral("QLineEdit"), .label = QStringLiteral("New task")};
    ASSERT_NO_FATAL_FAILURE(openPane());
    EXPECT_EQ(text(boardField), QStringLiteral("Ctrl+Super+R"));
    EXPECT_EQ(text(taskField), QStringLiteral("Ctrl+Super+T"));
    EXPECT_FALSE(boardAnswersItsKey()) << "a key answered while the pane takes key presses";

    // The board's combination typed for new tasks leaves the board without
    // one until it is given another.
    focus(taskField);
    key(QStringLiteral("Ctrl+Meta+R"), taskField);
    EXPECT_EQ(text(taskField), QStringLiteral("Ctrl+Super+R"));
    EXPECT_EQ(text(boardField), QStringLiteral("(None)"));
    focus(boardField);
    key(QStringLiteral("Ctrl+Shift+D"), boardField);
    EXPECT_EQ(text(boardField), QStringLiteral("Ctrl+Shift+D"));
    closeWindow(window);
    sync();
    EXPECT_TRUE(boardAnswersItsKey()) << "the keys did not come back with the new combinations";

    // What the helper keeps is what the pane shows next time.
    ASSERT_NO_FATAL_FAILURE(openPane());
    EXPECT_EQ(text(boardField), QStringLiteral("Ctrl+Shift+D"));
    EXPECT_EQ(text(taskField), QStringLiteral("Ctrl+Super+R"));

    // Pelmora quits with the pane shown: the keys work again all the same.
    ASSERT_NO_FATAL_FAILURE(quitPelmoraKeepingTheHelper());
    EXPECT_TRUE(pressHotKey(QStringLiteral("--toggle-sunslate")));
    EXPECT_TRUE(within(5, [&] { return windowTitles().contains(board); })) << windowTitles().join(u'|').toStdString();
}

// The pane's follow-up key is the modifier that, held on OK, keeps the
// helper's quick task panel open for the next task: chosen as Super, Super
// with Return keeps the panel and says what was added, Ctrl with Return
// (the default's key) now closes it.
TEST_F(HelperDayBoard, TheFollowUpKeyChosenOnThePaneKeepsTheQuickEntryOpen)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_FALSE(waitForProgram(QStringLiteral("PelmoraHelper")).isEmpty());
    const QString window = QStringLiteral("Preferences");
    const Locator followUp{.window = window, .cls = QStringLiteral("QComboBox"), .label = QStringLiteral("Follow-up key")};
    openPreferencePane(QStringLiteral("Hot Keys"));
    sync();
    EXPECT_EQ(text(followUp), QStringLiteral("Ctrl"));
    focus(followUp);
    type(QStringLiteral("Super"), followUp);
    sync();
    ASSERT_EQ(text(followUp), QStringLiteral("Super"));
    closeWindow(window);
    sync();
    // The helper keeps the choice: the pane shows it again (and, closed
    // unchanged, gives the keys back).
    openPreferencePane(QStringLiteral("Hot Keys"));
    sync();
    EXPECT_TRUE(eventually([&] { return text(followUp) == QStringLiteral("Super"); })) << text(followUp).toStdString();
    closeWindow(window);
    sync();

    const Locator title{.window = quickEntry, .cls = QStringLiteral("QLineEdit")};
    ASSERT_TRUE(pressHotKey(QStringLiteral("--new-task")));
    ASSERT_TRUE(talkToHelper());
    ASSERT_TRUE(eventually([&] { return windowTitles().contains(quickEntry); })) << windowTitles().join(u'|').toStdString();
    type(QStringLiteral("Plant the tulips"), title);
    key(QStringLiteral("Meta+Return"), title);
    sync();
    EXPECT_TRUE(windowTitles().contains(quickEntry)) << "the follow-up key closed the panel";
    EXPECT_TRUE(eventually([&] {
        return textsOf(quickEntry, QStringLiteral("QLabel")).contains(QStringLiteral("Task: \"Plant the tulips\" successfully added!"));
    })) << textsOf(quickEntry, QStringLiteral("QLabel")).join(u'|').toStdString();
    type(QStringLiteral("Water the roses"), title);
    key(QStringLiteral("Ctrl+Return"), title);
    EXPECT_TRUE(eventually([&] { return !windowTitles().contains(quickEntry); })) << "Ctrl is no follow-up key now";

    talkToProgram();
    EXPECT_TRUE(eventually([&] { return storedTaskCount(QStringLiteral("Plant the tulips")) == 1; }));
    EXPECT_TRUE(eventually([&] { return storedTaskCount(QStringLiteral("Water the roses")) == 1; }));
}

// The board's own preferences, once it shows the day: a city looked up at
// the weather service (3 seconds after the last key) and chosen, its weather
// in the board's title in either unit, and the task filter: with completed
// tasks hidden, a task ticked on the board leaves it.
TEST_F(HelperDayBoard, ItsPreferencesChooseTheCityOfTheWeatherAndFilterTheTasks)
{
    ScriptServer weather(QStringLiteral("weather_server.py"), {QStringLiteral("50"), QStringLiteral("1")});
    ASSERT_FALSE(weather.base().isEmpty()) << weather.errors().constData();
    setStoredDefault(QStringLiteral("PHWeatherServiceEndpoint"), weather.base());
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Board//EN\r\n"
                                  "BEGIN:VTODO\r\nUID:board-t9\r\nSUMMARY:Oil the hinges\r\nEND:VTODO\r\n"
                                  "END:VCALENDAR\r\n"));
    ASSERT_TRUE(menu(QStringLiteral("Window > Day Board")));
    ASSERT_NO_FATAL_FAILURE(quitPelmoraKeepingTheHelper());
    ASSERT_TRUE(within(45, [&] { return dayList().contains(QLatin1String("Oil the hinges")); }));
    const auto title = [&] {
        for (const QString &shown : textsOf(board, QStringLiteral("QLabel")))
            if (shown.contains(QLatin1String(" - ")) || shown.contains(QLatin1String("city"))
                || shown.startsWith(QLatin1String("New York")))
                return shown;
        return QString();
    };
    EXPECT_TRUE(title().contains(QLatin1String("Choose your city"))) << textsOf(board, QStringLiteral("QLabel")).join(u'|').toStdString();

    const QString preferences = QStringLiteral("Sunslate - Preferences");
    click({.window = board, .cls = QStringLiteral("QAbstractButton"), .text = QStringLiteral("Sunslate Preferences")});
    ASSERT_TRUE(eventually([&] { return windowTitles().contains(preferences); })) << windowTitles().join(u'|').toStdString();
    const Locator city{.window = preferences, .cls = QStringLiteral("QComboBox"), .label = QStringLiteral("City")};
    type(QStringLiteral("New York"), city);
    QElapsedTimer sinceTyping;
    sinceTyping.start();
    const QByteArray asked = weather.waitForRequests({QStringLiteral("location=New+York")}, [this] { sync(); });
    EXPECT_TRUE(asked.contains("Apple_find_city.asp?location=New+York")) << asked.constData();
    EXPECT_GE(sinceTyping.elapsed(), 2500) << "looked up before the typing paused";
    sync();
    key(QStringLiteral("Return"));
    sync();
    EXPECT_EQ(text(city), QStringLiteral("New York, NY"));
    click({.window = preferences, .cls = QStringLiteral("WTKCheckButton"), .text = QStringLiteral("Show completed tasks")});
    click({.window = preferences, .cls = QStringLiteral("QAbstractButton"), .text = QStringLiteral("Sunslate Preferences")});

    // The weather of the city chosen, in Celsius by default; the small clock
    // (the one shown while none was chosen) carries the date itself.
    const QDate today = QDate::currentDate();
    const QString day = QLocale::c().toString(today, QLocale::LongFormat);
    EXPECT_TRUE(within(10, [&] { return title() == QStringLiteral("New York 10°C"); })) << title().toStdString();
    EXPECT_TRUE(weather.waitForRequests({QStringLiteral("zipcode=NAM")}, [this] { sync(); }).contains("zipcode=NAM"));

    // Ticked with completed tasks hidden: the task leaves the board.
    const QRect list = dayListRect();
    ASSERT_FALSE(list.isEmpty());
    ASSERT_TRUE(dayList().startsWith(QLatin1String("Oil the hinges"))) << dayList().toStdString();
    click({.window = board, .cls = QStringLiteral("PHSunslateListView")}, QPoint(list.width() - 8, 12));
    EXPECT_TRUE(within(5, [&] { return !dayList().contains(QLatin1String("Oil the hinges")); })) << dayList().toStdString();

    // Fahrenheit: the temperature as the service gives it.
    click({.window = board, .cls = QStringLiteral("QAbstractButton"), .text = QStringLiteral("Sunslate Preferences")});
    ASSERT_TRUE(eventually([&] { return windowTitles().contains(preferences); }));
    const Locator unit{.window = preferences, .cls = QStringLiteral("QComboBox"), .label = QStringLiteral("Temperature")};
    click(unit);
    sync();
    key(QStringLiteral("Down"));
    key(QStringLiteral("Return"));
    sync();
    EXPECT_EQ(text(unit), QStringLiteral("Fahrenheit"));
    // The large clock: the title carries the date.
    const Locator clockSize{.window = preferences, .cls = QStringLiteral("QComboBox"), .label = QStringLiteral("Clock")};
    EXPECT_EQ(text(clockSize), QStringLiteral("Small clock"));
    click(clockSize);
    sync();
    key(QStringLiteral("Up"));
    key(QStringLiteral("Return"));
    sync();
    EXPECT_EQ(text(clockSize), QStringLiteral("Large clock"));
    // The clock of another zone: Honolulu's, from the Pacific cities.
    const Locator zone{.window = preferences, .cls = QStringLiteral("QComboBox"), .label = QStringLiteral("Time zone")};
    EXPECT_EQ(text(zone), QStringLiteral("Pelmora Time Zone"));
    focus(zone);
    type(QStringLiteral("Honolulu"), zone);
    sync();
    EXPECT_EQ(text(zone), QStringLiteral("Honolulu"));
    click({.window = preferences, .cls = QStringLiteral("QAbstractButton"), .text = QStringLiteral("Sunslate Preferences")});
    EXPECT_TRUE(within(10, [&] { return title() == QStringLiteral("New York 50°F - ") + day; })) << title().toStdString();
    const auto clock = [&] {
        const QJsonArray views = widgets(board, QStringLiteral("PHSunslateTimeView"));
        return views.isEmpty() ? QString() : views.first().toObject().value(QLatin1String("texts")).toArray().first().toString();
    };
    const auto honolulu = [](int minutesLater) {
        const QDateTime there = QDateTime::currentDateTime().addSecs(60 * minutesLater).toTimeZone(QTimeZone("Pacific/Honolulu"));
        // The short time of the program's locale, to the minute.
        return QLocale::c().toString(there.time(), QLocale::c().timeFormat(QLocale::ShortFormat).remove(QStringLiteral(":ss")));
    };
    EXPECT_TRUE(within(5, [&] { return clock() == honolulu(0) || clock() == honolulu(-1); }))
        << clock().toStdString() << " for " << honolulu(0).toStdString();
}

// The first time the board comes up, a word on its keys stands over it; its
// second button opens the keys' preferences. Dismissed once, it is gone for
// the board and the quick task panel alike.
TEST_F(HelperDayBoard, TheFirstBoardShownExplainsItsKeysOnce)
{
    {
        // A home as a new user has it: the help is due.
        platform::UserDefaults helper(QStringLiteral("com.norvale.Pelmora.Helper"), home() + QStringLiteral("/.config/Pelmora"));
        helper.removeObjectForKey(QStringLiteral("PHSunslateWindowFirstAppearance"));
        helper.removeObjectForKey(QStringLiteral("PHTaskQuickEntryWindowFirstAppearance"));
        ASSERT_TRUE(helper.synchronize());
    }
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_TRUE(menu(QStringLiteral("Window > Day Board")));
    ASSERT_TRUE(talkToHelper());
    const QString help = QStringLiteral("Welcome to Pelmora Helper");
    ASSERT_TRUE(eventually([&] { return windowTitles().contains(help); })) << windowTitles().join(u'|').toStdString();
    // In front of the board, which floats: over it and kept on top as it is
    // (it opened under the board).
    int helpWindows = 0;
    for (const QJsonValue &window : windows()) {
        const QJsonObject entry = window.toObject();
        if (entry.value(QLatin1String("title")).toString() != help)
            continue;
        ++helpWindows;
        EXPECT_EQ(entry.value(QLatin1String("over")).toString(), board);
        EXPECT_TRUE(entry.value(QLatin1String("onTop")).toBool());
    }
    EXPECT_EQ(helpWindows, 1);
    const QString said = textsOf(help, QStringLiteral("QLabel")).join(u'|');
    EXPECT_TRUE(said.contains(QLatin1String("Press Ctrl+Super+R to show or hide the Day Board"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QLatin1String("Press Ctrl+Super+T to type a new task"))) << said.toStdString();
    click({.window = help, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("Change Keys...")});
    EXPECT_TRUE(eventually([&] { return windowTitles().contains(QStringLiteral("Sunslate - Preferences")); }))
        << windowTitles().join(u'|').toStdString();
    EXPECT_FALSE(windowTitles().contains(help));
    dismissWindows();

    // Neither the board again nor the quick task panel shows it now.
    talkToProgram();
    ASSERT_TRUE(menu(QStringLiteral("Window > Day Board")));
    ASSERT_TRUE(menu(QStringLiteral("Window > Quick Task")));
    ASSERT_TRUE(talkToHelper());
    ASSERT_TRUE(eventually([&] { return windowTitles().contains(quickEntry); })) << windowTitles().join(u'|').toStdString();
    sync();
    EXPECT_FALSE(windowTitles().contains(help)) << windowTitles().join(u'|').toStdString();
}

} // namespace
} // namespace programtest
