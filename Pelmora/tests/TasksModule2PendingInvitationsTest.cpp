// The pending task invitations under the task source list: what it lists,
// the two-segment control and its images, the application's count,
// expanding rows, and deleting an invitation with or without a notice to
// the organizer.

#include "TasksModule2Fixture.h"

#include "WABApplication.h"
#include "WABTaskInvitationDeletion.h"
#include "WABTaskPendingInvitations.h"
#include "WABTileView.h"

#include "WFKColorAdditions.h"
#include "WTKPopUpButton.h"

#include "platform/testmain/GalleryHelper.h"

#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QToolButton>

class TasksModule2PendingInvitations : public TasksModule2
{
protected:
    WABTaskPendingInvitations *startPane()
    {
        WABTaskLocalController &started = startList();
        filter = started.localFilterController();
        WABTaskPendingInvitations *pane = filter->pendingInvitations();
        if (pane)
            pane->setUserIdentity([this] { return user; });
        return pane;
    }

    static QStringList summaries(const WABTaskPendingInvitations *pane)
    {
        QStringList list;
        for (WBRKTodo *task : pane->invitations())
            list << task->summary();
        list.sort();
        return list;
    }

    static void select(WABTaskPendingInvitations *pane, WBRKTodo *task)
    {
        const QList<WBRKTodo *> rows = pane->invitations();
        pane->listView()->setCurrentIndex(pane->listView()->model()->index(int(rows.indexOf(task)), 0));
    }

    WABTaskLocalFilterController *filter = nullptr;
};

// Received invitations that are neither answered, replies nor generated
// occurrences; the segment takes the alert form while any is pending and
// the application gets the count; answering the last one clears both.
TEST_F(TasksModule2PendingInvitations, ListsUnansweredInvitationsAndTellsTheApplication)
{
    WBRKTodo *offsite = addInvitation(QStringLiteral("Offsite"));
    addInvitation(QStringLiteral("Answered"))->setIsAnswered(true);
    WBRKTodo *reply = addInvitation(QStringLiteral("Reply copy"));
    reply->setIsReply(true);
    WBRKTodo *series = addSource(QStringLiteral("Series"));
    series->setIsInvitation(true);
    ASSERT_TRUE(store()->saveToArchive());

    WABTaskPendingInvitations *pane = startPane();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(summaries(pane), (QStringList{"Offsite", "Series"}));
    EXPECT_EQ(WABApplication::taskPendingNotifications(), 2u);
    EXPECT_EQ(filter->segmentImageNames(), (QStringList{"list_on", "notif_off_alert"}));

    offsite->setIsAnswered(true);
    series->setIsAnswered(true);
    ASSERT_TRUE(store()->saveToArchive());
    settle();
    EXPECT_TRUE(pane->invitations().isEmpty()) << "a save of the store reloads the list";
    EXPECT_EQ(WABApplication::taskPendingNotifications(), 0u);
    EXPECT_EQ(filter->segmentImageNames(), (QStringList{"list_on", "notification_off"}));
}

// Segment 1 shows the invitations and hides the actions button; segment 0
// brings back the source list and the button.
TEST_F(TasksModule2PendingInvitations, TheSegmentsSwitchTheLowerPane)
{
    addInvitation(QStringLiteral("Offsite"));
    ASSERT_TRUE(store()->saveToArchive());
    startPane();
    ASSERT_NE(filter->filtersOrNotificationsSegment(1), nullptr);
    filter->filterView()->resize(245, 400);
    filter->filterView()->show();
    QApplication::processEvents();
    EXPECT_FALSE(filter->tileView()->isShowingSecondView());
    EXPECT_GE(filter->actionsButton()->x(), filter->filtersOrNotificationsSegment(1)->geometry().right())
        << "the actions button moved beside the segments";
    // Button and segments stay at the foot of the filter pane's bar.
    QWidget *bar = filter->actionsButton()->parentWidget()->parentWidget();
    EXPECT_EQ(filter->actionsButton()->mapTo(bar, QPoint(0, filter->actionsButton()->height())).y(), bar->height() - 2);
    EXPECT_GT(filter->filtersOrNotificationsSegment(0)->mapTo(bar, QPoint(0, 0)).y(), bar->height() / 3);

    filter->filtersOrNotificationsSegment(1)->click();
    EXPECT_EQ(filter->shownSegment(), 1);
    EXPECT_TRUE(filter->tileView()->isShowingSecondView());
    EXPECT_TRUE(filter->actionsButton()->isHidden());
    EXPECT_EQ(filter->segmentImageNames(), (QStringList{"list_off", "notif_pressed_on_alert"}));

    filter->filtersOrNotificationsSegmentActivated(0);
    EXPECT_FALSE(filter->tileView()->isShowingSecondView());
    EXPECT_FALSE(filter->actionsButton()->isHidden());
    EXPECT_EQ(filter->segmentImageNames(), (QStringList{"list_on", "notif_off_alert"}));
}

