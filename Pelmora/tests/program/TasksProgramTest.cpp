// The tasks module in the assembled program: its add button opens a new
// task's window, and nothing is stored before the window is done; the month
// calendar of tasks moves and retitles a task with the mouse.

#include "ProgramFixture.h"

#include "platform/testmain/EventuallyChecks.h"

#include <algorithm>

#include <QDate>
#include <QFile>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QTimeZone>

namespace programtest {
namespace {

class TasksProgram : public StartedProgramFixture
{
protected:
    void SetUp() override
    {
        StartedProgramFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        showTasks();
    }
};

// A task dragged out of the list onto the links list of the task selected
// there links the two: the list's rows carry the dragged task.
TEST_F(TasksProgram, ATaskDraggedFromTheListOntoAnotherTasksLinksIsLinkedToIt)
{
    const QString due = QDate::currentDate().addDays(1).toString(QStringLiteral("yyyyMMdd"));
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                                  "BEGIN:VTODO\r\nUID:drag-a\r\nDTSTAMP:20261201T080000Z\r\nDUE;VALUE=DATE:%1\r\n"
                                  "SUMMARY:Book the hall\r\nEND:VTODO\r\n"
                                  "BEGIN:VTODO\r\nUID:drag-b\r\nDTSTAMP:20261201T080000Z\r\nDUE;VALUE=DATE:%1\r\n"
                                  "SUMMARY:Print the flyers\r\nEND:VTODO\r\n"
                                  "END:VCALENDAR\r\n")
                       .arg(due));
    showTasks();
    ASSERT_TRUE(selectTask(QStringLiteral("Book the hall")));
    sync();
    const Locator links{.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("WABLinksList")};
    ASSERT_TRUE(rows(links).isEmpty()) << rows(links).join(u'|').toStdString();
    drop({QStringLiteral("Print the flyers")}, taskList(), links);
    sync();
    const auto linked = [&] {
        const QStringList shown = rows(links);
        return std::any_of(shown.begin(), shown.end(),
                           [](const QString &row) { return row.contains(QLatin1String("Print the flyers")); });
    };
    EXPECT_EVENTUALLY(linked()) << rows(links).join(u'|').toStdString();
}

TEST_F(TasksProgram, TheAddButtonOpensANewTaskWindowThatStoresOnlyWhenDone)
{
    const Locator add{.window = QStringLiteral("WABMainWindow"), .text = QStringLiteral("Add Task")};
    EXPECT_FALSE(value(add).value(QLatin1String("disabled")).toBool()) << "the add button is enabled";
    const int windowsBefore = windowTitles().size();
    click(add);
    sync();
    ASSERT_GT(windowTitles().size(), windowsBefore) << windowTitles().join(u'|').toStdString();

    const QString window = QStringLiteral("WTKIconWindow");
    click({.window = window, .cls = QStringLiteral("WTKARTitleTextField")});
    key(QStringLiteral("Ctrl+A"));
    type(QStringLiteral("Water the plants"));
    key(QStringLiteral("Return"));
    EXPECT_EQ(storedTaskCount(QStringLiteral("Water the plants")), 0) << "nothing stored before the window is done";
    click({.window = window, .cls = QStringLiteral("WABMetalOnOffButton")});
    sync();
    closeWindow(QStringLiteral("Water the plants"));
    if (!alerts().isEmpty())
        answer(QStringLiteral("Save"));
    sync();
    EXPECT_EQ(storedTaskCount(QStringLiteral("Water the plants")), 1);
}

