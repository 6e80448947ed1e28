// The task source list in the assembled program: the search typed while a
// row is selected stays with that row and comes back to the search field
// when the row is selected again; the calendar above the list is the period
// bar alone for all tasks and the whole month for a period; a smart filter
// made in the rule editor lists the tasks its rule matches; the search and
// the status segment narrow the list; contacts dropped on the list become a
// new task's attendees.

#include "ProgramFixture.h"

#include "platform/testmain/EventuallyChecks.h"

#include <QJsonArray>
#include <QJsonObject>

namespace programtest {
namespace {

const QString kTaskSourcesMain = QStringLiteral("WABMainWindow");
const Locator kTaskSources{.window = kTaskSourcesMain, .name = QStringLiteral("TASK_CRIT_TITLE")};
const Locator kTaskSourcesSearch{.window = kTaskSourcesMain, .cls = QStringLiteral("QLineEdit"),
                                 .name = QStringLiteral("SearchModuleToolbarItem")};
const Locator kTaskSourcesCalendar{.window = kTaskSourcesMain, .cls = QStringLiteral("WTKEnhancedCalendarView")};

class TaskSourceListProgram : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        skipAssistant();
        ASSERT_TRUE(startAndDismissQuestions());
        showTasks();
    }

    // A smart filter listed: the first row after the all row that has a
    // name (headings draw their text, they hold none).
    QString firstSmartFilter()
    {
        const QStringList shown = rows(kTaskSources);
        for (qsizetype row = shown.indexOf(QStringLiteral("All Tasks")) + 1; row > 0 && row < shown.size(); ++row)
            if (!shown.at(row).isEmpty())
                return shown.at(row);
        return {};
    }

    int calendarHeight() { return rectOf(value(kTaskSourcesCalendar)).height(); }

    // Ada dropped from the Data Picker onto the task list; the new task's
    // window is titled, its editing ended, closed and saved. The stored task's status and its
    // attendees' names and addresses.
    void dropAdaAndSave(const QString &title)
    {
        ASSERT_TRUE(menu(QStringLiteral("Window > Data Picker")));
        sync();
        const QStringList offered = rows({.window = QStringLiteral("Data Picker")});
        ASSERT_TRUE(std::any_of(offered.begin(), offered.end(),
                                [](const QString &row) { return row.contains(QLatin1String("Ada")); }))
            << offered.join(u'|').toStdString();
        const int windowsBefore = int(windowTitles().size());
        drop({QStringLiteral("Ada")}, {.window = QStringLiteral("Data Picker")}, taskList());
        sync();
        EXPECT_EVENTUALLY(int(windowTitles().size()) > windowsBefore);
        ASSERT_GT(int(windowTitles().size()), windowsBefore) << windowTitles().join(u'|').toStdString();
        const QString window = QStringLiteral("WTKIconWindow");
        click({.window = window, .cls = QStringLiteral("WTKARTitleTextField")});
        key(QStringLiteral("Ctrl+A"));
        type(title);
        key(QStringLiteral("Return"));
        click({.window = window, .cls = QStringLiteral("WABMetalOnOffButton")});
        sync();
        closeWindow(title);
        if (!alerts().isEmpty())
            answer(QStringLiteral("Save"));
        sync();
    }

    QList<QVariantList> storedTask(const QString &title)
    {
        return storeRows(Store::Tasks, QStringLiteral("SELECT t.a_status, a.a_cn, a.a_email FROM t_CalendarElement t "
                                                      "LEFT JOIN t_Attendee a ON a.r_todo = t.pk WHERE t.a_summary = ?"),
                         {title});
    }

    // A click at `middle` points into the list's status segments (the
    // pending invitations' switch, of the same class, has a name).
    void clickStatusSegment(int middle)
    {
        Locator segments{.window = kTaskSourcesMain, .cls = QStringLiteral("WTKFilterSegmentedControl"), .index = -1};
        const QJsonArray controls = widgets(kTaskSourcesMain, segments.cls);
        for (int i = 0; i < controls.size(); ++i)
            if (controls.at(i).toObject().value(QLatin1String("name")).toString().isEmpty())
                segments.index = i;
        ASSERT_GE(segments.index, 0);
        click(segments, QPoint(middle, 8));
        sync();
    }
};

