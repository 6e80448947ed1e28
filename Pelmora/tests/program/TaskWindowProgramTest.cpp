// A task's window in the assembled program keeps what is typed in each of
// its rows.

#include "ProgramFixture.h"

#include "platform/testmain/GalleryHelper.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <optional>

namespace programtest {
namespace {

class TaskWindowProgram : public StartedProgramFixture
{
protected:
    const QString taskWindow = QStringLiteral("WTKIconWindow");

    // A new task's window, its title typed.
    void newTaskTitled(const QString &title)
    {
        chooseModule(QStringLiteral("Tasks"));
        ASSERT_TRUE(menu(QStringLiteral("File > New > New Task")));
        click({.window = taskWindow, .cls = QStringLiteral("WTKARTitleTextField")});
        key(QStringLiteral("Ctrl+A"));
        type(title);
        key(QStringLiteral("Return"));
    }

    // Ends the window's edit, saves and closes it; the "% Done" stored with
    // the task of that title, or nothing when no single task has it.
    std::optional<int> percentDoneSaved(const QString &title)
    {
        key(QStringLiteral("Tab"));
        click({.window = taskWindow, .cls = QStringLiteral("WABMetalOnOffButton")});
        sync();
        closeWindow(title);
        if (!alerts().isEmpty())
            answer(QStringLiteral("Save"));
        sync();
        const QList<QVariantList> stored =
            query(dataFolder() + QStringLiteral("/Tasks.coredata"),
                  QStringLiteral("SELECT a_percentComplete FROM t_CalendarElement WHERE a_summary = ?"), {title});
        if (stored.size() != 1)
            return std::nullopt;
        return stored.first().value(0).toInt();
    }
};

// "% Done" typed in a new task's window is stored with the task and shown
// by the list after the edit ends.
TEST_F(TaskWindowProgram, ThePercentDoneTypedIsKept)
{
    newTaskTitled(QStringLiteral("Write the minutes"));
    click({.window = taskWindow, .cls = QStringLiteral("WTKARPercentTextField")});
    key(QStringLiteral("Ctrl+A"));
    type(QStringLiteral("40"));
    EXPECT_EQ(percentDoneSaved(QStringLiteral("Write the minutes")), 40);
}

// The "% Done" field keeps its whole text selected: digits typed after a
// click that put the caret before the number replace it.
TEST_F(TaskWindowProgram, DigitsTypedAfterAClickInPercentDoneReplaceIt)
{
    newTaskTitled(QStringLiteral("Book the room"));
    click({.window = taskWindow, .cls = QStringLiteral("WTKARPercentTextField")});
    type(QStringLiteral("40"));
    // Once more, before the "40 %" it shows now.
    click({.window = taskWindow, .cls = QStringLiteral("WTKARPercentTextField")}, QPoint(1, 5));
    type(QStringLiteral("7"));
    EXPECT_EQ(percentDoneSaved(QStringLiteral("Book the room")), 7);
}

// The "Alarms" section of a new task's or event's window shows its add
// button while the window edits: a click adds an alarm row, and the alarm
// is stored with the record when the edit ends.
TEST_F(TaskWindowProgram, AnAlarmAddedInTheWindowIsStored)
{
    const struct
    {
        const char *module;
        const char *command;
        const char *title;
        Store store;
        bool event;
    } cases[] = {{"Tasks", "File > New > New Task", "Call the bank", Store::Tasks, false},
                 {"Events", "File > New > New Event", "Dentist", Store::Events, true}};
    const QString window = QStringLiteral("WTKIconWindow");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        chooseModule(QLatin1String(c.module));
        ASSERT_TRUE(menu(QLatin1String(c.command)));
        sync();
        // The add button is the one on the line of the section's title.
        const auto addButton = [&]() -> std::optional<Locator> {
            QRect title;
            for (const QJsonValue &label : widgets(window, QStringLiteral("WTKRolloverLabelButton")))
                if (label.toObject().value(QLatin1String("texts")).toArray().contains(QStringLiteral("Alarms")))
                    title = rectOf(label.toObject());
            const QJsonArray buttons = widgets(window, QStringLiteral("WTKRollOverButton"));
            for (int i = 0; title.isValid() && i < buttons.size(); ++i) {
                const QPoint center = rectOf(buttons.at(i).toObject()).center();
                if (center.x() > title.right() && center.y() >= title.top() - 2 && center.y() <= title.bottom() + 2)
                    return Locator{.window = window, .cls = QStringLiteral("WTKRollOverButton"), .index = i};
            }
            return std::nullopt;
        };
        const std::optional<Locator> add = addButton();
        ASSERT_TRUE(add.has_value()) << "no add button on the Alarms row";
        const auto entryRows = [&] { return widgets(window, QStringLiteral("WTKLabelAndMarkerRowView")).size(); };
        const qsizetype before = entryRows();
        click(*add);
        EXPECT_TRUE(waitUntil([&] { return entryRows() == before + 1; })) << "the alarm's row";
        if (c.event)
            screenshot(galleryDirectory() + QStringLiteral("/program/event-window-alarms.png"), window);
        click({.window = window, .cls = QStringLiteral("WTKARTitleTextField")});
        key(QStringLiteral("Ctrl+A"));
        type(QLatin1String(c.title));
        key(QStringLiteral("Return"));
        if (c.event)
            click({.window = window, .text = QStringLiteral("Done")});
        else
            click({.window = window, .cls = QStringLiteral("WABMetalOnOffButton")});
        sync();
        // A task without dates warns that its delayed alarm will not ring.
        if (!c.event) {
            ASSERT_TRUE(waitUntil([&] { return alerts().join(u'\n').contains(QLatin1String("The alarms with delay")); }))
                << alerts().join(u'|').toStdString();
            answer(QStringLiteral("Continue"));
            sync();
        }
        EXPECT_EQ(storeRows(c.store, QStringLiteral("SELECT count(*) FROM t_Alarm a JOIN t_CalendarElement e "
                                                    "ON e.pk IN (a.r_event, a.r_todo) WHERE e.a_summary = ?"),
                            {QLatin1String(c.title)})
                      .value(0)
                      .value(0)
                      .toInt(),
                  1);
        dismissWindows();
    }
}

// A quit while a task's or an event's window edits is held for the window:
// its question comes, and once the window is saved and closed the quit
// goes on by itself, with the record stored.
TEST_F(TaskWindowProgram, AQuitHeldByAnEditedWindowEndsOnceTheWindowIsSaved)
{
    const struct
    {
        const char *module, *command, *title, *question, *store;
    } cases[] = {
        {"Tasks", "File > New > New Task", "Book the venue", "Do you want to save the changes you made to this task?",
         "/Tasks.coredata"},
        {"Events", "File > New > New Event", "Rehearsal", "Do you want to save the changes you made to this event?",
         "/Events.coredata"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.module);
        if (!isRunning())
            ASSERT_TRUE(startAndDismissQuestions());
        chooseModule(QLatin1String(c.module));
        ASSERT_TRUE(menu(QLatin1String(c.command)));
        const QString window = QStringLiteral("WTKIconWindow");
        click({.window = window, .cls = QStringLiteral("WTKARTitleTextField")});
        key(QStringLiteral("Ctrl+A"));
        type(QLatin1String(c.title));
        key(QStringLiteral("Return"));
        sync();
        call(QStringLiteral("menu"), {{QLatin1String("path"), QStringLiteral("Pelmora > Quit Pelmora")}});
        const QString question = QLatin1String(c.question);
        ASSERT_TRUE(eventually([&] {
            sync();
            return alerts().join(u'|').contains(question);
        })) << alerts().join(u'|').toStdString();
        // Not answer(): it waits on the program, which this answer ends.
        call(QStringLiteral("answer"), {{QLatin1String("button"), QStringLiteral("Save")}});
        ASSERT_EQ(waitForExit(30000 * timeScale()), 0) << programOutput().toStdString();
        const QList<QVariantList> stored
            = query(dataFolder() + QLatin1String(c.store),
                    QStringLiteral("SELECT COUNT(*) FROM t_CalendarElement WHERE a_summary = ?"), {QLatin1String(c.title)});
        EXPECT_EQ(stored.value(0).value(0).toInt(), 1);
    }
}

// The frame of the shown window of that title; empty when none or several.
QRect frameOfWindow(const QJsonArray &windows, const QString &title, bool *active = nullptr)
{
    QRect frame;
    int found = 0;
    for (const QJsonValue &window : windows) {
        const QJsonObject entry = window.toObject();
        if (entry.value(QLatin1String("title")).toString().remove(QLatin1String("[*]")) != title)
            continue;
        ++found;
        const QJsonArray r = entry.value(QLatin1String("frame")).toArray();
        frame = QRect(r.at(0).toInt(), r.at(1).toInt(), r.at(2).toInt(), r.at(3).toInt());
        if (active)
            *active = entry.value(QLatin1String("active")).toBool();
    }
    return found == 1 ? frame : QRect();
}

// Tasks' windows opened from the list step 20 points right and down from
// the one before; asking again for a task whose window is open brings that
// window forward instead of opening a second one.
TEST_F(TaskWindowProgram, TaskWindowsCascadeAndAnOpenOneComesForward)
{
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                                  "BEGIN:VTODO\r\nUID:w-1\r\nSUMMARY:Pay the rent\r\nEND:VTODO\r\n"
                                  "BEGIN:VTODO\r\nUID:w-2\r\nSUMMARY:Call the plumber\r\nEND:VTODO\r\n"
                                  "END:VCALENDAR\r\n"));
    showTasks();
    const auto openWindow = [this](const QString &title) {
        ASSERT_TRUE(rightClickRow(taskRow(title), taskList())) << rows(taskList()).join(u'|').toStdString();
        choosePopupItem(QStringLiteral("Open in Separate Window"));
        sync();
    };
    const QString rent = QStringLiteral("Pay the rent");
    const QString plumber = QStringLiteral("Call the plumber");
    ASSERT_NO_FATAL_FAILURE(openWindow(rent));
    ASSERT_NO_FATAL_FAILURE(openWindow(plumber));
    const QJsonArray shown = windows();
    const QRect first = frameOfWindow(shown, rent);
    const QRect second = frameOfWindow(shown, plumber);
    ASSERT_TRUE(first.isValid() && second.isValid()) << windowTitles().join(u'|').toStdString();
    EXPECT_EQ(second.topLeft() - first.topLeft(), QPoint(20, 20));

    ASSERT_NO_FATAL_FAILURE(openWindow(rent));
    bool active = false;
    const QRect again = frameOfWindow(windows(), rent, &active);
    EXPECT_EQ(again, first) << "one window for the task, where it was";
    EXPECT_TRUE(active);
    EXPECT_EQ(windowTitles().count(rent), 1);
}