// Right expands the selected row, left collapses it, each only once; a
// change of the list collapses every row.
TEST_F(TasksModule2PendingInvitations, ExpandingRows)
{
    WBRKTodo *first = addInvitation(QStringLiteral("First"));
    addInvitation(QStringLiteral("Second"));
    ASSERT_TRUE(store()->saveToArchive());
    WABTaskPendingInvitations *pane = startPane();
    ASSERT_NE(pane, nullptr);
    select(pane, first);
    const int row = int(pane->invitations().indexOf(first));
    pane->moveLeft();
    EXPECT_FALSE(pane->isExpanded(row)) << "left on a collapsed row";
    pane->moveRight();
    pane->moveRight();
    EXPECT_TRUE(pane->isExpanded(row)) << "right twice stays expanded";
    pane->moveLeft();
    EXPECT_FALSE(pane->isExpanded(row));
    pane->toggleExpanded(row);
    addInvitation(QStringLiteral("Third"));
    ASSERT_TRUE(store()->saveToArchive());
    settle();
    EXPECT_EQ(pane->invitationCount(), 3);
    for (int r = 0; r < 3; ++r)
        EXPECT_FALSE(pane->isExpanded(r));
}

// Deleting from the pane: Cancel keeps everything; the attendee naming the
// user's own card notifies the organizer; nobody to notify asks whether to
// delete anyway; an occurrence takes its whole series.
TEST_F(TasksModule2PendingInvitations, DeletingInvitations)
{
    WBRKTodo *byAddress = addInvitation(QStringLiteral("By address"));
    WBRKAttendee *me = addAttendee(byAddress, QStringLiteral("me-uid"), QStringLiteral("me@EXAMPLE.org"));
    me->setPartStatus(20018);
    WBRKTodo *notMine = addInvitation(QStringLiteral("Not mine"));
    WBRKTodo *series = addSource(QStringLiteral("Series"));
    series->setIsInvitation(true);
    addAttendee(series, QStringLiteral("me-uid"), {});
    ASSERT_TRUE(store()->saveToArchive());
    WABTaskPendingInvitations *pane = startPane();
    ASSERT_NE(pane, nullptr);

    struct Step
    {
        const char *what;
        WBRKTodo *row;
        QList<int> buttons;
        QStringList asked;
        bool deleted;
        int replies;
    };
    const QString invited = QStringLiteral("You were invited to this task");
    const QString cannot = QStringLiteral("Organizer cannot be notified");
    const Step steps[] = {
        {"Cancel", byAddress, {2}, {invited}, false, 0},
        {"Delete and Notify", byAddress, {0}, {invited}, true, 1},
        {"nobody to notify, then Cancel", notMine, {0, 1}, {invited, cannot}, false, 1},
        {"nobody to notify, then Continue", notMine, {0, 0}, {invited, cannot}, true, 1},
    };
    for (const Step &step : steps) {
        alerts.clear();
        for (int button : step.buttons)
            answer(button);
        // A deleted task leaves the store once saved (the object itself may live on).
        const QString uniqueId = step.row->uniqueId();
        select(pane, step.row);
        pane->deleteTaskInvitationActivated();
        EXPECT_EQ(alertTitles(), step.asked) << step.what;
        EXPECT_EQ(store()->findSourceTaskWithUniqueId(uniqueId) == nullptr, step.deleted) << step.what;
        EXPECT_EQ(outside.replies.size(), step.replies) << step.what;
    }
    EXPECT_TRUE(outside.replies.first().contains(QLatin1String("PARTSTAT=DECLINED")));

    // An occurrence stands for its whole series.
    WBRKTodo *occurrence = occurrenceOn(series, 2);
    ASSERT_NE(occurrence, nullptr);
    occurrence->setIsInvitation(true); // as generated from an invited source
    answer(1); // Delete
    EXPECT_EQ(WABTaskInvitationDeletion::deleteRow(occurrence, store(), user, WABTaskInvitationDeletion::Form::PendingList),
              WABTaskInvitationDeletion::Outcome::Deleted);
    EXPECT_EQ(storedSummaries(), QStringList{}) << "the series went with its occurrence";
    settle();
    EXPECT_EQ(pane->invitationCount(), 0);
}

