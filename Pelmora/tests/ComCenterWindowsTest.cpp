#include "../../WexaComKit/tests/ComFixture.h"

#include "WABWindowCascade.h"
#include "WABComCenterWindowController.h"

#include "WCMKCoreCall.h"
#include "WCMKCoreEmail.h"
#include "WCMKRecordKeyNoteController.h"

#include "WTKIconWindow.h"

#include "platform/ui/Alert.h"

#include <QApplication>

TEST(ComCenterCascade, WindowsStepDownAndRestartFurtherRight)
{
    WABWindowCascade cascade;
    const QRect screen(0, 0, 1000, 800);
    const QSize window(400, 300);
    const QPoint expected[] = {{100, 100}, {120, 120}, {140, 140}, {160, 160}, {180, 180}};
    for (const QPoint &origin : expected)
        EXPECT_EQ(cascade.nextOrigin(screen, window), origin);
    // Once the window no longer fits: back to 100, 30 points further right.
    WABWindowCascade tight;
    const QSize big(850, 300);
    for (const QPoint &origin : {QPoint(100, 100), QPoint(120, 120), QPoint(140, 140), QPoint(130, 100)})
        EXPECT_EQ(tight.nextOrigin(screen, big), origin);
}

namespace {

class ComCenterWindows : public ComFixture
{
protected:
    void SetUp() override
    {
        ComFixture::SetUp();
        platform::Alert::setResponder([this](const platform::AlertRequest &) {
            ++alerts;
            return platform::AlertAnswer{answer, false};
        });
        windows.setScreenGeometry(QRect(0, 0, 1600, 1000));
        windows.setTerminate([this] { ++terminations; });
        callRecord = insert<WCMKCoreCall>(QStringLiteral("Call"));
        callRecord->setValueForKey(QStringLiteral("Quote"), QStringLiteral("subject"));
        otherCall = insert<WCMKCoreCall>(QStringLiteral("Call"));
        email = insert<WCMKCoreEmail>(QStringLiteral("Email"));
        ASSERT_TRUE(context()->save());
    }
    void TearDown() override
    {
        platform::Alert::setResponder({});
        ComFixture::TearDown();
    }
    WCMKRecordKeyNoteController *card(QObject *record) const
    {
        return qobject_cast<WCMKRecordKeyNoteController *>(windows.windowControllerForRecord(record));
    }

    WABComCenterWindowController windows;
    WCMKCoreCall *callRecord = nullptr;
    WCMKCoreCall *otherCall = nullptr;
    WCMKCoreEmail *email = nullptr;
    int alerts = 0;
    int answer = 0;
    int terminations = 0;
};

} // namespace

TEST_F(ComCenterWindows, OneWindowPerRecord)
{
    const QList<QObject *> first = windows.openInSeparateWindow({callRecord});
    ASSERT_EQ(first.size(), 1);
    const QList<QObject *> again = windows.openInSeparateWindow({callRecord});
    EXPECT_EQ(again, first);
    EXPECT_EQ(windows.windowCount(), 1);
    EXPECT_EQ(card(callRecord)->recordWindow()->pos(), QPoint(100, 100));
    windows.openInSeparateWindow({otherCall});
    EXPECT_EQ(windows.windowCount(), 2);
    EXPECT_EQ(card(otherCall)->recordWindow()->pos(), QPoint(120, 120));
    // E-mails are shown, never edited here.
    EXPECT_TRUE(windows.editInSeparateWindow({email}).isEmpty());
    EXPECT_EQ(windows.windowControllerForRecord(email), nullptr);

    // A deleted record's window closes without a prompt.
    card(callRecord)->recordWindow()->setWindowModified(true);
    windows.forceClosingWindowForRecord(callRecord);
    EXPECT_EQ(windows.windowControllerForRecord(callRecord), nullptr);
    EXPECT_EQ(alerts, 0);
    windows.closeWindowForRecord(otherCall);
    EXPECT_EQ(windows.windowCount(), 0);
    EXPECT_EQ(terminations, 0);
}

TEST_F(ComCenterWindows, ACancelledQuitLeavesLaterClosesAlone)
{
    windows.openInSeparateWindow({callRecord, otherCall});
    WTKIconWindow *edited = card(callRecord)->recordWindow();
    edited->setWindowModified(true);
    EXPECT_FALSE(windows.closeAllWindows());

    // The quit waits on the edited window; the user chooses to keep it open.
    answer = 2; // the prompt's "Cancel"
    windows.closeAllEditedWindows();
    QApplication::processEvents();
    EXPECT_GE(alerts, 1);
    EXPECT_TRUE(edited->isVisible());
    EXPECT_EQ(terminations, 0);
    // Keeping the window calls the quit off.
    EXPECT_FALSE(windows.mustCloseAllWindow());

    // Closing another window later asks for no quit.
    windows.closeWindowForRecord(otherCall);
    EXPECT_EQ(windows.windowControllerForRecord(otherCall), nullptr);
    EXPECT_EQ(terminations, 0);
}

TEST_F(ComCenterWindows, TheQuitIsAskedAgainOnceTheEditedWindowsHaveClosed)
{
    windows.openInSeparateWindow({callRecord});
    card(callRecord)->recordWindow()->setWindowModified(true);
    ASSERT_FALSE(windows.closeAllWindows());
    answer = 1; // close without saving
    windows.closeAllEditedWindows();
    QApplication::processEvents();
    EXPECT_EQ(windows.windowCount(), 0);
    EXPECT_EQ(terminations, 1);
}

TEST_F(ComCenterWindows, AShownRecordLeavesNoFieldWithTheFocusAndANewOneOpensInEdition)
{
    windows.openInSeparateWindow({callRecord});
    WTKIconWindow *shown = card(callRecord)->recordWindow();
    QApplication::processEvents();
    EXPECT_FALSE(card(callRecord)->isEdited());
    EXPECT_EQ(shown->focusWidget(), shown);

    // A second request for a new record's id brings the same card forward,
    // still editing.
    QObject *created = windows.createInSeparateWindow(QStringLiteral("new-call"), QStringLiteral("Call"));
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(windows.createInSeparateWindow(QStringLiteral("new-call"), QStringLiteral("Call")), created);
    EXPECT_EQ(windows.windowCount(), 2);
    EXPECT_EQ(windows.createInSeparateWindow(QStringLiteral("new-mail"), QStringLiteral("Email")), nullptr);
}
