// The tasks panel beside the calendar of the Events tab: the tasks of the
// shown period (or all of them), the status segments, the status box and
// the completion keys through the task list's routines, rows dragged out as
// iCalendar files that resolve to the panel's own tasks, and the rendered
// panel.

#include "TasksModule2Fixture.h"

#include "WABTaskDragFiles.h"
#include "WABTaskForEventLocalController.h"
#include "WABTaskForEventRules.h"

#include "WCMKLinkDrop.h"
#include "WTKFilterSegmentedControl.h"
#include "WTKTableView.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/ui/PasteboardTypes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>
#include <QPixmap>

namespace {

using WABTaskStatusRules::CellState;

class TasksModuleForEventPanel : public TasksModule2
{
protected:
    void SetUp() override
    {
        TasksModule2::SetUp();
        for (const QString &key : {WABTaskForEventLocalController::filterKey, QStringLiteral("DesktopSingleVCalFile")})
            platform::UserDefaults::standardUserDefaults().removeObjectForKey(key);
    }
    void TearDown() override
    {
        panel.reset();
        for (const QString &key : {WABTaskForEventLocalController::filterKey, QStringLiteral("DesktopSingleVCalFile")})
            platform::UserDefaults::standardUserDefaults().removeObjectForKey(key);
        TasksModule2::TearDown();
    }

    // The panel over the list's store, enabled on the period (all without).
    WABTaskForEventLocalController &showPanel(const std::optional<WABDateBounds> &period)
    {
        panel = std::make_unique<WABTaskForEventLocalController>([this] { return store(); });
        panel->setTaskList([this] { return list.get(); });
        panel->prepareFetch(period, day(3, 1));
        panel->setEnabled(true);
        panel->fetchNow();
        return *panel;
    }

    QStringList shown() const
    {
        QStringList summaries;
        for (WBRKTodo *task : panel->arrangedTasks())
            summaries << task->summary();
        summaries.sort();
        return summaries;
    }

    static WABDateBounds march()
    {
        return WABLocalDayBounds(QDate(2030, 3, 1), QDate(2030, 3, 31));
    }

    // A plain task, a task of April, an undated one, a reply and a daily
    // source of three days from 1 March.
    void addPeriodFixture()
    {
        addTask(QStringLiteral("Due in March"))->setDue(day(3, 10));
        addTask(QStringLiteral("Starts in April"))->setDtstart(day(4, 2));
        addTask(QStringLiteral("Undated"));
        WBRKTodo *reply = addTask(QStringLiteral("Reply"));
        reply->setDue(day(3, 12));
        reply->setIsReply(true);
        addSource(QStringLiteral("Daily"));
        ASSERT_TRUE(store()->saveToArchive());
    }