// A quit cancelled at an edited window's question leaves the program
// running, and closing that window later, without saving, does not quit
// it either.
TEST_F(TaskWindowProgram, AQuitCancelledAtAWindowsQuestionIsOverForGood)
{
    newTaskTitled(QStringLiteral("Renew the lease"));
    sync();
    call(QStringLiteral("menu"), {{QLatin1String("path"), QStringLiteral("Pelmora > Quit Pelmora")}});
    const auto asked = [this] {
        return eventually([this] {
            sync();
            return alerts().join(u'|').contains(QLatin1String("Do you want to save the changes you made to this task?"));
        });
    };
    ASSERT_TRUE(asked()) << alerts().join(u'|').toStdString();
    answer(QStringLiteral("Cancel"));
    sync();
    ASSERT_TRUE(isRunning());
    const auto recordWindows = [this] {
        int count = 0;
        for (const QJsonValue &window : windows())
            count += window.toObject().value(QLatin1String("class")).toString().endsWith(QLatin1String("IconWindow"));
        return count;
    };
    ASSERT_EQ(recordWindows(), 1) << "the window stays";

    closeWindow(taskWindow);
    ASSERT_TRUE(asked()) << alerts().join(u'|').toStdString();
    answer(QStringLiteral("Don't Save"));
    sync();
    EXPECT_TRUE(isRunning()) << programOutput().toStdString();
    EXPECT_EQ(recordWindows(), 0);
    EXPECT_EQ(storedTaskCount(QStringLiteral("Renew the lease")), 0);
    EXPECT_EQ(quit(), 0);
}

