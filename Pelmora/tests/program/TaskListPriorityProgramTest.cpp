// The priority column of the task list in the assembled program: a click
// along a row's level bar sets the task's priority and stores it; a
// repeating task asks first, and Cancel keeps it; a received invitation's
// priority is left to its organizer. The button at the right of an
// occurrence's title opens the task it repeats. The details pane's priority
// row is the toolkit's level slider: a drag along its squares sets the
// level once the drag ends.

#include "ProgramFixture.h"

#include "platform/testmain/EventuallyChecks.h"

#include <QDate>
#include <QPoint>

#include <algorithm>

namespace programtest {
namespace {

class TaskListPriorityProgram : public ProgramFixture
{
protected:
    void startWithTasks(const QString &todos)
    {
        skipAssistant();
        ASSERT_TRUE(startAndDismissQuestions());
        importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n%1"
                                      "END:VCALENDAR\r\n")
                           .arg(todos));
        showTasks();
    }

    static QString due(int days) { return QDate::currentDate().addDays(days).toString(QStringLiteral("yyyyMMdd")); }

    // The stored priorities of the tasks of that title, in store order.
    QList<int> storedPriorities(const QString &title)
    {
        QList<int> priorities;
        for (const QVariantList &row :
             storeRows(Store::Tasks, QStringLiteral("SELECT a_priority FROM t_CalendarElement WHERE a_summary = ?"),
                       {title}))
            priorities << row.value(0).toInt();
        return priorities;
    }

    // The first listed row of that title, as the list shows it.
    QString listedRow(const QString &title)
    {
        const QStringList shown = rows(taskList());
        const auto row = std::find_if(shown.begin(), shown.end(),
                                      [&](const QString &cells) { return cells.split(u'\t').contains(title); });
        return row == shown.end() ? QString() : *row;
    }

    // A click on square `level` (1 to 5) of the priority bar of the first
    // row of that title: the bar is 65 points of five 13-point squares
    // centred in the cell.
    void clickPriority(const QString &title, int level)
    {
        const QString row = listedRow(title);
        ASSERT_FALSE(row.isEmpty()) << rows(taskList()).join(u'|').toStdString();
        const QRect rect = rowRect(taskList(), row);
        ASSERT_TRUE(rect.isValid());
        const QList<TableColumn> columns = tableColumns(taskList());
        const auto priority = std::find_if(columns.begin(), columns.end(),
                                           [](const TableColumn &c) { return c.title == QLatin1String("Priority"); });
        ASSERT_NE(priority, columns.end());
        const int barStart = priority->left + (priority->width - 65) / 2 + 1;
        click(taskList(), QPoint(barStart + 13 * level - 6, rect.center().y()));
        sync();
    }
};

TEST_F(TaskListPriorityProgram, AClickOnTheLevelBarSetsAndStoresThePriority)
{
    ASSERT_NO_FATAL_FAILURE(startWithTasks(QStringLiteral("BEGIN:VTODO\r\nUID:prio-plain\r\nDTSTAMP:20261201T080000Z\r\n"
                                                          "DUE;VALUE=DATE:%1\r\nSUMMARY:Book the venue\r\nEND:VTODO\r\n")
                                               .arg(due(3))));
    ASSERT_EQ(storedPriorities(QStringLiteral("Book the venue")), QList<int>{0});
    ASSERT_NO_FATAL_FAILURE(clickPriority(QStringLiteral("Book the venue"), 3));
    EXPECT_TRUE(alerts().isEmpty()) << alerts().join(u'|').toStdString();
    EXPECT_EVENTUALLY_EQ(storedPriorities(QStringLiteral("Book the venue")), QList<int>{3});
    // The row shows the new level.
    EXPECT_TRUE(listedRow(QStringLiteral("Book the venue")).split(u'\t').contains(QStringLiteral("3")))
        << listedRow(QStringLiteral("Book the venue")).toStdString();
    // A lower square lowers it again.
    ASSERT_NO_FATAL_FAILURE(clickPriority(QStringLiteral("Book the venue"), 1));
    EXPECT_EVENTUALLY_EQ(storedPriorities(QStringLiteral("Book the venue")), QList<int>{1});

    // A drag along the row's bar gives the level under the release; one
    // that leaves the row gives nothing.
    const QString row = listedRow(QStringLiteral("Book the venue"));
    const QRect rect = rowRect(taskList(), row);
    const QList<TableColumn> columns = tableColumns(taskList());
    const auto priority = std::find_if(columns.begin(), columns.end(),
                                       [](const TableColumn &c) { return c.title == QLatin1String("Priority"); });
    ASSERT_NE(priority, columns.end());
    const int barStart = priority->left + (priority->width - 65) / 2 + 1;
    const auto square = [&](int level, int y) { return QPoint(barStart + 13 * level - 6, y); };
    drag(taskList(), square(1, rect.center().y()), square(5, rect.center().y()));
    sync();
    EXPECT_EVENTUALLY_EQ(storedPriorities(QStringLiteral("Book the venue")), QList<int>{5});
    drag(taskList(), square(5, rect.center().y()), square(2, rect.bottom() + 3 * rect.height()));
    sync();
    EXPECT_EQ(storedPriorities(QStringLiteral("Book the venue")), QList<int>{5});
    EXPECT_TRUE(isRunning());
}