    std::unique_ptr<WABTaskForEventLocalController> panel;
};

TEST_F(TasksModuleForEventPanel, ShowsThePeriodsTasksOrAllOfThem)
{
    startList();
    addPeriodFixture();

    showPanel(std::nullopt);
    EXPECT_EQ(shown(), (QStringList{"Daily", "Due in March", "Starts in April", "Undated"}))
        << "the All mode lists source and plain tasks, no occurrences and no replies";

    // The occurrences made for the period are announced before the panel
    // fetches, not at the next turn of the event loop.
    int announcedInserts = 0;
    const QMetaObject::Connection announced = QObject::connect(
        store()->managedObjectContext(), &platform::ManagedObjectContext::objectsDidChange,
        [&](const platform::ContextNotification &notification) { announcedInserts += int(notification.insertedObjects.size()); });
    panel->prepareFetch(march(), day(3, 1));
    QObject::disconnect(announced);
    EXPECT_GT(announcedInserts, 0);
    panel->fetchNow();
    EXPECT_EQ(shown(), (QStringList{"Daily", "Daily", "Daily", "Due in March", "Undated"}))
        << "a period lists its occurrences and plain tasks, and the undated ones";
    for (WBRKTodo *task : panel->arrangedTasks())
        if (task->summary() == QLatin1String("Daily"))
            EXPECT_TRUE(task->isRecurrence()) << "the source itself is left out";

    // Sorted by due date.
    const QList<WBRKTodo *> rows = panel->arrangedTasks();
    for (qsizetype i = 1; i < rows.size(); ++i)
        if (rows.at(i - 1)->due().isValid() && rows.at(i)->due().isValid())
            EXPECT_LE(rows.at(i - 1)->due(), rows.at(i)->due());
}

TEST_F(TasksModuleForEventPanel, ADisabledPanelIsEmptyAndKeepsItsFetchForLater)
{
    startList();
    addPeriodFixture();
    showPanel(std::nullopt);
    panel->setEnabled(false);
    EXPECT_TRUE(panel->arrangedTasks().isEmpty());

    panel->prepareFetch(march(), day(3, 1));
    panel->fetchNow();
    EXPECT_TRUE(panel->arrangedTasks().isEmpty()) << "nothing is fetched while disabled";
    panel->setEnabled(true);
    panel->fetchNow();
    EXPECT_EQ(shown(), (QStringList{"Daily", "Daily", "Daily", "Due in March", "Undated"}))
        << "enabled again, the panel applies the fetch prepared meanwhile";
}

TEST_F(TasksModuleForEventPanel, StatusSegmentsFilterTheList)
{
    startList();
    const struct
    {
        const char *summary;
        int status;
    } tasks[] = {{"None", WABTaskStatusRules::none},
                 {"Needs action", WABTaskStatusRules::needsAction},
                 {"Cancelled", WABTaskStatusRules::cancelled},
                 {"In process", WABTaskStatusRules::inProcess},
                 {"Completed", WABTaskStatusRules::completed}};
    for (const auto &t : tasks)
        addTask(QString::fromLatin1(t.summary))->setStatus(t.status);
    ASSERT_TRUE(store()->saveToArchive());
    showPanel(std::nullopt);

    const struct
    {
        int segment;
        const char *label;
        qreal width;
        QStringList shown;
    } segments[] = {{0, "All", 40, {"Cancelled", "Completed", "In process", "Needs action", "None"}},
                    {1, "Uncompleted", 90, {"Cancelled", "Needs action", "None"}},
                    {2, "In Process", 70, {"In process"}},
                    {3, "Completed", 70, {"Completed"}}};
    // The segments read their labels and widths from the tasks strings table.
    WTKFilterSegmentedControl *control = panel->statusSegmentControl();
    ASSERT_EQ(control->segmentCount(), qint64(std::size(segments)));
    for (const auto &s : segments) {
        EXPECT_EQ(control->labelForSegment(s.segment), QString::fromLatin1(s.label)) << "segment " << s.segment;
        EXPECT_EQ(control->widthForSegment(s.segment), s.width) << "segment " << s.segment;
        panel->filterActivated(s.segment);
        EXPECT_EQ(shown(), s.shown) << "segment " << s.segment;
        EXPECT_EQ(platform::UserDefaults::standardUserDefaults().integerForKey(WABTaskForEventLocalController::filterKey),
                  s.segment);
    }

    // The stored segment is the next panel's; a negative one selects the first.
    WABTaskForEventLocalController next([this] { return store(); });
    EXPECT_EQ(next.selectedSegment(), 3);
    EXPECT_EQ(next.statusSegmentControl()->selectedSegment(), 3);
    for (const QVariant &stored : {QVariant(-1), QVariant(9), QVariant(QStringLiteral("x"))}) {
        EXPECT_EQ(WABTaskForEventRules::segmentForStoredValue(stored), 0) << stored.toString().toStdString();
        platform::UserDefaults::standardUserDefaults().setObject(stored, WABTaskForEventLocalController::filterKey);
        WABTaskForEventLocalController fresh([this] { return store(); });
        EXPECT_EQ(fresh.selectedSegment(), 0) << stored.toString().toStdString();
        EXPECT_EQ(platform::UserDefaults::standardUserDefaults().integerForKey(WABTaskForEventLocalController::filterKey), 0)
            << "the segment chosen is stored back";
    }
}

TEST_F(TasksModuleForEventPanel, StatusBoxAndKeysChangeStatusesThroughTheTaskList)
{
    // Clicks step the box: three states on -> off -> mixed -> on, two states on <-> off.
    const struct
    {
        int mode;
        CellState from;
        CellState to;
    } steps[] = {{1, CellState::On, CellState::Off},   {1, CellState::Off, CellState::Mixed},
                 {1, CellState::Mixed, CellState::On}, {0, CellState::On, CellState::Off},
                 {0, CellState::Off, CellState::On}};
    for (const auto &s : steps)
        EXPECT_EQ(WABTaskStatusRules::nextCellState(s.from, s.mode), s.to) << "mode " << s.mode;

    platform::UserDefaults::standardUserDefaults().setInteger(1, QStringLiteral("3.2_TaskStatusMode"));
    startList();
    WBRKTodo *task = addTask(QStringLiteral("Report"));
    task->setStatus(WABTaskStatusRules::completed);
    WBRKTodo *invitation = addInvitation(QStringLiteral("Invited"));
    WBRKTodo *source = addSource(QStringLiteral("Daily"), 1);
    ASSERT_TRUE(store()->saveToArchive());
    showPanel(WABLocalDayBounds(QDate(2030, 3, 1), QDate(2030, 3, 1)));

    // Clicking the box of a completed task: not started, in process, completed again.
    const int expected[] = {WABTaskStatusRules::none, WABTaskStatusRules::inProcess, WABTaskStatusRules::completed};
    for (int status : expected) {
        const int row = int(panel->arrangedTasks().indexOf(task));
        ASSERT_GE(row, 0);
        const int mode = WABTaskStatusRules::statusMode();
        panel->statusFromCheckActivated(
            row, WABTaskStatusRules::nextCellState(WABTaskStatusRules::cellState(task->status().toInt(), mode), mode));
        EXPECT_EQ(task->status().toInt(), status);
    }

    // Occurrences and invitations keep their boxes.
    WBRKTodo *occurrence = occurrenceOn(source, 1);
    ASSERT_NE(occurrence, nullptr);
    for (WBRKTodo *locked : {occurrence, invitation}) {
        const int before = locked->status().toInt();
        EXPECT_FALSE(WABTaskStatusRules::statusBoxEnabled(locked));
        panel->statusFromCheckActivated(int(panel->arrangedTasks().indexOf(locked)), CellState::On);
        EXPECT_EQ(locked->status().toInt(), before) << locked->summary().toStdString();
    }

    // Return: in process -> completed, any other uncompleted -> in process;
    // an invitation is refused with the organizer-only alert.
    task->setStatus(WABTaskStatusRules::inProcess);
    WBRKTodo *open = addTask(QStringLiteral("Open"));
    ASSERT_TRUE(store()->saveToArchive());
    panel->fetchNow();
    panel->selectTasks({task, open, invitation});
    alerts.clear();
    EXPECT_TRUE(panel->returnKeyPressedForTableView(panel->taskForEventTableView()));
    EXPECT_EQ(task->status().toInt(), WABTaskStatusRules::completed);
    EXPECT_EQ(open->status().toInt(), WABTaskStatusRules::inProcess);
    EXPECT_EQ(alertTitles().count(QStringLiteral("You were invited to this task")), 1);
}

TEST_F(TasksModuleForEventPanel, DeleteKeyDeletesThroughTheTaskListAndSaves)
{
    startList();
    WBRKTodo *gone = addTask(QStringLiteral("Gone"));
    addTask(QStringLiteral("Kept"));
    ASSERT_TRUE(store()->saveToArchive());
    showPanel(std::nullopt);
    panel->selectTasks({gone});
    EXPECT_TRUE(panel->deleteItemsForTableView(panel->taskForEventTableView()));
    EXPECT_EQ(storedSummaries(), QStringList{QStringLiteral("Kept")});
    EXPECT_FALSE(store()->managedObjectContext()->hasChanges()) << "the deletion is saved";
    panel->fetchNow();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("Kept")});
}