// A task's or an event's window opened to be shown, not edited, gives the
// keyboard to none of its fields once it is the active window: typing goes
// nowhere until the user clicks into it.
TEST_F(TaskWindowProgram, AWindowOpenedToBeShownGivesTheKeyboardToNoField)
{
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                                  "BEGIN:VTODO\r\nUID:f-1\r\nSUMMARY:Sort the invoices\r\n"
                                  "LOCATION:1 Quai Fleuri Annecy\r\nEND:VTODO\r\n"
                                  "BEGIN:VEVENT\r\nUID:f-2\r\nDTSTART:%1T140000\r\nDTEND:%1T150000\r\n"
                                  "SUMMARY:Team lunch\r\nLOCATION:2 Rue Royale Annecy\r\nEND:VEVENT\r\n"
                                  "END:VCALENDAR\r\n")
                       .arg(today));
    const auto focusOf = [this](const QString &title) {
        const QJsonObject focus = state().value(QLatin1String("focus")).toObject();
        return focus.value(QLatin1String("class")).toString() + QLatin1Char(' ')
            + focus.value(QLatin1String("texts")).toVariant().toStringList().join(u'/') + QLatin1String(" in ")
            + title;
    };
    const auto shownWithoutAFocusedField = [&](const QString &title) {
        ASSERT_TRUE(windowTitles().contains(title)) << windowTitles().join(u'|').toStdString();
        bool active = false;
        ASSERT_TRUE(eventually([&] {
            sync();
            frameOfWindow(windows(), title, &active);
            return active;
        }));
        sync();
        // The window itself may hold the focus; no control inside it does.
        const QJsonObject focus = state().value(QLatin1String("focus")).toObject();
        EXPECT_TRUE(focus.isEmpty() || focus.value(QLatin1String("class")).toString().endsWith(QLatin1String("IconWindow")))
            << focusOf(title).toStdString();
    };

    showTasks();
    const QString task = QStringLiteral("Sort the invoices");
    ASSERT_TRUE(rightClickRow(taskRow(task), taskList())) << rows(taskList()).join(u'|').toStdString();
    choosePopupItem(QStringLiteral("Open in Separate Window"));
    sync();
    ASSERT_NO_FATAL_FAILURE(shownWithoutAFocusedField(task));
    dismissWindows();

    chooseModule(QStringLiteral("Events"));
    ASSERT_TRUE(menu(QStringLiteral("View > Day")));
    sync();
    const QString event = QStringLiteral("Team lunch");
    const QStringList listed = rows({.window = QStringLiteral("WABMainWindow")});
    const auto row = std::find_if(listed.begin(), listed.end(), [&](const QString &r) { return r.contains(event); });
    ASSERT_NE(row, listed.end()) << listed.join(u'|').toStdString();
    ASSERT_TRUE(rightClickRow(int(row - listed.begin())));
    choosePopupItem(QStringLiteral("Open in Separate Window"));
    sync();
    ASSERT_NO_FATAL_FAILURE(shownWithoutAFocusedField(event));
}

} // namespace
} // namespace programtest