// The month calendar of tasks, which a stored default turns on; weeks
// start on Monday.
class TasksMonthProgram : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        skipAssistant();
        setStoredDefault(QStringLiteral("3.8_TaskMonthlyViewEnabled"), true);
        setStoredDefault(QStringLiteral("3_FirstDay"), 1);
        setStoredDefault(QStringLiteral("3_WeekNumberMode"), 0);
        ASSERT_TRUE(startAndDismissQuestions());
    }

    // The day of a cell of this month's grid (tag = row × 7 + column).
    static QDate dayOfCell(int tag)
    {
        const QDate today = QDate::currentDate();
        const QDate first(today.year(), today.month(), 1);
        const int offset = (first.dayOfWeek() % 7 + 1 + 6 - 1) % 7;
        return first.addDays(tag - offset);
    }

    // The stored start and due days of the task of that title.
    struct Stored
    {
        QDate start, due;
        bool operator==(const Stored &) const = default;
    };
    Stored stored(const QString &summary)
    {
        const QList<QVariantList> rows = storeRows(Store::Tasks, QStringLiteral("SELECT a_dtstart, a_due FROM "
                                                              "t_CalendarElement WHERE a_summary = ?"),
                                               {summary});
        EXPECT_EQ(rows.size(), 1) << summary.toStdString();
        if (rows.size() != 1)
            return {};
        const auto day = [](const QVariant &ms) {
            return ms.isNull() ? QDate() : QDateTime::fromMSecsSinceEpoch(ms.toLongLong(), QTimeZone::utc()).date();
        };
        return {day(rows[0][0]), day(rows[0][1])};
    }

    // The stored trigger and fire dates of the alarms of the task of that
    // title: the relative ones first (no trigger date), then by trigger.
    struct StoredAlarm
    {
        QDateTime trigger, fire;
        bool operator==(const StoredAlarm &) const = default;
    };
    QList<StoredAlarm> storedAlarms(const QString &summary)
    {
        const QList<QVariantList> rows = storeRows(Store::Tasks, QStringLiteral("SELECT a.a_triggerDateTime, a.a_fireDateTime FROM t_Alarm a JOIN t_CalendarElement t "
                           "ON a.r_todo = t.pk WHERE t.a_summary = ? ORDER BY a.a_triggerDateTime"),
            {summary});
        const auto date = [](const QVariant &ms) {
            return ms.isNull() ? QDateTime() : QDateTime::fromMSecsSinceEpoch(ms.toLongLong(), QTimeZone::utc());
        };
        QList<StoredAlarm> alarms;
        for (const QVariantList &row : rows)
            alarms.append({date(row[0]), date(row[1])});
        return alarms;
    }

    // The first line of a cell of the month grid's first week: under a
    // 44-point header and the day numbers' band, the first 13-point line.
    QPoint firstWeekPoint(int column)
    {
        const QJsonArray r = value({.window = QStringLiteral("WABMainWindow"), .cls = view}).value(QLatin1String("rect")).toArray();
        EXPECT_EQ(r.size(), 4);
        const int cell = r.size() == 4 ? r[2].toInt() / 7 : 0;
        return QPoint(column * cell + cell / 2, 44 + 17 + 6);
    }

    // Drags what is on the first line of a cell of the first week to
    // another cell of that week.
    void dragInFirstWeek(int fromColumn, int toColumn)
    {
        const QPoint from = firstWeekPoint(fromColumn);
        drag({.window = QStringLiteral("WABMainWindow"), .cls = view}, from, firstWeekPoint(toColumn), {},
             {from + QPoint(6, 0), from + QPoint(12, 0)});
        sync();
    }

    // The tasks of this month (View > Month).
    void showMonth()
    {
        chooseModule(QStringLiteral("Tasks"));
        ASSERT_TRUE(menu(QStringLiteral("View > Month")));
        sync();
    }

    void showMonthCalendar()
    {
        showMonth();
        // The list/calendar toggles: the calendar.
        click({.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("calendarButton")});
        sync();
    }

    // A task record of the store: a generated occurrence or not, detached
    // or not, its status, whether it has a completion date, and its days.
    struct StoredTask
    {
        bool occurrence = false, detached = false;
        int status = 0;
        bool completed = false;
        QString rule;
        QDate recurrenceId, start, due;
        bool operator==(const StoredTask &) const = default;
    };
    QList<StoredTask> storedTasks(const QString &summary)
    {
        const auto day = [](const QVariant &ms) {
            return ms.isNull() ? QDate() : QDateTime::fromMSecsSinceEpoch(ms.toLongLong(), QTimeZone::utc()).date();
        };
        QList<StoredTask> tasks;
        for (const QVariantList &row :
             storeRows(Store::Tasks, QStringLiteral("SELECT a_isRecurrence, a_isIcsDetached, a_status, a_completedDate, a_recurrence, "
                                  "a_recurrenceId, a_dtstart, a_due FROM t_CalendarElement WHERE a_summary = ? "
                                  "ORDER BY a_isRecurrence, a_dtstart"),
                   {summary}))
            tasks.append({row[0].toBool(), row[1].toBool(), row[2].toInt(), !row[3].isNull(), row[4].toString(),
                          day(row[5]), day(row[6]), day(row[7])});
        return tasks;
    }

    // The rows of the list of the month (View > Month) showing that title:
    // the day each starts on and its status, by day.
    using ListedTask = std::pair<QDate, int>;
    QList<ListedTask> listedTasks(const QString &summary)
    {
        showMonth();
        // The list/calendar toggles: the list.
        click({.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("tableButton")});
        sync();
        QList<ListedTask> listed;
        for (const ListedRow &row : listedRows(summary))
            listed.append({row.start, row.status});
        std::sort(listed.begin(), listed.end());
        return listed;
    }

    // The rows of the task list shown that carry that title: their index,
    // the day each starts on and its status (the first cell).
    struct ListedRow
    {
        int row = 0;
        QDate start;
        int status = 0;
    };
    QList<ListedRow> listedRows(const QString &summary)
    {
        QList<ListedRow> listed;
        const QStringList shown = rows({.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABTaskTableView")});
        for (int row = 0; row < shown.size(); ++row) {
            const QStringList cells = shown.at(row).split(u'\t');
            if (!cells.contains(summary))
                continue;
            // The start is the first date.
            const auto start = std::find_if(cells.begin(), cells.end(), [](const QString &cell) {
                return QDateTime::fromString(cell, Qt::ISODateWithMs).isValid();
            });
            if (start != cells.end())
                listed.append({row, QDateTime::fromString(*start, Qt::ISODateWithMs).toUTC().date(), cells[0].toInt()});
        }
        return listed;
    }

    // Imports a task repeating by `rule` from the first day of this month;
    // answers that day.
    QDate importSeriesFromFirstOfMonth(const QString &uid, const QString &summary, const QString &rule)
    {
        const QDate today = QDate::currentDate();
        const QDate first(today.year(), today.month(), 1);
        importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                                      "BEGIN:VTODO\r\nUID:%1\r\nDTSTART;VALUE=DATE:%2\r\nDUE;VALUE=DATE:%2\r\n"
                                      "RRULE:%3\r\nSUMMARY:%4\r\nEND:VTODO\r\nEND:VCALENDAR\r\n")
                           .arg(uid, icsDay(first), rule, summary));
        return first;
    }

    static QString icsDay(const QDate &date) { return date.toString(QStringLiteral("yyyyMMdd")); }

    const QString view = QStringLiteral("WABTaskCalendarMonthlyView");
};

