// The invitations tab under the task list: which rows it lists for the
// selection, its filters, deleting a row (with or without a notice to the
// organizer), which drops it takes, its images following the "me" card,
// and how it looks.

#include "TasksModule2Fixture.h"

#include "platform/testmain/EventuallyChecks.h"

#include "WABInvitationImages.h"
#include "WABInvitationRowDelegate.h"
#include "WABRecordTabsPane.h"
#include "WABTaskInvitationController.h"
#include "WABTaskInvitationDeletion.h"
#include "WTKFilterSegmentedControl.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/ui/PasteboardTypes.h"

#include "WTKBGButtonCell.h"
#include "WTKNMNavigationBar.h"

#include "platform/testmain/GalleryHelper.h"

#include <libical/ical.h>

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QMimeData>
#include <QTimeZone>
#include <QToolButton>
#include <QUrl>

namespace {

const QString kFilterKey = QStringLiteral("3_TaskInvitsFilter");

} // namespace

class TasksModule2InvitationsTab : public TasksModule2
{
protected:
    void SetUp() override
    {
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(kFilterKey);
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("3_TaskTabIdentifier"));
        TasksModule2::SetUp();
    }
    void TearDown() override
    {
        TasksModule2::TearDown();
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(kFilterKey);
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("3_TaskTabIdentifier"));
    }

    // The tab of a started list, shown once.
    WABTaskInvitationController *showTab()
    {
        // The list already started by the test, else a new one.
        WABTaskLocalController &started = list ? *list : startList();
        started.tabsPane()->showTab(WABRecordTabs::Invitations);
        WABTaskInvitationController *tab = started.invitationController();
        if (tab)
            tab->listModel()->setUserIdentity([this] { return user; });
        return tab;
    }

    // A reply copy of an attendee's answer about the user's own task.
    WBRKTodo *addReply(WBRKTodo *own, int partStatus, const QString &from)
    {
        WBRKTodo *copy = addTask(own->summary());
        copy->setUniqueId(own->uniqueId() + QStringLiteral("-reply-") + from);
        copy->setIsReply(true);
        platform::ManagedObject *reply
            = store()->managedObjectContext()->insertNewObjectForEntityForName(QStringLiteral("ReplyTodo"));
        store()->managedObjectContext()->assignObjectToPersistentStore(reply, store()->primaryStore());
        reply->setValueForKey(own->uniqueId(), QStringLiteral("refUniqueId"));
        reply->setValueForKey(from, QStringLiteral("attendeeEmail"));
        reply->setValueForKey(partStatus, QStringLiteral("attendeePartStatus"));
        copy->setObjectForKey(reply, QStringLiteral("replytodo"));
        return copy;
    }

    static QStringList rowsOf(const WABTaskInvitationController *tab)
    {
        QStringList rows;
        for (WBRKTodo *task : tab->tasks())
            rows << task->summary() + (task->isReply() ? QStringLiteral(" (reply)") : QString());
        rows.sort();
        return rows;
    }
};

