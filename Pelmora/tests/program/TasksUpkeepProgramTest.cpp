// The tasks module's upkeep in the assembled program: the export of the
// selected tasks as text, the question about overdue tasks at start, the
// next step offered when a task is completed, and the launcher badge that
// counts today's most important tasks.

#include "ProgramFixture.h"

#include <QDate>
#include <QDateTime>
#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTimeZone>

namespace programtest {
namespace {

// The launcher entry's updates (the Unity LauncherEntry signal that docks and
// panels follow) as the program sends them on its session bus.
class LauncherEntry : public QObject
{
    Q_OBJECT

public:
    LauncherEntry()
    {
        QDBusConnection::sessionBus().connect(QString(), QStringLiteral("/com/norvale/Pelmora/LauncherEntry"),
                                              QStringLiteral("com.canonical.Unity.LauncherEntry"),
                                              QStringLiteral("Update"), this, SLOT(update(QString, QVariantMap)));
    }

    // The number the badge shows; -1 while it is hidden or was never sent.
    qint64 shown() const
    {
        return m_last.value(QStringLiteral("count-visible")).toBool() ? m_last.value(QStringLiteral("count")).toLongLong()
                                                                        : -1;
    }

public Q_SLOTS:
    void update(const QString &, const QVariantMap &properties) { m_last = properties; }

private:
    QVariantMap m_last;
};

class TasksUpkeepProgram : public ProgramFixture
{
protected:
    static QString icsDay(const QDate &date) { return date.toString(QStringLiteral("yyyyMMdd")); }

    // Tasks imported through File > Import Calendar… (VTODO texts).
    void importTasks(const QString &todos)
    {
        importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n") + todos +
                       QStringLiteral("END:VCALENDAR\r\n"));
    }

    static QString todo(const QString &uid, const QString &summary, const QString &extra)
    {
        return QStringLiteral("BEGIN:VTODO\r\nUID:%1\r\nSUMMARY:%2\r\n%3END:VTODO\r\n").arg(uid, summary, extra);
    }

    QList<QVariantList> storedTask(const QString &summary, const QString &columns)
    {
        return storeRows(Store::Tasks, QStringLiteral("SELECT %1 FROM t_CalendarElement WHERE a_summary = ?").arg(columns), {summary});
    }

    static QDateTime utc(const QVariant &ms)
    {
        return ms.isNull() ? QDateTime() : QDateTime::fromMSecsSinceEpoch(ms.toLongLong(), QTimeZone::utc());
    }

    // Completes the listed task with the space key and waits for its
    // follow-up offer, known by a text of it.
    void completeAndAwaitOffer(const QString &summary, const QString &offerText)
    {
        const int row = rowOf(summary);
        ASSERT_GE(row, 0) << rows(taskList()).join(u'|').toStdString();
        ASSERT_TRUE(selectRow(row, {}, taskList()));
        sync();
        key(QStringLiteral("Space"), taskList());
        ASSERT_TRUE(eventually([&] { return alerts().join(u'\n').contains(offerText); }))
            << alerts().join(u'|').toStdString();
    }

    void showAllTasks()
    {
        chooseModule(QStringLiteral("Tasks"));
        call(QStringLiteral("resize"), {{QLatin1String("window"), QStringLiteral("WABMainWindow")},
                                        {QLatin1String("width"), 1400},
                                        {QLatin1String("height"), 900}});
        sync();
    }