// A repeating task asks before its priority changes: Cancel keeps it, the
// other answer changes the task and its occurrences.
TEST_F(TaskListPriorityProgram, ARepeatingTaskAsksAndCancelKeepsItsPriority)
{
    ASSERT_NO_FATAL_FAILURE(startWithTasks(
        QStringLiteral("BEGIN:VTODO\r\nUID:prio-weekly\r\nDTSTAMP:20261201T080000Z\r\nDTSTART;VALUE=DATE:%1\r\n"
                       "DUE;VALUE=DATE:%1\r\nRRULE:FREQ=WEEKLY;COUNT=3\r\nSUMMARY:Water the palms\r\nEND:VTODO\r\n")
            .arg(due(0))));
    const QString title = QStringLiteral("Water the palms");
    const QList<int> before = storedPriorities(title);
    ASSERT_FALSE(before.isEmpty());
    ASSERT_NO_FATAL_FAILURE(clickPriority(title, 4));
    const QString asked = alerts().join(u'\n');
    const bool source = asked.contains(QLatin1String("Changing a task \"source\" of occurrences"));
    ASSERT_TRUE(source || asked.contains(QLatin1String("Changing a recurring task"))) << asked.toStdString();
    answer(QStringLiteral("Cancel"));
    sync();
    EXPECT_EQ(storedPriorities(title), before);

    ASSERT_NO_FATAL_FAILURE(clickPriority(title, 4));
    ASSERT_FALSE(alerts().isEmpty());
    answer(source ? QStringLiteral("OK") : QStringLiteral("All tasks"));
    EXPECT_EVENTUALLY_EQ(storedPriorities(title), QList<int>(before.size(), 4));
    EXPECT_TRUE(isRunning());
}

// The details pane's priority slider is the level slider of the toolkit:
// five squares, set by a drag along them. The task takes the level where
// the drag ends; a repeating task asks once for the whole drag, and Cancel
// puts the squares back.
TEST_F(TaskListPriorityProgram, TheDetailsPanesLevelSliderSetsThePriorityWhereADragEnds)
{
    ASSERT_NO_FATAL_FAILURE(startWithTasks(
        QStringLiteral("BEGIN:VTODO\r\nUID:slide-plain\r\nDTSTAMP:20261201T080000Z\r\nDUE;VALUE=DATE:%1\r\n"
                       "PRIORITY:5\r\nSUMMARY:Hang the posters\r\nEND:VTODO\r\n"
                       "BEGIN:VTODO\r\nUID:slide-weekly\r\nDTSTAMP:20261201T080000Z\r\nDTSTART;VALUE=DATE:%1\r\n"
                       "DUE;VALUE=DATE:%1\r\nRRULE:FREQ=WEEKLY;COUNT=3\r\nPRIORITY:5\r\nSUMMARY:Sweep the yard\r\nEND:VTODO\r\n")
            .arg(due(1))));
    // (A task with a priority: read mode leaves out the row of one without.)
    const QString main = QStringLiteral("WABMainWindow");
    const Locator slider{.window = main, .cls = QStringLiteral("WTKLevelSlider")};
    // The square `level` (1 to 5) of the slider's 65-point bar.
    const auto square = [&](int level) {
        const QRect bounds = rectOf(widgets(main, QStringLiteral("WTKLevelSlider")).first().toObject());
        const int barStart = (bounds.width() - 65) / 2 + 1;
        return QPoint(barStart + 13 * level - 6, bounds.height() / 2);
    };

    ASSERT_NE(storedPriorities(QStringLiteral("Hang the posters")), QList<int>{4});
    ASSERT_TRUE(selectTask(QStringLiteral("Hang the posters")));
    sync();
    ASSERT_EQ(widgets(main, QStringLiteral("WTKLevelSlider")).size(), 1)
        << "the priority row shows the level squares";
    drag(slider, square(1), square(4));
    sync();
    EXPECT_TRUE(alerts().isEmpty()) << alerts().join(u'|').toStdString();
    EXPECT_EVENTUALLY_EQ(storedPriorities(QStringLiteral("Hang the posters")), QList<int>{4});

    const QString weekly = QStringLiteral("Sweep the yard");
    const QList<int> before = storedPriorities(weekly);
    ASSERT_FALSE(before.isEmpty());
    ASSERT_NE(before.first(), 5);
    ASSERT_TRUE(selectTask(weekly));
    sync();
    drag(slider, square(1), square(5));
    sync();
    // One question for the whole drag, not one per square crossed.
    ASSERT_EQ(alerts().size(), 1) << alerts().join(u'|').toStdString();
    answer(QStringLiteral("Cancel"));
    sync();
    EXPECT_TRUE(alerts().isEmpty()) << alerts().join(u'|').toStdString();
    EXPECT_EQ(storedPriorities(weekly), before);
    EXPECT_EQ(value(slider).value(QLatin1String("value")).toInt(), before.first()) << "the squares are put back";
    EXPECT_TRUE(isRunning());
}

