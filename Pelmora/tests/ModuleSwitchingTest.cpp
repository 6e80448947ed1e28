// Switching modules: the three calls in order, the title and tab, nothing on
// reselecting; the drag-hover switch on a clock moved by hand; the calendar
// commands passed to the module shown.

#include "ShellWindowTestSupport.h"

#include "WABController.h"
#include "WABMainWindow.h"
#include "WABMenuController.h"
#include "WABModuleSwitcher.h"

#include "WABBGButton.h"
#include "WABMainSegmentControl.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ModuleSwitchingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        modules.addAllModules();
        for (const char *name : {"WABAddressBookController", "WABTaskLocalController", "WABTaskPluginController",
                                 "WABTaskLocalModel", "WABContactPluginController"})
            services[name] = modules.add(QLatin1String(name));
        services["WABTaskLocalModel"]->sourceNode =
            WFKNode::treeNodeWithData(QVariantMap{{QStringLiteral("Name"), QStringLiteral("localTasks")}});
        controller = WABController::sharedInstance();
        switcher = controller->moduleSwitcher();
        switcher->setDelayedCalls(&clock);
        window = static_cast<WABMainWindow *>(controller->mainWindow());
        controller->enableSearchField();
        controller->contactButtonActivated();
        QCoreApplication::processEvents();
        modules.log.clear();
    }
    void TearDown() override
    {
        WABController::resetSharedInstance();
        WABMenuController::resetSharedInstance();
    }

    FakeModules modules;
    std::map<std::string, FakeModule *> services;
    ManualDelayedCalls clock;
    WABController *controller = nullptr;
    WABModuleSwitcher *switcher = nullptr;
    WABMainWindow *window = nullptr;
};

TEST_F(ModuleSwitchingTest, SwitchingCallsBothModulesInOrderAndRetitles)
{
    controller->taskButtonActivated();
    const QStringList expected{QStringLiteral("WABContactController.willEscapeMainController"),
                               QStringLiteral("WABTaskController.willBecomeMainController"),
                               QStringLiteral("WABTaskController.didBecomeMainController"),
                               QStringLiteral("WABTaskController.reloadTaskView")};
    EXPECT_EQ(modules.log, expected);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Pelmora - Task Manager"));
    EXPECT_EQ(window->tabView()->currentIndex(), 1);
    EXPECT_EQ(window->moduleSwitcher()->selectedSegment(), 1);
    EXPECT_EQ(switcher->activeTag(), 1);
    // The menus now act on the tasks module's source.
    EXPECT_EQ(WABMenuController::sharedInstance()->activeSubController()->objectName(),
              QStringLiteral("WABTaskController.source"));
    // The local list starts its tabs on the next turn of the loop.
    QCoreApplication::processEvents();
    EXPECT_EQ(modules.log.last(), QStringLiteral("WABTaskLocalController.startTabViews"));
}

TEST_F(ModuleSwitchingTest, TitlesOfEveryModule)
{
    const struct
    {
        void (WABController::*action)(QObject *);
        const char *title;
    } cases[] = {{&WABController::eventButtonActivated, "Pelmora - Event Manager"},
                 {&WABController::comButtonActivated, "Pelmora - Communication Center"},
                 {&WABController::projectButtonActivated, "Pelmora - Project Manager"},
                 {&WABController::contactButtonActivated, "Pelmora - Contact Manager"}};
    for (const auto &c : cases) {
        (controller->*c.action)(nullptr);
        EXPECT_EQ(window->windowTitle(), QLatin1String(c.title));
    }
}

TEST_F(ModuleSwitchingTest, ReselectingTheActiveModuleDoesNothing)
{
    window->setWindowTitle(QStringLiteral("kept"));
    controller->contactButtonActivated();
    QCoreApplication::processEvents();
    EXPECT_TRUE(modules.log.isEmpty()) << modules.log.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("kept"));
    EXPECT_EQ(window->moduleSwitcher()->selectedSegment(), 0);
}

// Records dragged from a list enter a segment the way Qt delivers it.
void dragInto(QWidget *segment, const QMimeData *data)
{
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::LinkAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(segment, &enter);
}

void dragOutOf(QWidget *segment)
{
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(segment, &leave);
}

// The drag rests ms on the segment, then leaves it.
void restOn(QWidget *segment, const QMimeData &data, ManualDelayedCalls &clock, int ms)
{
    dragInto(segment, &data);
    clock.advance(ms);
    dragOutOf(segment);
}

TEST_F(ModuleSwitchingTest, ADragRestingOnASegmentSwitchesWithTheLocalSourceSelected)
{
    WABMainSegmentControl *control = window->moduleSwitcher();
    QMimeData drag;
    drag.setData(QStringLiteral("WABUIDEvent"), "E1");
    dragInto(control->segment(1), &drag);
    EXPECT_TRUE(control->segment(1)->isDragged());
    EXPECT_TRUE(switcher->isDragSwitchPending());
    clock.advance(1000);
    EXPECT_EQ(switcher->activeTag(), 0);
    clock.advance(100);
    EXPECT_FALSE(control->segment(1)->isDragged()); // blinking
    clock.advance(900);                              // 2 s after entering
    EXPECT_EQ(switcher->activeTag(), 1);
    // The module the drag chose is the one a quit keeps.
    EXPECT_EQ(controller->selectedModuleTag(), 1);
    EXPECT_TRUE(modules.log.contains(QStringLiteral("WABTaskPluginController.selectPluginNode(localTasks)")));
    EXPECT_FALSE(control->segment(1)->isDragged()); // five flips: ends without highlight
    EXPECT_FALSE(switcher->isDragSwitchPending());
}