    Locator taskList() const
    {
        return {.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABTaskTableView")};
    }

    int rowOf(const QString &summary)
    {
        const QStringList listed = rows(taskList());
        for (int row = 0; row < listed.size(); ++row)
            if (listed.at(row).split(u'\t').contains(summary))
                return row;
        return -1;
    }
};

TEST_F(TasksUpkeepProgram, TheSelectedTasksAreExportedAsTabulatedText)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    const QDate due = QDate::currentDate().addDays(3);
    ASSERT_NO_FATAL_FAILURE(importTasks(
        todo(QStringLiteral("t-1"), QStringLiteral("Renew passport"),
             QStringLiteral("DUE:%1T090000Z\r\nLOCATION:Town hall\r\nPRIORITY:1\r\n").arg(icsDay(due))) +
        todo(QStringLiteral("t-2"), QStringLiteral("Call the plumber"), QStringLiteral("PRIORITY:5\r\n"))));
    showAllTasks();
    const int row = rowOf(QStringLiteral("Renew passport"));
    ASSERT_GE(row, 0) << rows(taskList()).join(u'|').toStdString();
    ASSERT_TRUE(selectRow(row, {}, taskList()));
    sync();
    ASSERT_TRUE(menu(QStringLiteral("File > Export > Selected Task(s)...")));
    sync();
    focus({.name = QStringLiteral("formatPopUpButton")});
    key(QStringLiteral("Down"));
    // A name without extension takes the format's.
    chooseFile(home() + QStringLiteral("/chosen"));
    sync();
    QFile file(home() + QStringLiteral("/chosen.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the tabulated text is written as a .txt file";
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_GE(lines.size(), 2);
    // The header names the eleven columns in their order, in words.
    EXPECT_EQ(lines[0].trimmed(), QByteArray("Title\tPriority\tPercent Complete\tURL\tLocation\tStatus\tType\t"
                                             "Start Date\tDue Date\tCompleted\tNotes"));
    const QList<QByteArray> cells = lines[1].chopped(lines[1].endsWith('\r') ? 1 : 0).split('\t');
    ASSERT_EQ(cells.size(), 11) << lines[1].constData();
    EXPECT_EQ(cells[0], "Renew passport");
    EXPECT_EQ(cells[4], "Town hall");
    // A task's dates are written as days, without a time.
    EXPECT_FALSE(cells[8].isEmpty());
    EXPECT_FALSE(cells[8].contains(':')) << cells[8].constData();
    QFile whole(home() + QStringLiteral("/chosen.txt"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    EXPECT_FALSE(whole.readAll().contains("Call the plumber")) << "only the selected task";
}

TEST_F(TasksUpkeepProgram, OverdueTasksAreMovedToNoonTodayWhenTheUserAgrees)
{
    skipAssistant();
    setEnvironment(QStringLiteral("TZ"), QStringLiteral("UTC"));
    ASSERT_TRUE(startAndDismissQuestions());
    const QDate today = QDateTime::currentDateTimeUtc().date();
    const QDate past = today.addDays(-3);
    ASSERT_NO_FATAL_FAILURE(importTasks(
        todo(QStringLiteral("o-1"), QStringLiteral("Pay the rent"), QStringLiteral("DUE:%1T090000Z\r\n").arg(icsDay(past))) +
        todo(QStringLiteral("o-2"), QStringLiteral("Old and done"),
             QStringLiteral("DUE:%1T090000Z\r\nSTATUS:COMPLETED\r\nCOMPLETED:%1T100000Z\r\n").arg(icsDay(past)))));
    const auto due = [this](const QString &summary) {
        return utc(storedTask(summary, QStringLiteral("a_due")).value(0).value(0));
    };
    // The Tasks preferences' overdue pop-up set to ask; the question comes
    // a while after the start.
    ASSERT_EQ(quit(), 0);
    setStoredDefault(QStringLiteral("3.8_TaskOverDueActionPopupTag"), 0);
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_TRUE(eventually([&] { return alerts().join(u'\n').contains(QLatin1String("Overdue Tasks")); }))
        << alerts().join(u'|').toStdString();
    EXPECT_TRUE(alerts().join(u'\n').contains(QLatin1String("1 task(s)"))) << alerts().join(u'|').toStdString();
    answer(QStringLiteral("Change"));
    ASSERT_TRUE(eventually([&] { return due(QStringLiteral("Pay the rent")).date() == today; }))
        << due(QStringLiteral("Pay the rent")).toString(Qt::ISODate).toStdString();
    EXPECT_EQ(due(QStringLiteral("Pay the rent")), QDateTime(today, QTime(12, 0), QTimeZone::utc()));
    EXPECT_EQ(due(QStringLiteral("Old and done")).date(), past) << "a completed task keeps its due date";
    EXPECT_EQ(storedDefault(QStringLiteral("3.8_TaskOverDueActionPopupTag")).toInt(), 0) << "asked again next time";
}

TEST_F(TasksUpkeepProgram, AutomaticDeletionRemovesOnlyTasksCompletedBeforeTheChosenPeriod)
{
    skipAssistant();
    setEnvironment(QStringLiteral("TZ"), QStringLiteral("UTC"));
    ASSERT_TRUE(startAndDismissQuestions());
    const QDate today = QDateTime::currentDateTimeUtc().date();
    const auto completed = [&](int daysAgo) {
        return QStringLiteral("STATUS:COMPLETED\r\nCOMPLETED:%1T100000Z\r\n").arg(icsDay(today.addDays(-daysAgo)));
    };
    ASSERT_NO_FATAL_FAILURE(importTasks(todo(QStringLiteral("d-1"), QStringLiteral("Done a month ago"), completed(30)) +
                                        todo(QStringLiteral("d-2"), QStringLiteral("Done yesterday"), completed(1)) +
                                        todo(QStringLiteral("d-3"), QStringLiteral("Still open"), QString())));
    const auto stored = [this](const QString &summary) { return !storedTask(summary, QStringLiteral("a_summary")).isEmpty(); };
    ASSERT_TRUE(stored(QStringLiteral("Done a month ago")));
    // The Tasks preferences: delete completed tasks after 7 days; overdue
    // tasks left alone.
    ASSERT_EQ(quit(), 0);
    setStoredDefault(QStringLiteral("TaskDeleteActivate"), 1);
    setStoredDefault(QStringLiteral("TaskDeletePeriod"), QStringLiteral("7"));
    setStoredDefault(QStringLiteral("3.8_TaskOverDueActionPopupTag"), 2);
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_TRUE(eventually([&] { return !stored(QStringLiteral("Done a month ago")); }));
    EXPECT_TRUE(stored(QStringLiteral("Done yesterday"))) << "completed within the period";
    EXPECT_TRUE(stored(QStringLiteral("Still open")));
}

TEST_F(TasksUpkeepProgram, CompletingATaskOffersTheNextStepOfItsType)
{
    skipAssistant();
    setStoredDefault(QStringLiteral("3.5_DialogTaskTypeCompleted"), true);
    ASSERT_TRUE(startAndDismissQuestions());
    const struct
    {
        const char *summary;
        const char *type; // the task's type token, or none
        const char *offer;
        const char *accept;
        const char *made;  // the title of what the offer makes, opened in its window
        Store store; // where it is stored
    } cases[] = {
        {"Draft the report", nullptr, "Follow Up Task", "Follow Up", "Follow Up: Draft the report", Store::Tasks},
        {"Prepare the kickoff", "_<?!Meeting!?>_", "Complete \"Prepare Meeting\" Task", "Create Meeting Event",
         "Meeting", Store::Events},
    };
    QString todos;
    for (const auto &c : cases)
        todos += todo(QLatin1String(c.summary), QLatin1String(c.summary),
                      c.type ? QStringLiteral("X-TYPE2:%1\r\n").arg(QLatin1String(c.type)) : QString());
    ASSERT_NO_FATAL_FAILURE(importTasks(todos));
    showAllTasks();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.summary);
        ASSERT_NO_FATAL_FAILURE(completeAndAwaitOffer(QLatin1String(c.summary), QLatin1String(c.offer)));
        answer(QLatin1String(c.accept));
        sync();
        EXPECT_EQ(storedTask(QLatin1String(c.summary), QStringLiteral("a_status")).value(0).value(0).toInt(), 10031);
        EXPECT_EQ(storeRows(c.store, QStringLiteral("SELECT COUNT(*) FROM t_CalendarElement WHERE a_summary = ?"), {QLatin1String(c.made)})
                      .value(0)
                      .value(0)
                      .toInt(),
                  1);
        EXPECT_TRUE(windowTitles().contains(QLatin1String(c.made))) << windowTitles().join(u'|').toStdString();
        dismissWindows();
        showAllTasks();
    }
}

// "Don't warn me again" ticked in the offer: the offer is off from then on,
// the next completed task asks nothing, and the Actions preference pane
// shows its box unticked.
TEST_F(TasksUpkeepProgram, DontWarnMeAgainTurnsTheOfferOffAndItsPreferenceBoxFollows)
{
    skipAssistant();
    setStoredDefault(QStringLiteral("3.5_DialogTaskTypeCompleted"), true);
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_NO_FATAL_FAILURE(importTasks(todo(QStringLiteral("w-1"), QStringLiteral("Water the plants"), QString()) +
                                        todo(QStringLiteral("w-2"), QStringLiteral("Feed the cat"), QString())));
    showAllTasks();
    ASSERT_NO_FATAL_FAILURE(completeAndAwaitOffer(QStringLiteral("Water the plants"), QStringLiteral("Follow Up Task")));
    click({.window = QStringLiteral("QMessageBox"), .cls = QStringLiteral("QCheckBox"),
           .text = QStringLiteral("Don't warn me again")});
    answer(QStringLiteral("Continue"));
    sync();
    EXPECT_TRUE(eventually([&] { return storedDefault(QStringLiteral("3.5_DialogTaskTypeCompleted")) == QVariant(false); }))
        << storedDefault(QStringLiteral("3.5_DialogTaskTypeCompleted")).toString().toStdString();
    EXPECT_TRUE(storedTask(QStringLiteral("Follow Up: Water the plants"), QStringLiteral("a_summary")).isEmpty())
        << "Continue makes nothing";

    const int row = rowOf(QStringLiteral("Feed the cat"));
    ASSERT_GE(row, 0) << rows(taskList()).join(u'|').toStdString();
    ASSERT_TRUE(selectRow(row, {}, taskList()));
    sync();
    key(QStringLiteral("Space"), taskList());
    ASSERT_TRUE(eventually([&] {
        return storedTask(QStringLiteral("Feed the cat"), QStringLiteral("a_status")).value(0).value(0).toInt() == 10031;
    }));
    sync();
    EXPECT_TRUE(alerts().isEmpty()) << alerts().join(u'|').toStdString();

    ASSERT_NO_FATAL_FAILURE(openPreferencePane(QStringLiteral("Actions")));
    const Locator box{.window = QStringLiteral("Preferences"), .cls = QStringLiteral("QCheckBox"),
                      .text = QStringLiteral("Offer to record the communication when a task is completed")};
    EXPECT_FALSE(value(box).value(QLatin1String("checked")).toBool());
}

// A "Write Document" task whose attendee is a contact, completed and
// answered with Merge Document: the merge sheet opens for that contact,
// whose letter is then merged.
TEST_F(TasksUpkeepProgram, ADocumentTaskCompletedMergesALetterForItsAttendee)
{
    skipAssistant();
    setStoredDefault(QStringLiteral("3.5_DialogTaskTypeCompleted"), true);
    QDir().mkpath(home() + QStringLiteral("/Desktop"));
    ASSERT_TRUE(startAndDismissQuestions());
    showImportedCards(QStringLiteral("reader.vcf"), "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Vance;Odile;;;\r\nFN:Odile Vance\r\n"
                                                    "EMAIL;TYPE=INTERNET:odile@readers.example\r\nEND:VCARD\r\n");
    ASSERT_NO_FATAL_FAILURE(importTasks(todo(QStringLiteral("write-1"), QStringLiteral("Write to the reader"),
                                             QStringLiteral("X-TYPE2:_<?!Document!?>_\r\n"
                                                            "ATTENDEE;CN=Odile Vance:mailto:odile@readers.example\r\n"))));
    showAllTasks();
    const int row = rowOf(QStringLiteral("Write to the reader"));
    ASSERT_GE(row, 0) << rows(taskList()).join(u'|').toStdString();
    ASSERT_TRUE(selectRow(row, {}, taskList()));
    sync();
    key(QStringLiteral("Space"), taskList());
    ASSERT_TRUE(eventually([&] { return alerts().join(u'\n').contains(QLatin1String("Write Document")); }))
        << alerts().join(u'|').toStdString();
    answer(QStringLiteral("Merge Document"));
    sync();

    QString title;
    for (const QJsonValue &label : widgets(QStringLiteral("mergePanel"), QStringLiteral("QLabel")))
        for (const QJsonValue &text : label.toObject().value(QLatin1String("texts")).toArray())
            title += text.toString() + QLatin1Char('|');
    EXPECT_TRUE(title.contains(QLatin1String("Merge a letter for 1 Contact"))) << title.toStdString();
    const Locator popUp{.window = QStringLiteral("mergePanel"), .cls = QStringLiteral("QComboBox")};
    focus(popUp);
    key(QStringLiteral("Home"), popUp);
    for (int step = 0; step < 30 && value(popUp).value(QLatin1String("text")).toString() != QLatin1String("Blank letter (rtf)"); ++step)
        key(QStringLiteral("Down"), popUp);
    click({.window = QStringLiteral("mergePanel"), .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("Merge")});
    const QDir desktop(home() + QStringLiteral("/Desktop"));
    ASSERT_TRUE(eventually([&] { return desktop.entryList({QStringLiteral("*.rtf")}, QDir::Files).size() == 1; }))
        << desktop.entryList().join(u'|').toStdString();
    QFile letter(desktop.filePath(desktop.entryList({QStringLiteral("*.rtf")}, QDir::Files).first()));
    ASSERT_TRUE(letter.open(QIODevice::ReadOnly));
    EXPECT_TRUE(letter.readAll().contains("Dear Odile,"));
}

// Completing a chat or a call task whose attendee is a contact: the chat
// offer opens an AIM chat with the contact's screen name; the call offer
// hands the contact to the phone controller, which dials its number (and,
// with no phone client on the test machine, says it could not). Neither
// creates a communication.
TEST_F(TasksUpkeepProgram, ChatAndCallTasksCompletedOfferTheirAttendeesContact)
{
    skipAssistant();
    setStoredDefault(QStringLiteral("3.5_DialogTaskTypeCompleted"), true);
    ASSERT_TRUE(startAndDismissQuestions());
    showImportedCards(QStringLiteral("reader.vcf"), "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Vance;Odile;;;\r\nFN:Odile Vance\r\n"
                                                    "EMAIL;TYPE=INTERNET:odile@readers.example\r\n"
                                                    "X-AIM;TYPE=WORK:odile&msg=x\r\nTEL;TYPE=WORK:+1 555 0100\r\n"
                                                    "END:VCARD\r\n");
    const QString attendee = QStringLiteral("ATTENDEE;CN=Odile Vance:mailto:odile@readers.example\r\n");
    ASSERT_NO_FATAL_FAILURE(importTasks(
        todo(QStringLiteral("chat-1"), QStringLiteral("Talk to the reader"), QStringLiteral("X-TYPE2:_<?!Chat1!?>_\r\n") + attendee)
        + todo(QStringLiteral("call-1"), QStringLiteral("Ring the reader"), QStringLiteral("X-TYPE2:_<?!PhoneCall!?>_\r\n") + attendee)));
    showAllTasks();
    const struct
    {
        const char *summary;
        const char *informative; // said only when a contact is offered
        const char *button;
        const char *dialled; // what the phone controller reports it called, or none
    } cases[] = {
        {"Talk to the reader", "or start a conference with the selected contact?", "Chat Conference", nullptr},
        {"Ring the reader", "or call the selected contact?", "Call Contact", "sip:+1 555 0100"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.summary);
        ASSERT_NO_FATAL_FAILURE(completeAndAwaitOffer(QLatin1String(c.summary), QLatin1String(c.informative)));
        answer(QLatin1String(c.button));
        sync();
        if (c.dialled) {
            ASSERT_TRUE(eventually([&] { return alerts().join(u'\n').contains(QLatin1String(c.dialled)); }))
                << alerts().join(u'|').toStdString();
            answer(QStringLiteral("OK"));
        }
        EXPECT_TRUE(alerts().isEmpty()) << alerts().join(u'|').toStdString();
        showAllTasks();
    }
    const QStringList launched = launches();
    EXPECT_TRUE(launched.contains(QStringLiteral("aim:goim?screenname=odile%26msg%3Dx"))) << launched.join(u'|').toStdString();
    EXPECT_TRUE(communicationSubjects(QStringLiteral("Call")).isEmpty());
    EXPECT_TRUE(communicationSubjects(QStringLiteral("Chat")).isEmpty());
}

// The badge counts the tasks of the highest priority due today, follows a
// save of the task store, and goes and comes back with the Tasks pane's box
// (on from a first start).
TEST_F(TasksUpkeepProgram, TheLauncherBadgeCountsTodaysMostImportantTasks)
{
    LauncherEntry badge;
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    const QString today = QStringLiteral("DUE;VALUE=DATE:%1\r\n").arg(icsDay(QDate::currentDate()));
    const QString tomorrow = QStringLiteral("DUE;VALUE=DATE:%1\r\n").arg(icsDay(QDate::currentDate().addDays(1)));
    ASSERT_NO_FATAL_FAILURE(importTasks(
        todo(QStringLiteral("b-1"), QStringLiteral("Renew passport"), today + QStringLiteral("PRIORITY:1\r\n")) +
        todo(QStringLiteral("b-2"), QStringLiteral("Water the plants"), today + QStringLiteral("PRIORITY:5\r\n")) +
        todo(QStringLiteral("b-3"), QStringLiteral("Book the ferry"), tomorrow + QStringLiteral("PRIORITY:1\r\n"))));
    EXPECT_TRUE(eventually([&] { return badge.shown() == 1; })) << badge.shown();

    const Locator box{.window = QStringLiteral("Preferences"), .cls = QStringLiteral("QCheckBox"),
                      .text = QStringLiteral("Show the number of today's important tasks on the icon")};
    const struct
    {
        const char *step;
        bool ticked; // what the box shows when the pane opens
        qint64 shown;
    } steps[] = {{"unticked: hidden", true, -1}, {"ticked again: the count", false, 1}};
    for (const auto &step : steps) {
        SCOPED_TRACE(step.step);
        // Apply closes the window: each step opens the pane again.
        ASSERT_NO_FATAL_FAILURE(openPreferencePane(QStringLiteral("Tasks")));
        ASSERT_EQ(value(box).value(QLatin1String("checked")).toBool(), step.ticked);
        click(box, QPoint(8, 10));
        click({.window = QStringLiteral("Preferences"), .text = QStringLiteral("Apply")});
        EXPECT_TRUE(eventually([&] { return badge.shown() == step.shown; })) << badge.shown();
    }
}

// A start on the contacts leaves the tasks module's list and views for its
// first showing; its start duties run all the same: the badge counts the
// day's most important task and a task's reminder rings. The first switch
// then lists the tasks in the stored row size, laid out as stored, and the
// quit keeps that layout.
TEST_F(TasksUpkeepProgram, TheModuleNotShownAtStartBadgesAndRemindsThenShowsAsStoredOnTheFirstSwitch)
{
    const QString widthKey = QStringLiteral("3_TaskCalendarWidth");
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    const QString today = QStringLiteral("DUE;VALUE=DATE:%1\r\n").arg(icsDay(QDate::currentDate()));
    const QString tomorrow = QStringLiteral("DUE;VALUE=DATE:%1\r\n").arg(icsDay(QDate::currentDate().addDays(1)));
    // Rings a minute on, in the next start.
    const QString ring = QDateTime::currentDateTimeUtc()
                             .addSecs(60 * timeScale())
                             .toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    ASSERT_NO_FATAL_FAILURE(importTasks(
        todo(QStringLiteral("n-1"), QStringLiteral("Renew passport"),
             today + QStringLiteral("PRIORITY:1\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Renew passport\r\n"
                                    "TRIGGER;VALUE=DATE-TIME:%1\r\nEND:VALARM\r\n")
                         .arg(ring)) +
        todo(QStringLiteral("n-2"), QStringLiteral("Book the ferry"), tomorrow + QStringLiteral("PRIORITY:1\r\n"))));
    chooseModule(QStringLiteral("Contacts"));
    ASSERT_EQ(quit(), 0);
    setStoredDefault(widthKey, 230);
    setStoredDefault(QStringLiteral("TaskFontSizeIndex"), 2);

    LauncherEntry badge;
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_TRUE(menuEnabled(QStringLiteral("View > Tasks"))) << "the start shows the contacts";
    EXPECT_TRUE(eventually([&] { return badge.shown() == 1; })) << badge.shown();
    const auto reminders = [this] {
        const QJsonArray all = windows();
        return std::count_if(all.begin(), all.end(), [](const QJsonValue &window) {
            return window.toObject().value(QLatin1String("class")).toString() == QLatin1String("WTKInfoWindow");
        });
    };
    const QDateTime until = QDateTime::currentDateTime().addSecs(90 * timeScale());
    while (reminders() == 0 && QDateTime::currentDateTime() < until)
        sync();
    EXPECT_EQ(reminders(), 1) << windowTitles().join(u'|').toStdString();
    dismissWindows();

    chooseModule(QStringLiteral("Tasks"));
    EXPECT_TRUE(eventually([&] { return rowOf(QStringLiteral("Renew passport")) >= 0; }))
        << rows(taskList()).join(u'|').toStdString();
    EXPECT_GE(rowOf(QStringLiteral("Book the ferry")), 0);
    // The stored row size (the largest) reached the list made on the switch.
    const int rowsText = value(taskList()).value(QLatin1String("fontPixels")).toInt();
    const int titles = value({.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WTKTableHeaderView")})
                           .value(QLatin1String("fontPixels"))
                           .toInt();
    EXPECT_GT(rowsText, titles);
    ASSERT_EQ(quit(), 0);
    EXPECT_EQ(storedDefault(widthKey).toInt(), 230);
}

} // namespace
} // namespace programtest

#include "TasksUpkeepProgramTest.moc"
