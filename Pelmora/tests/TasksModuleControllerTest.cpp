// The tasks module as the main window gets it: the module controller, the
// sources outline and the local list over the shared model, drawn.

#include "WABCategory.h"
#include "WABCategoryController.h"
#include "WABEventController.h"
#include "WABModuleRegistration.h"
#include "WABTaskArtwork.h"
#include "WABTaskController.h"
#include "WABTaskLocalController.h"
#include "WABTaskLocalFilterController.h"
#include "WABTaskLocalModel.h"
#include "WTKSplitView.h"
#include "WABTaskModuleRegistration.h"
#include "WABTaskPluginController.h"
#include "WABTaskPluginOutlineViewDelegate.h"

#include "WBRKAlarmManager.h"
#include "WBRKCalendarConstants.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "WFKNode.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testmain/GalleryHelper.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <QSignalSpy>

#include <gtest/gtest.h>

#include "CalendarModuleTestSupport.h"

using calendarmoduletest::pixelsNear;
using calendarmoduletest::settle;

TEST(TasksModuleRowLook, CountsAndOfflineRows)
{
    const QVariantMap twelve{{QStringLiteral("Name"), QStringLiteral("Local Tasks")},
                             {QStringLiteral("Number"), QStringLiteral("12")}};
    EXPECT_EQ(WABTaskSourceRowLookFor(twelve, true).count, QStringLiteral("12"));
    EXPECT_TRUE(WABTaskSourceRowLookFor(twelve, false).count.isEmpty());
    EXPECT_TRUE(WABTaskSourceRowLookFor({{QStringLiteral("Number"), QStringLiteral("0")}}, true).count.isEmpty());
    const WABTaskSourceRowLook offline = WABTaskSourceRowLookFor({{QStringLiteral("Status"), 1}}, true);
    EXPECT_TRUE(offline.grey);
    EXPECT_TRUE(offline.offlineButton);
    const WABTaskSourceRowLook working =
        WABTaskSourceRowLookFor({{QStringLiteral("Status"), 1}, {QStringLiteral("ProgressIndicator"), true}}, true);
    EXPECT_FALSE(working.grey);
    EXPECT_TRUE(working.progress);
}

TEST(TasksModuleLabelDot, DotInTheCategoryColour)
{
    const QImage dot = WABTaskArtwork::labelDot(QColor(Qt::red));
    ASSERT_EQ(dot.size(), QSize(16, 16));
    const QColor centre = dot.pixelColor(11, 14);
    EXPECT_GT(centre.red(), 150);
    EXPECT_LT(centre.green(), 140);
    // The left half shows the sheet, not the dot.
    EXPECT_LT(pixelsNear(dot.copy(0, 8, 7, 8), QColor(Qt::red)), 2);
}

// The whole module through its shared instances, as the program starts it.
// The task and the event module, when made, hand the alarms that fire to the
// reminder controller: an alarm due before the reminders' delayed start is
// shown too.
TEST(CalendarModulesReminders, EachModuleMakesTheReminderControllerTheAlarmsReceiver)
{
    WABModuleRegistration::runAll(); // as the program starts
    WBRKAlarmManager *scheduler = WBRKAlarmManager::sharedInstance();
    WBRKAlarmProtocol *before = scheduler->delegate();
    auto *reminders = dynamic_cast<WBRKAlarmProtocol *>(
        platform::ClassRegistry::sharedInstance(QStringLiteral("WABReminderController")));
    ASSERT_TRUE(reminders);
    const std::function<std::unique_ptr<QObject>()> makers[] = {
        [] { return std::make_unique<WABTaskController>(); },
        [] { return std::make_unique<WABEventController>(); },
    };
    for (const auto &make : makers) {
        scheduler->setDelegate(nullptr);
        const std::unique_ptr<QObject> module = make();
        EXPECT_EQ(scheduler->delegate(), reminders) << module->metaObject()->className();
    }
    scheduler->setDelegate(before);
}