// A row keeps the search typed while it was selected: another row shows its
// own (none), the first shows the typed text again.
TEST_F(TaskSourceListProgram, EachSelectedRowShowsItsOwnSearchInTheSearchField)
{
    const QString smart = firstSmartFilter();
    ASSERT_FALSE(smart.isEmpty()) << rows(kTaskSources).join(u'|').toStdString();
    ASSERT_TRUE(select(QStringLiteral("All Tasks"), kTaskSources));
    sync();
    focus(kTaskSourcesSearch);
    type(QStringLiteral("zzz"), kTaskSourcesSearch);
    key(QStringLiteral("Return"), kTaskSourcesSearch);
    sync();
    ASSERT_EQ(text(kTaskSourcesSearch), QStringLiteral("zzz"));

    ASSERT_TRUE(select(smart, kTaskSources));
    sync();
    // Empty: the field shows its placeholder.
    EXPECT_EVENTUALLY(!text(kTaskSourcesSearch).contains(QLatin1String("zzz")));
    ASSERT_TRUE(select(QStringLiteral("All Tasks"), kTaskSources));
    sync();
    EXPECT_EVENTUALLY_EQ(text(kTaskSourcesSearch), QStringLiteral("zzz"));
}

// The calendar is 23 points high (its period bar) while all tasks show,
// 238 for a month, a week or a day, whichever menu chose the period.
TEST_F(TaskSourceListProgram, TheCalendarTakesTheHeightOfThePeriodShown)
{
    const struct {
        const char *choose;
        int height;
    } steps[] = {
        {"Tasks > Tasks per week", 238},
        {"Tasks > All Tasks", 23},
        {"Tasks > Tasks per day", 238},
        {"Tasks > Tasks per month", 238},
        {"View > All", 23},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.choose);
        ASSERT_TRUE(menu(QString::fromUtf8(step.choose)));
        sync();
        EXPECT_EVENTUALLY_EQ(calendarHeight(), step.height);
    }
}

// The calendar's arrows, found by the tool tips of the week period, stand
// beside its title where its regular layout puts them, their pictures 10
// points high (the week arrows 10 wide, the year arrows 16); the right week
// arrow shows the next week and the left one the week before again.
TEST_F(TaskSourceListProgram, TheCalendarsArrowsStandBesideTheTitleAndStepTheWeek)
{
    ASSERT_TRUE(menu(QStringLiteral("Tasks > Tasks per week")));
    sync();
    const Locator titleField{.window = kTaskSourcesMain, .cls = QStringLiteral("WTKEnhancedCalendarActionTextField")};
    EXPECT_EVENTUALLY(!text(titleField).isEmpty());
    const QRect title = rectOf(value(titleField));
    const auto arrow = [](const char *tip) {
        return Locator{.window = kTaskSourcesMain, .cls = QStringLiteral("QToolButton"), .text = QString::fromUtf8(tip)};
    };
    // x from the title's left edge, all 6 points below its top (the title
    // is 22 high, the arrows 10, their bottoms 6 above the title's).
    const struct {
        const char *tip;
        QRect fromTitle;
    } arrows[] = {
        {"Previous Year", QRect(5 - 42, 6, 16, 10)},
        {"Previous Week", QRect(26 - 42, 6, 10, 10)},
        {"Next Week", QRect(209 - 42, 6, 10, 10)},
        {"Next Year", QRect(224 - 42, 6, 16, 10)},
    };
    for (const auto &a : arrows) {
        SCOPED_TRACE(a.tip);
        EXPECT_EQ(rectOf(value(arrow(a.tip))), a.fromTitle.translated(title.topLeft()));
    }

    const QString shown = text(titleField);
    click(arrow("Next Week"));
    EXPECT_EVENTUALLY(text(titleField) != shown);
    click(arrow("Previous Week"));
    EXPECT_EVENTUALLY_EQ(text(titleField), shown);
}

