// The events module in the assembled program: commands of the Edit menu on
// the event list, new events made in the All mode; the events and tasks
// lists reloaded fully; the navigation calendar's height by the period shown
// and its size.

#include "ProgramFixture.h"

#include "platform/testmain/EventuallyChecks.h"
#include "platform/testmain/GalleryHelper.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <algorithm>
#include <array>
#include <tuple>

namespace programtest {
namespace {

class EventsProgram : public ProgramFixture
{
protected:
    // The texts of the labels the new event's window shows.
    QStringList newEventLabels()
    {
        QStringList labels;
        for (const QJsonValue &widget : widgets(QStringLiteral("WTKIconWindow"), QStringLiteral("QLabel"))) {
            const QJsonArray rect = widget.toObject().value(QLatin1String("rect")).toArray();
            if (rect.at(2).toInt() > 0 && rect.at(3).toInt() > 0)
                for (const QJsonValue &text : widget.toObject().value(QLatin1String("texts")).toArray())
                    labels << text.toString();
        }
        return labels;
    }

    // The program started on a received invitation, "Budget review" in two
    // days, from Bob Stone.
    void startOnAnInvitation()
    {
        skipAssistant();
        const QString start = QDate::currentDate().addDays(2).toString(QStringLiteral("yyyyMMdd"));
        const QString path = writeInvitationFile(
            QStringLiteral("invitation.ics"),
            QStringLiteral("BEGIN:VEVENT\r\nUID:invitation-1\r\nDTSTAMP:20261201T080000Z\r\n"
                           "DTSTART:%1T150000Z\r\nDTEND:%1T160000Z\r\nSUMMARY:Budget review\r\n")
                    .arg(start)
                + invitationPeople() + QStringLiteral("END:VEVENT\r\n"));
        ASSERT_NO_FATAL_FAILURE(startOnCalendarFile(path));
    }

    // The stored start and end of each event of that title.
    QList<QVariantList> storedSpans(const QString &title)
    {
        return storeRows(Store::Events, QStringLiteral("SELECT a_dtstart, a_dtend FROM t_CalendarElement WHERE a_summary = ?"),
                         {title});
    }

    // The events list of the main window.
    static Locator eventList()
    {
        return {.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABEventTableView")};
    }

    // The order in which the Events module's list shows these titles.
    QStringList listedOrderOf(const QStringList &titles)
    {
        chooseModule(QStringLiteral("Events"));
        sync();
        QStringList order;
        for (const QString &row : rows(eventList()))
            for (const QString &title : titles)
                if (row.contains(title))
                    order << title;
        return order;
    }
};

TEST_F(EventsProgram, CopyingAnEventAfterAnotherWasCutKeepsTheProgramRunning)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Events"));
    newEvent(QStringLiteral("First"));
    newEvent(QStringLiteral("Second"));
    dismissWindows();
    ASSERT_EQ(rows({.window = QStringLiteral("WABMainWindow")}).size(), 2);
    selectRow(0);
    ASSERT_TRUE(menu(QStringLiteral("Edit > Cut")));
    sync();
    EXPECT_EQ(rows({.window = QStringLiteral("WABMainWindow")}).size(), 1);
    const QString cut = state().value(QLatin1String("clipboard")).toString();
    EXPECT_FALSE(cut.isEmpty());
    selectRow(0);
    ASSERT_TRUE(menu(QStringLiteral("Edit > Copy")));
    sync();
    ASSERT_TRUE(isRunning()) << programOutput().toStdString();
    const QString copied = state().value(QLatin1String("clipboard")).toString();
    EXPECT_FALSE(copied.isEmpty());
    EXPECT_NE(copied, cut);
}

// With time zones on, the events pane shows the zone it works in on a
// button beside the details toggle; the button opens the events
// preferences on their Time Zone tab.
TEST_F(EventsProgram, TheTimeZoneButtonOpensTheTimeZonePreferences)
{
    skipAssistant();
    setStoredDefault(QStringLiteral("3_EventTimeZoneSupport"), true);
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Events"));
    const Locator button{.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("tzButton")};
    EXPECT_FALSE(text(button).isEmpty());
    // A metal roll-over button, 18 high, as wide as its title and picture
    // need but never wider than 200.
    const QJsonObject shown = value(button);
    EXPECT_EQ(shown.value(QLatin1String("class")).toString(), QStringLiteral("WTKMetalRollOverButton"));
    const QJsonArray rect = shown.value(QLatin1String("rect")).toArray();
    EXPECT_EQ(rect.at(3).toInt(), 18);
    EXPECT_GT(rect.at(2).toInt(), 16);
    EXPECT_LE(rect.at(2).toInt(), 200);
    click(button);
    sync();
    ASSERT_TRUE(eventually([this] {
        for (const QString &title : windowTitles())
            if (title.endsWith(QLatin1String("Preferences")))
                return true;
        return false;
    })) << windowTitles().join(u'|').toStdString();
    // The tab shown holds the time zone support box.
    bool zonePage = false;
    for (const QJsonValue &widget : widgets(QStringLiteral("Preferences")))
        zonePage = zonePage
            || widget.toObject().value(QLatin1String("name")).toString() == QLatin1String("3_EventTimeZoneSupport");
    EXPECT_TRUE(zonePage) << windowTitles().join(u'|').toStdString();
}

// The sources panel's size button switches the calendar column between the
// regular 248 points and the small 206, says which it offers next, and the
// width chosen is the one the next start lays out.
TEST_F(EventsProgram, TheSizeButtonSwitchesTheCalendarColumnAndTheNextStartKeepsIt)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Events"));
    const Locator outline{.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("eventPluginOutlineView")};
    const auto width = [&] { return value(outline).value(QLatin1String("rect")).toArray().at(2).toInt(); };
    const Locator toSmall{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("QToolButton"),
                          .text = QStringLiteral("Display small calendar")};
    const Locator toNormal{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("QToolButton"),
                           .text = QStringLiteral("Display normal calendar")};
    const int regular = width();
    ASSERT_GT(regular, 0);
    const auto shown = [&](const Locator &button) { return !value(button).isEmpty(); };
    click(toSmall);
    sync();
    EXPECT_EQ(regular - width(), 248 - 206);
    ASSERT_TRUE(shown(toNormal)) << "the button offers the regular size next";
    ASSERT_EQ(quit(), 0);
    EXPECT_EQ(storedDefault(QStringLiteral("3_EventCalendarWidth")).toInt(), 206);

    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Events"));
    EXPECT_EQ(regular - width(), 248 - 206);
    click(toNormal);
    sync();
    EXPECT_EQ(width(), regular);
    EXPECT_TRUE(shown(toSmall));
    ASSERT_EQ(quit(), 0);
    EXPECT_EQ(storedDefault(QStringLiteral("3_EventCalendarWidth")).toInt(), 248);
}

// A record's own window closes when the record is deleted from the list;
// the other records stay.
TEST_F(EventsProgram, DeletingAnEventOrATaskClosesItsOwnWindow)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    struct Case
    {
        QString module, kind, list;
        Store store;
        Locator finish; // the button that ends the new record's edition
    };
    const Case cases[] = {
        {QStringLiteral("Events"), QStringLiteral("Event"), QStringLiteral("WABEventTableView"),
         Store::Events, {.window = QStringLiteral("WTKIconWindow"), .text = QStringLiteral("Done")}},
        {QStringLiteral("Tasks"), QStringLiteral("Task"), QStringLiteral("WABTaskTableView"),
         Store::Tasks, {.window = QStringLiteral("WTKIconWindow"), .cls = QStringLiteral("WABMetalOnOffButton")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.module.toStdString());
        chooseModule(c.module);
        const QString kept = QStringLiteral("Kept ") + c.kind, gone = QStringLiteral("Gone ") + c.kind;
        for (const QString &title : {kept, gone}) {
            ASSERT_TRUE(menu(QStringLiteral("File > New > New ") + c.kind));
            click({.window = QStringLiteral("WTKIconWindow"), .cls = QStringLiteral("WTKARTitleTextField")});
            key(QStringLiteral("Ctrl+A"));
            type(title);
            key(QStringLiteral("Return"));
            click(c.finish);
            sync();
            // One new record's window at a time: the kept one's closes.
            if (title == kept)
                closeWindow(kept);
        }
        ASSERT_TRUE(windowTitles().contains(gone)) << windowTitles().join(u'|').toStdString();
        // A click in the main window makes it the active one.
        focus({.window = QStringLiteral("WABMainWindow"), .cls = c.list});
        ASSERT_TRUE(call(QStringLiteral("select"),
                         {{QLatin1String("window"), QStringLiteral("WABMainWindow")}, {QLatin1String("title"), gone}})
                        .value(QLatin1String("ok"))
                        .toBool());
        ASSERT_TRUE(menu(QStringLiteral("Edit > Delete")));
        sync();
        if (!alerts().isEmpty())
            answer(QStringLiteral("Delete"));
        sync();
        const auto storedCount = [&](const QString &title) {
            return storeRows(c.store,
                         QStringLiteral("SELECT a_summary FROM t_CalendarElement WHERE a_summary = ?"), {title})
                .size();
        };
        EXPECT_EQ(storedCount(gone), 0);
        EXPECT_EQ(storedCount(kept), 1);
        const QStringList titles = windowTitles();
        EXPECT_FALSE(titles.contains(gone)) << titles.join(u'|').toStdString();
    }
}

// A record double-clicked in the data picker opens in a window of its own,
// for events and tasks alike.
TEST_F(EventsProgram, ARecordDoubleClickedInTheDataPickerOpensInItsOwnWindow)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_NO_FATAL_FAILURE(makeSampleRecords({}, 1));
    dismissWindows();
    ASSERT_TRUE(menu(QStringLiteral("Window > Data Picker")));
    sync();
    struct Case
    {
        const char *page, *list, *title;
    };
    for (const Case &c : {Case{"Data Picker - Events", "pickerEventTableView", "Sample event 1"},
                          Case{"Data Picker - Tasks", "pickerTaskTableView", "Sample task 1"}}) {
        SCOPED_TRACE(c.page);
        const QString record = QLatin1String(c.title);
        ASSERT_FALSE(windowTitles().contains(record)) << windowTitles().join(u'|').toStdString();
        showDataPickerPage(QLatin1String(c.page));
        sync();
        const Locator list{.window = QStringLiteral("Data Picker"), .name = QLatin1String(c.list)};
        // A click, then the second press as a double click.
        ASSERT_TRUE(select(record, list)) << rows(list).join(u'|').toStdString();
        ASSERT_TRUE(select(record, list, true));
        EXPECT_TRUE(waitUntil([&] { return windowTitles().contains(record); }))
            << windowTitles().join(u'|').toStdString();
    }
}