TEST_F(TasksMonthProgram, ATaskIsMovedToAnotherDayAndRetitledInTheMonthView)
{
    const QDate first = dayOfCell(1);
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                                  "BEGIN:VTODO\r\nUID:t-month\r\nDTSTART;VALUE=DATE:%1\r\nDUE;VALUE=DATE:%1\r\n"
                                  "SUMMARY:Tickets\r\nEND:VTODO\r\nEND:VCALENDAR\r\n")
                       .arg(first.toString(QStringLiteral("yyyyMMdd"))));
    ASSERT_EQ(stored(QStringLiteral("Tickets")), (Stored{first, first}));
    showMonthCalendar();

    // Dragged from Tuesday to Thursday: both days move by two.
    dragInFirstWeek(1, 3);
    EXPECT_EQ(stored(QStringLiteral("Tickets")), (Stored{first.addDays(2), first.addDays(2)}));

    // A double click types a new title over it.
    doubleClick({.window = QStringLiteral("WABMainWindow"), .cls = view}, firstWeekPoint(3));
    sync();
    key(QStringLiteral("Ctrl+A"));
    type(QStringLiteral("Train tickets"));
    key(QStringLiteral("Return"));
    sync();
    EXPECT_EQ(stored(QStringLiteral("Train tickets")), (Stored{first.addDays(2), first.addDays(2)}));
    EXPECT_TRUE(isRunning());
}

// The month grid of tasks has no context menu: a right click on a task's
// line pops nothing up.
TEST_F(TasksMonthProgram, ARightClickOnATaskLineOfTheMonthShowsNoMenu)
{
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                                  "BEGIN:VTODO\r\nUID:t-menu\r\nDTSTART;VALUE=DATE:%1\r\nDUE;VALUE=DATE:%1\r\n"
                                  "SUMMARY:Tickets\r\nEND:VTODO\r\nEND:VCALENDAR\r\n")
                       .arg(icsDay(dayOfCell(1))));
    showMonthCalendar();
    const QList<DrawnShape> lines = drawnShapes({.window = QStringLiteral("WABMainWindow"), .cls = view});
    ASSERT_EQ(lines.size(), 1);
    rightClick({.window = QStringLiteral("WABMainWindow"), .cls = view}, lines.front().rect.center().toPoint());
    sync();
    EXPECT_TRUE(popupItems(true).isEmpty());
    EXPECT_TRUE(isRunning());
}