TEST_F(TaskListPriorityProgram, AnOccurrencesTitleButtonOpensItsSource)
{
    ASSERT_NO_FATAL_FAILURE(startWithTasks(
        QStringLiteral("BEGIN:VTODO\r\nUID:title-weekly\r\nDTSTAMP:20261201T080000Z\r\nDTSTART;VALUE=DATE:%1\r\n"
                       "DUE;VALUE=DATE:%1\r\nRRULE:FREQ=DAILY;COUNT=10\r\nSUMMARY:Feed the cat\r\nEND:VTODO\r\n")
            .arg(due(0))));
    // The week's tasks: the occurrences of the repeating task.
    ASSERT_TRUE(menu(QStringLiteral("Tasks > Tasks per week")));
    sync();
    const QString title = QStringLiteral("Feed the cat");
    const QString row = listedRow(title);
    ASSERT_FALSE(row.isEmpty()) << rows(taskList()).join(u'|').toStdString();
    const QRect rect = rowRect(taskList(), row);
    ASSERT_TRUE(rect.isValid());
    const QList<TableColumn> columns = tableColumns(taskList());
    const auto titleColumn = std::find_if(columns.begin(), columns.end(), [](const TableColumn &c) {
        return c.title == QLatin1String("Title") || c.title == QLatin1String("Summary");
    });
    QStringList titles;
    for (const TableColumn &column : columns)
        titles << column.title;
    ASSERT_NE(titleColumn, columns.end()) << titles.join(u'|').toStdString();
    const int windowsBefore = int(windowTitles().size());
    click(taskList(), QPoint(titleColumn->left + titleColumn->width - 10, rect.center().y()));
    sync();
    EXPECT_EVENTUALLY(int(windowTitles().size()) > windowsBefore);
    EXPECT_TRUE(windowTitles().join(u'|').contains(title)) << windowTitles().join(u'|').toStdString();
}

TEST_F(TaskListPriorityProgram, AnInvitationsPriorityIsLeftToTheOrganizer)
{
    skipAssistant();
    const QString path = writeInvitationFile(
        QStringLiteral("priority-invitation.ics"),
        QStringLiteral("BEGIN:VTODO\r\nUID:prio-invitation\r\nDTSTAMP:20261201T080000Z\r\nDUE:%1T150000Z\r\n"
                       "SUMMARY:Sign the lease\r\n")
                .arg(due(2))
            + invitationPeople(false) + QStringLiteral("END:VTODO\r\n"));
    ASSERT_NO_FATAL_FAILURE(startOnCalendarFile(path));
    showTasks();
    const QList<int> before = storedPriorities(QStringLiteral("Sign the lease"));
    ASSERT_EQ(before.size(), 1);
    ASSERT_NO_FATAL_FAILURE(clickPriority(QStringLiteral("Sign the lease"), 5));
    const QString shown = alerts().join(u'\n');
    EXPECT_TRUE(shown.contains(QLatin1String("You were invited to this task"))
                && shown.contains(QLatin1String("Only the organizer person can modify this task.")))
        << alerts().join(u'|').toStdString();
    if (!alerts().isEmpty())
        answer(QStringLiteral("OK"));
    sync();
    EXPECT_EQ(storedPriorities(QStringLiteral("Sign the lease")), before);
}

} // namespace
} // namespace programtest