// The tab is made when first shown and hosted by the list's tabs pane; it
// lists the unanswered invitations among the first 20 selected tasks and
// the replies about them; the filters split them and are remembered.
TEST_F(TasksModule2InvitationsTab, ListsInvitationsAndRepliesOfTheFirstTwentySelectedTasks)
{
    WBRKTodo *own = addTask(QStringLiteral("own"));
    own->setUniqueId(QStringLiteral("own"));
    addReply(own, 20019, QStringLiteral("ann@example.org"));
    QList<WBRKTodo *> selected{own};
    for (int i = 0; i < 24; ++i)
        selected << addInvitation(QStringLiteral("invitation %1").arg(i, 2, 10, QLatin1Char('0')));
    selected.at(3)->setIsAnswered(true);
    WBRKTodo *series = addSource(QStringLiteral("series"));
    series->setIsInvitation(true);
    ASSERT_TRUE(store()->saveToArchive());

    WABTaskLocalController &started = startList();
    EXPECT_EQ(started.invitationController(), nullptr) << "made only when first shown";
    ASSERT_NE(started.tabsPane()->navigationBar()->buttonCellAtIndex(WABRecordTabs::Invitations), nullptr);
    EXPECT_TRUE(started.tabsPane()->navigationBar()->buttonCellAtIndex(WABRecordTabs::Invitations)->isEnabled())
        << "the Invitations button";
    WABTaskInvitationController *tab = showTab();
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(started.tabsPane()->tabView(WABRecordTabs::Invitations), tab->invitTaskView());

    tab->setSourcesArray(selected);
    EXPECT_TRUE(tab->isFetchScheduled()) << "the fetch waits for the next turn of the event loop";
    settle();
    EXPECT_FALSE(tab->isFetchScheduled());
    const QStringList all = rowsOf(tab);
    ASSERT_EQ(all.size(), 19) << all.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("own (reply)")));
    EXPECT_TRUE(all.contains(QStringLiteral("invitation 18")));
    EXPECT_FALSE(all.contains(QStringLiteral("invitation 19"))) << "the 21st selected task";
    EXPECT_FALSE(all.contains(QStringLiteral("invitation 02"))) << "answered";

    // The occurrences of an invited series are never rows; its source is.
    tab->setSourcesArray(QList<WBRKTodo *>{series, occurrenceOn(series, 2)});
    tab->fetchNow();
    EXPECT_EQ(rowsOf(tab), QStringList{"series"});

    tab->setSourcesArray(selected);
    tab->filterSegmentedControlActivated(1);
    EXPECT_EQ(platform::UserDefaults::standardUserDefaults().integerForKey(kFilterKey), 1);
    EXPECT_EQ(rowsOf(tab).size(), 18);
    EXPECT_FALSE(rowsOf(tab).contains(QStringLiteral("own (reply)")));
    tab->filterSegmentedControlActivated(2);
    EXPECT_EQ(platform::UserDefaults::standardUserDefaults().integerForKey(kFilterKey), 2);
    EXPECT_EQ(rowsOf(tab), QStringList{"own (reply)"});
    tab->filterSegmentedControlActivated(7);
    EXPECT_EQ(tab->selectedFilter(), 2) << "an unknown segment does nothing";

    // A second tab starts on the remembered filter.
    WABTaskInvitationController second(store());
    EXPECT_EQ(second.selectedFilter(), 2);
    EXPECT_EQ(second.filterSegmentedControl()->selectedSegment(), 2);

    tab->setSourcesArray({});
    EXPECT_FALSE(tab->isFetchScheduled()) << "no selection empties the tab without a fetch";
    EXPECT_EQ(tab->listModel()->rowCount(), 0);
}

// A save of the tasks loads the selection into the tab again: an invitation
// of the selection answered elsewhere (its card, the details pane) leaves
// the tab, and one the save adds to the selected task joins it.
TEST_F(TasksModule2InvitationsTab, ASaveOfTheTasksLoadsTheSelectionIntoTheTabAgain)
{
    WBRKTodo *first = addInvitation(QStringLiteral("first"));
    WBRKTodo *second = addInvitation(QStringLiteral("second"));
    ASSERT_TRUE(store()->saveToArchive());
    WABTaskLocalController &started = startList();
    WABTaskInvitationController *tab = showTab();
    ASSERT_NE(tab, nullptr);
    started.setSelectedObjects({QVariant::fromValue<QObject *>(first), QVariant::fromValue<QObject *>(second)});
    EXPECT_EVENTUALLY_EQ(rowsOf(tab), (QStringList{"first", "second"}));

    first->setIsAnswered(true);
    ASSERT_TRUE(store()->saveToArchive());
    EXPECT_EVENTUALLY_EQ(rowsOf(tab), QStringList{"second"});
}