// A task from a Saturday to the Tuesday after is drawn as two bars: one
// open at its end in the first week, one open at its start in the next;
// a task of that Saturday takes another lane beside it.
TEST_F(TasksMonthProgram, ATaskOverTwoWeeksIsDrawnAsABarInEachWeek)
{
    const QDate saturday = dayOfCell(5), tuesday = dayOfCell(8);
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                                  "BEGIN:VTODO\r\nUID:t-packing\r\nDTSTART;VALUE=DATE:%1\r\nDUE;VALUE=DATE:%2\r\n"
                                  "SUMMARY:Packing\r\nEND:VTODO\r\n"
                                  "BEGIN:VTODO\r\nUID:t-tickets\r\nDTSTART;VALUE=DATE:%1\r\nDUE;VALUE=DATE:%1\r\n"
                                  "SUMMARY:Tickets\r\nEND:VTODO\r\nEND:VCALENDAR\r\n")
                       .arg(icsDay(saturday), icsDay(tuesday)));
    showMonthCalendar();
    QList<DrawnShape> bars = drawnShapes({.window = QStringLiteral("WABMainWindow"), .cls = view});
    ASSERT_EQ(bars.size(), 3);
    std::sort(bars.begin(), bars.end(), [](const DrawnShape &a, const DrawnShape &b) {
        return std::pair(a.title, a.rect.y()) < std::pair(b.title, b.rect.y());
    });
    const DrawnShape &first = bars[0], &second = bars[1], &tickets = bars[2];
    ASSERT_EQ((QStringList{first.title, second.title, tickets.title}),
              (QStringList{QStringLiteral("Packing"), QStringLiteral("Packing"), QStringLiteral("Tickets")}));
    EXPECT_EQ((QList<int>{first.startMode, first.endMode, second.startMode, second.endMode}), (QList<int>{0, 1, 1, 2}));
    // Saturday and Sunday, then Monday and Tuesday of the next row.
    const qreal cell = this->value({.window = QStringLiteral("WABMainWindow"), .cls = view})
                           .value(QLatin1String("rect")).toArray()[2].toDouble() / 7;
    EXPECT_NEAR(first.rect.left(), 5 * cell, 3);
    EXPECT_NEAR(first.rect.width(), 2 * cell, 4);
    EXPECT_NEAR(second.rect.left(), 0, 3);
    EXPECT_NEAR(second.rect.width(), 2 * cell, 4);
    EXPECT_GT(second.rect.top(), first.rect.bottom());
    EXPECT_NE(tickets.lane, first.lane);
    EXPECT_FALSE(tickets.rect.intersects(first.rect));
    // Task lines are 13 points apart, lane under lane, each in its whole
    // 13-point segment.
    EXPECT_EQ(tickets.rect.top() - first.rect.top(), 13 * (tickets.lane - first.lane));
    EXPECT_EQ(tickets.rect.height(), 13);
}

// A task dragged to another day takes its alarms along: one set a quarter
// of an hour before it is due and one at a fixed time the day before both
// move by the two days of the drag, in the store.
TEST_F(TasksMonthProgram, AMovedTaskTakesItsAlarmsAlong)
{
    const QDate first = dayOfCell(1);
    const QDateTime fixed(first.addDays(-1), QTime(9, 0), QTimeZone::utc());
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                                  "BEGIN:VTODO\r\nUID:t-alarms\r\nDTSTART;VALUE=DATE:%1\r\nDUE;VALUE=DATE:%1\r\n"
                                  "SUMMARY:Passport\r\n"
                                  "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Passport\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n"
                                  "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Passport\r\n"
                                  "TRIGGER;VALUE=DATE-TIME:%2\r\nEND:VALARM\r\n"
                                  "END:VTODO\r\nEND:VCALENDAR\r\n")
                       .arg(first.toString(QStringLiteral("yyyyMMdd")),
                            fixed.toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"))));
    const QList<StoredAlarm> before = storedAlarms(QStringLiteral("Passport"));
    ASSERT_EQ(before.size(), 2);
    ASSERT_FALSE(before[0].trigger.isValid());
    ASSERT_TRUE(before[0].fire.isValid());
    ASSERT_EQ(before[1].trigger, fixed);

    showMonthCalendar();
    dragInFirstWeek(1, 3);
    ASSERT_EQ(stored(QStringLiteral("Passport")), (Stored{first.addDays(2), first.addDays(2)}));

    const QList<StoredAlarm> after = storedAlarms(QStringLiteral("Passport"));
    ASSERT_EQ(after.size(), 2);
    // The relative one counts from the new due day, in local time.
    EXPECT_FALSE(after[0].trigger.isValid());
    EXPECT_EQ(after[0].fire, before[0].fire.toLocalTime().addDays(2).toUTC());
    EXPECT_EQ(after[1].trigger, fixed.addDays(2));
    EXPECT_EQ(after[1].fire, fixed.addDays(2));
    EXPECT_TRUE(isRunning());
}

