// The task commands of the menus in the assembled program, for the task
// selected in the list: the Tasks menu's categories tick the selected
// task's categories, its priorities set and tick the selected tasks'
// priority.

#include "ProgramFixture.h"

#include "platform/testmain/EventuallyChecks.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>

namespace programtest {
namespace {

class TaskMenusProgram : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        skipAssistant();
        ASSERT_TRUE(startAndDismissQuestions());
        const QString due = QDate::currentDate().addDays(2).toString(QStringLiteral("yyyyMMdd"));
        importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                                      "BEGIN:VTODO\r\nUID:menus-plain\r\nDTSTAMP:20261201T080000Z\r\nDUE;VALUE=DATE:%1\r\n"
                                      "SUMMARY:Plan the launch\r\nEND:VTODO\r\n"
                                      "BEGIN:VTODO\r\nUID:menus-other\r\nDTSTAMP:20261201T080000Z\r\nDUE;VALUE=DATE:%1\r\n"
                                      "SUMMARY:Water the plants\r\nEND:VTODO\r\n"
                                      "END:VCALENDAR\r\n")
                           .arg(due));
        showTasks();
    }

    // The stored priorities of the tasks of that title.
    QList<int> storedPriorities(const QString &title)
    {
        QList<int> priorities;
        for (const QVariantList &row :
             storeRows(Store::Tasks, QStringLiteral("SELECT a_priority FROM t_CalendarElement WHERE a_summary = ?"),
                       {title}))
            priorities << row.value(0).toInt();
        return priorities;
    }

    // The height of the Links, File Attachments and Invitations tabs under
    // the task list; 0 while they are closed.
    int tabsHeight()
    {
        int height = 0;
        for (const QJsonValue &widget : widgets(QStringLiteral("WABMainWindow"), QStringLiteral("WABRecordTabsPane")))
            height = std::max(height, widget.toObject().value(QLatin1String("rect")).toArray().at(3).toInt());
        return height;
    }

    // The first category of the Tasks menu other than "No Category".
    QString someCategory()
    {
        for (const QString &title : submenuOf(QStringLiteral("Tasks"), QStringLiteral("Categories")).titles)
            if (title != QLatin1String("No Category") && !title.endsWith(QLatin1String("...")))
                return title;
        return {};
    }
};

// A task marked from the Tasks menu shows that category ticked there while
// it is selected; another task, without categories, shows none ticked.
TEST_F(TaskMenusProgram, TheTasksMenuTicksTheCategoriesOfTheSelectedTask)
{
    const QString category = someCategory();
    ASSERT_FALSE(category.isEmpty()) << submenuOf(QStringLiteral("Tasks"), QStringLiteral("Categories")).titles.join(u'|').toStdString();
    ASSERT_TRUE(selectTask(QStringLiteral("Plan the launch")));
    sync();
    ASSERT_TRUE(menu(QStringLiteral("Tasks > Categories > ") + category));
    sync();
    EXPECT_EVENTUALLY_EQ(submenuOf(QStringLiteral("Tasks"), QStringLiteral("Categories")).ticked, QStringList{category});

    ASSERT_TRUE(selectTask(QStringLiteral("Water the plants")));
    sync();
    EXPECT_EQ(submenuOf(QStringLiteral("Tasks"), QStringLiteral("Categories")).ticked, QStringList());
    EXPECT_TRUE(menuEnabled(QStringLiteral("Tasks > Categories > ") + category));
}

// Tasks > Priority offers the star counts, highest first, each setting the
// selected tasks' priority and storing it; one selected task ticks its own
// priority, two tick none but both take the one chosen; with no task
// selected the items are disabled.
TEST_F(TaskMenusProgram, TheTasksMenuSetsAndTicksThePriorityOfTheSelection)
{
    const QString priority = QStringLiteral("Tasks > Priority > ");
    const QStringList labels{QStringLiteral("Highest Priority"), QStringLiteral("High Priority"),
                             QStringLiteral("Normal Priority"), QStringLiteral("Low Priority"),
                             QStringLiteral("Lowest Priority"), QStringLiteral("None")};
    ASSERT_TRUE(selectTask(QStringLiteral("Plan the launch")));
    EXPECT_EQ(submenuOf(QStringLiteral("Tasks"), QStringLiteral("Priority")).titles, labels);
    EXPECT_EQ(submenuOf(QStringLiteral("Tasks"), QStringLiteral("Priority")).ticked, QStringList{QStringLiteral("None")});

    ASSERT_TRUE(menu(priority + QStringLiteral("High Priority")));
    EXPECT_EVENTUALLY_EQ(storedPriorities(QStringLiteral("Plan the launch")), QList<int>{4});
    EXPECT_EQ(storedPriorities(QStringLiteral("Water the plants")), QList<int>{0});
    EXPECT_EVENTUALLY_EQ(submenuOf(QStringLiteral("Tasks"), QStringLiteral("Priority")).ticked,
                         QStringList{QStringLiteral("High Priority")});

    ASSERT_TRUE(selectTask(QStringLiteral("Water the plants"), QStringLiteral("ctrl")));
    const SubmenuItems two = submenuOf(QStringLiteral("Tasks"), QStringLiteral("Priority"));
    EXPECT_EQ(two.ticked, QStringList());
    EXPECT_EQ(two.enabled, labels);
    ASSERT_TRUE(menu(priority + QStringLiteral("Lowest Priority")));
    EXPECT_EVENTUALLY_EQ(storedPriorities(QStringLiteral("Plan the launch")), QList<int>{1});
    EXPECT_EVENTUALLY_EQ(storedPriorities(QStringLiteral("Water the plants")), QList<int>{1});

    ASSERT_TRUE(selectTask(QStringLiteral("Water the plants"), QStringLiteral("ctrl")));
    ASSERT_TRUE(selectTask(QStringLiteral("Plan the launch"), QStringLiteral("ctrl")));
    EXPECT_EVENTUALLY_EQ(submenuOf(QStringLiteral("Tasks"), QStringLiteral("Priority")).enabled, QStringList());
}

// The show/hide tabs button under the task list closes the Links,
// File Attachments and Invitations tabs and opens them again at the height
// they had.
TEST_F(TaskMenusProgram, TheTabsButtonClosesAndReopensTheTabsUnderTheList)
{
    EXPECT_EVENTUALLY(tabsHeight() > 50);
    const int open = tabsHeight();
    click({.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("showTabsButton")});
    EXPECT_EVENTUALLY_EQ(tabsHeight(), 0);
    click({.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("showTabsButton")});
    EXPECT_EVENTUALLY_EQ(tabsHeight(), open);
}

// A double click on the divider above the tabs closes them too (the list
// takes their room); the height they had is kept with the divider, so the
// tabs button opens them again at that height. A single click on the
// divider closes nothing.
TEST_F(TaskMenusProgram, ADoubleClickOnTheDividerClosesTheTabsAndTheButtonReopensThem)
{
    const Locator divider{.window = QStringLiteral("WABMainWindow"),
                          .name = QStringLiteral("qt_splithandle_WABRecordTabsPane")};
    EXPECT_EVENTUALLY(tabsHeight() > 50);
    const int open = tabsHeight();
    click(divider);
    sync();
    EXPECT_EQ(tabsHeight(), open);
    doubleClick(divider);
    EXPECT_EVENTUALLY_EQ(tabsHeight(), 0);
    click({.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("showTabsButton")});
    EXPECT_EVENTUALLY_EQ(tabsHeight(), open);
}

} // namespace
} // namespace programtest
