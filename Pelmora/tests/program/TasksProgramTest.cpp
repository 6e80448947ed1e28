// The tasks module in the assembled program: its add button opens a new
// task's window, and nothing is stored before the window is done; the month
// calendar of tasks moves and retitles a task with the mouse.

#include "ProgramFixture.h"

#include <QDate>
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
        chooseModule(QStringLiteral("Tasks"));
        sync(300);
    }

    int storedTasks(const QString &summary)
    {
        return query(dataFolder() + QStringLiteral("/Tasks.coredata"),
                     QStringLiteral("SELECT COUNT(*) FROM t_CalendarElement WHERE a_summary = ?"), {summary})
            .value(0)
            .value(0)
            .toInt();
    }
};

TEST_F(TasksProgram, TheAddButtonOpensANewTaskWindowThatStoresOnlyWhenDone)
{
    const Locator add{.window = QStringLiteral("WABMainWindow"), .text = QStringLiteral("Add Task")};
    EXPECT_FALSE(value(add).value(QLatin1String("disabled")).toBool()) << "the add button is enabled";
    const int windowsBefore = windowTitles().size();
    click(add);
    sync(500);
    ASSERT_GT(windowTitles().size(), windowsBefore) << windowTitles().join(u'|').toStdString();

    const QString window = QStringLiteral("WTKIconWindow");
    click({.window = window, .cls = QStringLiteral("WTKARTitleTextField")});
    key(QStringLiteral("Ctrl+A"));
    type(QStringLiteral("Water the plants"));
    key(QStringLiteral("Return"));
    EXPECT_EQ(storedTasks(QStringLiteral("Water the plants")), 0) << "nothing stored before the window is done";
    click({.window = window, .cls = QStringLiteral("WABMetalOnOffButton")});
    sync(500);
    closeWindow(QStringLiteral("Water the plants"));
    if (!alerts().isEmpty())
        answer(QStringLiteral("Save"));
    sync(300);
    EXPECT_EQ(storedTasks(QStringLiteral("Water the plants")), 1);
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
        const QList<QVariantList> rows = query(dataFolder() + QStringLiteral("/Tasks.coredata"),
                                               QStringLiteral("SELECT a_dtstart, a_due FROM "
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
    chooseModule(QStringLiteral("Tasks"));
    ASSERT_TRUE(menu(QStringLiteral("View > Month")));
    sync(300);
    // The list/calendar toggles: the calendar.
    click({.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("calendarButton")});
    sync(500);
    const QJsonArray r = value({.window = QStringLiteral("WABMainWindow"), .cls = view}).value(QLatin1String("rect")).toArray();
    ASSERT_EQ(r.size(), 4);
    const int cell = r[2].toInt() / 7;
    const auto cellX = [cell](int column) { return column * cell + cell / 2; };
    // The first week's row: a 44-point header, the day numbers' band, then
    // the first 13-point line of each cell.
    const int firstLine = 44 + 17 + 6;

    // Dragged from Tuesday to Thursday: both days move by two.
    drag({.window = QStringLiteral("WABMainWindow"), .cls = view}, QPoint(cellX(1), firstLine),
         QPoint(cellX(3), firstLine), {}, {QPoint(cellX(1) + 6, firstLine), QPoint(cellX(1) + 12, firstLine)});
    sync(300);
    EXPECT_EQ(stored(QStringLiteral("Tickets")), (Stored{first.addDays(2), first.addDays(2)}));

    // A double click types a new title over it.
    doubleClick({.window = QStringLiteral("WABMainWindow"), .cls = view}, QPoint(cellX(3), firstLine));
    sync(200);
    key(QStringLiteral("Ctrl+A"));
    type(QStringLiteral("Train tickets"));
    key(QStringLiteral("Return"));
    sync(500);
    EXPECT_EQ(stored(QStringLiteral("Train tickets")), (Stored{first.addDays(2), first.addDays(2)}));
    EXPECT_TRUE(isRunning());
}

} // namespace
} // namespace programtest