TEST_F(TasksModule2PendingInvitations, Rendered)
{
    WBRKTodo *first = addInvitation(QStringLiteral("Prepare the offsite agenda"));
    first->setIsNewInvitation(true);
    addAttendee(first, {}, QStringLiteral("me@example.org"));
    addInvitation(QStringLiteral("Vendor review"));
    WBRKTodo *third = addInvitation(QStringLiteral("Budget figures"));
    addAttendee(third, QStringLiteral("me-uid"), {});
    ASSERT_TRUE(store()->saveToArchive());
    WABTaskPendingInvitations *pane = startPane();
    ASSERT_NE(pane, nullptr);
    filter->filterView()->resize(245, 420);
    filter->filtersOrNotificationsSegmentActivated(1);
    filter->filterView()->show();
    const int expanded = int(pane->invitations().indexOf(first));
    pane->toggleExpanded(expanded);
    QApplication::processEvents();
    const QImage image = filter->filterView()->grab().toImage();
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("task-pending-invitations"), image));

    const QRect row = pane->listView()->visualRect(pane->listView()->model()->index(expanded, 0));
    // Rows are 45 points expanded and, for tasks, 17 collapsed (the events'
    // are 19), each followed by a one-point gap in the list's background.
    EXPECT_EQ(row.height(), 45 + 1);
    const int collapsed = expanded == 0 ? 1 : 0;
    const QRect collapsedRow = pane->listView()->visualRect(pane->listView()->model()->index(collapsed, 0));
    EXPECT_EQ(collapsedRow.height(), 17 + 1);
    // The list is drawn on the module's pale blue-grey list colour, gap included.
    const QImage viewport = pane->listView()->viewport()->grab().toImage();
    const qreal scale = viewport.devicePixelRatio();
    const QColor paneColour = WFKColorAdditions::mailLikeBackgroundColor();
    const QColor inGap = viewport.pixelColor(int(5 * scale), int(collapsedRow.bottom() * scale));
    EXPECT_EQ(inGap.rgb(), paneColour.rgb()) << "the gap under a row";
    int lastRowBottom = 0;
    for (int r = 0; r < pane->listView()->model()->rowCount(); ++r)
        lastRowBottom = qMax(lastRowBottom, pane->listView()->visualRect(pane->listView()->model()->index(r, 0)).bottom());
    EXPECT_EQ(viewport.pixelColor(int(5 * scale), int((lastRowBottom + 20) * scale)).rgb(), paneColour.rgb())
        << "below the last row";
    // The title is written in the shared group text colour.
    EXPECT_EQ(pane->titleLabel()->palette().color(QPalette::WindowText), WFKColorAdditions::groupTextColor());
    // The expanded row draws its second line: ink in its lower half.
    const QImage list = pane->listView()->viewport()->grab().toImage();
    int ink = 0;
    const qreal ratio = list.devicePixelRatio();
    for (int y = row.top() + 22; y < row.bottom() - 2; ++y)
        for (int x = row.left() + 26; x < row.right() - 4; ++x)
            if (qGray(list.pixel(QPoint(x, y) * ratio)) < 160)
                ++ink;
    EXPECT_GT(ink, 20) << "the headline under the summary";
}