TEST_F(ModuleSwitchingTest, LeavingTheSegmentEarlyCancelsTheSwitch)
{
    WABMainSegmentControl *control = window->moduleSwitcher();
    QMimeData drag;
    drag.setData(QStringLiteral("WABUIDTask"), "T1");
    restOn(control->segment(2), drag, clock, 500);
    clock.advance(3000);
    EXPECT_EQ(switcher->activeTag(), 0);
    EXPECT_FALSE(control->segment(2)->isDragged());
    EXPECT_TRUE(modules.log.isEmpty());
}

// Once the segment blinks the switch is on its way: the drag leaving the
// segment then (at any moment of the blink) no longer stops it, and the
// blink still ends with the segment unhighlighted.
TEST_F(ModuleSwitchingTest, LeavingTheSegmentWhileItBlinksStillSwitchesAndLeavesNoHighlight)
{
    WABMainSegmentControl *control = window->moduleSwitcher();
    QMimeData drag;
    drag.setData(QStringLiteral("WABUIDEvent"), "E1");
    for (const int leaveAt : {1050, 1200, 1400, 1600}) {
        SCOPED_TRACE(leaveAt);
        modules.log.clear();
        restOn(control->segment(1), drag, clock, leaveAt);
        clock.advance(1700 - leaveAt);
        EXPECT_EQ(switcher->activeTag(), 1);
        EXPECT_TRUE(modules.log.contains(QStringLiteral("WABTaskPluginController.selectPluginNode(localTasks)")));
        clock.advance(1000);
        EXPECT_FALSE(control->segment(1)->isDragged());
        EXPECT_FALSE(switcher->isDragSwitchPending());
        controller->contactButtonActivated();
    }
}

// A drag moved on from a blinking segment to another rests there on its
// own clock: the first module comes up, then the second, with its own
// local source.
TEST_F(ModuleSwitchingTest, ADragMovedOnDuringTheBlinkSwitchesTwiceInTurn)
{
    services["WABEventPluginController"] = modules.add(QStringLiteral("WABEventPluginController"));
    services["WABEventLocalModel"] = modules.add(QStringLiteral("WABEventLocalModel"));
    services["WABEventLocalModel"]->sourceNode =
        WFKNode::treeNodeWithData(QVariantMap{{QStringLiteral("Name"), QStringLiteral("localEvents")}});
    WABMainSegmentControl *control = window->moduleSwitcher();
    // Contacts, as the contacts list writes them: both segments take them.
    QMimeData drag;
    drag.setData(QStringLiteral("application/x-ABPeopleUIDsPboardType"), "<plist/>");
    restOn(control->segment(1), drag, clock, 1200);
    dragInto(control->segment(2), &drag);
    clock.advance(500); // 1.7 s after the first entry
    EXPECT_EQ(switcher->activeTag(), 1);
    EXPECT_TRUE(switcher->isDragSwitchPending());
    clock.advance(1200); // 1.7 s after the second entry
    EXPECT_EQ(switcher->activeTag(), 2);
    EXPECT_TRUE(modules.log.contains(QStringLiteral("WABEventPluginController.selectPluginNode(localEvents)")));
    clock.advance(1000);
    EXPECT_FALSE(control->segment(1)->isDragged());
    EXPECT_FALSE(switcher->isDragSwitchPending());
}

TEST_F(ModuleSwitchingTest, DraggingOverTheSelectedSegmentIsRefused)
{
    QMimeData drag;
    EXPECT_EQ(switcher->mainSegmentControlMouseEnteredAtIndex(window->moduleSwitcher(), 0, &drag), Qt::IgnoreAction);
    EXPECT_FALSE(switcher->isDragSwitchPending());
}

TEST(PeriodCommands, EachModuleGetsItsOwnOperation)
{
    const struct
    {
        const char *selector;
        int tag;
        const char *operation;
        const char *argument;
    } cases[] = {{"monthPeriodActivated:", 1, "monthTasksActivated", ""},
                 {"weekPeriodActivated:", 2, "weekEventsActivated", ""},
                 {"dayPeriodActivated:", 3, "calendarPeriodModeDidChange", "Day"},
                 {"allPeriodActivated:", 3, "calendarPeriodModeDidChange", "All"},
                 {"monthPeriodActivated:", 4, "", ""},
                 {"monthPeriodActivated:", 0, "", ""}};
    for (const auto &c : cases) {
        QString argument;
        EXPECT_EQ(WABModuleSwitcher::periodOperation(c.selector, c.tag, &argument), QByteArray(c.operation))
            << c.selector << c.tag;
        EXPECT_EQ(argument, QLatin1String(c.argument));
    }
}

TEST_F(ModuleSwitchingTest, CalendarCommandsGoToTheModuleShownWhenItAnswers)
{
    controller->taskButtonActivated();
    modules.log.clear();
    EXPECT_TRUE(switcher->sendPeriodCommand("monthPeriodActivated:"));
    EXPECT_TRUE(switcher->sendNavigationCommand("nextMonth:", nullptr));
    EXPECT_FALSE(switcher->sendNavigationCommand("nextYear:", nullptr)); // not answered
    controller->projectButtonActivated();
    modules.log.clear();
    EXPECT_FALSE(switcher->sendPeriodCommand("monthPeriodActivated:"));
    EXPECT_TRUE(modules.log.isEmpty());
    controller->comButtonActivated();
    modules.log.clear();
    switcher->sendPeriodCommand("weekPeriodActivated:");
    EXPECT_EQ(modules.log, QStringList{QStringLiteral("WABComCenterController.calendarPeriodModeDidChange(Week)")});
}

} // namespace