TEST(TasksModuleController, StartsShowsTheLocalSourceAndKeepsItsWidth)
{
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setDouble(230, WABTaskController::calendarWidthKey);
    defaults.setBool(true, QStringLiteral("ShowItems"));
    WABTaskModule::registerClasses();
    ASSERT_TRUE(platform::ClassRegistry::isRegistered(QStringLiteral("WABTaskController")));

    WABTaskLocalModel *model = WABTaskLocalModel::sharedInstance();
    WBRKTodoManager *store = model->todoManager();
    ASSERT_NE(store, nullptr);
    const auto add = [&](const QString &summary, int status, int priority) {
        auto *task = store->managedObjectContext()->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
        store->managedObjectContext()->assignObjectToPersistentStore(task, store->primaryStore());
        task->setSummary(summary);
        task->setStatus(status);
        task->setPriority(priority);
        task->setDue(QDateTime::currentDateTime());
        return task;
    };
    WABCategoryController *categories = WABCategoryController::sharedInstance();
    WABCategory *work = categories->createCategoryWithName(QStringLiteral("Work"), QColor(220, 30, 30),
                                                           WABCategory::taskCategoryType);
    categories->save();
    WBRKTodo *report = add(QStringLiteral("Write the report"), WBRKStatusNeedsAction, 5);
    report->setCategoryIds({work->uniqueId()});
    report->setPrimaryCategoryId(work->uniqueId());
    add(QStringLiteral("Water the plants"), WBRKStatusCompleted, 1);
    add(QStringLiteral("Call the bank"), WBRKStatusInProcess, 3);
    model->saveDataSource();

    WABTaskController *module = WABTaskController::sharedInstance();
    QWidget *view = module->taskMainView();
    ASSERT_NE(view, nullptr);
    // The main window's divider style between the column and the list.
    auto *mainSplit = qobject_cast<WTKSplitView *>(view);
    ASSERT_NE(mainSplit, nullptr);
    EXPECT_TRUE(mainSplit->isNMLikeSplitter());
    view->resize(900, 560);
    module->setStartDelayScale(0.001);
    module->applicationIsStarting();
    settle();

    // One source, "Local Tasks", selected, not indented, with its count.
    WABTaskPluginController *outline = WABTaskPluginController::sharedInstance();
    ASSERT_EQ(outline->treeDelegate()->pluginsArray().size(), 1);
    EXPECT_EQ(outline->indentation(), 0);
    ASSERT_NE(outline->selectedNode(), nullptr);
    EXPECT_EQ(outline->selectedNode()->nodeData().toMap().value(QStringLiteral("Number")).toString(),
              QStringLiteral("3"));
    // A task added and saved: the row is told at once and shows the new count.
    QSignalSpy redrawn(outline->outlineView()->model(), &QAbstractItemModel::dataChanged);
    add(QStringLiteral("Book the room"), WBRKStatusNeedsAction, 0);
    model->saveDataSource();
    EXPECT_GE(redrawn.count(), 1);
    EXPECT_EQ(outline->selectedNode()->nodeData().toMap().value(QStringLiteral("Number")).toString(),
              QStringLiteral("4"));
    WABTaskLocalController *list = WABTaskLocalController::sharedInstance();
    EXPECT_EQ(module->activeSubController(), list);
    EXPECT_EQ(module->mainTabView()->currentWidget(), list->mainView());
    EXPECT_EQ(module->filterTabView()->currentWidget(), list->filterView());

    // Stored width 230: the small calendar, the button offering the normal one.
    EXPECT_EQ(module->leftColumnWidth(), 230);
    EXPECT_EQ(outline->resizeButton()->property("calendarSize").toInt(), 1);
    module->switchCalendarControlSize();
    EXPECT_EQ(module->leftColumnWidth(), 248);
    EXPECT_EQ(outline->resizeButton()->property("calendarSize").toInt(), 0);
    module->switchCalendarControlSize();
    EXPECT_EQ(module->leftColumnWidth(), 206);

    view->show();
    settle();
    EXPECT_EQ(list->arrangedTasks().size(), 4);

    const QImage outlineImage = outline->pluginView()->grab().toImage();
    saveGalleryImage(QStringLiteral("tasks-sources-outline"), outlineImage);
    // The selected row's band is drawn.
    EXPECT_GT(pixelsNear(outlineImage, QColor(80, 127, 200), 90), 50);

    const QImage filterImage = list->filterView()->grab().toImage();
    saveGalleryImage(QStringLiteral("tasks-source-list"), filterImage);
    EXPECT_GT(pixelsNear(filterImage, QColor(0x6f, 0x7a, 0x87), 30), 5); // heading text
    EXPECT_GT(pixelsNear(filterImage, QColor(220, 70, 70), 90), 8);     // the label dot of "Work"

    const QImage whole = view->grab().toImage();
    saveGalleryImage(QStringLiteral("tasks-module"), whole);
    const QImage table = list->tableView()->grab().toImage();
    saveGalleryImage(QStringLiteral("tasks-table-rows"), table);
    EXPECT_GT(pixelsNear(table, QColor(220, 30, 30), 120), 8); // the status box in the label's colour

    // Quitting empties the task file cache.
    ASSERT_TRUE(WBRKTodo::createFileCache());
    QFile cached(WBRKTodo::fileCachePath() + QStringLiteral("/dragged.ics"));
    ASSERT_TRUE(cached.open(QIODevice::WriteOnly));
    cached.close();
    module->applicationIsTerminating();
    EXPECT_FALSE(QFileInfo::exists(cached.fileName()));
    EXPECT_EQ(defaults.doubleForKey(WABTaskController::calendarWidthKey), 206);
    view->hide();
    WABTaskModule::unregisterClasses();
}