bool someRowShows(const QStringList &rows, const QString &text)
{
    return std::any_of(rows.begin(), rows.end(), [&text](const QString &row) { return row.contains(text); });
}

// A new first day of the week reloads the events and the tasks fully: what
// another program wrote to their stores meanwhile shows, though nothing in
// this program saved it.
TEST_F(EventsProgram, AFullReloadShowsWhatAnotherProgramWroteToTheStores)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    const QString day = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                                  "BEGIN:VTODO\r\nUID:t-1\r\nSUMMARY:Book the tickets\r\nEND:VTODO\r\n"
                                  "BEGIN:VEVENT\r\nUID:e-1\r\nDTSTART:%1T090000\r\nDTEND:%1T093000\r\n"
                                  "SUMMARY:Dentist visit\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
                       .arg(day));
    struct Case
    {
        QString module;
        Store store;
        QString before, after;
    };
    const Case cases[] = {
        {QStringLiteral("Events"), Store::Events, QStringLiteral("Dentist visit"),
         QStringLiteral("Dentist moved")},
        {QStringLiteral("Tasks"), Store::Tasks, QStringLiteral("Book the tickets"),
         QStringLiteral("Book the train")},
    };
    for (const Case &c : cases) {
        chooseModule(c.module);
        sync();
        ASSERT_TRUE(someRowShows(rows(), c.before)) << c.module.toStdString();
        changeStore(c.store, QStringLiteral("UPDATE t_CalendarElement SET a_summary = ? WHERE a_summary = ?"),
                   {c.after, c.before});
    }

    ASSERT_TRUE(menu(QStringLiteral("Pelmora > Preferences...")));
    click({.window = QStringLiteral("Pelmora Preferences"), .cls = QStringLiteral("WPKIconbarPrefItem"),
           .text = QStringLiteral("Dates")});
    focus({.window = QStringLiteral("Dates Preferences"), .name = QStringLiteral("firstDayPopUpButton")});
    type(QStringLiteral("T"));
    click({.window = QStringLiteral("Dates Preferences"), .text = QStringLiteral("Apply")});
    dismissWindows();

    for (const Case &c : cases) {
        chooseModule(c.module);
        sync();
        const QStringList shown = rows();
        EXPECT_TRUE(someRowShows(shown, c.after)) << c.module.toStdString() << ": " << shown.join(u'|').toStdString();
        EXPECT_FALSE(someRowShows(shown, c.before)) << c.module.toStdString();
    }
}

// The Day list holds the events that overlap its day: an event of yesterday
// evening ending at midnight, and yesterday's all-day event, belong to
// yesterday, not to today; one ending a minute after midnight belongs to both.
TEST_F(EventsProgram, TheDayListLeavesOutYesterdaysEventsEndingAtMidnight)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    const QDate today = QDate::currentDate();
    const auto day = [](const QDate &date) { return date.toString(QStringLiteral("yyyyMMdd")); };
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                                  "BEGIN:VEVENT\r\nUID:e-1\r\nDTSTART:%1T230000\r\nDTEND:%2T000000\r\n"
                                  "SUMMARY:Late yesterday\r\nEND:VEVENT\r\n"
                                  "BEGIN:VEVENT\r\nUID:e-2\r\nDTSTART;VALUE=DATE:%1\r\nDTEND;VALUE=DATE:%2\r\n"
                                  "SUMMARY:All yesterday\r\nEND:VEVENT\r\n"
                                  "BEGIN:VEVENT\r\nUID:e-3\r\nDTSTART:%1T230000\r\nDTEND:%2T000100\r\n"
                                  "SUMMARY:Into today\r\nEND:VEVENT\r\n"
                                  "BEGIN:VEVENT\r\nUID:e-4\r\nDTSTART:%2T090000\r\nDTEND:%2T093000\r\n"
                                  "SUMMARY:This morning\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
                       .arg(day(today.addDays(-1)), day(today)));
    chooseModule(QStringLiteral("Events"));
    ASSERT_TRUE(menu(QStringLiteral("View > Day")));
    sync();
    const QStringList shown = rows({.window = QStringLiteral("WABMainWindow")});
    const std::string listed = shown.join(u'|').toStdString();
    EXPECT_TRUE(someRowShows(shown, QStringLiteral("This morning"))) << listed;
    EXPECT_TRUE(someRowShows(shown, QStringLiteral("Into today"))) << listed;
    EXPECT_FALSE(someRowShows(shown, QStringLiteral("Late yesterday"))) << listed;
    EXPECT_FALSE(someRowShows(shown, QStringLiteral("All yesterday"))) << listed;
}

// The All mode has no day of its own: a new event made there starts today
// at the next whole hour, as one made in a period mode starts on its day.
// Its window shows the Start and End rows, and the event is stored with both.
TEST_F(EventsProgram, ANewEventInTheAllModeShowsAndKeepsItsStartAndEnd)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Events"));
    ASSERT_TRUE(menu(QStringLiteral("View > All")));
    sync();

    ASSERT_TRUE(menu(QStringLiteral("File > New > New Event")));
    sync();
    const QStringList labels = newEventLabels();
    EXPECT_TRUE(labels.contains(QStringLiteral("Start"))) << labels.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(labels.contains(QStringLiteral("End"))) << labels.join(QLatin1Char('|')).toStdString();
    // One zone row below both dates, not one per date.
    EXPECT_EQ(labels.count(QStringLiteral("Time Zone")), 1) << labels.join(QLatin1Char('|')).toStdString();

    titleNewEventAndFinish(QStringLiteral("Planning"));
    const QList<QVariantList> stored = storedSpans(QStringLiteral("Planning"));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_FALSE(stored.first().value(0).isNull()) << "no start stored";
    EXPECT_FALSE(stored.first().value(1).isNull()) << "no end stored";
    EXPECT_GT(stored.first().value(1).toDouble(), stored.first().value(0).toDouble());
    EXPECT_TRUE(rows({.window = QStringLiteral("WABMainWindow")}).join(QLatin1Char('|')).contains(QLatin1String("Planning")));
}

// Events > "+" at 01:30 on the day Berlin's clocks go from 02:00 to 03:00
// (the program's clock pinned there by libfaketime): the next whole hour is
// 03:00, the new event's window shows its Start and End rows, and Done
// stores the event from 03:00 to 04:00.
TEST_F(EventsProgram, TheAddButtonAnHourBeforeTheClocksJumpStoresTheEvent)
{
    const QString fakeClock = QStringLiteral("/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1");
    if (!QFileInfo::exists(fakeClock))
        GTEST_SKIP() << "libfaketime is not installed (Debian package faketime)";
    setEnvironment(QStringLiteral("TZ"), QStringLiteral("Europe/Berlin"));
    setEnvironment(QStringLiteral("LD_PRELOAD"), fakeClock);
    // From that moment of the program's zone on, running; its timers keep the real monotonic clock.
    setEnvironment(QStringLiteral("FAKETIME"), QStringLiteral("@2027-03-28 01:30:00"));
    setEnvironment(QStringLiteral("FAKETIME_DONT_FAKE_MONOTONIC"), QStringLiteral("1"));
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Events"));
    click({.window = QStringLiteral("WABMainWindow"), .text = QStringLiteral("Add Event")});
    sync();
    const QStringList labels = newEventLabels();
    EXPECT_TRUE(labels.contains(QStringLiteral("Start"))) << labels.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(labels.contains(QStringLiteral("End"))) << labels.join(QLatin1Char('|')).toStdString();
    // One zone row below both dates, not one per date.
    EXPECT_EQ(labels.count(QStringLiteral("Time Zone")), 1) << labels.join(QLatin1Char('|')).toStdString();

    titleNewEventAndFinish(QStringLiteral("Early train"));
    const QList<QVariantList> stored = storedSpans(QStringLiteral("Early train"));
    ASSERT_EQ(stored.size(), 1) << "the event is stored";
    const QDateTime three(QDate(2027, 3, 28), QTime(1, 0), QTimeZone::utc()); // 03:00 in Berlin that day
    // The store keeps milliseconds.
    EXPECT_EQ(stored.first().value(0).toLongLong(), three.toMSecsSinceEpoch());
    EXPECT_EQ(stored.first().value(1).toLongLong(), three.addSecs(3600).toMSecsSinceEpoch());
}

// A received invitation opened with the program waits, not answered, in the
// events source list's pending invitations: the second segment beside the
// list's actions button shows them in place of the filters, the first one
// brings the filters back.
TEST_F(EventsProgram, AReceivedInvitationWaitsInThePendingInvitationsOfTheSourceList)
{
    ASSERT_NO_FATAL_FAILURE(startOnAnInvitation());
    chooseModule(QStringLiteral("Events"));

    const QString main = QStringLiteral("WABMainWindow");
    const Locator pending{.window = main, .name = QStringLiteral("pendingInvitations")};
    const Locator sources{.window = main, .name = QStringLiteral("EVENT_CRIT_TITLE")};
    const auto lists = [this](const Locator &view, const QString &text) {
        const QStringList shown = rows(view);
        return std::any_of(shown.begin(), shown.end(), [&](const QString &row) { return row.contains(text); });
    };
    ASSERT_TRUE(lists(sources, QStringLiteral("All Events"))) << rows(sources).join(u'|').toStdString();
    click({.window = main, .text = QStringLiteral("Display Event Invitations you have not replied to")});
    sync();
    EXPECT_TRUE(lists(pending, QStringLiteral("Budget review"))) << rows(pending).join(u'|').toStdString();
    click({.window = main, .text = QStringLiteral("Display Event Filters")});
    sync();
    EXPECT_TRUE(lists(sources, QStringLiteral("All Events"))) << rows(sources).join(u'|').toStdString();
}

// A pending invitation opens up to show who sent it under the right arrow
// key (19 points a row, 45 opened) and closes under the left one; each key
// only goes one way.
TEST_F(EventsProgram, ThePendingInvitationsOpenAndCloseUnderTheArrowKeys)
{
    ASSERT_NO_FATAL_FAILURE(startOnAnInvitation());
    chooseModule(QStringLiteral("Events"));
    const QString main = QStringLiteral("WABMainWindow");
    const Locator pending{.window = main, .name = QStringLiteral("pendingInvitations")};
    click({.window = main, .text = QStringLiteral("Display Event Invitations you have not replied to")});
    sync();
    const QString title = QStringLiteral("Budget review");
    ASSERT_TRUE(select(title, pending)) << rows(pending).join(u'|').toStdString();
    const QRect closed = rowRect(pending, title);
    ASSERT_TRUE(closed.isValid());

    const struct
    {
        const char *key;
        int extra; // points over the closed row
    } steps[] = {{"Right", 45 - 19}, {"Right", 45 - 19}, {"Left", 0}, {"Left", 0}, {"Right", 45 - 19}};
    for (const auto &step : steps) {
        SCOPED_TRACE(step.key);
        key(QString::fromLatin1(step.key), pending);
        sync();
        EXPECT_EQ(rowRect(pending, title).height(), closed.height() + step.extra);
    }
}

