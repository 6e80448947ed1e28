// The data picker: showing and fading out, its tabs over the application's
// stores, and a task dragged from it onto a project step.

#include "ProjectsModuleFixture.h"

#include "WABDataPicker.h"
#include "WTKTRNavigationBar.h"
#include "WABProjectStepResources.h"

#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKTodo.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodoManager.h"
#include "WCLKRecordPickers.h"
#include "WTKRecordPicker.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

#include <QHeaderView>
#include <QMimeData>
#include <QTableView>
#include <QTest>

namespace {

int rows(WTKRecordPicker *picker)
{
    return picker->tableView()->model()->rowCount();
}

} // namespace

class DataPickerTest : public ProjectsModuleFixture
{
protected:
    void SetUp() override
    {
        ProjectsModuleFixture::SetUp();
        tasks = std::make_unique<WBRKTodoManager>(QString(), WBRKOccurrenceWindows::none());
        events = std::make_unique<WBRKEventManager>(QString(), WBRKDayWindows::noExpansion());
        ASSERT_TRUE(tasks->isOpen());
        ASSERT_TRUE(events->isOpen());
        for (const char *summary : {"Call the printer", "Book the hall"}) {
            auto *task = tasks->managedObjectContext()->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
            tasks->managedObjectContext()->assignObjectToPersistentStore(task, tasks->primaryStore());
            task->setUniqueId(QString::fromLatin1(summary).replace(QLatin1Char(' '), QLatin1Char('-')));
            task->setSummary(QString::fromLatin1(summary));
        }
        auto *event = events->managedObjectContext()->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
        events->managedObjectContext()->assignObjectToPersistentStore(event, events->primaryStore());
        event->setUniqueId(QStringLiteral("launch-party"));
        event->setSummary(QStringLiteral("Launch party"));
        ASSERT_TRUE(tasks->managedObjectContext()->save());
        ASSERT_TRUE(events->managedObjectContext()->save());
        picker = std::make_unique<WABDataPicker>();
        picker->setTodoManagerProvider([this] { return tasks.get(); });
        picker->setEventManagerProvider([this] { return events.get(); });
        picker->setFadeDuration(20);
        for (const char *name : {"WABDataPickerWillShowWindowNotification", "WABDataPickerDidShowWindowNotification",
                                 "WABDataPickerWillCloseWindowNotification"})
            platform::NotificationCenter::defaultCenter().addObserver(&observer, QString::fromLatin1(name), nullptr,
                [this, name](const auto &) { posted << QString::fromLatin1(name); });
    }
    void TearDown() override
    {
        picker.reset();
        WCLKTaskPicker::sharedInstance()->setTodoManager(nullptr);
        WCLKEventPicker::sharedInstance()->setEventManager(nullptr);
        ProjectsModuleFixture::TearDown();
    }
    static bool visibleDefault()
    {
        return platform::UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("WABDataPickerVisible"));
    }

    std::unique_ptr<WBRKTodoManager> tasks;
    std::unique_ptr<WBRKEventManager> events;
    std::unique_ptr<WABDataPicker> picker;
    QObject observer;
    QStringList posted;
};

TEST_F(DataPickerTest, VisibleDefaultFollowsShowAndCloseAfterTheFade)
{
    picker->showPickerWindow();
    EXPECT_TRUE(picker->isVisible());
    EXPECT_TRUE(visibleDefault());
    EXPECT_EQ(posted, (QStringList{"WABDataPickerWillShowWindowNotification", "WABDataPickerDidShowWindowNotification"}));
    EXPECT_EQ(picker->currentTabIdentifier(), QStringLiteral("contact"));
    EXPECT_EQ(picker->pickerWindow()->windowTitle(), QStringLiteral("Data Picker - Contacts"));

    // The close box fades out first: still open until the fade ends.
    posted.clear();
    picker->pickerWindow()->close();
    EXPECT_TRUE(picker->pickerWindow()->isVisible());
    EXPECT_TRUE(visibleDefault());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !picker->pickerWindow()->isVisible(); }, 10000));
    EXPECT_FALSE(picker->isVisible());
    EXPECT_FALSE(visibleDefault());
    EXPECT_EQ(posted, QStringList{"WABDataPickerWillCloseWindowNotification"});

    // Shown again: faded in from nothing, announced again.
    posted.clear();
    picker->showPickerWindow();
    EXPECT_EQ(posted.size(), 2);
    EXPECT_TRUE(visibleDefault());
    picker->pickerCloseActivated();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !picker->isVisible(); }, 10000));
}

