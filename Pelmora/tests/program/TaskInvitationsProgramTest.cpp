// Task invitations in the assembled program: an invitation received waits
// in the pending invitations below the navigation calendar and in the
// Invitations tab under the list, and is deleted from there; a task with
// attendees sends its invitation from the details pane.

#include "ProgramFixture.h"

#include "platform/testmain/EventuallyChecks.h"

#include <QDate>
#include <QImage>
#include <QPoint>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace programtest {
namespace {

class TaskInvitationsProgram : public ProgramFixture
{
protected:
    // The program started on an invitation file of a task, whose changes
    // were applied.
    void startOnAnInvitation(const QString &summary)
    {
        skipAssistant();
        const QString due = QDate::currentDate().addDays(2).toString(QStringLiteral("yyyyMMdd"));
        const QString path = writeInvitationFile(
            QStringLiteral("task-invitation.ics"),
            QStringLiteral("BEGIN:VTODO\r\nUID:task-invitation-1\r\nDTSTAMP:20261201T080000Z\r\n"
                           "DUE:%1T150000Z\r\nSUMMARY:%2\r\n")
                    .arg(due, summary)
                + invitationPeople(false) + QStringLiteral("END:VTODO\r\n"));
        ASSERT_NO_FATAL_FAILURE(startOnCalendarFile(path));
        showTasks();
    }

    static bool lists(const QStringList &shown, const QString &text)
    {
        return std::any_of(shown.begin(), shown.end(), [&](const QString &row) { return row.contains(text); });
    }