// A click on a header sorts the rows by that column (again: the other
// way); the sort is stored when chosen and read back by the next tab; a stored
// value naming another key reads as no sort.
TEST_F(TasksModule2InvitationsTab, SortOrderIsKeptBetweenLaunches)
{
    const QString sortKey = WABTaskInvitationController::kSortDefault;
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.removeObjectForKey(sortKey);
    const QDateTime day(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);
    QList<WBRKTodo *> selected;
    const struct
    {
        const char *summary;
        int hours;
    } invitations[] = {{"beta", 1}, {"Alpha", 3}, {"gamma", 2}};
    for (const auto &invitation : invitations) {
        selected << addInvitation(QString::fromLatin1(invitation.summary));
        selected.last()->setDtstamp(day.addSecs(3600 * invitation.hours));
    }
    ASSERT_TRUE(store()->saveToArchive());
    WABTaskInvitationController *tab = showTab();
    ASSERT_NE(tab, nullptr);
    const auto shown = [](const WABTaskInvitationController *of) {
        QStringList rows;
        for (WBRKTodo *task : of->tasks())
            rows << task->summary();
        return rows;
    };
    tab->setSourcesArray(selected);
    tab->fetchNow();
    EXPECT_EQ(shown(tab), (QStringList{"Alpha", "gamma", "beta"})) << "newest first without a sort";

    tab->tableView()->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(shown(tab), (QStringList{"Alpha", "beta", "gamma"})) << "by title, case ignored";
    tab->tableView()->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(shown(tab), (QStringList{"gamma", "beta", "Alpha"}));
    tab->tableView()->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(shown(tab), (QStringList{"beta", "gamma", "Alpha"})) << "oldest first";
    tab->fetchNow();
    EXPECT_EQ(shown(tab), (QStringList{"beta", "gamma", "Alpha"})) << "a new listing keeps the sort";

    ASSERT_TRUE(defaults.objectForKey(sortKey).isValid()) << "stored when chosen, not only at quit";
    list->applicationIsTerminating();
    WABTaskInvitationController next(store());
    using Descriptor = WABInvitationTab::SortDescriptor;
    EXPECT_EQ(next.sortDescriptors(), (QList<Descriptor>{{"dtstamp", true}, {"summary", false}}));
    next.setSourcesArray(selected);
    next.fetchNow();
    EXPECT_EQ(shown(&next), (QStringList{"beta", "gamma", "Alpha"}));

    const QByteArray foreign = WABInvitationTab::archivedSortDescriptors({{"summary", true}, {"organizer.email", true}});
    EXPECT_TRUE(WABInvitationTab::unarchivedSortDescriptors(foreign).isEmpty());
    EXPECT_TRUE(WABInvitationTab::unarchivedSortDescriptors("not an archive").isEmpty());
    defaults.removeObjectForKey(sortKey);
}

// The selection of the list reaches the shown tab; one generated
// occurrence gives it nothing.
TEST_F(TasksModule2InvitationsTab, FollowsTheListSelection)
{
    WBRKTodo *invitation = addInvitation(QStringLiteral("Offsite"));
    WBRKTodo *series = addSource(QStringLiteral("series"));
    series->setIsInvitation(true);
    ASSERT_TRUE(store()->saveToArchive());
    WABTaskInvitationController *tab = showTab();
    ASSERT_NE(tab, nullptr);

    list->setSelectedObjects({QVariant::fromValue<QObject *>(invitation)});
    list->tabsPane()->delayedSelectionDidChange();
    settle();
    EXPECT_EQ(rowsOf(tab), QStringList{"Offsite"});

    list->setSelectedObjects({QVariant::fromValue<QObject *>(occurrenceOn(series, 2))});
    list->tabsPane()->delayedSelectionDidChange();
    settle();
    EXPECT_EQ(tab->listModel()->rowCount(), 0);
}

