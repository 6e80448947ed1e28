// The Tasks tab of contacts as a view: one fetch for a burst of contact
// changes, nothing for 200 contacts, fetching again only after saves that
// change attendees, the count line and the remove button, and the rendered
// tab.

#include "TasksModule2Fixture.h"

#include "WABCategorySortDescriptor.h"
#include "WABColumnIdentifiers.h"
#include "WABTaskForContactColumns.h"
#include "WABTaskForContactController.h"
#include "WABTaskForContactQuery.h"

#include "platform/foundation/Log.h"
#include "platform/testmain/GalleryHelper.h"

#include "WTKFilterSegmentedControl.h"

#include <QAbstractButton>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimeZone>

#include <sqlite3.h>

#include <algorithm>

namespace {

QStringList &loggedLines()
{
    static QStringList lines;
    return lines;
}

class TasksModuleForContactView : public TasksModule2
{
protected:
    void SetUp() override
    {
        TasksModule2::SetUp();
        auto &defaults = platform::UserDefaults::standardUserDefaults();
        defaults.removeObjectForKey(WABTaskForContactQuery::periodKey);
        defaults.setBool(true, WABTaskForContactController::removeButtonKey);
        ann = addTask(QStringLiteral("Call Ann"));
        addAttendee(ann, QStringLiteral("ann-uid"), {});
        bo = addTask(QStringLiteral("Send Bo the plans"));
        addAttendee(bo, QStringLiteral("bo-uid"), {});
        ASSERT_TRUE(store()->saveToArchive());
    }
    void TearDown() override
    {
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(WABTaskForContactController::removeButtonKey);
        TasksModule2::TearDown();
    }
    QStringList shown(const WABTaskForContactController &tab) const
    {
        QStringList titles;
        for (WBRKTodo *task : tab.arrangedObjects())
            titles << task->summary();
        return titles;
    }