// The tab bar is the toolkit's in its HUD skin: four picture buttons in
// the order of the tabs; a click on one shows its tab and lights it.
TEST_F(DataPickerTest, TheTabBarSwitchesTabsAndLightsTheTabShown)
{
    picker->showPickerWindow();
    WTKTRNavigationBar *bar = picker->pickerNavView();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->mode(), 4);
    ASSERT_EQ(bar->numberOfButtons(), 4);
    EXPECT_EQ(bar->highligthedButtonIndex(), 0) << "the contacts tab first";
    const QStringList identifiers = WABDataPicker::tabIdentifiers();
    for (int i = 3; i >= 0; --i) {
        const QRect button = bar->rectForSegment(i);
        QTest::mouseClick(bar, Qt::LeftButton, {}, button.center());
        EXPECT_EQ(picker->currentTabIdentifier(), identifiers.at(i));
        EXPECT_EQ(bar->highligthedButtonIndex(), i);
        EXPECT_EQ(picker->pickerWindow()->windowTitle(), WABDataPicker::titleForTab(identifiers.at(i)));
    }
    picker->pickerCloseActivated();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !picker->isVisible(); }, 10000));
}

TEST_F(DataPickerTest, TaskAndEventTabsListTheApplicationsStores)
{
    picker->showTabWithIdentifier(QStringLiteral("task"));
    EXPECT_EQ(picker->currentTabIdentifier(), QStringLiteral("task"));
    EXPECT_EQ(picker->pickerWindow()->windowTitle(), QStringLiteral("Data Picker - Tasks"));
    EXPECT_EQ(rows(WCLKTaskPicker::sharedInstance()->picker()), 2);
    picker->showTabWithIdentifier(QStringLiteral("event"));
    EXPECT_EQ(rows(WCLKEventPicker::sharedInstance()->picker()), 1);
    EXPECT_EQ(WCLKEventPicker::sharedInstance()->picker()->tableView()->verticalHeader()->defaultSectionSize(), 19);
    // Not one of the four: nothing changes.
    picker->showTabWithIdentifier(QStringLiteral("tasks"));
    EXPECT_EQ(picker->currentTabIdentifier(), QStringLiteral("event"));
    EXPECT_EQ(picker->pickerNavView()->highligthedButtonIndex(), 2);
    EXPECT_EQ(picker->tabView(QStringLiteral("com")), nullptr) << "tabs are made when first shown";
}

TEST_F(DataPickerTest, ATaskDraggedOntoAStepBecomesItsResource)
{
    openModel();
    WABProject *project = newProject(QStringLiteral("Fair"));
    WABProjectStep *step = addStep(project, QStringLiteral("Prepare"));
    ASSERT_TRUE(model->saveDataSource());

    picker->showTabWithIdentifier(QStringLiteral("task"));
    QAbstractItemModel *list = WCLKTaskPicker::sharedInstance()->picker()->tableView()->model();
    std::unique_ptr<QMimeData> drag(list->mimeData({list->index(0, 0)}));
    ASSERT_TRUE(drag);

    WABProjectStepResources resources(model.get());
    WABProjectStepResources::Stores stores = WABProjectStepResources::defaultStores();
    stores.recordContext = [this](WABProjectStepResources::Group group) -> platform::ManagedObjectContext * {
        return group == WABProjectStepResources::Tasks ? tasks->managedObjectContext() : nullptr;
    };
    resources.setStores(stores);
    resources.setStep(project, step->uniqueId());
    ASSERT_TRUE(resources.canAcceptDrop(drag.get()));
    EXPECT_EQ(resources.acceptDrop(drag.get()), 1);
    const QList<platform::ManagedObject *> held = step->resourcesForKey(QStringLiteral("tasks"));
    ASSERT_EQ(held.size(), 1);
    EXPECT_EQ(held.first()->valueForKey(QStringLiteral("uniqueId")).toString(), QStringLiteral("Book-the-hall"));
    ASSERT_EQ(resources.leaves(WABProjectStepResources::Tasks).size(), 1);
    EXPECT_EQ(resources.leaves(WABProjectStepResources::Tasks).first().summary, QStringLiteral("Book the hall"));
    EXPECT_EQ(resources.leaves(WABProjectStepResources::Tasks).first().detail, QStringLiteral("No due date"));
}