// A smart filter made in the rule editor (Events > New Smart Filter…) is a
// row of the event source list that lists the events its rule matches; a
// double click on the row opens the editor again with its name, comparison
// and value, and the rule turned to "does not contain" lists the others.
TEST_F(EventsProgram, ASmartFilterListsTheEventsItsRuleMatchesAndOpensAgainWithItsRule)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    // Today's events, so that any period shown holds them.
    const QString day = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    QString ics = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n");
    for (const auto &[uid, summary] : {std::pair{"smart-1", "Lunch with Ada"}, std::pair{"smart-2", "Ada's review"},
                                       std::pair{"smart-3", "Water the plants"}})
        ics += QStringLiteral("BEGIN:VEVENT\r\nUID:%1\r\nDTSTAMP:20261201T080000Z\r\nDTSTART:%2T120000\r\n"
                              "DTEND:%2T130000\r\nSUMMARY:%3\r\nEND:VEVENT\r\n")
                   .arg(QLatin1String(uid), day, QLatin1String(summary));
    importCalendar(ics + QStringLiteral("END:VCALENDAR\r\n"));
    chooseModule(QStringLiteral("Events"));
    sync();
    const QString main = QStringLiteral("WABMainWindow");
    const Locator sources{.window = main, .name = QStringLiteral("EVENT_CRIT_TITLE")};
    const Locator list{.window = main, .cls = QStringLiteral("WABEventTableView")};
    const QString editor = QStringLiteral("Smart List");
    const Locator name{.window = editor, .cls = QStringLiteral("QLineEdit")};
    const Locator value{.window = editor, .cls = QStringLiteral("QLineEdit"), .index = 1};
    const Locator comparison{.window = editor, .cls = QStringLiteral("QComboBox"), .index = 2};
    const auto listed = [&] {
        QStringList titles;
        for (const QString &row : rows(list))
            for (const QString &title : {QStringLiteral("Lunch with Ada"), QStringLiteral("Ada's review"),
                                         QStringLiteral("Water the plants")})
                if (row.split(u'\t').contains(title))
                    titles << title;
        titles.sort();
        return titles;
    };

    ASSERT_TRUE(menu(QStringLiteral("Events > New Smart Filter…")));
    sync();
    ASSERT_TRUE(windowTitles().contains(editor)) << windowTitles().join(u'|').toStdString();
    type(QStringLiteral("With Ada"), name);
    // The first rule: the title contains the text.
    EXPECT_EQ(text(comparison), QStringLiteral("contains"));
    type(QStringLiteral("ada"), value);
    answer(QStringLiteral("OK"));
    sync();
    ASSERT_FALSE(windowTitles().contains(editor));
    ASSERT_TRUE(rows(sources).contains(QStringLiteral("With Ada"))) << rows(sources).join(u'|').toStdString();
    ASSERT_TRUE(select(QStringLiteral("With Ada"), sources));
    sync();
    EXPECT_EVENTUALLY_EQ(listed(), (QStringList{QStringLiteral("Ada's review"), QStringLiteral("Lunch with Ada")}));

    ASSERT_TRUE(select(QStringLiteral("With Ada"), sources, true));
    sync();
    ASSERT_TRUE(windowTitles().contains(editor)) << windowTitles().join(u'|').toStdString();
    EXPECT_EQ(text(name), QStringLiteral("With Ada"));
    EXPECT_EQ(text(comparison), QStringLiteral("contains"));
    EXPECT_EQ(text(value), QStringLiteral("ada"));
    focus(comparison);
    key(QStringLiteral("Down"), comparison);
    sync();
    ASSERT_EQ(text(comparison), QStringLiteral("does not contain"));
    type(QStringLiteral("ada"), value);
    answer(QStringLiteral("OK"));
    sync();
    EXPECT_EVENTUALLY_EQ(listed(), QStringList{QStringLiteral("Water the plants")});
}

// A right click on a row of the events or the tasks source list offers the
// list's actions menu; on a heading the events list offers it too, the
// tasks list none, and the row chosen stays as it was.
TEST_F(EventsProgram, TheSourceListsRowsOfferTheActionsMenu)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    for (const auto &[module, list, all, headingMenu] : {std::tuple{"Events", "EVENT_CRIT_TITLE", "Events", true},
                                                         std::tuple{"Tasks", "TASK_CRIT_TITLE", "Tasks", false}}) {
        SCOPED_TRACE(module);
        chooseModule(QString::fromLatin1(module));
        const Locator sources{.window = QStringLiteral("WABMainWindow"), .name = QString::fromLatin1(list)};
        const auto chosenRows = [&] {
            QStringList chosen;
            for (const QJsonValue &row : call(QStringLiteral("rows"), {{QLatin1String("view"), sources.toJson()}})
                                             .value(QLatin1String("rows"))
                                             .toArray())
                if (row.toObject().value(QLatin1String("selected")).toBool())
                    chosen << row.toObject().value(QLatin1String("text")).toString();
            return chosen;
        };
        const QStringList shown = rows(sources);
        ASSERT_GE(shown.size(), 2) << shown.join(u'|').toStdString();
        ASSERT_TRUE(shown.at(1).contains(QLatin1String(all))) << shown.join(u'|').toStdString();
        const QStringList before = chosenRows();
        ASSERT_EQ(before.size(), 1) << before.join(u'|').toStdString();

        // The all row.
        ASSERT_TRUE(rightClickRow(1, sources));
        QStringList offered;
        for (const QJsonValue &item : popupItems())
            offered << item.toObject().value(QLatin1String("text")).toString();
        const auto offers = [&offered](const char *start) {
            return std::any_of(offered.begin(), offered.end(),
                               [start](const QString &text) { return text.startsWith(QLatin1String(start)); });
        };
        EXPECT_TRUE(offers("New Smart Filter")) << offered.join(u'|').toStdString();
        EXPECT_TRUE(offers("Show Categories Filter")) << offered.join(u'|').toStdString();
        key(QStringLiteral("Escape"));
        sync();
        // The list's heading.
        ASSERT_TRUE(rightClickRow(0, sources));
        QStringList onHeading;
        for (const QJsonValue &item : popupItems(true))
            onHeading << item.toObject().value(QLatin1String("text")).toString();
        if (headingMenu) {
            EXPECT_EQ(onHeading, offered);
            key(QStringLiteral("Escape"));
            sync();
        } else {
            EXPECT_TRUE(onHeading.isEmpty()) << onHeading.join(u'|').toStdString();
        }
        EXPECT_EQ(chosenRows(), before);
    }
}

// The source list's actions menu ticks the sections shown (categories and
// contacts on a first start, subscriptions and projects not) and offers the
// subscription refresh on a subscription row only; its toggle turns a
// section off and on, and the next start keeps the choice. Titles read as
// written, "&" included.
TEST_F(EventsProgram, TheSourceListsActionsMenuTicksTheSectionsShownAndTogglesThem)
{
    ASSERT_NO_FATAL_FAILURE(startOnAnInvitation());
    chooseModule(QStringLiteral("Events"));
    const Locator sources{.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("EVENT_CRIT_TITLE")};
    const QString toggles[] = {QStringLiteral("Show Categories Filter"), QStringLiteral("Show Contacts Filter"),
                               QStringLiteral("Show Subscriptions Filter"),
                               QStringLiteral("Show Projects & Steps Filter")};
    // The ticks of the four toggles and whether the refresh may run.
    const auto menuOfAllRow = [&] {
        QMap<QString, bool> state;
        EXPECT_TRUE(rightClickRow(1, sources));
        for (const QJsonValue &value : popupItems()) {
            const QJsonObject item = value.toObject();
            // The title as the menu draws it: "&&" is a written "&", a
            // lone "&" marks the next letter.
            QString text = item.value(QLatin1String("raw")).toString();
            text.replace(QLatin1String("&&"), QString(QChar(0x1)));
            text.remove(QLatin1Char('&'));
            text.replace(QChar(0x1), QLatin1Char('&'));
            if (text == QLatin1String("Refresh Subscribe Item"))
                state.insert(text, item.value(QLatin1String("enabled")).toBool());
            else if (std::find(std::begin(toggles), std::end(toggles), text) != std::end(toggles))
                state.insert(text, item.value(QLatin1String("checked")).toBool());
        }
        return state;
    };
    // The invitation has no category: the categories section holds "No Category".
    const auto heading = [&] { return rows(sources).contains(QStringLiteral("No Category")); };

    const QMap<QString, bool> firstStart{{toggles[0], true}, {toggles[1], true}, {toggles[2], false},
                                         {toggles[3], false}, {QStringLiteral("Refresh Subscribe Item"), false}};
    EXPECT_EQ(menuOfAllRow(), firstStart);
    ASSERT_TRUE(heading()) << rows(sources).join(u'|').toStdString();
    choosePopupItem(toggles[0]);
    sync();
    EXPECT_FALSE(heading()) << rows(sources).join(u'|').toStdString();
    QMap<QString, bool> categoriesOff = firstStart;
    categoriesOff[toggles[0]] = false;
    EXPECT_EQ(menuOfAllRow(), categoriesOff);
    key(QStringLiteral("Escape"));
    sync();

    ASSERT_EQ(quit(), 0);
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Events"));
    EXPECT_FALSE(heading()) << rows(sources).join(u'|').toStdString();
    EXPECT_EQ(menuOfAllRow(), categoriesOff);
    choosePopupItem(toggles[0]);
    sync();
    EXPECT_TRUE(heading()) << rows(sources).join(u'|').toStdString();
}