// A repeating task's occurrences are each a row of the month's list, one of
// them moved to another day by an override in the file; after a restart
// the list is the same.
TEST_F(TasksMonthProgram, ARepeatingTasksOccurrencesAndAMovedOneAreListedBeforeAndAfterARestart)
{
    const QDate today = QDate::currentDate();
    const QDate first(today.year(), today.month(), 1);
    const auto day = [](const QDate &date) { return date.toString(QStringLiteral("yyyyMMdd")); };
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                                  "BEGIN:VTODO\r\nUID:t-ferns\r\nDTSTART;VALUE=DATE:%1\r\nDUE;VALUE=DATE:%1\r\n"
                                  "RRULE:FREQ=WEEKLY;COUNT=3\r\nSUMMARY:Water the ferns\r\nEND:VTODO\r\n"
                                  "BEGIN:VTODO\r\nUID:t-ferns\r\nRECURRENCE-ID;VALUE=DATE:%2\r\n"
                                  "DTSTART;VALUE=DATE:%3\r\nDUE;VALUE=DATE:%3\r\nSUMMARY:Water the ferns\r\n"
                                  "END:VTODO\r\nEND:VCALENDAR\r\n")
                       .arg(day(first), day(first.addDays(7)), day(first.addDays(9))));
    const Locator list{.window = QStringLiteral("WABMainWindow")};
    // The days of the month the task's rows are due on.
    const auto listedDays = [this, &list, first] {
        showMonth();
        QList<int> days;
        for (const QString &row : rows(list)) {
            if (!row.contains(QLatin1String("Water the ferns")))
                continue;
            for (int offset = 0; offset < 28; ++offset) {
                if (row.contains(first.addDays(offset).toString(Qt::ISODate)))
                    days << offset + 1;
            }
        }
        std::sort(days.begin(), days.end());
        return days;
    };
    EXPECT_EQ(listedDays(), (QList<int>{1, 10, 15})) << rows(list).join(u'|').toStdString();
    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    EXPECT_EQ(listedDays(), (QList<int>{1, 10, 15})) << rows(list).join(u'|').toStdString();
    EXPECT_TRUE(isRunning());
}