// The shared sources outline outlives the window its views went into: once
// that window and the views are gone, a node's reload (a save recounting the
// local source) touches nothing of theirs, and the views are built again
// when asked for.
TEST(TasksModuleController, TheSharedSourcesOutlineSurvivesItsViewsGoingAway)
{
    WABTaskPluginController *outline = WABTaskPluginController::sharedInstance();
    auto window = std::make_unique<QWidget>();
    QWidget *sources = outline->pluginView();
    ASSERT_NE(sources, nullptr);
    sources->setParent(window.get());
    ASSERT_NE(outline->treeDelegate(), nullptr);
    window.reset();

    EXPECT_EQ(outline->treeDelegate(), nullptr);
    outline->reloadPluginNode(std::make_shared<WFKNode>(QVariantMap{{QStringLiteral("Name"), QStringLiteral("x")}}));
    EXPECT_EQ(outline->selectedNode(), nullptr);
    QWidget *again = outline->pluginView();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(outline->treeDelegate(), nullptr);
    EXPECT_NE(outline->outlineView(), nullptr);
}

// The task sharing source, as the outline asks it by name for its node.
class TasksOutlineSharingSource : public QObject
{
    Q_OBJECT

public:
    WFKNodePtr node = std::make_shared<WFKNode>(QVariantMap{{QStringLiteral("Name"), QStringLiteral("Owner's Tasks")},
                                                            {QStringLiteral("Controller"), QStringLiteral("WABMosswickController")}});
    int selections = 0;
    Q_INVOKABLE WFKNodePtr pluginTaskNode() const { return node; }
    Q_INVOKABLE void pluginTaskNodeSelectionDidChange(const WFKNodePtr &) { ++selections; }
};

// A peer's row shows a spinner while its tasks are fetched; a source that
// leaves the peer's node goes back to the local tasks.
TEST(TasksModuleController, APeersRowSpinsWhileItsTasksComeAndTheLocalSourceCanBeSelectedBack)
{
    TasksOutlineSharingSource sharing;
    platform::ClassRegistry::registerClass(QStringLiteral("WABMosswickController"), [&sharing] { return &sharing; });
    const auto unregister = qScopeGuard([] { platform::ClassRegistry::unregisterClass(QStringLiteral("WABMosswickController")); });
    WABTaskPluginController *outline = WABTaskPluginController::sharedInstance();
    QObject *byName = outline;
    std::unique_ptr<QWidget> window(outline->pluginView());
    window->resize(220, 120);
    outline->reloadPluginData();
    outline->selectPluginNode(sharing.node);
    ASSERT_EQ(outline->selectedNode(), sharing.node);
    EXPECT_EQ(sharing.selections, 1);
    window->show();
    settle();

    const QRect row = outline->outlineView()->visualRect(outline->treeDelegate()->indexForNode(sharing.node.get()));
    const auto spinnerPixels = [&] {
        const QImage image = outline->outlineView()->viewport()->grab().toImage().copy(row);
        return pixelsNear(image.copy(image.width() - 20, 0, 20, image.height()), QColor(Qt::white), 30);
    };
    const int still = spinnerPixels();
    ASSERT_TRUE(QMetaObject::invokeMethod(byName, "startProgressAnimationForNode", Q_ARG(WFKNodePtr, sharing.node)));
    EXPECT_TRUE(sharing.node->nodeData().toMap().value(QStringLiteral("ProgressIndicator")).toBool());
    EXPECT_GT(spinnerPixels(), still + 10);
    saveGalleryImage(QStringLiteral("tasks-sources-peer-fetching"), outline->pluginView()->grab().toImage());
    ASSERT_TRUE(QMetaObject::invokeMethod(byName, "stopProgressAnimationForNode", Q_ARG(WFKNodePtr, sharing.node)));
    EXPECT_FALSE(sharing.node->nodeData().toMap().value(QStringLiteral("ProgressIndicator")).toBool());
    EXPECT_EQ(spinnerPixels(), still);

    WFKNodePtr shown;
    ASSERT_TRUE(QMetaObject::invokeMethod(byName, "selectedNode", Q_RETURN_ARG(WFKNodePtr, shown)));
    EXPECT_EQ(shown, sharing.node);
    ASSERT_TRUE(QMetaObject::invokeMethod(byName, "selectLocalPluginNode"));
    EXPECT_EQ(outline->selectedNode(), WABTaskLocalModel::sharedInstance()->pluginTaskNode());
    window.reset();
}

#include "TasksModuleControllerTest.moc"