// Deleting through the tab, row by row: a reply goes without a question;
// an invitation that does not name the user asks only Delete or Cancel and
// never replies; one naming the user's own card offers "Delete and
// Notify", whose REPLY declines for the user alone; Cancel changes nothing.
TEST_F(TasksModule2InvitationsTab, DeletingRows)
{
    WBRKTodo *own = addTask(QStringLiteral("own"));
    own->setUniqueId(QStringLiteral("own"));
    WBRKTodo *reply = addReply(own, 20020, QStringLiteral("ann@example.org"));
    WBRKTodo *foreign = addInvitation(QStringLiteral("Gala"));
    addAttendee(foreign, {}, QStringLiteral("someone@example.org"));
    WBRKTodo *mine = addInvitation(QStringLiteral("Offsite"));
    addAttendee(mine, {}, QStringLiteral("bo@example.org"));
    WBRKAttendee *me = addAttendee(mine, QStringLiteral("me-uid"), QStringLiteral("ME@example.ORG"));
    me->setPartStatus(20018);
    ASSERT_TRUE(store()->saveToArchive());
    WABTaskInvitationController *tab = showTab();
    ASSERT_NE(tab, nullptr);
    tab->setSourcesArray({own, foreign, mine});
    tab->fetchNow();
    ASSERT_EQ(tab->listModel()->rowCount(), 3);
    const auto select = [tab](WBRKTodo *task) {
        for (int row = 0; row < tab->listModel()->rowCount(); ++row)
            if (tab->taskAt(row) == task)
                tab->tableView()->selectRow(row);
    };

    struct Step
    {
        const char *what;
        WBRKTodo *row;
        QList<int> buttons;
        QList<int> buttonCounts; // of each question asked
        bool deleted;
        int replies;
    };
    const Step steps[] = {
        {"a reply", reply, {}, {}, true, 0},
        {"not invited: Cancel", foreign, {1}, {2}, false, 0},
        {"not invited: Delete", foreign, {0}, {2}, true, 0},
        {"invited: Cancel", mine, {2}, {3}, false, 0},
        {"invited: Delete and Notify", mine, {0}, {3}, true, 1},
    };
    for (const Step &step : steps) {
        alerts.clear();
        for (int button : step.buttons)
            answer(button);
        // A deleted task leaves the store once saved (the object itself may live on).
        const QString uniqueId = step.row->uniqueId();
        select(step.row);
        tab->deleteItemsForTableView();
        QList<int> counts;
        for (const platform::AlertRequest &request : alerts)
            counts << int(request.buttons.size());
        EXPECT_EQ(counts, step.buttonCounts) << step.what;
        EXPECT_EQ(store()->findSourceTaskWithUniqueId(uniqueId) == nullptr, step.deleted) << step.what;
        EXPECT_EQ(outside.replies.size(), step.replies) << step.what;
        if (!step.deleted && step.row == mine)
            EXPECT_EQ(me->partStatus().toInt(), 20018) << "Cancel keeps the user's status";
    }
    EXPECT_EQ(storedSummaries(), QStringList{"own"});

    ASSERT_EQ(outside.replies.size(), 1);
    icalcomponent *calendar = icalparser_parse_string(outside.replies.first().toUtf8().constData());
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(icalcomponent_get_method(calendar), ICAL_METHOD_REPLY);
    icalcomponent *todo = icalcomponent_get_first_component(calendar, ICAL_VTODO_COMPONENT);
    ASSERT_NE(todo, nullptr);
    ASSERT_EQ(icalcomponent_count_properties(todo, ICAL_ATTENDEE_PROPERTY), 1) << "the user alone";
    icalproperty *attendee = icalcomponent_get_first_property(todo, ICAL_ATTENDEE_PROPERTY);
    EXPECT_STRCASEEQ(icalproperty_get_attendee(attendee), "mailto:me@example.org");
    icalparameter *status = icalproperty_get_first_parameter(attendee, ICAL_PARTSTAT_PARAMETER);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(icalparameter_get_partstat(status), ICAL_PARTSTAT_DECLINED);
    icalcomponent_free(calendar);
}

// Drops: calendar files between rows reach the receiver; onto a row, tasks
// dragged from this program and other files are refused.
TEST_F(TasksModule2InvitationsTab, TakesCalendarFilesBetweenRowsOnly)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    const auto write = [&files](const QString &name) {
        QFile file(files.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n");
        return file.fileName();
    };
    const QString ics = write(QStringLiteral("invite.ics"));
    const QString text = write(QStringLiteral("note.txt"));
    WABTaskInvitationController tab(store());
    QStringList received;
    tab.setReceiver([&received](const QStringList &paths) { received << paths; });

    // A drag out of a task table carries its mark beside the files.
    const auto drop = [](const QStringList &paths, const QString &markType = {}) {
        auto data = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        for (const QString &path : paths)
            urls << QUrl::fromLocalFile(path);
        data->setUrls(urls);
        if (!markType.isEmpty())
            data->setData(markType, "WABTaskLocalController");
        return data;
    };
    struct Case
    {
        const char *what;
        bool betweenRows;
        QStringList paths;
        QString markType;
        bool taken;
    };
    const QString registered = platform::mimeTypeForPasteboardType(QStringLiteral("WABRDVUIDTask"));
    const QString sharingMark = registered.isEmpty() ? QStringLiteral("application/x-WABRDVUIDTask") : registered;
    const Case cases[] = {
        {"a calendar file between rows", true, {text, ics}, {}, true},
        {"onto a row", false, {ics}, {}, false},
        {"tasks of this program", true, {ics}, QStringLiteral("application/x-pelmora-uid-task"), false},
        {"tasks of the sharing plug-in", true, {ics}, sharingMark, false},
        {"no calendar file", true, {text}, {}, false},
    };
    for (const Case &c : cases) {
        const std::unique_ptr<QMimeData> data = drop(c.paths, c.markType);
        EXPECT_EQ(tab.tableView()->acceptsDrop(c.betweenRows, data.get()), c.taken) << c.what;
    }
    const std::unique_ptr<QMimeData> data = drop({text, ics});
    tab.tableView()->dropped(data.get());
    EXPECT_EQ(received, QStringList{ics}) << "only the calendar file reaches the receiver";
}