// An occurrence of a weekly task checked off in the task list with Return,
// for this occurrence only: it stands as a detached task of its own,
// completed, while the series and the other occurrences keep their status;
// the same after a restart.
TEST_F(TasksMonthProgram, AnOccurrenceCheckedOffAloneIsDetachedAndTheSeriesKeepsItsStatus)
{
    const QString summary = QStringLiteral("Water the ferns");
    const QDate first =
        importSeriesFromFirstOfMonth(QStringLiteral("t-ferns"), summary, QStringLiteral("FREQ=WEEKLY;COUNT=3"));
    const int none = 10037, completed = 10031;
    const QDate second = first.addDays(7), third = first.addDays(14);
    ASSERT_EQ(listedTasks(summary), (QList<ListedTask>{{first, none}, {second, none}, {third, none}}));

    const Locator table{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABTaskTableView")};
    ASSERT_TRUE(selectRow(1, {}, table));
    sync();
    key(QStringLiteral("Return"));
    sync();
    ASSERT_EQ(alerts().size(), 1);
    EXPECT_TRUE(alerts().constFirst().startsWith(QLatin1String("Changing a recurring task"))) << alerts().join(u'|').toStdString();
    answer(QStringLiteral("Only this task"));
    sync();

    const QList<StoredTask> expected{
        {.status = none, .rule = QStringLiteral("FREQ=WEEKLY;COUNT=3"), .start = first, .due = first},
        {.occurrence = true, .detached = true, .status = completed, .completed = true, .recurrenceId = second,
         .start = second, .due = second}};
    const QList<ListedTask> listed{{first, none}, {second, completed}, {third, none}};
    EXPECT_EQ(storedTasks(summary), expected);
    EXPECT_EQ(listedTasks(summary), listed);
    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    EXPECT_EQ(storedTasks(summary), expected);
    EXPECT_EQ(listedTasks(summary), listed);
    EXPECT_TRUE(isRunning());
}

// Edit > Copy of a selection holding occurrences of a repeating task asks
// once whether to copy only these occurrences: "Cancel" copies nothing,
// "Copy these tasks" copies each as a task of its own, which Edit > Paste
// adds beside the series as new tasks.
TEST_F(TasksMonthProgram, CopyingOccurrencesAsksOnceAndCopiesEachAsATaskOfItsOwn)
{
    const QString summary = QStringLiteral("Feed the cat");
    const QDate first =
        importSeriesFromFirstOfMonth(QStringLiteral("t-cat"), summary, QStringLiteral("FREQ=DAILY;COUNT=3"));
    ASSERT_EQ(listedTasks(summary).size(), 3);
    ASSERT_EQ(storedTaskCount(summary), 1);

    // The rows of the two generated occurrences (the days after the first).
    QList<int> occurrenceRows;
    for (const ListedRow &row : listedRows(summary))
        if (row.start != first)
            occurrenceRows << row.row;
    ASSERT_EQ(occurrenceRows.size(), 2);
    ASSERT_TRUE(selectRow(occurrenceRows[0], {}, taskList()));
    ASSERT_TRUE(selectRow(occurrenceRows[1], QStringLiteral("ctrl"), taskList()));
    ASSERT_TRUE(menu(QStringLiteral("Edit > Copy")));
    sync();
    ASSERT_EQ(alerts().size(), 1);
    EXPECT_TRUE(alerts().constFirst().startsWith(QLatin1String("Copy tasks"))) << alerts().join(u'|').toStdString();
    EXPECT_TRUE(alerts().constFirst().contains(
        QLatin1String("Some of the selected tasks are occurrences of repeating tasks.  Pelmora will copy only these "
                      "occurrences.")))
        << alerts().constFirst().toStdString();
    answer(QStringLiteral("Cancel"));
    sync();
    EXPECT_TRUE(alerts().isEmpty());
    if (menuEnabled(QStringLiteral("Edit > Paste")))
        menu(QStringLiteral("Edit > Paste"));
    sync();
    EXPECT_EQ(storedTaskCount(summary), 1);

    ASSERT_TRUE(menu(QStringLiteral("Edit > Copy")));
    sync();
    ASSERT_EQ(alerts().size(), 1);
    answer(QStringLiteral("Copy these tasks"));
    sync();
    ASSERT_TRUE(menu(QStringLiteral("Edit > Paste")));
    EXPECT_EVENTUALLY_EQ(storedTaskCount(summary), 3);
    // Two tasks of their own, each on its occurrence's day, without the
    // series' rule; the series stays as it was.
    QList<std::pair<QDate, QString>> stored;
    for (const QVariantList &task :
         storeRows(Store::Tasks,
                   QStringLiteral("SELECT a_isRecurrence, a_recurrence, a_dtstart FROM t_CalendarElement "
                                  "WHERE a_summary = ? ORDER BY a_dtstart"),
                   {summary})) {
        EXPECT_FALSE(task.value(0).toBool());
        stored.append({QDateTime::fromMSecsSinceEpoch(task.value(2).toLongLong(), QTimeZone::utc()).date(),
                       task.value(1).toString()});
    }
    ASSERT_EQ(stored.size(), 3);
    EXPECT_EQ(stored[0].first, first);
    EXPECT_TRUE(stored[0].second.startsWith(QLatin1String("FREQ=DAILY"))) << stored[0].second.toStdString();
    EXPECT_EQ(stored[1].first, first.addDays(1));
    EXPECT_EQ(stored[2].first, first.addDays(2));
    for (int i = 1; i < 3; ++i)
        EXPECT_FALSE(stored[i].second.startsWith(QLatin1String("FREQ=DAILY"))) << stored[i].second.toStdString();
    EXPECT_TRUE(isRunning());
}

// An occurrence of a daily task dragged to another day in the month
// calendar, for this occurrence only: it is detached on its new day and
// keeps its own day as recurrence id; the series and its other occurrences
// stay where they were; the same after a restart.
TEST_F(TasksMonthProgram, AnOccurrenceDraggedAloneIsDetachedOnItsNewDayAndTheSeriesStays)
{
    const QDate tuesday = dayOfCell(1);
    const QString summary = QStringLiteral("Stretch");
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                                  "BEGIN:VTODO\r\nUID:t-stretch\r\nDTSTART;VALUE=DATE:%1\r\nDUE;VALUE=DATE:%1\r\n"
                                  "RRULE:FREQ=DAILY;COUNT=3\r\nSUMMARY:Stretch\r\nEND:VTODO\r\n"
                                  "END:VCALENDAR\r\n")
                       .arg(icsDay(tuesday)));
    const int none = 10037;
    const QDate wednesday = tuesday.addDays(1), thursday = tuesday.addDays(2), saturday = tuesday.addDays(4);
    showMonthCalendar();

    // Wednesday's occurrence to Saturday.
    dragInFirstWeek(2, 5);
    ASSERT_EQ(alerts().size(), 1);
    EXPECT_TRUE(alerts().constFirst().startsWith(QLatin1String("Changing a recurring task"))) << alerts().join(u'|').toStdString();
    answer(QStringLiteral("Only this task"));
    sync();

    const QList<StoredTask> expected{
        {.status = none, .rule = QStringLiteral("FREQ=DAILY;COUNT=3"), .start = tuesday, .due = tuesday},
        {.occurrence = true, .detached = true, .status = none, .recurrenceId = wednesday, .start = saturday,
         .due = saturday}};
    EXPECT_EQ(storedTasks(summary), expected);
    // The Month period covers the grid's week rows from its first cell to
    // the end of the row of the month's last day, so the list shows every
    // day of the first row, also those of the month before.
    const QList<ListedTask> listed{{tuesday, none}, {thursday, none}, {saturday, none}};
    EXPECT_EQ(listedTasks(summary), listed);
    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    EXPECT_EQ(storedTasks(summary), expected);
    EXPECT_EQ(listedTasks(summary), listed);
    EXPECT_TRUE(isRunning());
}


