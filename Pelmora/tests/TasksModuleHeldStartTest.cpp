// The tasks module started without being shown (a start on another module):
// its services run with no list made, a quit keeps its stored layout, and
// the first showing makes the list, started, in the stored look and layout.

#include "WABAppearanceApplier.h"
#include "WABServices.h"
#include "WABTaskController.h"
#include "WABTaskLocalController.h"
#include "WABTaskLocalWindowController.h"
#include "WABTaskLocalServices.h"
#include "WABTaskModuleRegistration.h"

#include "platform/foundation/UserDefaults.h"

#include <QStackedWidget>
#include <QTableView>

#include <gtest/gtest.h>

#include "CalendarModuleTestSupport.h"

using calendarmoduletest::settle;

TEST(TasksModuleHeldStart, ServicesRunWithoutTheListWhichTheFirstShowingMakesAsStored)
{
    // The module's list is a process-wide instance: this start is only
    // seen in a process where no earlier test made it (ctest runs each
    // suite in a process of its own).
    if (WABTaskLocalController::madeInstance())
        GTEST_SKIP() << "the tasks list was made by an earlier test in this process";
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setDouble(230, WABTaskController::calendarWidthKey);
    // The largest row size: 15 pixels of text.
    defaults.setInteger(2, QStringLiteral("TaskFontSizeIndex"));
    WABTaskModule::registerClasses();
    const QString listName = QStringLiteral("WABTaskLocalController");

    WABTaskController *module = WABTaskController::sharedInstance();
    module->setStartDelayScale(0.001);
    module->startServices();
    // The start's look goes by the list not made.
    WABAppearanceApplier::applyStored(defaults);
    settle();
    EXPECT_TRUE(WABTaskLocalServices::sharedInstance()->isStarted());
    EXPECT_EQ(WABTaskLocalController::madeInstance(), nullptr);
    EXPECT_EQ(WABServices::findMade(listName), nullptr);
    EXPECT_FALSE(module->viewsBuilt());

    // A quit before any showing: the stored width stays as it was.
    defaults.setDouble(230, WABTaskController::calendarWidthKey);
    module->applicationIsTerminating();
    EXPECT_EQ(defaults.doubleForKey(WABTaskController::calendarWidthKey), 230);
    EXPECT_EQ(WABTaskLocalController::madeInstance(), nullptr);

    // The first showing, as the switcher makes it: the module's view into
    // its tab, then its layout. The list is made, shown, started and in the
    // stored look; the column as stored.
    module->taskMainView()->resize(900, 560);
    module->startViews();
    settle();
    WABTaskLocalController *list = WABTaskLocalController::madeInstance();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(WABServices::findMade(listName), list);
    EXPECT_EQ(module->activeSubController(), list);
    EXPECT_EQ(module->mainTabView()->currentWidget(), list->mainView());
    EXPECT_EQ(list->tableView()->font().pixelSize(), 15);
    EXPECT_EQ(module->leftColumnWidth(), 230);
    // Started: the sort and the status segment as stored are in place.
    EXPECT_FALSE(list->arrayController()->sortDescriptors().isEmpty());

    // Shown a second time: nothing starts again.
    module->startViews();
    EXPECT_EQ(WABTaskLocalController::madeInstance(), list);
    WABTaskModule::unregisterClasses();
}

// A list first needed after the start elsewhere in the program (the
// task windows report to it) is the module's list, started as it is made and
// in the stored look; the first showing takes it as it is.
TEST(TasksModuleListMadeElsewhere, IsTheModulesListStartedInTheStoredLook)
{
    // The module's list is a process-wide instance: this start is only
    // seen in a process where no earlier test made it (ctest runs each
    // suite in a process of its own).
    if (WABTaskLocalController::madeInstance())
        GTEST_SKIP() << "the tasks list was made by an earlier test in this process";
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setInteger(2, QStringLiteral("TaskFontSizeIndex"));
    WABTaskModule::registerClasses();
    WABTaskController *module = WABTaskController::sharedInstance();
    module->setStartDelayScale(0.001);
    module->startServices();
    WABAppearanceApplier::applyStored(defaults);
    settle();
    ASSERT_EQ(WABTaskLocalController::madeInstance(), nullptr);

    WABTaskLocalController *list = WABTaskLocalWindowController::sharedInstance()->localList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(module->madeListController(), list);
    EXPECT_EQ(WABServices::findMade(QStringLiteral("WABTaskLocalController")), list);
    EXPECT_EQ(list->tableView()->font().pixelSize(), 15);
    EXPECT_FALSE(list->arrayController()->sortDescriptors().isEmpty());

    module->taskMainView()->resize(900, 560);
    module->startViews();
    settle();
    EXPECT_EQ(module->activeSubController(), list);
    EXPECT_EQ(module->mainTabView()->currentWidget(), list->mainView());
    WABTaskModule::unregisterClasses();
}
