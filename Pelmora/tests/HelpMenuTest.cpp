// The Help menu's pages and the console log: handed to the desktop, and when
// nothing there opens them the user is told in an alert rather than left
// with a command that did nothing.

#include "WABController.h"
#include "WABMenuController.h"

#include "platform/ui/Alert.h"
#include "platform/ui/FileActions.h"

#include <QCoreApplication>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

class HelpMenu : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::FileActions::setUrlOpener([this](const QUrl &url) {
            opened << url;
            return desktopOpens;
        });
        platform::Alert::setResponder([this](const platform::AlertRequest &request) {
            told << request;
            return platform::AlertAnswer{0, false};
        });
    }
    void TearDown() override
    {
        platform::FileActions::setUrlOpener({});
        platform::Alert::setResponder({});
        WABMenuController::resetSharedInstance();
        WABController::resetSharedInstance();
    }
    // Alerts are shown without waiting: they are posted to the event loop,
    // and a pass of it delivers them.
    static void settle() { QCoreApplication::processEvents(); }

    bool desktopOpens = true;
    QList<QUrl> opened;
    QList<platform::AlertRequest> told;
};

TEST_F(HelpMenu, EveryHelpItemHasAPageAndAPageNotOpenedIsToldWithItsAddress)
{
    WABMenuController *menu = WABMenuController::sharedInstance();
    using Command = void (WABMenuController::*)(QObject *);
    for (const Command command : {&WABMenuController::showHelpActivated, &WABMenuController::showProductPageActivated,
                                  &WABMenuController::showForumActivated, &WABMenuController::showFeedbackActivated}) {
        opened.clear();
        (menu->*command)(nullptr);
        settle();
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened.first().scheme(), QStringLiteral("https"));
    }
    EXPECT_TRUE(told.isEmpty()) << "opened pages need no word";

    desktopOpens = false;
    opened.clear();
    menu->showHelpActivated(nullptr);
    settle();
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told.first().messageText, QStringLiteral("The help page can't be opened."));
    EXPECT_TRUE(told.first().informativeText.contains(opened.value(0).toString()))
        << told.first().informativeText.toStdString();

    // A key without a page is told too.
    told.clear();
    menu->openHelpURL(QUrl());
    settle();
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told.first().messageText, QStringLiteral("This help page is not available."));
}

TEST_F(HelpMenu, AConsoleLogNothingOpensIsToldWithItsFile)
{
    desktopOpens = false;
    WABMenuController::sharedInstance()->showConsoleLogActivated(nullptr);
    settle();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.first().isLocalFile());
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told.first().messageText, QStringLiteral("The Console Log can't be opened!"));
    EXPECT_TRUE(told.first().informativeText.contains(opened.first().toLocalFile()));

    told.clear();
    desktopOpens = true;
    WABMenuController::sharedInstance()->showConsoleLogActivated(nullptr);
    settle();
    EXPECT_TRUE(told.isEmpty());
}

} // namespace