// A smart filter made in the rule editor (Tasks > New Smart Filter…) is a
// row of the source list that lists the tasks its rule matches; a value
// holding double quotes is matched as typed. A double click on the row
// opens the editor again with its name, comparison and value, and a rule
// turned to "does not contain" lists the other tasks.
TEST_F(TaskSourceListProgram, ASmartFilterListsTheTasksItsRuleMatchesAndOpensAgainWithItsRule)
{
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                                  "BEGIN:VTODO\r\nUID:smart-1\r\nSUMMARY:Pay the \"Ada\" invoice\r\nEND:VTODO\r\n"
                                  "BEGIN:VTODO\r\nUID:smart-2\r\nSUMMARY:Pay the Ada invoice\r\nEND:VTODO\r\n"
                                  "BEGIN:VTODO\r\nUID:smart-3\r\nSUMMARY:Water the plants\r\nEND:VTODO\r\n"
                                  "END:VCALENDAR\r\n"));
    showTasks();
    const QString editor = QStringLiteral("Smart List");
    const Locator name{.window = editor, .cls = QStringLiteral("QLineEdit")};
    const Locator value{.window = editor, .cls = QStringLiteral("QLineEdit"), .index = 1};
    const Locator comparison{.window = editor, .cls = QStringLiteral("QComboBox"), .index = 2};
    const auto listed = [this] {
        QStringList titles;
        for (const QString &row : rows(taskList()))
            for (const QString &title : {QStringLiteral("Pay the \"Ada\" invoice"), QStringLiteral("Pay the Ada invoice"),
                                         QStringLiteral("Water the plants")})
                if (row.split(u'\t').contains(title))
                    titles << title;
        titles.sort();
        return titles;
    };

    ASSERT_TRUE(menu(QStringLiteral("Tasks > New Smart Filter…")));
    sync();
    ASSERT_TRUE(windowTitles().contains(editor)) << windowTitles().join(u'|').toStdString();
    type(QStringLiteral("Quoted"), name);
    // The first rule: the summary contains the text.
    EXPECT_EQ(text(comparison), QStringLiteral("contains"));
    type(QStringLiteral("\"Ada\""), value);
    answer(QStringLiteral("OK"));
    sync();
    ASSERT_FALSE(windowTitles().contains(editor));
    ASSERT_TRUE(rows(kTaskSources).contains(QStringLiteral("Quoted"))) << rows(kTaskSources).join(u'|').toStdString();
    ASSERT_TRUE(select(QStringLiteral("Quoted"), kTaskSources));
    sync();
    EXPECT_EVENTUALLY_EQ(listed(), QStringList{QStringLiteral("Pay the \"Ada\" invoice")});

    ASSERT_TRUE(select(QStringLiteral("Quoted"), kTaskSources, true));
    sync();
    ASSERT_TRUE(windowTitles().contains(editor)) << windowTitles().join(u'|').toStdString();
    EXPECT_EQ(text(name), QStringLiteral("Quoted"));
    EXPECT_EQ(text(comparison), QStringLiteral("contains"));
    EXPECT_EQ(text(value), QStringLiteral("\"Ada\""));
    focus(comparison);
    key(QStringLiteral("Down"), comparison);
    sync();
    ASSERT_EQ(text(comparison), QStringLiteral("does not contain"));
    // Another comparison starts from an empty value, as the editor gives it.
    type(QStringLiteral("\"Ada\""), value);
    answer(QStringLiteral("OK"));
    sync();
    EXPECT_EVENTUALLY_EQ(listed(), (QStringList{QStringLiteral("Pay the Ada invoice"), QStringLiteral("Water the plants")}));
}