    WBRKTodo *ann = nullptr, *bo = nullptr;
};

TEST_F(TasksModuleForContactView, ABurstOfContactChangesRunsOneFetchAnd200ContactsShowNothing)
{
    WABTaskForContactController tab([this] { return store(); });
    tab.displayView();
    tab.updateTasksWithContacts({QStringLiteral("bo-uid")});
    tab.updateTasksWithContacts({QStringLiteral("ann-uid"), QStringLiteral("bo-uid")});
    EXPECT_TRUE(tab.arrangedObjects().isEmpty()) << "the fetch waits for the event loop";
    ASSERT_TRUE(tab.hasPendingFetch());
    tab.fetchNow();
    EXPECT_FALSE(tab.hasPendingFetch());
    EXPECT_EQ(shown(tab), QStringList({QStringLiteral("Call Ann"), QStringLiteral("Send Bo the plans")}))
        << "by title, the last contacts asked";
    EXPECT_EQ(tab.tasksFoundTextField()->text(), QStringLiteral("2 tasks"));

    QStringList many{QStringLiteral("ann-uid")};
    while (many.size() < 200)
        many << QStringLiteral("someone-%1").arg(many.size());
    tab.updateTasksWithContacts(many);
    EXPECT_FALSE(tab.hasPendingFetch());
    EXPECT_TRUE(tab.arrangedObjects().isEmpty());
    EXPECT_TRUE(tab.contacts().isEmpty());
    EXPECT_EQ(tab.tasksFoundTextField()->text(), QStringLiteral("No task"));
}

TEST_F(TasksModuleForContactView, OnlySavesThatChangeAttendeesFetchAgain)
{
    WABTaskForContactController tab([this] { return store(); });
    tab.displayView();
    tab.updateTasksWithContacts({QStringLiteral("ann-uid")});
    tab.fetchNow();
    ASSERT_EQ(shown(tab), QStringList{QStringLiteral("Call Ann")});

    ann->setSummary(QStringLiteral("Call Ann back"));
    ASSERT_TRUE(store()->saveToArchive());
    EXPECT_FALSE(tab.hasPendingFetch()) << "a title-only save does not fetch";

    addAttendee(bo, QStringLiteral("ann-uid"), {});
    ASSERT_TRUE(store()->saveToArchive());
    ASSERT_TRUE(tab.hasPendingFetch());
    tab.fetchNow();
    EXPECT_EQ(shown(tab), QStringList({QStringLiteral("Call Ann back"), QStringLiteral("Send Bo the plans")}));
}

TEST_F(TasksModuleForContactView, CountLineRemoveButtonAndPeriod)
{
    const struct
    {
        int rows;
        const char *line;
    } lines[] = {{0, "No task"}, {1, "1 task"}, {2, "2 tasks"}, {31, "31 tasks"}};
    for (const auto &l : lines)
        EXPECT_EQ(WABTaskForContactController::countLine(l.rows), QString::fromLatin1(l.line));

    platform::UserDefaults::standardUserDefaults().setInteger(7, WABTaskForContactQuery::periodKey);
    WABTaskForContactController tab([this] { return store(); });
    tab.displayView();
    EXPECT_EQ(tab.filterSegmentedControl()->selectedSegment(), 0) << "an unknown period shows as all";
    tab.updateTasksWithContacts({QStringLiteral("ann-uid")});
    tab.fetchNow();
    ASSERT_NE(tab.removeTaskButton(), nullptr);
    EXPECT_FALSE(tab.removeTaskButton()->isEnabled());
    tab.taskTableView()->selectRow(0);
    EXPECT_TRUE(tab.removeTaskButton()->isEnabled());
    EXPECT_EQ(tab.selectedObjects(), QList<WBRKTodo *>{ann});

    tab.filterSegmentedControlActivated(3);
    EXPECT_EQ(platform::UserDefaults::standardUserDefaults().integerForKey(WABTaskForContactQuery::periodKey), 3);
    EXPECT_FALSE(tab.removeTaskButton()->isEnabled());
    tab.fetchNow();
    EXPECT_EQ(shown(tab), QStringList{QStringLiteral("Call Ann")}) << "an undated task is in every period";
}

// The tab's headers sort as the tasks list does: due dates within one
// minute of one day count as equal, so the title decides between them, and
// an undated task goes last; the category column follows the user's order
// of task categories, a task without one where "No Category" stands.
TEST_F(TasksModuleForContactView, DueDateAndCategoryHeadersSortAsInTheTasksList)
{
    WABCategorySortDescriptor::setCategoryOrder([](qint16 type) {
        return type == WABCategory::taskCategoryType
                   ? QStringList{QStringLiteral("cat-home"), QStringLiteral("0"), QStringLiteral("cat-work")}
                   : QStringList();
    });
    const QDateTime ten(QDate(2026, 3, 2), QTime(10, 0, 10), QTimeZone::systemTimeZone());
    const struct
    {
        const char *summary;
        const char *category;
        QDateTime due;
    } tasks[] = {{"report", "cat-work", ten}, {"laundry", "cat-home", ten.addSecs(30)}};
    for (const auto &t : tasks) {
        WBRKTodo *task = addTask(QString::fromLatin1(t.summary));
        task->setPrimaryCategoryId(QString::fromLatin1(t.category));
        task->setDue(t.due);
        addAttendee(task, QStringLiteral("ann-uid"), {});
    }
    ASSERT_TRUE(store()->saveToArchive());
    platform::UserDefaults::standardUserDefaults().setInteger(0, WABTaskForContactQuery::periodKey);

    WABTaskForContactController tab([this] { return store(); });
    tab.displayView();
    tab.updateTasksWithContacts({QStringLiteral("ann-uid")});
    tab.fetchNow();
    const auto click = [&tab](const QString &column) {
        Q_EMIT tab.taskTableView()->horizontalHeader()->sectionClicked(
            int(WABTaskForContactColumns::identifiers().indexOf(column)));
    };
    click(TASK_DUEDATE);
    EXPECT_EQ(shown(tab), (QStringList{"laundry", "report", "Call Ann"}));
    click(TASK_DUEDATE);
    EXPECT_EQ(shown(tab), (QStringList{"Call Ann", "laundry", "report"})) << "reversed, the title still decides";
    click(TASK_LABEL);
    EXPECT_EQ(shown(tab), (QStringList{"laundry", "Call Ann", "report"}));
    click(TASK_LABEL);
    EXPECT_EQ(shown(tab), (QStringList{"report", "Call Ann", "laundry"}));
    WABCategorySortDescriptor::setCategoryOrder({});
}

// A fetch that fails (the store's table is gone) lists no task; the error
// is shown to the user and logged under the tab's class and command.
TEST_F(TasksModuleForContactView, AFailedFetchListsNoTaskAndIsShownAndLogged)
{
    WABTaskForContactController tab([this] { return store(); });
    tab.displayView();
    tab.updateTasksWithContacts({QStringLiteral("ann-uid")});
    tab.fetchNow();
    ASSERT_EQ(shown(tab), QStringList{QStringLiteral("Call Ann")});
    alerts.clear();

    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(dir.filePath(QStringLiteral("Tasks.coredata"))).constData(), &db),
              SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "DROP TABLE \"t_CalendarElement\"", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    loggedLines().clear();
    platform::setLogSink([](const QString &line) { loggedLines().append(line); });
    tab.updateTasksWithContacts({QStringLiteral("ann-uid")});
    tab.fetchNow();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !alerts.isEmpty(); }, 5000));
    platform::setLogSink(nullptr);
    EXPECT_TRUE(tab.arrangedObjects().isEmpty());
    EXPECT_EQ(tab.tasksFoundTextField()->text(), QStringLiteral("No task"));
    ASSERT_FALSE(alerts.isEmpty());
    EXPECT_EQ(alerts.first().style, platform::AlertRequest::Style::Critical);
    EXPECT_TRUE(std::any_of(loggedLines().cbegin(), loggedLines().cend(), [](const QString &line) {
        return line.contains(QLatin1String(
            "WABTaskForContactController,_fetchAndLoadArrayControllerWithFetchRequest: error during fetch execution:"));
    })) << loggedLines().join(u'|').toStdString();
}