// A pending invitation deleted from the source list's invitations with
// Delete and Notify, without an own card: the organizer cannot be told, the
// user is asked whether to go on, and Continue deletes the invitation.
TEST_F(EventsProgram, APendingInvitationDeletedWithoutAnOwnCardAsksWhetherToGoOn)
{
    ASSERT_NO_FATAL_FAILURE(startOnAnInvitation());
    chooseModule(QStringLiteral("Events"));
    const QString main = QStringLiteral("WABMainWindow");
    click({.window = main, .text = QStringLiteral("Display Event Invitations you have not replied to")});
    sync();
    const Locator pending{.window = main, .name = QStringLiteral("pendingInvitations")};
    ASSERT_TRUE(select(QStringLiteral("Budget review"), pending)) << rows(pending).join(u'|').toStdString();
    key(QStringLiteral("Delete"), pending);
    sync();
    ASSERT_TRUE(alerts().join(u'\n').contains(QLatin1String("You were invited to this event")))
        << alerts().join(u'|').toStdString();
    answer(QStringLiteral("Delete and Notify"));
    sync();
    const QString why = QStringLiteral("The organizer cannot be notified because you have deleted his invitation "
                                       "because no email address related to your \"me\" card can be found.");
    ASSERT_TRUE(alerts().join(u'\n').contains(QLatin1String("Organizer cannot be notified")))
        << alerts().join(u'|').toStdString();
    EXPECT_TRUE(alerts().join(u'\n').contains(why)) << alerts().join(u'|').toStdString();
    answer(QStringLiteral("Continue"));
    sync();
    EXPECT_TRUE(storedSpans(QStringLiteral("Budget review")).isEmpty());
}

// The invitations tab of the events chosen, sorted by a click on its title
// column, is sorted so again after a quit and a start (unsorted, the newest
// invitation comes first); its stamps write their time as the other lists do.
TEST_F(EventsProgram, TheInvitationsTabKeepsItsSortAcrossStarts)
{
    skipAssistant();
    const QString day = QDate::currentDate().addDays(2).toString(QStringLiteral("yyyyMMdd"));
    QString invitations;
    // The later title has the newer stamp.
    for (const auto &[uid, stamp, start, summary] : {std::tuple{"inv-z", "20261205", "090000Z", "Zulu planning"},
                                                     std::tuple{"inv-a", "20261201", "140000Z", "Alpha review"}})
        invitations += QStringLiteral("BEGIN:VEVENT\r\nUID:%1\r\nDTSTAMP:%2T080000Z\r\nDTSTART:%3T%4\r\n"
                                      "DURATION:PT1H\r\nSUMMARY:%5\r\n"
                                      "ORGANIZER;CN=Bob Stone:mailto:bob@example.org\r\n"
                                      "ATTENDEE;PARTSTAT=NEEDS-ACTION;RSVP=TRUE:mailto:me@example.org\r\nEND:VEVENT\r\n")
                           .arg(QLatin1String(uid), QLatin1String(stamp), day, QLatin1String(start), QLatin1String(summary));
    const QString path = writeInvitationFile(QStringLiteral("two.ics"), invitations);
    ASSERT_NO_FATAL_FAILURE(startOnCalendarFile(path));

    const QString main = QStringLiteral("WABMainWindow");
    const Locator tab{.window = main, .cls = QStringLiteral("WABInvitationTableView")};
    // Both events chosen, the lower pane's third tab: their invitations, by stamp.
    const auto listedStamps = [&] {
        chooseModule(QStringLiteral("Events"));
        click({.window = main, .cls = QStringLiteral("WABEventTableView")}, QPoint(200, 30));
        key(QStringLiteral("Ctrl+A"));
        sync();
        if (widgets(main, tab.cls).isEmpty()) {
            const QJsonArray bar = value({.window = main, .cls = QStringLiteral("WTKNMNavigationBar")})
                                       .value(QLatin1String("rect")).toArray();
            click({.window = main, .cls = QStringLiteral("WTKNMNavigationBar")},
                  QPoint(bar.at(2).toInt() * 5 / 6, bar.at(3).toInt() / 2));
            sync();
        }
        QStringList stamps;
        for (const QString &row : rows(tab))
            stamps << row.section(u'\t', 1).simplified();
        return stamps;
    };
    // Newest first, each stamp's date then its time as every list writes a
    // time: by the shared short formatter, without seconds.
    const QStringList newestFirst = listedStamps();
    ASSERT_EQ(newestFirst.size(), 2);
    for (const QString &stamp : newestFirst)
        EXPECT_TRUE(stamp.endsWith(QLatin1String(" 8:00 AM"))) << stamp.toStdString();
    EXPECT_TRUE(newestFirst[0].contains(QLatin1String("5"))) << newestFirst.join(u'|').toStdString();
    EXPECT_FALSE(newestFirst[1].contains(QLatin1String("5"))) << newestFirst.join(u'|').toStdString();
    click({.window = main, .cls = QStringLiteral("QHeaderView")}, QPoint(100, 9));
    sync();
    const QStringList byTitle{newestFirst[1], newestFirst[0]};
    ASSERT_EQ(listedStamps(), byTitle);

    ASSERT_EQ(quit(), 0);
    ASSERT_TRUE(startAndDismissQuestions());
    EXPECT_EQ(listedStamps(), byTitle);
}

// A weekly invitation, then its organizer's update of next week's meeting
// alone (opened after a quit): that meeting is detached at its new hour and
// the series makes no second one on its day, also after another start.
TEST_F(EventsProgram, AnInvitationsUpdateOfOneMeetingLeavesOneMeetingOnItsDay)
{
    skipAssistant();
    const QDate first = QDate::currentDate();
    const auto day = [](const QDate &date) { return date.toString(QStringLiteral("yyyyMMdd")); };
    const QString head = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\nMETHOD:REQUEST\r\n"
                                        "BEGIN:VEVENT\r\nUID:weekly-1\r\nDTSTAMP:20261201T080000Z\r\n");
    const QString people = QStringLiteral("ORGANIZER;CN=Bob Stone:mailto:bob@example.org\r\n"
                                          "ATTENDEE;PARTSTAT=NEEDS-ACTION;RSVP=TRUE:mailto:me@example.org\r\n"
                                          "END:VEVENT\r\nEND:VCALENDAR\r\n");
    const QString series = writeHomeFile(
        QStringLiteral("series.ics"),
        (head + QStringLiteral("DTSTART:%1T100000\r\nDTEND:%1T110000\r\nRRULE:FREQ=WEEKLY;COUNT=4\r\n"
                               "SUMMARY:Weekly sync\r\n").arg(day(first)) + people)
            .toUtf8());
    const QString moved = writeHomeFile(
        QStringLiteral("moved.ics"),
        (QString(head).replace(QStringLiteral("20261201T080000Z"), QStringLiteral("20261202T080000Z"))
         + QStringLiteral("RECURRENCE-ID:%1T100000\r\nSEQUENCE:1\r\nDTSTART:%1T150000\r\nDTEND:%1T160000\r\n"
                          "SUMMARY:Weekly sync\r\n").arg(day(first.addDays(7)))
         + people)
            .toUtf8());
    ASSERT_NO_FATAL_FAILURE(startOnCalendarFile(series));
    ASSERT_EQ(quit(), 0);
    ASSERT_NO_FATAL_FAILURE(startOnCalendarFile(moved));

    // Next week's boxes of the series in the week view: the moved meeting only.
    const auto nextWeeksMeetings = [this] {
        chooseModule(QStringLiteral("Events"));
        EXPECT_TRUE(menu(QStringLiteral("View > Week")));
        sync();
        const Locator grid{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WCLKEventCalendarDaysView")};
        if (widgets(grid.window, grid.cls).isEmpty())
            EXPECT_TRUE(menu(QStringLiteral("Events > Show as Calendar View")));
        sync();
        // The week shown is kept across starts: from this week to the next.
        click({.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WTKPLSButton"),
               .text = QStringLiteral("Today")});
        sync();
        click({.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WTKPLSButton"),
               .text = QStringLiteral("Next")});
        sync();
        QList<int> tops;
        for (const DrawnShape &shape : drawnShapes(grid))
            if (shape.title == QLatin1String("Weekly sync"))
                tops << int(shape.rect.top());
        return tops;
    };
    EXPECT_EQ(nextWeeksMeetings(), QList<int>{15 * 60});
    ASSERT_EQ(quit(), 0);
    ASSERT_TRUE(startAndDismissQuestions());
    EXPECT_EQ(nextWeeksMeetings(), QList<int>{15 * 60});
}

// The event list's Type column is edited in place: a double-click on an
// event's type cell lets the user type a new type, which is kept; an
// invitation's type belongs to its organizer, and the same gesture only says so.
TEST_F(EventsProgram, TheTypeCellIsEditedInPlaceExceptForAnInvitation)
{
    // The list shows the type column, which a first start leaves out.
    setStoredDefault(QStringLiteral("3.0_EventTableViewColumns"),
                     QStringList{QStringLiteral("allDay"), QStringLiteral("summary"), QStringLiteral("dtstart"),
                                 QStringLiteral("dtend"), QStringLiteral("type")});
    ASSERT_NO_FATAL_FAILURE(startOnAnInvitation());
    const QString day = QDate::currentDate().addDays(2).toString(QStringLiteral("yyyyMMdd"));
    ASSERT_NO_FATAL_FAILURE(importCalendar(
        QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Here//EN\r\n"
                       "BEGIN:VEVENT\r\nUID:lunch-1\r\nDTSTAMP:20261201T080000Z\r\n"
                       "DTSTART:%1T120000Z\r\nDTEND:%1T130000Z\r\nSUMMARY:Team lunch\r\n"
                       "END:VEVENT\r\nEND:VCALENDAR\r\n")
            .arg(day)));
    chooseModule(QStringLiteral("Events"));

    const Locator list{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABEventTableView")};
    const QList<TableColumn> columns = tableColumns(list);
    const auto typeColumn = std::find_if(columns.begin(), columns.end(),
                                   [](const TableColumn &column) { return column.title == QLatin1String("Type"); });
    ASSERT_NE(typeColumn, columns.end());
    const auto typeCell = [&](const QString &summary) {
        const QStringList shown = rows(list);
        const auto row = std::find_if(shown.begin(), shown.end(),
                                      [&](const QString &cells) { return cells.split(u'\t').contains(summary); });
        const QRect rect = row == shown.end() ? QRect() : rowRect(list, *row);
        return rect.isValid() ? QPoint(typeColumn->left + typeColumn->width / 2, rect.center().y()) : QPoint();
    };
    const QString invited = QStringLiteral("You were invited to this event");

    const QPoint invitation = typeCell(QStringLiteral("Budget review"));
    ASSERT_FALSE(invitation.isNull()) << rows(list).join(u'|').toStdString();
    doubleClick(list, invitation);
    ASSERT_TRUE(waitUntil([&] { return alerts().join(u'|').contains(invited); }, 10000)) << alerts().join(u'|').toStdString();
    answer(QStringLiteral("OK"));
    EXPECT_FALSE(alerts().join(u'|').contains(invited));
    EXPECT_FALSE(windowTitles().join(u'|').contains(QLatin1String("Budget review")))
        << windowTitles().join(u'|').toStdString();

    const QPoint lunch = typeCell(QStringLiteral("Team lunch"));
    ASSERT_FALSE(lunch.isNull()) << rows(list).join(u'|').toStdString();
    // The cell's editor is the pop-up of types: a letter chooses the first
    // type it starts, and the choice is kept at once.
    doubleClick(list, lunch);
    type(QStringLiteral("M"));
    sync();
    EXPECT_TRUE(alerts().isEmpty()) << alerts().join(u'|').toStdString();
    // A base type shows as its picture; the store has it.
    const auto lunchType = [&] {
        const QList<QVariantList> found = storeRows(
            Store::Events, QStringLiteral("SELECT a_type FROM t_CalendarElement WHERE a_summary = ?"), {QStringLiteral("Team lunch")});
        return found.isEmpty() ? QString() : found.first().value(0).toString();
    };
    EXPECT_EVENTUALLY(lunchType().contains(QLatin1String("Meeting"))) << lunchType().toStdString();
    // No event window opened for the double-click that edited the cell.
    EXPECT_FALSE(windowTitles().join(u'|').contains(QLatin1String("Team lunch")))
        << windowTitles().join(u'|').toStdString();
}