    const QString main = QStringLiteral("WABMainWindow");
};

TEST_F(TaskInvitationsProgram, AReceivedInvitationIsPendingAndIsDeletedFromThePendingList)
{
    ASSERT_NO_FATAL_FAILURE(startOnAnInvitation(QStringLiteral("Review the contract")));
    ASSERT_EQ(storedTaskCount(QStringLiteral("Review the contract")), 1);
    click({.window = main, .text = QStringLiteral("Display Task Invitations you have not replied to")});
    sync();
    const Locator pending{.window = main, .name = QStringLiteral("pendingInvitations")};
    ASSERT_TRUE(lists(rows(pending), QStringLiteral("Review the contract"))) << rows(pending).join(u'|').toStdString();
    ASSERT_TRUE(select(QStringLiteral("Review the contract"), pending));
    key(QStringLiteral("Delete"), pending);
    sync();
    ASSERT_TRUE(alerts().join(u'\n').contains(QLatin1String("You were invited to this task")))
        << alerts().join(u'|').toStdString();
    answer(QStringLiteral("Delete and Notify"));
    sync();
    // No own card: the organizer cannot be told, and the user decides.
    ASSERT_TRUE(alerts().join(u'\n').contains(QLatin1String("Organizer cannot be notified")))
        << alerts().join(u'|').toStdString();
    answer(QStringLiteral("Continue"));
    sync();
    EXPECT_EQ(storedTaskCount(QStringLiteral("Review the contract")), 0);
    EXPECT_FALSE(lists(rows(pending), QStringLiteral("Review the contract")));
}

// Each pending invitation ends in two buttons: the information button at
// the right end shows the invitation's headline under its title by making
// the row taller, and a second press folds it again; the arrow left of it
// opens the invitation's task in its own window.
TEST_F(TaskInvitationsProgram, ThePendingRowsButtonsExpandTheRowAndOpenTheTask)
{
    ASSERT_NO_FATAL_FAILURE(startOnAnInvitation(QStringLiteral("Check the figures")));
    click({.window = main, .text = QStringLiteral("Display Task Invitations you have not replied to")});
    sync();
    const Locator pending{.window = main, .name = QStringLiteral("pendingInvitations")};
    const QString title = QStringLiteral("Check the figures");
    const auto rowOf = [&] {
        for (const QString &row : rows(pending))
            if (row.contains(title))
                return rowRect(pending, row);
        return QRect();
    };
    QRect row = rowOf();
    ASSERT_TRUE(row.isValid()) << rows(pending).join(u'|').toStdString();
    // Task rows are 17 points high while folded, 45 unfolded, each with a
    // one-point gap under it.
    ASSERT_EQ(row.height(), 17 + 1);

    // The information button: 14 points at the row's right end.
    const QPoint info(row.right() - 8, row.top() + 7);
    click(pending, info);
    sync();
    EXPECT_EVENTUALLY_EQ(rowOf().height(), 45 + 1);
    row = rowOf();
    {
        // The unfolded row shows its hide picture at its top, where the
        // click that folds it goes, not in its middle.
        const QString shot = home() + QStringLiteral("/pending-unfolded.png");
        screenshot(shot, main);
        const QImage image(shot);
        ASSERT_FALSE(image.isNull());
        const QPoint view = rectOf(value(pending)).topLeft();
        const QColor background = image.pixelColor(view + QPoint(row.right() - 40, row.top() + 3));
        int picture = 0;
        for (int y = row.top() + 1; y <= row.top() + 12; ++y)
            for (int x = row.right() - 18; x <= row.right(); ++x) {
                const QPoint at = view + QPoint(x, y);
                if (image.rect().contains(at) && image.pixelColor(at) != background)
                    ++picture;
            }
        EXPECT_GT(picture, 15) << picture;
    }
    click(pending, QPoint(row.right() - 8, row.top() + 7));
    sync();
    EXPECT_EVENTUALLY_EQ(rowOf().height(), 17 + 1);

    // The arrow just left of it.
    row = rowOf();
    const int windowsBefore = windowTitles().size();
    click(pending, QPoint(row.right() - 26, row.top() + 7));
    sync();
    EXPECT_EVENTUALLY(windowTitles().size() > windowsBefore);
    EXPECT_TRUE(windowTitles().join(u'|').contains(title)) << windowTitles().join(u'|').toStdString();
    // The arrow opens; it does not fold or unfold the row.
    EXPECT_EQ(rowOf().height(), 17 + 1);
}

TEST_F(TaskInvitationsProgram, TheInvitationsTabListsTheInvitationOfTheSelectedTask)
{
    ASSERT_NO_FATAL_FAILURE(startOnAnInvitation(QStringLiteral("Sign the lease")));
    ASSERT_TRUE(selectTask(QStringLiteral("Sign the lease"))) << rows(taskList()).join(u'|').toStdString();
    // The tabs under the list: Links, File Attachments, Invitations.
    const Locator bar{.window = main, .cls = QStringLiteral("WTKNMNavigationBar")};
    click(bar, QPoint(value(bar).value(QLatin1String("rect")).toArray().at(2).toInt() * 5 / 6, 11));
    sync();
    const Locator tab{.window = main, .cls = QStringLiteral("WABInvitationTableView")};
    const QString row = QStringLiteral("New Invitation from bob@example.org");
    ASSERT_TRUE(lists(rows(tab), row)) << rows(tab).join(u'|').toStdString();

    // The filter, the segments of the bar over the table ("All" 40 points,
    // "Requests" 70, "Replies" 60): replies only hides the request,
    // requests only shows it.
    const struct
    {
        const char *segment;
        int middle;
        bool listed;
    } filters[] = {{"Replies", 140, false}, {"Requests", 75, true}, {"All", 20, true}};
    for (const auto &filter : filters) {
        SCOPED_TRACE(filter.segment);
        click({.window = main, .name = QStringLiteral("invitationsFilter")}, QPoint(filter.middle, 8));
        sync();
        EXPECT_EQ(lists(rows(tab), row), filter.listed) << rows(tab).join(u'|').toStdString();
    }

    // The button at the right end of the row's title opens its task.
    const QStringList listed = rows(tab);
    const auto line = std::find_if(listed.begin(), listed.end(), [&](const QString &text) { return text.contains(row); });
    ASSERT_NE(line, listed.end());
    const QRect shown = rowRect(tab, *line);
    ASSERT_TRUE(shown.isValid()) << line->toStdString();
    const int windowsBefore = int(windowTitles().size());
    click(tab, QPoint(shown.right() - 9, shown.top() + 9));
    sync();
    EXPECT_EVENTUALLY(int(windowTitles().size()) > windowsBefore);
    EXPECT_TRUE(windowTitles().join(u'|').contains(QLatin1String("Sign the lease"))) << windowTitles().join(u'|').toStdString();
    dismissWindows();

    // Without an own card the user cannot answer: deleting only asks
    // whether to delete.
    ASSERT_TRUE(select(row, tab));
    key(QStringLiteral("Delete"), tab);
    sync();
    ASSERT_TRUE(alerts().join(u'\n').contains(QLatin1String("Are you sure you want to delete this invitation?")))
        << alerts().join(u'|').toStdString();
    answer(QStringLiteral("Cancel"));
    sync();
    EXPECT_EQ(storedTaskCount(QStringLiteral("Sign the lease")), 1);
    ASSERT_TRUE(select(row, tab));
    key(QStringLiteral("Delete"), tab);
    sync();
    answer(QStringLiteral("Delete"));
    sync();
    EXPECT_EQ(storedTaskCount(QStringLiteral("Sign the lease")), 0);
}

// The status box of a received invitation changes nothing: the list tells
// that only the organizer may change the task.
TEST_F(TaskInvitationsProgram, TheStatusBoxOfAnInvitationLeavesItsStatusToTheOrganizer)
{
    ASSERT_NO_FATAL_FAILURE(startOnAnInvitation(QStringLiteral("Renew the lease")));
    const auto status = [this] {
        return storeRows(Store::Tasks, QStringLiteral("SELECT a_status FROM t_CalendarElement WHERE a_summary = ?"),
                         {QStringLiteral("Renew the lease")});
    };
    const QList<QVariantList> before = status();
    ASSERT_EQ(before.size(), 1);
    // The status box is the list's first column.
    call(QStringLiteral("select"), {{QLatin1String("view"), taskList().toJson()},
                                    {QLatin1String("title"), QStringLiteral("Renew the lease")},
                                    {QLatin1String("column"), 0}});
    sync();
    const QString shown = alerts().join(u'\n');
    EXPECT_TRUE(shown.contains(QLatin1String("You were invited to this task"))
                && shown.contains(QLatin1String("Only the organizer person can modify this task.")))
        << alerts().join(u'|').toStdString();
    if (!alerts().isEmpty())
        answer(QStringLiteral("OK"));
    sync();
    EXPECT_EQ(status(), before);
}

// The organizer of a received invitation is the last card that has its
// address, even when the user's own card has it too (an attendee would be
// the user): its invitation row names that card.
TEST_F(TaskInvitationsProgram, AnInvitationsOrganizerIsTheLastCardWithItsAddress)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    showImportedCards(QStringLiteral("shared.vcf"),
                      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Myself;Mona;;;\r\nFN:Mona Myself\r\n"
                      "EMAIL;TYPE=INTERNET:bob@example.org\r\nEND:VCARD\r\n"
                      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Stone;Robert;;;\r\nFN:Robert Stone\r\n"
                      "EMAIL;TYPE=INTERNET:bob@example.org\r\nEND:VCARD\r\n");
    ASSERT_TRUE(makeMyCard(QStringLiteral("Mona Myself")));
    ASSERT_EQ(quit(), 0);
    ASSERT_NO_FATAL_FAILURE(startOnAnInvitation(QStringLiteral("Sign the lease")));
    ASSERT_TRUE(selectTask(QStringLiteral("Sign the lease"))) << rows(taskList()).join(u'|').toStdString();
    const Locator bar{.window = main, .cls = QStringLiteral("WTKNMNavigationBar")};
    click(bar, QPoint(value(bar).value(QLatin1String("rect")).toArray().at(2).toInt() * 5 / 6, 11));
    sync();
    const QStringList shown = rows({.window = main, .cls = QStringLiteral("WABInvitationTableView")});
    ASSERT_TRUE(lists(shown, QStringLiteral("New Invitation from"))) << shown.join(u'|').toStdString();
    EXPECT_TRUE(lists(shown, QStringLiteral("Robert Stone"))) << shown.join(u'|').toStdString();
    EXPECT_FALSE(lists(shown, QStringLiteral("Mona Myself"))) << shown.join(u'|').toStdString();
}

} // namespace
} // namespace programtest
