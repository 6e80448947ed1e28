// The Tasks tab of the contacts module in the assembled program: a task
// dropped there makes the contact its attendee, and the tab's commands
// complete, export and delete the contact's tasks.

#include "ProgramFixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace programtest {
namespace {

const QString kContactsWindow = QStringLiteral("WABMainWindow");

class ContactTasksProgram : public StartedProgramFixture
{
protected:
    // A sample task, a contact, and the contacts module showing the
    // contact's Tasks tab.
    void showTheContactsTasks()
    {
        ASSERT_NO_FATAL_FAILURE(showSampleContactWithTab(QStringLiteral("WABTaskForContactController"),
                                                         {{QStringLiteral("3.5_DialogTaskTypeCompleted"), false}}));
    }

    // The sample task (or those tasks) dropped from the Data Picker on the
    // contact's tab.
    void dropTheTaskOnTheTab(const QStringList &titles = {})
    {
        ASSERT_TRUE(menu(QStringLiteral("Window > Data Picker")));
        sync();
        showDataPickerPage(QStringLiteral("Data Picker - Tasks"));
        sync();
        drop(titles.isEmpty() ? QStringList{task} : titles, {.window = QStringLiteral("Data Picker")}, table);
        sync();
        dismissWindows();
    }

    int panesHeight()
    {
        return value({.window = kContactsWindow, .name = QStringLiteral("WABContactRelatedTabs")})
            .value(QLatin1String("rect"))
            .toArray()
            .at(3)
            .toInt();
    }

    // The place of the first row showing that title; -1 when none does.
    qsizetype rowOf(const QString &title)
    {
        const QStringList shown = rows(table);
        for (qsizetype i = 0; i < shown.size(); ++i)
            if (shown.at(i).contains(title))
                return i;
        return -1;
    }

    bool tabLists(const QString &title)
    {
        const QStringList shown = rows(table);
        return std::any_of(shown.begin(), shown.end(), [&](const QString &row) { return row.contains(title); });
    }

    QList<QVariantList> stored(const QString &summary, const QString &columns)
    {
        return storeRows(Store::Tasks, QStringLiteral("SELECT %1 FROM t_CalendarElement WHERE a_summary = ?").arg(columns), {summary});
    }

    const Locator table{.window = kContactsWindow, .name = QStringLiteral("contactRecordsTable")};
    const QString task = QStringLiteral("Sample task 1");
};

TEST_F(ContactTasksProgram, TheTabCompletesExportsAndDeletesTheContactsTasks)
{
    ASSERT_NO_FATAL_FAILURE(showTheContactsTasks());
    ASSERT_NO_FATAL_FAILURE(dropTheTaskOnTheTab());
    ASSERT_TRUE(tabLists(task)) << rows(table).join(u'|').toStdString();
    // The contact became the task's attendee, with its address.
    EXPECT_EQ(storeRows(Store::Tasks, QStringLiteral("SELECT a.a_email FROM t_Attendee a JOIN t_CalendarElement t ON a.r_todo = t.pk "
                                   "WHERE t.a_summary = ?"),
                    {task}),
              (QList<QVariantList>{{QStringLiteral("ada@example.org")}}));

    // Space completes the task and completes it no more.
    ASSERT_TRUE(select(task, table));
    key(QStringLiteral("Space"), table);
    sync();
    EXPECT_EQ(stored(task, QStringLiteral("a_status")).value(0).value(0).toInt(), 10031);
    key(QStringLiteral("Space"), table);
    sync();
    EXPECT_NE(stored(task, QStringLiteral("a_status")).value(0).value(0).toInt(), 10031);

    // The selected tasks exported from the tab's menu.
    ASSERT_TRUE(select(task, table));
    ASSERT_TRUE(rightClickRow(0, table));
    QStringList items;
    for (const QJsonValue &item : popupItems())
        items << item.toObject().value(QLatin1String("text")).toString();
    ASSERT_TRUE(items.contains(QStringLiteral("Export..."))) << items.join(u'|').toStdString();
    choosePopupItem(QStringLiteral("Export..."));
    sync();
    const QString path = home() + QStringLiteral("/ada-tasks.ics");
    chooseFile(path);
    sync();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("SUMMARY:Sample task 1"));

    // File > Export while the tab's list has the focus offers its tasks,
    // not the contacts above it, and writes them.
    // The tab's rows get no height in the window as the test shows it, so
    // a click would land on the contact list: the focus is put on the tab's
    // list directly, as the keyboard would.
    ASSERT_TRUE(select(task, table));
    focus(table);
    ASSERT_TRUE(menu(QStringLiteral("File > Export > Selected Task(s)...")));
    sync();
    const QString fromMenu = home() + QStringLiteral("/ada-tasks-from-menu.ics");
    chooseFile(fromMenu);
    sync();
    QFile written(fromMenu);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray exported = written.readAll();
    EXPECT_TRUE(exported.contains("SUMMARY:Sample task 1")) << exported.left(300).toStdString();
    EXPECT_FALSE(exported.contains("BEGIN:VCARD"));

    // Delete removes the task from the store.
    ASSERT_TRUE(select(task, table));
    key(QStringLiteral("Delete"), table);
    sync();
    if (!alerts().isEmpty())
        answer(QStringLiteral("Delete"));
    sync();
    EXPECT_TRUE(stored(task, QStringLiteral("pk")).isEmpty()) << alerts().join(u'|').toStdString();
    EXPECT_FALSE(tabLists(task));
}