// An occurrence of a repeating event shows the list's action button at the
// right end of its title cell; a single event's title cell has none.
TEST_F(EventsProgram, AnOccurrenceCarriesTheActionButtonInItsTitleCell)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    // Both today on the local clock, so today's list shows the single event and an occurrence.
    const QString day = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    ASSERT_NO_FATAL_FAILURE(importCalendar(
        QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Here//EN\r\n"
                       "BEGIN:VEVENT\r\nUID:standup-1\r\nDTSTAMP:20261201T080000Z\r\n"
                       "DTSTART:%1T090000\r\nDTEND:%1T091500\r\nRRULE:FREQ=DAILY;COUNT=3\r\nSUMMARY:Standup\r\n"
                       "END:VEVENT\r\nBEGIN:VEVENT\r\nUID:lunch-1\r\nDTSTAMP:20261201T080000Z\r\n"
                       "DTSTART:%1T120000\r\nDTEND:%1T130000\r\nSUMMARY:Team lunch\r\n"
                       "END:VEVENT\r\nEND:VCALENDAR\r\n")
            .arg(day)));
    chooseModule(QStringLiteral("Events"));
    ASSERT_TRUE(menu(QStringLiteral("View > Day")));
    sync();

    const QString main = QStringLiteral("WABMainWindow");
    const Locator list{.window = main, .cls = QStringLiteral("WABEventTableView")};
    const QList<TableColumn> columns = tableColumns(list);
    const auto title = std::find_if(columns.begin(), columns.end(),
                                    [](const TableColumn &column) { return column.title == QLatin1String("Title"); });
    ASSERT_NE(title, columns.end());
    // The list's viewport starts under its header, in the window.
    const QRect table = rectOf(value(list));
    QPoint viewport;
    for (const QJsonValue &header : widgets(main, QStringLiteral("QHeaderView"))) {
        const QRect rect = rectOf(header.toObject());
        if (table.contains(rect.topLeft()) && rect.width() > table.width() / 2 && rect.height() > 0)
            viewport = rect.bottomLeft() + QPoint(0, 1);
    }
    ASSERT_FALSE(viewport.isNull());
    const QString path = galleryDirectory() + QStringLiteral("/program/events-list-occurrences.png");
    screenshot(path, main);
    const QImage shot(path);
    ASSERT_FALSE(shot.isNull());
    int windowWidth = 0;
    for (const QJsonValue &window : windows())
        if (window.toObject().value(QLatin1String("class")).toString() == main)
            windowWidth = rectOf(window.toObject()).width();
    ASSERT_GT(windowWidth, 0);
    const double scale = double(shot.width()) / windowWidth;
    // The colours drawn in the last 18 points of a row's title cell.
    const auto coloursAtTitleEnd = [&](const QString &summary) {
        const QStringList shown = rows(list);
        const auto row = std::find_if(shown.begin(), shown.end(),
                                      [&](const QString &cells) { return cells.split(u'\t').contains(summary); });
        QSet<QRgb> colours;
        if (row == shown.end())
            return colours;
        const QRect rect = rowRect(list, *row);
        const int right = viewport.x() + title->left + title->width - 2;
        for (int x = right - 18; x <= right; ++x)
            for (int y = viewport.y() + rect.top() + 3; y <= viewport.y() + rect.bottom() - 3; ++y)
                colours.insert(shot.pixel(int(x * scale), int(y * scale)));
        return colours;
    };
    const QSet<QRgb> single = coloursAtTitleEnd(QStringLiteral("Team lunch"));
    const QSet<QRgb> occurrence = coloursAtTitleEnd(QStringLiteral("Standup"));
    ASSERT_FALSE(single.isEmpty()) << rows(list).join(u'|').toStdString();
    ASSERT_FALSE(occurrence.isEmpty()) << rows(list).join(u'|').toStdString();
    EXPECT_EQ(single.size(), 1) << "a single event's title ends in its row's background";
    EXPECT_GT(occurrence.size(), 2) << "an occurrence's title ends in the action button";

    // Widened past 170 points by its header's edge, the Start column writes
    // the long date at its left and the time at its right end, apart.
    const auto startOf = [](const QList<TableColumn> &shown) {
        return std::find_if(shown.begin(), shown.end(),
                            [](const TableColumn &column) { return column.title == QLatin1String("Start"); });
    };
    const auto start = startOf(columns);
    ASSERT_NE(start, columns.end());
    Locator header{.window = main, .cls = QStringLiteral("QHeaderView")};
    for (int i = 0; i < 8; ++i) {
        const Locator candidate{.window = main, .cls = QStringLiteral("QHeaderView"), .index = i};
        const QRect rect = rectOf(value(candidate));
        if (table.contains(rect.center()) && rect.width() > table.width() / 2) {
            header = candidate;
            break;
        }
    }
    drag(header, QPoint(start->left + start->width - 1, 9), QPoint(start->left + 185, 9));
    sync();
    const QList<TableColumn> widened = tableColumns(list);
    const auto wideStart = startOf(widened);
    ASSERT_NE(wideStart, widened.end());
    ASSERT_GE(wideStart->width, 170);
    int viewportWidth = 0;
    tableColumns(list, &viewportWidth);
    ASSERT_LE(wideStart->left + wideStart->width, viewportWidth) << "the whole cell in view";
    screenshot(path, main);
    const QImage wide(path);
    ASSERT_FALSE(wide.isNull());
    const QStringList shown = rows(list);
    const auto lunch = std::find_if(shown.begin(), shown.end(),
                                    [](const QString &cells) { return cells.split(u'\t').contains(QLatin1String("Team lunch")); });
    ASSERT_NE(lunch, shown.end());
    const QRect lunchRow = rowRect(list, *lunch);
    // Which points across the cell hold text.
    QList<bool> inked;
    for (int x = wideStart->left + 2; x < wideStart->left + wideStart->width - 2; ++x) {
        bool dark = false;
        for (int y = viewport.y() + lunchRow.top() + 3; y <= viewport.y() + lunchRow.bottom() - 3 && !dark; ++y)
            dark = QColor(wide.pixel(int((viewport.x() + x) * scale), int(y * scale))).lightness() < 120;
        inked << dark;
    }
    const qsizetype first = inked.indexOf(true), last = inked.lastIndexOf(true);
    ASSERT_GE(first, 0);
    EXPECT_LT(first, 12) << "the date from the left";
    EXPECT_GT(last, inked.size() - 24) << "the time at the right end";
    // A blank stretch between them wider than any gap inside a text.
    qsizetype widest = 0, run = 0;
    for (qsizetype x = first; x <= last; ++x) {
        run = inked.at(x) ? 0 : run + 1;
        widest = std::max(widest, run);
    }
    EXPECT_GT(widest, 20) << "the time stands apart from the date";
}

// The View menu's four items after Today, by their texts, with whether each
// is enabled.
QList<std::pair<QString, bool>> eventsNavigationItems(const QJsonArray &bar)
{
    QList<std::pair<QString, bool>> found;
    for (const QJsonValue &value : bar) {
        if (value.toObject().value(QLatin1String("text")).toString() != QLatin1String("View"))
            continue;
        const QJsonArray items = value.toObject().value(QLatin1String("items")).toArray();
        for (int i = 0; i < items.size(); ++i)
            if (items.at(i).toObject().value(QLatin1String("text")).toString() == QLatin1String("Today"))
                for (int j = i + 1; j < items.size() && j <= i + 4; ++j)
                    found.append({items.at(j).toObject().value(QLatin1String("text")).toString(),
                                  items.at(j).toObject().value(QLatin1String("enabled")).toBool()});
    }
    return found;
}

// The View menu's navigation items are named by the period the list shows
// and are off where it shows everything, in the events and the tasks alike.
// The action button at the end of an occurrence's title opens the series'
// source in its own window; the end of a single event's title opens nothing.
TEST_F(EventsProgram, AnOccurrencesTitleButtonOpensItsSource)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    const QString day = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    ASSERT_NO_FATAL_FAILURE(importCalendar(
        QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Here//EN\r\n"
                       "BEGIN:VEVENT\r\nUID:standup-2\r\nDTSTAMP:20261201T080000Z\r\n"
                       "DTSTART:%1T090000\r\nDTEND:%1T091500\r\nRRULE:FREQ=DAILY;COUNT=3\r\nSUMMARY:Standup\r\n"
                       "END:VEVENT\r\nBEGIN:VEVENT\r\nUID:lunch-2\r\nDTSTAMP:20261201T080000Z\r\n"
                       "DTSTART:%1T120000\r\nDTEND:%1T130000\r\nSUMMARY:Team lunch\r\n"
                       "END:VEVENT\r\nEND:VCALENDAR\r\n")
            .arg(day)));
    chooseModule(QStringLiteral("Events"));
    ASSERT_TRUE(menu(QStringLiteral("View > Day")));
    sync();
    const Locator list{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABEventTableView")};
    const QList<TableColumn> columns = tableColumns(list);
    const auto title = std::find_if(columns.begin(), columns.end(),
                                    [](const TableColumn &column) { return column.title == QLatin1String("Title"); });
    ASSERT_NE(title, columns.end());
    const auto titleEnd = [&](const QString &summary) {
        const QStringList shown = rows(list);
        const auto row = std::find_if(shown.begin(), shown.end(),
                                      [&](const QString &cells) { return cells.split(u'\t').contains(summary); });
        const QRect rect = row == shown.end() ? QRect() : rowRect(list, *row);
        return rect.isValid() ? QPoint(title->left + title->width - 8, rect.center().y()) : QPoint();
    };
    const QPoint lunch = titleEnd(QStringLiteral("Team lunch"));
    ASSERT_FALSE(lunch.isNull()) << rows(list).join(u'|').toStdString();
    click(list, lunch);
    sync();
    EXPECT_FALSE(windowTitles().contains(QStringLiteral("Team lunch"))) << windowTitles().join(u'|').toStdString();
    const QPoint standup = titleEnd(QStringLiteral("Standup"));
    ASSERT_FALSE(standup.isNull()) << rows(list).join(u'|').toStdString();
    click(list, standup);
    sync();
    EXPECT_TRUE(eventually([&] { return windowTitles().contains(QStringLiteral("Standup")); }))
        << windowTitles().join(u'|').toStdString();
}