// Only the priority and the status are changed in the list's cells: a
// double-click on a task's type cell is the list's double action (the task
// opens in its window), not an editor of the type.
TEST_F(TasksProgram, ADoubleClickOnTheTypeCellOpensTheTaskInsteadOfEditingIt)
{
    const QString due = QDate::currentDate().addDays(1).toString(QStringLiteral("yyyyMMdd"));
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                                  "BEGIN:VTODO\r\nUID:type-cell\r\nDTSTAMP:20261201T080000Z\r\nDUE;VALUE=DATE:%1\r\n"
                                  "SUMMARY:Book the hall\r\nEND:VTODO\r\nEND:VCALENDAR\r\n")
                       .arg(due));
    showTasks();
    const Locator list = taskList();
    const QList<TableColumn> columns = tableColumns(list);
    const auto typeColumn = std::find_if(columns.begin(), columns.end(),
                                         [](const TableColumn &column) { return column.title == QLatin1String("Type"); });
    ASSERT_NE(typeColumn, columns.end());
    const auto shown = rows(list);
    const auto row = std::find_if(shown.begin(), shown.end(),
                                  [](const QString &cells) { return cells.contains(QLatin1String("Book the hall")); });
    ASSERT_NE(row, shown.end()) << shown.join(u'|').toStdString();
    const QRect rect = rowRect(list, *row);
    ASSERT_TRUE(rect.isValid());
    doubleClick(list, QPoint(typeColumn->left + typeColumn->width / 2, rect.center().y()));
    EXPECT_EVENTUALLY(windowTitles().join(u'|').contains(QLatin1String("Book the hall")))
        << windowTitles().join(u'|').toStdString();
    EXPECT_TRUE(alerts().isEmpty()) << alerts().join(u'|').toStdString();
}

// Imported tasks show the type their file gives: the exact type, or, from
// a writer that names only the family of its type, that family.
TEST_F(TasksProgram, AnImportedTaskShowsTheTypeItsFileGives)
{
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                                  "BEGIN:VTODO\r\nUID:family-only\r\nDTSTAMP:20261201T080000Z\r\n"
                                  "SUMMARY:Plan the kickoff\r\nX-TYPE2:_<?!None!?>_\r\nX-TYPE:_<?!Meeting!?>_\r\nEND:VTODO\r\n"
                                  "BEGIN:VTODO\r\nUID:exact-type\r\nDTSTAMP:20261201T080000Z\r\n"
                                  "SUMMARY:Send the card\r\nX-TYPE2:_<?!Meeting1!?>_\r\nX-TYPE:_<?!Meeting!?>_\r\nEND:VTODO\r\n"
                                  "END:VCALENDAR\r\n"));
    showTasks();
    const Locator list = taskList();
    const struct
    {
        const char *summary;
        const char *type; // the type cell's token (its picture is drawn from it)
    } cases[] = {{"Plan the kickoff", "\t_<?!Meeting!?>_"}, {"Send the card", "\t_<?!Meeting1!?>_"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.summary);
        const QStringList shown = rows(list);
        const auto row = std::find_if(shown.begin(), shown.end(),
                                      [&c](const QString &cells) { return cells.contains(QLatin1String(c.summary)); });
        ASSERT_NE(row, shown.end()) << shown.join(u'|').toStdString();
        EXPECT_TRUE(row->contains(QLatin1String(c.type))) << row->toStdString();
    }
}