// The search of the main window's field and the status segment over the
// list: the words of a search are all found, whatever the spaces around
// and between them, in any of the summary, location, url and note; a text
// in double quotes is found as one phrase; an empty search lists all
// again. The segment keeps the statuses it names and is chosen again at
// the next start.
TEST_F(TaskSourceListProgram, TheSearchAndTheStatusSegmentNarrowTheListAndTheSegmentHoldsAcrossAStart)
{
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                                  "BEGIN:VTODO\r\nUID:st-1\r\nSUMMARY:Buy milk and eggs\r\nSTATUS:NEEDS-ACTION\r\nEND:VTODO\r\n"
                                  "BEGIN:VTODO\r\nUID:st-2\r\nSUMMARY:Bake the cake\r\nDESCRIPTION:eggs then milk\r\n"
                                  "STATUS:COMPLETED\r\nEND:VTODO\r\n"
                                  "BEGIN:VTODO\r\nUID:st-3\r\nSUMMARY:Milk the cows\r\nLOCATION:Farm with eggs\r\n"
                                  "STATUS:IN-PROCESS\r\nEND:VTODO\r\n"
                                  "BEGIN:VTODO\r\nUID:st-4\r\nSUMMARY:Call Ada\r\nSTATUS:CANCELLED\r\nEND:VTODO\r\n"
                                  "BEGIN:VTODO\r\nUID:st-5\r\nSUMMARY:Water the plants\r\nEND:VTODO\r\n"
                                  "END:VCALENDAR\r\n"));
    showTasks();
    const QStringList all{QStringLiteral("Bake the cake"), QStringLiteral("Buy milk and eggs"), QStringLiteral("Call Ada"),
                          QStringLiteral("Milk the cows"), QStringLiteral("Water the plants")};
    const auto listed = [&] {
        QStringList titles;
        for (const QString &row : rows(taskList()))
            for (const QString &title : all)
                if (row.split(u'\t').contains(title))
                    titles << title;
        titles.sort();
        return titles;
    };
    const auto search = [&](const QString &typed) {
        focus(kTaskSourcesSearch);
        key(QStringLiteral("Ctrl+A"), kTaskSourcesSearch);
        key(QStringLiteral("Backspace"), kTaskSourcesSearch);
        if (!typed.isEmpty())
            type(typed, kTaskSourcesSearch);
        key(QStringLiteral("Return"), kTaskSourcesSearch);
        sync();
    };
    ASSERT_TRUE(select(QStringLiteral("All Tasks"), kTaskSources));
    sync();
    ASSERT_EQ(listed(), all);

    const struct
    {
        const char *typed;
        QStringList found;
    } searches[] = {
        // The cows' location holds "eggs" but its summary "milk": no one
        // attribute holds both words.
        {"  milk   eggs  ", {QStringLiteral("Bake the cake"), QStringLiteral("Buy milk and eggs")}},
        {"\"milk and\"", {QStringLiteral("Buy milk and eggs")}},
        {"\"and milk\"", {}},
        {"", all},
    };
    for (const auto &c : searches) {
        SCOPED_TRACE(c.typed);
        search(QString::fromUtf8(c.typed));
        EXPECT_EVENTUALLY_EQ(listed(), c.found);
    }
    // The source keeps the search as the list read it, its spaces made
    // single: another row and back show it so.
    search(QStringLiteral("  milk   eggs  "));
    ASSERT_TRUE(select(firstSmartFilter(), kTaskSources));
    sync();
    ASSERT_TRUE(select(QStringLiteral("All Tasks"), kTaskSources));
    sync();
    EXPECT_EVENTUALLY_EQ(text(kTaskSourcesSearch), QStringLiteral("milk eggs"));
    search(QString());

    // The segments: all, uncompleted, not started, in process, completed,
    // cancelled, 40, 90, 90, 70, 70 and 70 points wide.
    const struct
    {
        int middle;
        QStringList shown;
    } statuses[] = {
        {85, {QStringLiteral("Buy milk and eggs"), QStringLiteral("Milk the cows"), QStringLiteral("Water the plants")}},
        {175, {QStringLiteral("Buy milk and eggs"), QStringLiteral("Water the plants")}},
        {255, {QStringLiteral("Milk the cows")}},
        {395, {QStringLiteral("Call Ada")}},
        {325, {QStringLiteral("Bake the cake")}},
    };
    for (const auto &c : statuses) {
        SCOPED_TRACE(c.middle);
        ASSERT_NO_FATAL_FAILURE(clickStatusSegment(c.middle));
        EXPECT_EVENTUALLY_EQ(listed(), c.shown);
    }
    ASSERT_EQ(quit(), 0);
    EXPECT_EQ(storedDefault(QStringLiteral("3.8.8_TaskLocalStatusFilterIndex")).toInt(), 4);
    ASSERT_TRUE(startAndDismissQuestions());
    showTasks();
    EXPECT_EVENTUALLY_EQ(listed(), QStringList{QStringLiteral("Bake the cake")});
    ASSERT_NO_FATAL_FAILURE(clickStatusSegment(20));
    EXPECT_EVENTUALLY_EQ(listed(), all);
}

// With the completed tasks shown, the dropped contact's task is a completed
// one with the contact as its attendee; with those in process, one in
// process.
TEST_F(TaskSourceListProgram, ContactsDroppedOnTheListOpenANewTaskWithThemAsAttendees)
{
    ASSERT_NO_FATAL_FAILURE(makeSampleRecords({QStringLiteral("Ada")}, 0));
    showTasks();
    const struct
    {
        int segmentMiddle;
        const char *title;
        int status;
    } cases[] = {
        {325, "Thank Ada", 10031},
        {255, "Ask Ada", 10034},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        ASSERT_NO_FATAL_FAILURE(clickStatusSegment(c.segmentMiddle));
        ASSERT_NO_FATAL_FAILURE(dropAdaAndSave(QString::fromUtf8(c.title)));
        QList<QVariantList> stored;
        EXPECT_EVENTUALLY((stored = storedTask(QString::fromUtf8(c.title))).size() == 1);
        ASSERT_EQ(stored.size(), 1);
        EXPECT_EQ(stored[0][0].toInt(), c.status);
        EXPECT_TRUE(stored[0][1].toString().contains(QLatin1String("Ada"))
                    || stored[0][2].toString().contains(QLatin1String("Ada")))
            << stored[0][1].toString().toStdString() << " " << stored[0][2].toString().toStdString();
    }
}

} // namespace
} // namespace programtest