// Edit > Delete while the tab's list has the focus deletes the tab's
// selected task, not the contact above it.
TEST_F(ContactTasksProgram, EditDeleteFromTheTabDeletesItsTask)
{
    ASSERT_NO_FATAL_FAILURE(showTheContactsTasks());
    ASSERT_NO_FATAL_FAILURE(dropTheTaskOnTheTab());
    ASSERT_TRUE(tabLists(task)) << rows(table).join(u'|').toStdString();
    focus(table);
    EXPECT_FALSE(menuEnabled(QStringLiteral("Edit > Delete"))) << "nothing selected in the tab";
    EXPECT_FALSE(menuEnabled(QStringLiteral("File > Print…")));
    EXPECT_TRUE(menuEnabled(QStringLiteral("File > Export > Selected Task(s)..."))) << "export stands alone";
    ASSERT_TRUE(select(task, table));
    focus(table);
    ASSERT_TRUE(menu(QStringLiteral("Edit > Delete")));
    sync();
    if (!alerts().isEmpty())
        answer(QStringLiteral("Delete"));
    sync();
    EXPECT_TRUE(stored(task, QStringLiteral("pk")).isEmpty()) << alerts().join(u'|').toStdString();
    EXPECT_FALSE(tabLists(task));
    EXPECT_TRUE(alerts().isEmpty()) << alerts().join(u'|').toStdString();
    const QStringList contacts = rows({.window = kContactsWindow});
    EXPECT_TRUE(std::any_of(contacts.begin(), contacts.end(),
                            [](const QString &row) { return row.contains(QLatin1String("Ada Lovelace")); }))
        << contacts.join(u'|').toStdString();
}

// A click on the tab's "Due Date" title sorts as the tasks list does: a
// task without a due date goes after the dated ones, and before them once
// the click is repeated; tasks due the same day (the import keeps the day)
// stay in title order both ways.
TEST_F(ContactTasksProgram, DueDateTitleSortsUndatedTasksLastThenFirst)
{
    ASSERT_NO_FATAL_FAILURE(showTheContactsTasks());
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                                  "BEGIN:VTODO\r\nUID:t-report\r\nSUMMARY:Report\r\nDUE:20260302T100010Z\r\nEND:VTODO\r\n"
                                  "BEGIN:VTODO\r\nUID:t-laundry\r\nSUMMARY:Laundry\r\nDUE:20260302T100040Z\r\nEND:VTODO\r\n"
                                  "BEGIN:VTODO\r\nUID:t-undated\r\nSUMMARY:Undated\r\nEND:VTODO\r\n"
                                  "END:VCALENDAR\r\n"));
    chooseModule(QStringLiteral("Contacts"));
    ASSERT_TRUE(select(QStringLiteral("Ada Lovelace"), {.window = kContactsWindow}));
    sync();
    ASSERT_NO_FATAL_FAILURE(
        dropTheTaskOnTheTab({QStringLiteral("Report"), QStringLiteral("Laundry"), QStringLiteral("Undated")}));
    ASSERT_TRUE(tabLists(QStringLiteral("Undated"))) << rows(table).join(u'|').toStdString();

    ASSERT_NO_FATAL_FAILURE(clickColumnTitle(table, QStringLiteral("Due Date")));
    sync();
    const QString shown = rows(table).join(u'|');
    EXPECT_LT(rowOf(QStringLiteral("Laundry")), rowOf(QStringLiteral("Report"))) << shown.toStdString();
    EXPECT_GT(rowOf(QStringLiteral("Undated")), rowOf(QStringLiteral("Report"))) << shown.toStdString();

    ASSERT_NO_FATAL_FAILURE(clickColumnTitle(table, QStringLiteral("Due Date")));
    sync();
    const QString reversed = rows(table).join(u'|');
    EXPECT_LT(rowOf(QStringLiteral("Undated")), rowOf(QStringLiteral("Laundry"))) << reversed.toStdString();
    EXPECT_LT(rowOf(QStringLiteral("Laundry")), rowOf(QStringLiteral("Report"))) << reversed.toStdString();
    EXPECT_EQ(quit(), 0);
}

// Panes closed at the last quit stay closed at the next start; opened
// then, they show the tab they had with the selected contact's tasks.
TEST_F(ContactTasksProgram, PanesClosedAtStartShowTheContactsTasksOnceOpened)
{
    ASSERT_NO_FATAL_FAILURE(showTheContactsTasks());
    ASSERT_NO_FATAL_FAILURE(dropTheTaskOnTheTab());
    ASSERT_TRUE(tabLists(task)) << rows(table).join(u'|').toStdString();
    ASSERT_EQ(quit(), 0);
    setStoredDefault(QStringLiteral("3_ContactHorizontalSplitViewPosition"), 0.0);
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Contacts"));
    sync();
    EXPECT_EQ(panesHeight(), 0);
    ASSERT_TRUE(select(QStringLiteral("Ada Lovelace"), {.window = kContactsWindow}));
    sync();

    click({.window = kContactsWindow, .name = QStringLiteral("WABShowTabsButton")});
    sync();
    EXPECT_GT(panesHeight(), 0);
    EXPECT_TRUE(tabLists(task)) << rows(table).join(u'|').toStdString();
    EXPECT_EQ(quit(), 0);
}

} // namespace
} // namespace programtest