TEST_F(TasksModuleForEventPanel, DraggedTasksResolveToThePanelsOwnTasks)
{
    startList();
    WBRKTodo *first = addTask(QStringLiteral("T"));
    WBRKTodo *second = addTask(QStringLiteral("T"));
    WBRKTodo *source = addSource(QStringLiteral("Daily"), 1);
    ASSERT_TRUE(store()->saveToArchive());
    WBRKTodo *occurrence = occurrenceOn(source, 1);
    ASSERT_NE(occurrence, nullptr);
    showPanel(WABLocalDayBounds(QDate(2030, 3, 1), QDate(2030, 3, 1)));

    EXPECT_FALSE(WABTaskForEventRules::dragStartsIn(QStringLiteral("status")));
    EXPECT_TRUE(WABTaskForEventRules::dragStartsIn(QStringLiteral("summary")));

    // Unset, as the Tasks preferences show it: one file for all.
    std::unique_ptr<QMimeData> data = panel->dragData({first, second});
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->urls().size(), 1);
    EXPECT_TRUE(QFileInfo(data->urls().first().toLocalFile()).fileName().startsWith(QStringLiteral("Tasks-")));

    // One file per task when asked.
    platform::UserDefaults::standardUserDefaults().setInteger(1, QStringLiteral("DesktopSingleVCalFile"));
    data = panel->dragData({first, second, occurrence});
    ASSERT_NE(data, nullptr);
    QStringList names;
    for (const QUrl &url : data->urls())
        names << QFileInfo(url.toLocalFile()).fileName();
    EXPECT_EQ(names, (QStringList{"T.ics", "T_1.ics", "Daily.ics"}));
    for (const QUrl &url : data->urls())
        EXPECT_TRUE(url.toLocalFile().startsWith(WABTaskDragFiles::cacheFolder()));

    const std::optional<QStringList> uris = WCMKLinkDrop::stringList(data.get(), QStringLiteral("WABURITask"));
    ASSERT_TRUE(uris.has_value());
    EXPECT_EQ(uris->size(), 2) << "the occurrence is a file but no URI";
    EXPECT_EQ(data->data(platform::mimeTypeForPasteboardType(QStringLiteral("WABUIDTask"))),
              QByteArrayLiteral("WABTaskForEventLocalController"));

    // A receiver asking the class named on the pasteboard gets these tasks,
    // not the task list's.
    platform::ClassRegistry::registerClass(WABTaskForEventLocalController::className, [this] { return panel.get(); });
    QVariantList dragged;
    ASSERT_TRUE(QMetaObject::invokeMethod(platform::ClassRegistry::sharedInstance(WABTaskForEventLocalController::className),
                                          "draggedTasks", Qt::DirectConnection, Q_RETURN_ARG(QVariantList, dragged)));
    platform::ClassRegistry::unregisterClass(WABTaskForEventLocalController::className);
    EXPECT_EQ(dragged.size(), 3);
    EXPECT_EQ(dragged.value(0).value<QObject *>(), first);

    // One file for all when asked.
    platform::UserDefaults::standardUserDefaults().setInteger(0, QStringLiteral("DesktopSingleVCalFile"));
    data = panel->dragData({first, second});
    ASSERT_EQ(data->urls().size(), 1);
    EXPECT_TRUE(QFileInfo(data->urls().first().toLocalFile()).fileName().startsWith(QStringLiteral("Tasks-")));
}