TEST_F(EventsProgram, TheViewMenuNamesTheNavigationByThePeriodShown)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    using Items = QList<std::pair<QString, bool>>;
    const auto on = [](std::initializer_list<const char *> titles) {
        Items items;
        for (const char *title : titles)
            items.append({QString::fromUtf8(title), true});
        return items;
    };
    const struct {
        const char *choose;
        Items expected;
    } steps[] = {
        {"View > Events", {}},
        {"View > Day", on({"Previous Day", "Next Day", "Previous Week", "Next Week"})},
        {"View > Week", on({"Previous Week", "Next Week", "Previous Year", "Next Year"})},
        {"View > Month", on({"Previous Month", "Next Month", "Previous Year", "Next Year"})},
        {"View > All", {}},
        {"View > Tasks", {}},
        {"View > Day", on({"Previous Day", "Next Day", "Previous Week", "Next Week"})},
        {"View > Month", on({"Previous Month", "Next Month", "Previous Year", "Next Year"})},
    };
    int stepNumber = 0;
    for (const auto &step : steps) {
        SCOPED_TRACE(QStringLiteral("%1 (step %2)").arg(QString::fromUtf8(step.choose)).arg(++stepNumber).toStdString());
        ASSERT_TRUE(menu(QString::fromUtf8(step.choose)));
        sync();
        const Items shown = eventsNavigationItems(menus());
        ASSERT_EQ(shown.size(), 4);
        if (step.expected.isEmpty() && QLatin1String(step.choose) == QLatin1String("View > All")) {
            for (const auto &[title, enabled] : shown)
                EXPECT_FALSE(enabled) << title.toStdString();
        } else if (!step.expected.isEmpty()) {
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(shown.value(i), step.expected.value(i)) << shown.value(i).first.toStdString() << " is "
                                                                 << shown.value(i).second;
        }
    }
}

// The events list sorts by the column whose title is clicked (a second click
// reverses it) and sorts so again after a quit and a start; a first start
// sorts by title.
TEST_F(EventsProgram, TheListSortsByTheClickedColumnAcrossStarts)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    const QString day = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                                  "BEGIN:VEVENT\r\nUID:sort-b\r\nDTSTART:%1T090000\r\nDTEND:%1T093000\r\n"
                                  "SUMMARY:Bravo call\r\nEND:VEVENT\r\n"
                                  "BEGIN:VEVENT\r\nUID:sort-a\r\nDTSTART:%1T110000\r\nDTEND:%1T113000\r\n"
                                  "SUMMARY:alpha lunch\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
                       .arg(day));
    const QStringList byTitle{QStringLiteral("alpha lunch"), QStringLiteral("Bravo call")};
    const QStringList byStart{QStringLiteral("Bravo call"), QStringLiteral("alpha lunch")};
    const auto titles = [&] { return listedOrderOf(byTitle); };
    ASSERT_EQ(titles(), byTitle);

    ASSERT_NO_FATAL_FAILURE(clickColumnTitle(eventList(), QStringLiteral("Start")));
    EXPECT_EQ(titles(), byStart);
    ASSERT_EQ(quit(), 0);
    ASSERT_TRUE(startAndDismissQuestions());
    EXPECT_EQ(titles(), byStart);
    ASSERT_NO_FATAL_FAILURE(clickColumnTitle(eventList(), QStringLiteral("Start")));
    EXPECT_EQ(titles(), byTitle);
}

// Typing in the events list selects the next event whose title begins with
// the typed text, whatever its case and accents, while the list is sorted by
// title; sorted by start date, typing the start of a shown date selects
// nothing new.
TEST_F(EventsProgram, TypingSelectsByTitleOnlyWhileTheListIsSortedByTitle)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    const QString day = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    const QString tomorrow = QDate::currentDate().addDays(1).toString(QStringLiteral("yyyyMMdd"));
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                                  "BEGIN:VEVENT\r\nUID:pick-e\r\nDTSTART:%1T080000\r\nDTEND:%1T083000\r\n"
                                  "SUMMARY:\u00c9cho review\r\nEND:VEVENT\r\n"
                                  "BEGIN:VEVENT\r\nUID:pick-b\r\nDTSTART:%2T090000\r\nDTEND:%2T093000\r\n"
                                  "SUMMARY:Bravo call\r\nEND:VEVENT\r\n"
                                  "BEGIN:VEVENT\r\nUID:pick-a\r\nDTSTART:%1T110000\r\nDTEND:%1T113000\r\n"
                                  "SUMMARY:alpha lunch\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
                       .arg(day, tomorrow));
    chooseModule(QStringLiteral("Events"));
    sync();
    const auto rowOf = [&](const QString &title) {
        const QStringList shown = rows(eventList());
        for (qsizetype row = 0; row < shown.size(); ++row)
            if (shown.at(row).contains(title))
                return int(row);
        return -1;
    };
    const auto selectedTitle = [&] {
        const QList<int> selected = selectedRows(eventList());
        return selected.size() == 1 ? rows(eventList()).value(selected.first()) : QString();
    };
    const QString alpha = QStringLiteral("alpha lunch");
    const QString echo = QString::fromUtf8("\u00c9cho review");
    ASSERT_GE(rowOf(alpha), 0) << rows(eventList()).join(u'|').toStdString();

    // Sorted by title (a first start): "ec" reaches the accented title.
    ASSERT_TRUE(selectRow(rowOf(alpha), {}, eventList()));
    ASSERT_TRUE(selectedTitle().contains(alpha));
    type(QStringLiteral("ec"), eventList());
    EXPECT_EVENTUALLY(selectedTitle().contains(echo)) << selectedTitle().toStdString();

    // Sorted by start date, typing the start of a date ("Tomorrow", the
    // Bravo call's) leaves the selection alone.
    ASSERT_NO_FATAL_FAILURE(clickColumnTitle(eventList(), QStringLiteral("Start")));
    ASSERT_TRUE(selectRow(rowOf(alpha), {}, eventList()));
    ASSERT_TRUE(selectedTitle().contains(alpha));
    ASSERT_TRUE(rows(eventList()).value(rowOf(QStringLiteral("Bravo call"))).contains(QLatin1String("Tomorrow")))
        << rows(eventList()).join(u'|').toStdString();
    type(QStringLiteral("tom"), eventList());
    sync();
    EXPECT_TRUE(selectedTitle().contains(alpha)) << selectedTitle().toStdString();
}

// A list sorted by duration is not sorted so after a quit and a start (the
// order by duration or by the number of attendees is not kept): the first
// click on Duration after the start sorts shortest first again, where a
// kept order would have been reversed.
TEST_F(EventsProgram, TheOrderByDurationIsNotKeptAcrossStarts)
{
    setStoredDefault(QStringLiteral("3.0_EventTableViewColumns"),
                     QVariantList{QStringLiteral("allDay"), QStringLiteral("alarms"), QStringLiteral("recurrence"),
                                  QStringLiteral("summary"), QStringLiteral("dtstart"), QStringLiteral("dtend"),
                                  QStringLiteral("duration")});
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    const QString day = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                                  "BEGIN:VEVENT\r\nUID:long-a\r\nDTSTART:%1T090000\r\nDTEND:%1T120000\r\n"
                                  "SUMMARY:alpha workshop\r\nEND:VEVENT\r\n"
                                  "BEGIN:VEVENT\r\nUID:short-b\r\nDTSTART:%1T130000\r\nDTEND:%1T133000\r\n"
                                  "SUMMARY:Bravo call\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
                       .arg(day));
    const QStringList shown{QStringLiteral("alpha workshop"), QStringLiteral("Bravo call")};
    const auto titles = [&] { return listedOrderOf(shown); };
    const auto clickDuration = [&] { clickColumnTitle(eventList(), QStringLiteral("Duration")); };
    const QStringList shortestFirst{QStringLiteral("Bravo call"), QStringLiteral("alpha workshop")};
    ASSERT_EQ(titles(), shown);
    ASSERT_NO_FATAL_FAILURE(clickDuration());
    ASSERT_EQ(titles(), shortestFirst);
    ASSERT_EQ(quit(), 0);

    ASSERT_TRUE(startAndDismissQuestions());
    titles();
    ASSERT_NO_FATAL_FAILURE(clickDuration());
    EXPECT_EQ(titles(), shortestFirst);
}

// A first start lists seven of the fifteen columns, in their registered
// order (the three picture columns have no title); a layout of the user's
// own comes back as it was left.
TEST_F(EventsProgram, AFirstStartListsTheSevenRegisteredColumns)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Events"));
    sync();
    const Locator list{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABEventTableView")};
    const auto titles = [&] {
        QStringList shown;
        for (const TableColumn &column : tableColumns(list))
            shown << column.title;
        return shown;
    };
    const QStringList registered{QString(), QString(), QString(), QStringLiteral("Title"), QStringLiteral("Start"),
                                 QStringLiteral("End"), QStringLiteral("Location")};
    EXPECT_EQ(titles(), registered);
    ASSERT_EQ(quit(), 0);
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Events"));
    sync();
    EXPECT_EQ(titles(), registered);
}

