// The order of the task table: what a click on a column's header sorts by
// (and a second click reverses), due dates of one minute counting as equal,
// categories in the user's order, and the order kept at quit.

#include "TasksModuleListFixture.h"

#include "WABCategorySortDescriptor.h"
#include "WABColumnIdentifiers.h"
#include "WABTaskForContactColumns.h"
#include "WABTaskListSort.h"

#include "platform/foundation/KeyedArchiver.h"

#include <QHeaderView>
#include <QTableView>
#include <QTimeZone>

namespace {

using platform::SortDescriptor;

QStringList keysOf(const QList<SortDescriptor> &descriptors)
{
    QStringList keys;
    for (const SortDescriptor &descriptor : descriptors)
        keys << (descriptor.ascending ? QString() : QStringLiteral("-")) + descriptor.key;
    return keys;
}

} // namespace

TEST(TasksModuleListSortRules, HeaderClicks)
{
    const QList<SortDescriptor> byTitle = WABTaskListSort::defaultDescriptors();
    const struct
    {
        const char *what;
        QList<SortDescriptor> current;
        QString column;
        QStringList sorted;
    } cases[] = {
        {"the column sorted first turns", byTitle, TASK_TITLE, {"-summary", "uniqueId"}},
        {"another column comes first", byTitle, TASK_PRIORITY, {"priority", "summary", "uniqueId"}},
        {"its former place is dropped", {SortDescriptor("summary"), SortDescriptor("due", false)}, TASK_DUEDATE,
         {"due", "summary"}},
        {"attendees by their count", {}, TASK_PEOPLE, {"showAttendees.@count"}},
        {"picture columns do not sort", byTitle, TASK_TYPEIMAGE, {"summary", "uniqueId"}},
        {"nor do the flag columns", byTitle, TASK_REMINDER, {"summary", "uniqueId"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(keysOf(WABTaskListSort::afterClick(c.current, c.column)), c.sorted) << c.what;
    EXPECT_EQ(byTitle.first().comparison, SortDescriptor::CaseInsensitive) << "titles ignore case";
    EXPECT_EQ(WABTaskListSort::columnSortedBy(WABTaskListSort::afterClick({}, TASK_PEOPLE)), TASK_PEOPLE);
}

// The kept order reads back with its directions and comparisons; the keys
// worked out in memory are not kept; a kept empty order sorts by nothing,
// an unreadable one or none gives the default.
TEST(TasksModuleListSortRules, KeptOrderReadsBack)
{
    const QByteArray kept = WABTaskListSort::archived(
        {SortDescriptor("duration"), SortDescriptor("summary", false, SortDescriptor::CaseInsensitive),
         SortDescriptor("beforedueValue"), SortDescriptor("due")});
    const QList<SortDescriptor> restored = WABTaskListSort::unarchived(kept);
    EXPECT_EQ(keysOf(restored), (QStringList{"-summary", "due"}));
    ASSERT_FALSE(restored.isEmpty());
    EXPECT_EQ(restored.first().comparison, SortDescriptor::CaseInsensitive);

    const struct
    {
        const char *what;
        QByteArray data;
        QStringList sorted;
    } cases[] = {
        {"nothing kept", QByteArray(), {"summary", "uniqueId"}},
        {"an empty order", WABTaskListSort::archived({SortDescriptor("duration")}), {}},
        {"unreadable", QByteArrayLiteral("not an archive"), {"summary", "uniqueId"}},
        {"a key no column sorts by", platform::KeyedArchiver::archivedDataWithRootObject(QVariantList{
                                         QVariantMap{{"key", "todo.attendees.@count"}, {"ascending", true}},
                                         QVariantMap{{"key", "priority"}, {"ascending", false}}}),
         {"-priority"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(keysOf(WABTaskListSort::unarchived(c.data)), c.sorted) << c.what;
}

class TasksModuleListSort : public TasksModuleList
{
protected:
    QStringList shownOrder() const
    {
        QStringList summaries;
        for (WBRKTodo *task : list->arrangedTasks())
            summaries << task->summary();
        return summaries;
    }
    void click(const QString &column) const
    {
        Q_EMIT list->tableView()->horizontalHeader()->sectionClicked(
            int(WABTaskForContactColumns::identifiers().indexOf(column)));
    }
    int indicatorColumn() const
    {
        const QHeaderView *header = list->tableView()->horizontalHeader();
        return header->isSortIndicatorShown() ? header->sortIndicatorSection() : -1;
    }
};

// Clicks on the headers sort the shown tasks and reverse them; the arrow
// follows; equal due dates leave the order to the next key; the order is
// there again after a restart.
TEST_F(TasksModuleListSort, HeaderClicksSortTheTableAndTheOrderIsKept)
{
    const QDateTime ten(QDate(2026, 3, 2), QTime(10, 0, 50), QTimeZone::systemTimeZone());
    const struct
    {
        const char *summary;
        int priority;
        QDateTime due;
    } tasks[] = {{"beta", 3, ten}, {"Alpha", 1, ten.addSecs(-3600)}, {"gamma", 5, ten.addDays(1)}};
    for (const auto &t : tasks) {
        WBRKTodo *task = addTask(QString::fromLatin1(t.summary));
        task->setPriority(t.priority);
        task->setDue(t.due);
    }
    ASSERT_TRUE(store()->saveToArchive());
    start();
    EXPECT_EQ(shownOrder(), (QStringList{"Alpha", "beta", "gamma"})) << "by title, ignoring case";
    const int title = int(WABTaskForContactColumns::identifiers().indexOf(TASK_TITLE));
    EXPECT_EQ(indicatorColumn(), title);

    click(TASK_PRIORITY);
    EXPECT_EQ(shownOrder(), (QStringList{"Alpha", "beta", "gamma"}));
    click(TASK_PRIORITY);
    EXPECT_EQ(shownOrder(), (QStringList{"gamma", "beta", "Alpha"}));
    EXPECT_EQ(indicatorColumn(), int(WABTaskForContactColumns::identifiers().indexOf(TASK_PRIORITY)));
    EXPECT_EQ(list->tableView()->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);

    // "Alpha" and "beta" are due the same day (a task's dates are days):
    // the priority, sorting next, decides between them.
    click(TASK_DUEDATE);
    EXPECT_EQ(shownOrder(), (QStringList{"beta", "Alpha", "gamma"}));
    click(TASK_TYPEIMAGE);
    EXPECT_EQ(shownOrder(), (QStringList{"beta", "Alpha", "gamma"})) << "a picture column does not sort";
    EXPECT_EQ(indicatorColumn(), int(WABTaskForContactColumns::identifiers().indexOf(TASK_DUEDATE)));

    list->applicationIsTerminating();
    list.reset();
    start();
    EXPECT_EQ(shownOrder(), (QStringList{"beta", "Alpha", "gamma"}));
    EXPECT_EQ(indicatorColumn(), int(WABTaskForContactColumns::identifiers().indexOf(TASK_DUEDATE)));
}

// The category column sorts in the user's order of task categories, tasks
// without one where "No Category" stands, then by unique id.
TEST_F(TasksModuleListSort, CategoryColumnFollowsTheUsersOrder)
{
    WABCategorySortDescriptor::setCategoryOrder([](qint16) {
        return QStringList{QStringLiteral("cat-home"), QStringLiteral("0"), QStringLiteral("cat-work")};
    });
    addTask(QStringLiteral("report"), QStringLiteral("cat-work"));
    addTask(QStringLiteral("laundry"), QStringLiteral("cat-home"));
    addTask(QStringLiteral("loose"));
    ASSERT_TRUE(store()->saveToArchive());
    start();
    click(TASK_LABEL);
    EXPECT_EQ(shownOrder(), (QStringList{"laundry", "loose", "report"}));
    click(TASK_LABEL);
    EXPECT_EQ(shownOrder(), (QStringList{"report", "loose", "laundry"}));
    WABCategorySortDescriptor::setCategoryOrder({});
}