TEST_F(TasksModuleForEventPanel, AFileNotWrittenIsNotListedAndReportedOnce)
{
    platform::UserDefaults::standardUserDefaults().setInteger(1, QStringLiteral("DesktopSingleVCalFile"));
    startList();
    WBRKTodo *blocked = addTask(QStringLiteral("Blocked"));
    WBRKTodo *other = addTask(QStringLiteral("Blocked too"));
    ASSERT_TRUE(store()->saveToArchive());
    showPanel(std::nullopt);
    const QString folder = WABTaskDragFiles::cacheFolder();
    ASSERT_FALSE(folder.isEmpty());
    // A folder where the files would go.
    for (const QString &name : {QStringLiteral("Blocked.ics"), QStringLiteral("Blocked too.ics")}) {
        QFile::remove(folder + QLatin1Char('/') + name);
        ASSERT_TRUE(QDir().mkpath(folder + QLatin1Char('/') + name));
    }
    alerts.clear();
    std::unique_ptr<QMimeData> data = panel->dragData({blocked, other});
    for (const QString &name : {QStringLiteral("Blocked.ics"), QStringLiteral("Blocked too.ics")})
        QDir(folder + QLatin1Char('/') + name).removeRecursively();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->urls().isEmpty()) << "no path of a file that is not there";
    EXPECT_EQ(alerts.size(), 1) << "one report for the drag";
    EXPECT_EQ(WCMKLinkDrop::stringList(data.get(), QStringLiteral("WABURITask")).value_or(QStringList()).size(), 2)
        << "the tasks themselves still go";
}

// The title column stays between 180 and 800 points wide whatever width
// the user drags it to.
TEST_F(TasksModuleForEventPanel, TheTitleColumnKeepsBetweenItsNarrowestAndWidest)
{
    startList();
    showPanel(march());
    QHeaderView *header = panel->taskForEventTableView()->horizontalHeader();
    for (const auto &[dragged, kept] : {std::pair{60, 180}, std::pair{400, 400}, std::pair{1200, 800}}) {
        header->resizeSection(1, dragged);
        EXPECT_EQ(header->sectionSize(1), kept) << dragged;
    }
    EXPECT_EQ(header->sectionSize(0), 20);
}