// A task source is always selected in the sources outline: a ctrl-click on
// the selected row, or a click below the rows, leaves it selected and its
// tasks shown.
// A task has a search file named after it in the tasks' metadata folder,
// describing it, until the task is deleted.
TEST_F(TasksProgram, ATaskHasItsSearchFileUntilItIsDeleted)
{
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                                  "BEGIN:VTODO\r\nUID:t-passport\r\nDUE;VALUE=DATE:20300105\r\nPRIORITY:1\r\n"
                                  "SUMMARY:Renew the passport\r\nEND:VTODO\r\nEND:VCALENDAR\r\n")
                       .toUtf8());
    const QString title = QStringLiteral("Renew the passport");
    const QList<QVariantList> ids = storeRows(
        Store::Tasks, QStringLiteral("SELECT a_uniqueId FROM t_CalendarElement WHERE a_summary = ?"), {title});
    ASSERT_EQ(ids.size(), 1);
    const QString file = home() + QStringLiteral("/.cache/Metadata/Pelmora/Tasks/") + ids.first().value(0).toString()
                         + QStringLiteral(".nv4task");
    ASSERT_TRUE(eventually([&] { return QFile::exists(file); })) << file.toStdString();
    QFile plist(file);
    ASSERT_TRUE(eventually([&] {
        if (!plist.open(QIODevice::ReadOnly))
            return false;
        const QByteArray bytes = plist.readAll();
        plist.close();
        return bytes.contains("<key>summary</key>") && bytes.contains("<string>Renew the passport</string>")
               && bytes.contains("<string>Highest Priority</string>");
    })) << file.toStdString();

    showTasks();
    ASSERT_TRUE(selectTask(title));
    ASSERT_TRUE(menu(QStringLiteral("Edit > Delete")));
    sync();
    if (!alerts().isEmpty())
        answer(QStringLiteral("Delete"));
    EXPECT_TRUE(eventually([&] { return storedTaskCount(title) == 0; }));
    EXPECT_TRUE(eventually([&] { return !QFile::exists(file); })) << file.toStdString();
}

TEST_F(TasksProgram, TheTaskSourcesKeepTheirSelection)
{
    const Locator sources{.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("taskPluginOutlineView")};
    const QStringList shown = rows(sources);
    ASSERT_FALSE(shown.isEmpty());
    ASSERT_TRUE(eventually([&] { return selectedRows(sources) == QList<int>{0}; }))
        << shown.join(u'|').toStdString();
    const QString title = windowTitles().join(u'|');
    ASSERT_TRUE(selectRow(0, QStringLiteral("ctrl"), sources));
    sync();
    EXPECT_EQ(selectedRows(sources), QList<int>{0}) << "a ctrl-click does not empty the selection";
    const QRect last = rowRect(sources, shown.last());
    ASSERT_TRUE(last.isValid());
    click(sources, QPoint(40, last.bottom() + 30));
    sync();
    EXPECT_EQ(selectedRows(sources), QList<int>{0}) << "a click below the rows does not either";
    EXPECT_EQ(windowTitles().join(u'|'), title);
}

// The calendar-size button in the corner of the "Sources" box switches the
// left column between the regular and the small calendar and says, in its
// tool tip, which size a click gives next.
TEST_F(TasksProgram, TheSourcesSizeButtonSwitchesTheCalendarAndOffersTheOtherSize)
{
    const QString main = QStringLiteral("WABMainWindow");
    const Locator column{.window = main, .name = QStringLiteral("taskHorizSplitView")};
    const Locator toSmall{.window = main, .cls = QStringLiteral("QToolButton"),
                          .text = QStringLiteral("Display small calendar")};
    const Locator toNormal{.window = main, .cls = QStringLiteral("QToolButton"),
                           .text = QStringLiteral("Display normal calendar")};
    const auto width = [&] { return value(column).value(QLatin1String("rect")).toArray().at(2).toInt(); };
    const auto shown = [&](const Locator &button) { return !value(button).isEmpty(); };
    ASSERT_TRUE(eventually([&] { return width() == 248; })) << width();
    ASSERT_TRUE(shown(toSmall));

    click(toSmall);
    EXPECT_EVENTUALLY_EQ(width(), 206);
    EXPECT_TRUE(shown(toNormal)) << "the button offers the regular calendar next";

    click(toNormal);
    EXPECT_EVENTUALLY_EQ(width(), 248);
    EXPECT_TRUE(shown(toSmall));
}

} // namespace
} // namespace programtest