// The table draws lines between its columns, always shows its vertical
// scroller and the horizontal one only when the columns are wider.
TEST_F(TasksModuleForContactView, TheTableDrawsColumnLinesAndAlwaysShowsItsVerticalScroller)
{
    WABTaskForContactController tab([this] { return store(); });
    QWidget *view = tab.displayView();
    view->resize(560, 180);
    view->show();
    QTableView *table = tab.taskTableView();
    EXPECT_EQ(table->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(table->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    EXPECT_TRUE(table->verticalScrollBar()->isVisible()) << "shown with no row to scroll";

    // Below the rows (there are none) only the lines are drawn: the pixel
    // at each shown column's right edge differs from the one beside it.
    const QImage image = table->viewport()->grab().toImage();
    const QHeaderView *header = table->horizontalHeader();
    const int y = image.height() / 2;
    int lines = 0;
    for (int visual = 0; visual + 1 < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical))
            continue;
        const int x = header->sectionViewportPosition(logical) + header->sectionSize(logical) - 1;
        if (x < 3 || x >= image.width())
            continue;
        EXPECT_NE(image.pixel(x, y), image.pixel(x - 2, y)) << "no line after column " << logical;
        ++lines;
    }
    EXPECT_GT(lines, 0);
}

TEST_F(TasksModuleForContactView, RenderedTab)
{
    addAttendee(bo, QStringLiteral("ann-uid"), {});
    ASSERT_TRUE(store()->saveToArchive());
    WABTaskForContactController tab([this] { return store(); });
    QWidget *view = tab.displayView();
    tab.addTaskButtonEnabled(true);
    view->resize(560, 180);
    view->show();
    tab.updateTasksWithContacts({QStringLiteral("ann-uid")});
    tab.fetchNow();
    tab.taskTableView()->selectRow(1);
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("tasks-of-a-contact-tab"), galleryGrab(*view)));
    EXPECT_EQ(tab.tasksFoundTextField()->text(), QStringLiteral("2 tasks"));
}

} // namespace