// Events > "Show Events As" names the display it switches to: the calendar
// while the list shows, the list while a calendar shows; it is off in the
// All mode, where only the list exists.
TEST_F(EventsProgram, ShowEventsAsNamesTheOtherDisplayAndIsOffInTheAllMode)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    const auto showAsItem = [this]() -> std::pair<QString, bool> {
        for (const QJsonValue &value : menus()) {
            if (value.toObject().value(QLatin1String("text")).toString() != QLatin1String("Events"))
                continue;
            const QJsonArray items = value.toObject().value(QLatin1String("items")).toArray();
            if (items.size() > 1)
                return {items.at(1).toObject().value(QLatin1String("text")).toString(),
                        items.at(1).toObject().value(QLatin1String("enabled")).toBool()};
        }
        return {};
    };
    ASSERT_TRUE(menu(QStringLiteral("View > Events")));
    ASSERT_TRUE(menu(QStringLiteral("View > Month")));
    sync();
    EXPECT_EQ(showAsItem(), std::make_pair(QStringLiteral("Show as Calendar View"), true));
    ASSERT_TRUE(menu(QStringLiteral("Events > Show as Calendar View")));
    sync();
    EXPECT_EQ(showAsItem(), std::make_pair(QStringLiteral("Show as List"), true));
    ASSERT_TRUE(menu(QStringLiteral("Events > Show as List")));
    sync();
    EXPECT_EQ(showAsItem(), std::make_pair(QStringLiteral("Show as Calendar View"), true));
    ASSERT_TRUE(menu(QStringLiteral("View > All")));
    sync();
    EXPECT_FALSE(showAsItem().second);
}

// A main window made lower keeps the events' calendar at least 200 points
// high above the lower tabs once the resize is over; the tabs give way.
TEST_F(EventsProgram, AWindowMadeLowerLeavesTheCalendar200PointsAboveTheTabs)
{
    // The tabs left 300 points high at the last quit.
    setStoredDefault(QStringLiteral("3_EventMiddleSplitViewPosition"), 300.0);
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Events"));
    const QString main = QStringLiteral("WABMainWindow");
    const auto frame = [&](const QString &cls) {
        const QJsonArray found = widgets(main, cls);
        return found.isEmpty() ? QRect() : rectOf(found.first().toObject());
    };
    const auto resize = [&](int height) {
        call(QStringLiteral("resize"), {{QLatin1String("window"), main}, {QLatin1String("width"), 1200},
                                        {QLatin1String("height"), height}});
        sync();
    };
    resize(900);
    const QRect tabs = frame(QStringLiteral("WABRecordTabsPane"));
    const QRect box = frame(QStringLiteral("WABBrowserGroupView"));
    ASSERT_EQ(tabs.height(), 300);
    // The calendar's pane: the titled box of the list and calendars.
    ASSERT_GT(box.height(), 200);
    resize(900 - (box.height() - 120));
    const QRect after = frame(QStringLiteral("WABRecordTabsPane"));
    const QRect boxAfter = frame(QStringLiteral("WABBrowserGroupView"));
    // The pane above the tabs starts where the box does (the status bar
    // under the box belongs to it).
    EXPECT_GE(after.top() - boxAfter.top(), 200);
    EXPECT_LE(boxAfter.bottom(), after.top());
    EXPECT_LT(after.height(), tabs.height());
}


// All events: the navigation calendar shrinks to its period bar and the
// list shows; a month, a week or a day gives it back its whole height,
// smaller while the small calendar is chosen; All keeps the bar whatever
// the size. The same from the Events menu, the View menu and the size
// button.
TEST_F(EventsProgram, TheCalendarTakesTheHeightOfThePeriodAndOfItsSize)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Events"));
    const QString main = QStringLiteral("WABMainWindow");
    const Locator calendar{.window = main, .cls = QStringLiteral("WTKEnhancedCalendarView")};
    const Locator list{.window = main, .cls = QStringLiteral("WABEventTableView")};
    const Locator small{.window = main, .cls = QStringLiteral("QToolButton"), .text = QStringLiteral("Display small calendar")};
    const Locator normal{.window = main, .cls = QStringLiteral("QToolButton"), .text = QStringLiteral("Display normal calendar")};
    const auto calendarHeight = [&] { return rectOf(value(calendar)).height(); };
    const auto listShown = [&] {
        const QJsonArray shown = value(list).value(QLatin1String("shown")).toArray();
        return shown.size() == 2 && shown.at(0).toInt() > 0 && shown.at(1).toInt() > 0;
    };
    const struct {
        const char *menuPath; // a menu command, or
        const Locator *button; // a click on this button
        int height;
        bool list; // the all-events list is the view shown
    } steps[] = {
        {"Events > Events per month", nullptr, 238, false},
        {"Events > All Events", nullptr, 23, true},
        {"Events > Events per week", nullptr, 238, false},
        {nullptr, &small, 192, false},
        {"Events > All Events", nullptr, 23, true},
        {"Events > Events per day", nullptr, 192, false},
        {nullptr, &normal, 238, false},
        {"View > All", nullptr, 23, true},
        {"Events > Events per month", nullptr, 238, false},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.menuPath ? step.menuPath : qPrintable(step.button->text));
        if (step.menuPath)
            ASSERT_TRUE(menu(QString::fromUtf8(step.menuPath)));
        else
            click(*step.button);
        sync();
        EXPECT_EVENTUALLY_EQ(calendarHeight(), step.height);
        if (step.list)
            EXPECT_EVENTUALLY(listShown());
    }
}

// The all row under the heading of the tasks' and the events' source list
// is named after the period shown, whichever menu chose it, and is the row
// selected.
TEST_F(EventsProgram, TheAllRowIsNamedAfterThePeriodShown)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    const struct {
        const char *module;
        const char *list;
        QList<std::array<const char *, 3>> steps; // menu command, all row's name, name gone
    } modules[] = {
        {"Tasks", "TASK_CRIT_TITLE",
         {{"Tasks > Tasks per week", "Week Tasks", "All Tasks"},
          {"Tasks > Tasks per month", "Month Tasks", "Week Tasks"},
          {"Tasks > Tasks per day", "Day Tasks", "Month Tasks"},
          {"View > All", "All Tasks", "Day Tasks"}}},
        {"Events", "EVENT_CRIT_TITLE",
         {{"Events > Events per week", "Week Events", "All Events"},
          {"Events > Events per month", "Month Events", "Week Events"},
          {"View > Day", "Day Events", "Month Events"},
          {"Events > All Events", "All Events", "Day Events"}}},
    };
    for (const auto &module : modules) {
        SCOPED_TRACE(module.module);
        chooseModule(QString::fromUtf8(module.module));
        const Locator sources{.window = QStringLiteral("WABMainWindow"), .name = QString::fromUtf8(module.list)};
        const auto shows = [&](const char *name) {
            const QStringList shown = rows(sources);
            return std::any_of(shown.begin(), shown.end(),
                               [&](const QString &row) { return row.startsWith(QString::fromUtf8(name)); });
        };
        for (const auto &step : module.steps) {
            const char *choose = step[0], *name = step[1], *gone = step[2];
            SCOPED_TRACE(choose);
            ASSERT_TRUE(menu(QString::fromUtf8(choose)));
            sync();
            EXPECT_EVENTUALLY(shows(name)) << rows(sources).join(u'|').toStdString();
            EXPECT_FALSE(shows(gone)) << rows(sources).join(u'|').toStdString();
            const QList<int> selected = selectedRows(sources);
            ASSERT_EQ(selected.size(), 1);
            EXPECT_TRUE(rows(sources).value(selected.first()).startsWith(QString::fromUtf8(name)));
        }
    }
}

// The Events menu ticks the period the events module shows, one item of
// the four, whichever command chose it: that menu's items, the View menu's,
// or a start that opens the module on the period it showed last.
TEST_F(EventsProgram, TheEventsMenuTicksThePeriodShown)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Events"));
    const QStringList periods{QStringLiteral("All Events"), QStringLiteral("Events per month"),
                              QStringLiteral("Events per week"), QStringLiteral("Events per day")};
    const auto ticked = [&] { return tickedOf(QStringLiteral("Events"), periods); };
    const struct
    {
        const char *choose;
        const char *ticked;
    } steps[] = {
        {"Events > Events per week", "Events per week"},
        {"View > All", "All Events"},
        {"View > Day", "Events per day"},
        {"Events > All Events", "All Events"},
        {"Events > Events per month", "Events per month"},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.choose);
        ASSERT_TRUE(menu(QString::fromUtf8(step.choose)));
        sync();
        EXPECT_EVENTUALLY_EQ(ticked(), QStringList{QString::fromUtf8(step.ticked)});
    }
    ASSERT_TRUE(menu(QStringLiteral("Events > Events per week")));
    sync();
    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    chooseModule(QStringLiteral("Events"));
    sync();
    SCOPED_TRACE("the period of the last start");
    EXPECT_EVENTUALLY_EQ(ticked(), QStringList{QStringLiteral("Events per week")});
}