// An invitation sent to an address the "me" card gains later turns from
// the alert image to the invitation image once the card changes.
TEST_F(TasksModule2InvitationsTab, RowImagesFollowTheMeCard)
{
    WBRKTodo *invitation = addInvitation(QStringLiteral("Offsite"));
    invitation->setIsNewInvitation(true);
    addAttendee(invitation, {}, QStringLiteral("second@example.org"));
    ASSERT_TRUE(store()->saveToArchive());
    WABTaskInvitationController tab(store());
    tab.listModel()->setUserIdentity([this] { return user; });
    tab.setSourcesArray({invitation});
    tab.fetchNow();
    const auto image = [&tab] { return tab.listModel()->index(0, 0).data(Qt::DecorationRole).value<QImage>(); };
    EXPECT_EQ(image(), WABInvitationImages::image(QStringLiteral("TaskInvitationAlert")));
    user.emails << QStringLiteral("Second@Example.org");
    tab.listModel()->refreshUserIdentity();
    EXPECT_EQ(image(), WABInvitationImages::image(QStringLiteral("TaskInvitationNew")));
    EXPECT_EQ(tab.listModel()->index(0, 0).data(Qt::DisplayRole).toString(),
              QStringLiteral("New Invitation from boss@example.org"));

    // A change of another card reads nothing again; a change of the own
    // card reads the invitation again from its iCalendar text: the reply to
    // it becomes due, and it stays a new invitation.
    ASSERT_FALSE(user.uniqueId.isEmpty());
    invitation->setValueForKey(false, QStringLiteral("sendStatus"));
    tab.contactsChanged({{platform::kABUpdatedRecords, QStringList{QStringLiteral("someone-else")}}});
    EXPECT_FALSE(invitation->valueForKey(QStringLiteral("sendStatus")).toBool());
    tab.contactsChanged({{platform::kABUpdatedRecords, QStringList{user.uniqueId}}});
    EXPECT_TRUE(invitation->valueForKey(QStringLiteral("sendStatus")).toBool());
    EXPECT_TRUE(invitation->isNewInvitation());
    EXPECT_EQ(invitation->summary(), QStringLiteral("Offsite"));
    EXPECT_EQ(invitation->attendees().size(), 1) << "the attendee is matched in place";
}

TEST_F(TasksModule2InvitationsTab, Rendered)
{
    WBRKTodo *own = addTask(QStringLiteral("Quarterly report"));
    own->setUniqueId(QStringLiteral("report"));
    addReply(own, 20019, QStringLiteral("ann@example.org"));
    addReply(own, 20020, QStringLiteral("bo@example.org"));
    addReply(own, 20024, QStringLiteral("cy@example.org"));
    WBRKTodo *mine = addInvitation(QStringLiteral("Prepare the offsite"));
    mine->setIsNewInvitation(true);
    addAttendee(mine, {}, QStringLiteral("me@example.org"));
    WBRKTodo *foreign = addInvitation(QStringLiteral("Vendor review"));
    ASSERT_TRUE(store()->saveToArchive());

    WABTaskInvitationController tab(store());
    tab.listModel()->setUserIdentity([this] { return user; });
    tab.listModel()->setContactName([](const QString &) { return QString(); });
    tab.resize(480, 240);
    tab.setSourcesArray({own, mine, foreign});
    tab.fetchNow();
    tab.show();
    QApplication::processEvents();
    const QImage image = tab.grab().toImage();
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("task-invitations-tab"), image));
    ASSERT_EQ(tab.listModel()->rowCount(), 5);

    // The declined reply's badge is red where it is drawn (above its white cross).
    int declined = -1;
    for (int row = 0; row < tab.listModel()->rowCount(); ++row) {
        const platform::ManagedObject *reply = tab.taskAt(row)->objectForKey(QStringLiteral("replytodo"));
        if (reply && reply->valueForKey(QStringLiteral("attendeePartStatus")).toInt() == 20020)
            declined = row;
    }
    ASSERT_GE(declined, 0);
    const QRect cell = tab.tableView()->visualRect(tab.listModel()->index(declined, 0));
    const QPoint inBadge
        = tab.tableView()->viewport()->mapTo(&tab, WABInvitationRowDelegate::imageRect(cell).topLeft() + QPoint(8, 3));
    const QColor pixel = image.pixelColor(inBadge * image.devicePixelRatio());
    EXPECT_GT(pixel.red(), pixel.green() + 60) << "a declined reply shows a red badge";
}