// The panel's status box is in the task's category colour even when the
// Tasks preferences leave the list's boxes uncoloured.
TEST_F(TasksModuleForEventPanel, TheStatusBoxTakesTheCategoryColourWhateverTheListsChoice)
{
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setBool(false, QStringLiteral("ColorWithLabel"));
    defaults.setBool(false, QStringLiteral("WABLabelControllerColorBackground"));
    startList();
    WBRKTodo *labelled = addTaskInCategory(QStringLiteral("Labelled"), QStringLiteral("Urgent"), QColor(220, 20, 20));
    WBRKTodo *plain = addTask(QStringLiteral("Plain"));
    ASSERT_TRUE(store()->saveToArchive());
    showPanel(std::nullopt);
    WTKTableView *table = panel->taskForEventTableView();
    QWidget *view = panel->taskForEventView();
    view->resize(300, 200);
    view->show();
    table->clearSelection();
    settle();
    const QImage shot = table->viewport()->grab().toImage();
    const auto redPixels = [&](WBRKTodo *task) {
        const int row = int(panel->arrangedTasks().indexOf(task));
        EXPECT_GE(row, 0);
        const QRect cell = table->visualRect(table->model()->index(row, 0));
        const qreal ratio = shot.devicePixelRatio();
        int count = 0;
        for (int y = int(cell.top() * ratio); y < int((cell.bottom() + 1) * ratio); ++y)
            for (int x = int(cell.left() * ratio); x < int((cell.right() + 1) * ratio); ++x) {
                const QColor c = shot.pixelColor(x, y);
                count += c.red() > c.green() + 60 && c.red() > c.blue() + 60;
            }
        return count;
    };
    EXPECT_GT(redPixels(labelled), 0) << "the box of a task in a red category is red";
    EXPECT_EQ(redPixels(plain), 0);
    defaults.removeObjectForKey(QStringLiteral("ColorWithLabel"));
    defaults.removeObjectForKey(QStringLiteral("WABLabelControllerColorBackground"));
}

TEST_F(TasksModuleForEventPanel, RenderedPanel)
{
    platform::UserDefaults::standardUserDefaults().setInteger(1, QStringLiteral("3.2_TaskStatusMode"));
    startList();
    const struct
    {
        const char *summary;
        int status;
        int dueDay;
    } tasks[] = {{"Book the venue", WABTaskStatusRules::none, 4},
                 {"Send the agenda", WABTaskStatusRules::inProcess, 6},
                 {"Print the badges", WABTaskStatusRules::completed, 8},
                 {"Call the caterer", WABTaskStatusRules::needsAction, 0}};
    for (const auto &t : tasks) {
        // The venue's task in a category: its box shows the category's colour.
        const QString summary = QString::fromLatin1(t.summary);
        WBRKTodo *task = summary == QLatin1String("Book the venue")
            ? addTaskInCategory(summary, QStringLiteral("Venue"), QColor(40, 150, 60))
            : addTask(summary);
        task->setStatus(t.status);
        if (t.dueDay)
            task->setDue(day(3, t.dueDay));
    }
    ASSERT_TRUE(store()->saveToArchive());
    showPanel(march());
    QWidget *view = panel->taskForEventView();
    view->resize(300, 200);
    view->show();
    panel->taskForEventTableView()->selectRow(1);
    settle();
    EXPECT_EQ(panel->arrangedTasks().size(), 4);
    const QImage image = galleryGrab(*view);
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("events-tasks-panel"), image));
    EXPECT_EQ(panel->taskForEventTableView()->model()->headerData(2, Qt::Horizontal).toString(),
              QStringLiteral("Due Date"));
    // Dragged rows go under the task card.
    EXPECT_FALSE(panel->taskForEventTableView()->dragImage().isNull());
    // The status column: the flag picture, "Status" as its tooltip.
    const QAbstractItemModel *columns = panel->taskForEventTableView()->model();
    EXPECT_FALSE(columns->headerData(0, Qt::Horizontal, Qt::DecorationRole).value<QPixmap>().isNull());
    EXPECT_EQ(columns->headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString(), QStringLiteral("Status"));
}

} // namespace