// Edit > Copy puts the selected events on the clipboard, asking first when
// one is an occurrence (Cancel leaves the clipboard as it was); Edit > Paste
// makes new events from them: on the copied dates in the list, on the day
// shown by the day view, the length kept past midnight.
TEST_F(EventsProgram, EditCopyAndPasteMakeNewEventsOnTheCopiedDatesOrTheDayShown)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    const QDate today = QDate::currentDate();
    const QString yesterday = today.addDays(-1).toString(QStringLiteral("yyyyMMdd"));
    const QString in3 = today.addDays(3).toString(QStringLiteral("yyyyMMdd"));
    const QString in4 = today.addDays(4).toString(QStringLiteral("yyyyMMdd"));
    // Wall-clock times: a move by whole days is a whole number of days stored, in every zone.
    ASSERT_NO_FATAL_FAILURE(importCalendar(
        QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Here//EN\r\n"
                       "BEGIN:VEVENT\r\nUID:standup-2\r\nDTSTAMP:20261201T080000Z\r\n"
                       "DTSTART:%1T090000\r\nDTEND:%1T091500\r\nRRULE:FREQ=DAILY;COUNT=4\r\nSUMMARY:Standup\r\n"
                       "END:VEVENT\r\nBEGIN:VEVENT\r\nUID:late-1\r\nDTSTAMP:20261201T080000Z\r\n"
                       "DTSTART:%2T230000\r\nDTEND:%3T010000\r\nSUMMARY:Late show\r\n"
                       "END:VEVENT\r\nEND:VCALENDAR\r\n")
            .arg(yesterday, in3, in4)));
    chooseModule(QStringLiteral("Events"));
    const Locator list{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABEventTableView")};
    const auto clipboard = [this] { return state().value(QLatin1String("clipboardText")).toString(); };

    // Today's Standup is an occurrence of yesterday's.
    ASSERT_TRUE(menu(QStringLiteral("View > Day")));
    sync();
    if (rows(list).isEmpty())
        ASSERT_TRUE(menu(QStringLiteral("Events > Show as List")));
    sync();
    ASSERT_TRUE(select(QStringLiteral("Standup"), list)) << rows(list).join(u'|').toStdString();
    const QString before = clipboard();
    for (const QString &button : {QStringLiteral("Cancel"), QStringLiteral("Copy these events")}) {
        ASSERT_TRUE(menu(QStringLiteral("Edit > Copy")));
        sync();
        const QString asked = alerts().value(0);
        EXPECT_TRUE(asked.contains(QLatin1String("Copy Events"))) << asked.toStdString();
        EXPECT_TRUE(asked.contains(QLatin1String(
            "Some of the selected events are occurrences of repeating events.  Pelmora will copy only these occurrences.")))
            << asked.toStdString();
        answer(button);
        sync();
        if (button == QLatin1String("Cancel"))
            EXPECT_EQ(clipboard(), before);
        else
            EXPECT_TRUE(clipboard().startsWith(QLatin1String("Standup scheduled for"))) << clipboard().toStdString();
    }

    // A plain event is copied without a question; pasted in the list it keeps its dates.
    ASSERT_TRUE(menu(QStringLiteral("View > All")));
    sync();
    ASSERT_TRUE(select(QStringLiteral("Late show"), list)) << rows(list).join(u'|').toStdString();
    ASSERT_TRUE(menu(QStringLiteral("Edit > Copy")));
    sync();
    EXPECT_TRUE(alerts().isEmpty());
    ASSERT_TRUE(menu(QStringLiteral("Edit > Paste")));
    sync();
    const QList<QVariantList> copied = storedSpans(QStringLiteral("Late show"));
    ASSERT_EQ(copied.size(), 2);
    EXPECT_EQ(copied[0], copied[1]);
    const qint64 start = copied[0][0].toLongLong(), end = copied[0][1].toLongLong();

    // Pasted on the day view, the copy starts today at the same time, and ends tomorrow.
    ASSERT_TRUE(menu(QStringLiteral("View > Day")));
    sync();
    ASSERT_TRUE(menu(QStringLiteral("Events > Show as Calendar View")));
    sync();
    ASSERT_TRUE(menu(QStringLiteral("Edit > Paste")));
    sync();
    const QList<QVariantList> pasted = storedSpans(QStringLiteral("Late show"));
    ASSERT_EQ(pasted.size(), 3);
    constexpr qint64 dayMs = 24 * 3600 * 1000LL;
    const auto onToday = std::find_if(pasted.begin(), pasted.end(), [&](const QVariantList &span) {
        return span[0].toLongLong() == start - 3 * dayMs;
    });
    ASSERT_NE(onToday, pasted.end());
    EXPECT_EQ((*onToday)[1].toLongLong(), end - 3 * dayMs);
}


// Events > Categories ticks the categories of the one selected event; with
// two events selected none is ticked, though each category can still be
// given to both.
TEST_F(EventsProgram, TheEventsMenuTicksTheCategoriesOfTheSelectedEvent)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    const QString day = QDate::currentDate().addDays(2).toString(QStringLiteral("yyyyMMdd"));
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                                  "BEGIN:VEVENT\r\nUID:menus-1\r\nDTSTART:%1T090000\r\nDTEND:%1T100000\r\n"
                                  "SUMMARY:Board meeting\r\nEND:VEVENT\r\n"
                                  "BEGIN:VEVENT\r\nUID:menus-2\r\nDTSTART:%1T110000\r\nDTEND:%1T120000\r\n"
                                  "SUMMARY:Lunch with Bob\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
                       .arg(day));
    chooseModule(QStringLiteral("Events"));
    sync();
    const auto categories = [this] { return submenuOf(QStringLiteral("Events"), QStringLiteral("Categories")); };
    QString category;
    for (const QString &title : categories().titles)
        if (title != QLatin1String("No Category") && !title.endsWith(QLatin1String("...")) && category.isEmpty())
            category = title;
    ASSERT_FALSE(category.isEmpty()) << categories().titles.join(u'|').toStdString();
    const Locator list{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABEventTableView")};
    ASSERT_TRUE(select(QStringLiteral("Board meeting"), list));
    sync();
    EXPECT_EQ(categories().ticked, QStringList());
    ASSERT_TRUE(menu(QStringLiteral("Events > Categories > ") + category));
    sync();
    EXPECT_EVENTUALLY_EQ(categories().ticked, QStringList{category});

    ASSERT_TRUE(select(QStringLiteral("Lunch with Bob"), list));
    sync();
    EXPECT_EQ(categories().ticked, QStringList());

    ASSERT_TRUE(selectRow(0, QStringLiteral("ctrl"), list));
    sync();
    ASSERT_EQ(selectedRows(list).size(), 2);
    EXPECT_EQ(categories().ticked, QStringList());
    EXPECT_TRUE(categories().enabled.contains(category));
}



// The events' details pane starts as it was left: hidden on a first start
// and after it was hidden, shown after it was shown; the details button's
// choice holds for the next start.
TEST_F(EventsProgram, TheDetailsPaneStartsAsItWasLeftAndHiddenOnAFirstStart)
{
    skipAssistant();
    const QString day = QDate::currentDate().addDays(2).toString(QStringLiteral("yyyyMMdd"));
    const QString key = QStringLiteral("3.2_EventLocalShowDetailsView");
    // A collapsed pane is moved out of the window, above it.
    const auto detailsShown = [this] {
        for (const QJsonValue &widget : widgets(QStringLiteral("WABMainWindow"), QStringLiteral("WABEventTaskPanelSplit"))) {
            const QJsonArray rect = widget.toObject().value(QLatin1String("rect")).toArray();
            if (rect.at(1).toInt() >= 0 && rect.at(2).toInt() > 0)
                return true;
        }
        return false;
    };
    expectDetailsPaneAsLeftAcrossStarts(
        key,
        [&] {
            importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                                          "BEGIN:VEVENT\r\nUID:details-1\r\nDTSTART:%1T090000\r\nDTEND:%1T100000\r\n"
                                          "SUMMARY:Board meeting\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
                               .arg(day));
            chooseModule(QStringLiteral("Events"));
            ASSERT_TRUE(select(QStringLiteral("Board meeting"),
                               {.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABEventTableView")}));
        },
        detailsShown);
}

// The list's Duration column counts an all-day event's days whole: in Paris
// the night the clocks go back leaves the two days 23 hours apart on the
// local clock, and they still read as one day beyond the first.
TEST_F(EventsProgram, TheDurationOfAnAllDayEventOverTheClocksGoingBackCountsWholeDays)
{
    setEnvironment(QStringLiteral("TZ"), QStringLiteral("Europe/Paris"));
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_NO_FATAL_FAILURE(importCalendar(
        QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Here//EN\r\n"
                       "BEGIN:VEVENT\r\nUID:away-1\r\nDTSTAMP:20261001T080000Z\r\n"
                       "DTSTART;VALUE=DATE:20261024\r\nDTEND;VALUE=DATE:20261026\r\nSUMMARY:Weekend away\r\n"
                       "END:VEVENT\r\n"
                       "BEGIN:VEVENT\r\nUID:away-2\r\nDTSTAMP:20261001T080000Z\r\n"
                       "DTSTART;VALUE=DATE:20261101\r\nDTEND;VALUE=DATE:20261104\r\nSUMMARY:Long weekend\r\n"
                       "END:VEVENT\r\nEND:VCALENDAR\r\n")));
    chooseModule(QStringLiteral("Events"));
    ASSERT_TRUE(menu(QStringLiteral("View > All")));
    sync();
    const QStringList shown = rows({.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABEventTableView")});
    // The cells of the event's row.
    const auto cells = [&shown](const QString &summary) {
        for (const QString &row : shown) {
            const QStringList cells = row.split(u'\t');
            if (cells.contains(summary))
                return cells;
        }
        return QStringList();
    };
    EXPECT_TRUE(cells(QStringLiteral("Weekend away")).contains(QStringLiteral("1d"))) << shown.join(u'|').toStdString();
    EXPECT_TRUE(cells(QStringLiteral("Long weekend")).contains(QStringLiteral("2d"))) << shown.join(u'|').toStdString();
}
// The line under the events list counts what is listed and what of it is
// selected: nothing listed, the listed events alone, then the selected
// ones out of them, with the plural only past one.
TEST_F(EventsProgram, TheStatusLineCountsTheSelectedOfTheListedEvents)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Events"));
    sync();
    const auto statusLine = [&] {
        for (const QJsonValue &field : widgets(QStringLiteral("WABMainWindow"), QStringLiteral("WTKMetalTextField")))
            for (const QJsonValue &text : field.toObject().value(QLatin1String("texts")).toArray())
                if (text.toString().contains(QLatin1String("event")))
                    return text.toString();
        return QString();
    };
    EXPECT_EVENTUALLY_EQ(statusLine(), QStringLiteral("No event"));

    const QString day = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                                  "BEGIN:VEVENT\r\nUID:count-a\r\nDTSTART:%1T090000\r\nDTEND:%1T100000\r\n"
                                  "SUMMARY:Alpha review\r\nEND:VEVENT\r\n"
                                  "BEGIN:VEVENT\r\nUID:count-b\r\nDTSTART:%1T110000\r\nDTEND:%1T120000\r\n"
                                  "SUMMARY:Bravo call\r\nEND:VEVENT\r\n"
                                  "BEGIN:VEVENT\r\nUID:count-c\r\nDTSTART:%1T140000\r\nDTEND:%1T150000\r\n"
                                  "SUMMARY:Charlie lunch\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
                       .arg(day));
    chooseModule(QStringLiteral("Events"));
    sync();
    ASSERT_EQ(rows(eventList()).size(), 3) << rows(eventList()).join(u'|').toStdString();
    const struct
    {
        int row;
        const char *modifiers;
        const char *line;
    } steps[] = {
        {0, "", "1 event of 3"},
        {2, "shift", "3 events of 3"},
        {1, "ctrl", "2 events of 3"},
        {0, "ctrl", "1 event of 3"},
        // Nothing selected: the listed events alone.
        {2, "ctrl", "3 events"},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.line);
        ASSERT_TRUE(selectRow(step.row, QString::fromLatin1(step.modifiers), eventList()));
        EXPECT_EVENTUALLY_EQ(statusLine(), QString::fromLatin1(step.line));
    }
}
} // namespace
} // namespace programtest