// The date column writes the date at its width and, from 105 points, the
// time as the row's second line in the text colour: a narrower column shows
// the date alone, 170 points and more the long date.
TEST_F(TasksModule2InvitationsTab, TheDateColumnPutsTheTimeOnTheSecondLineFrom105Points)
{
    WBRKTodo *invitation = addInvitation(QStringLiteral("Prepare the offsite"));
    // Long past, so the date is written as a date whatever today is.
    invitation->setDtstamp(QDateTime(QDate(2019, 3, 14), QTime(16, 45), QTimeZone::utc()));
    ASSERT_TRUE(store()->saveToArchive());

    WABTaskInvitationController tab(store());
    tab.listModel()->setUserIdentity([this] { return user; });
    tab.resize(480, 120);
    tab.setSourcesArray({invitation});
    tab.fetchNow();
    tab.show();
    QApplication::processEvents();
    ASSERT_EQ(tab.listModel()->rowCount(), 1);
    QHeaderView *header = tab.tableView()->horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::Interactive);
    header->setStretchLastSection(false);

    struct Shown
    {
        QString date, time;
        int inkBelowFirstLine = 0;
    };
    const auto shownAt = [&](int width) {
        header->resizeSection(1, width);
        QApplication::processEvents();
        const QModelIndex cell = tab.listModel()->index(0, 1);
        Shown shown{cell.data(Qt::DisplayRole).toString().section(u'\n', 0, 0),
                    cell.data(WABInvitationRowDelegate::SecondLineRole).toString()};
        EXPECT_EQ(cell.data(Qt::DisplayRole).toString(),
                  shown.time.isEmpty() ? shown.date : shown.date + u'\n' + shown.time)
            << "the cell's text is both its lines";
        const QRect rect = tab.tableView()->visualRect(cell);
        const QImage image = tab.tableView()->viewport()->grab(rect).toImage();
        for (int y = int(20 * image.devicePixelRatio()); y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).lightness() < 140)
                    ++shown.inkBelowFirstLine;
        return shown;
    };

    const Shown narrow = shownAt(104);
    const Shown medium = shownAt(105);
    const Shown wide = shownAt(170);
    EXPECT_FALSE(narrow.date.isEmpty());
    EXPECT_TRUE(narrow.time.isEmpty()) << "below 105 points the date alone";
    EXPECT_EQ(narrow.inkBelowFirstLine, 0) << "nothing under the date";
    EXPECT_EQ(medium.date, narrow.date) << "the short date up to 170 points";
    EXPECT_FALSE(medium.time.isEmpty());
    EXPECT_FALSE(medium.date.contains(medium.time)) << "the time is not on the date's line";
    EXPECT_GT(medium.inkBelowFirstLine, 0) << "the time is drawn under the date, dark as the text";
    EXPECT_EQ(wide.time, medium.time);
    EXPECT_GT(wide.date.size(), medium.date.size()) << "the long date from 170 points";
}

// A save of the task store updates the tabs for the selection, as a change
// of selection does: a reply that arrives about the selected task is listed
// without selecting it again.
TEST_F(TasksModule2InvitationsTab, ASaveOfTheTasksReloadsTheTabForTheSelection)
{
    WBRKTodo *own = addTask(QStringLiteral("own"));
    own->setUniqueId(QStringLiteral("own"));
    ASSERT_TRUE(store()->saveToArchive());
    WABTaskInvitationController *tab = showTab();
    ASSERT_NE(tab, nullptr);
    list->setSelectedObjects({QVariant::fromValue<QObject *>(own)});
    EXPECT_EVENTUALLY(!tab->isFetchScheduled() && tab->tasks().isEmpty());
    settle();
    ASSERT_TRUE(rowsOf(tab).isEmpty());

    addReply(own, 20019, QStringLiteral("ann@example.org"));
    ASSERT_TRUE(store()->saveToArchive());
    EXPECT_EVENTUALLY_EQ(rowsOf(tab), QStringList{"own (reply)"});
}
