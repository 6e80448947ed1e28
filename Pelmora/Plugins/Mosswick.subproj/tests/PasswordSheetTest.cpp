// The password sheet a refused call opens: the typed password goes to the
// peer's record only, never into the log or onto the screen.

#include "WABMosswickController.h"
#include "WABMosswickPeerMetadata.h"
#include "WABSHPasswordSheet.h"

#include "platform/testmain/GalleryHelper.h"
#include "platform/testmain/LogCapture.h"
#include "platform/ui/ApplicationIcon.h"
#include "platform/ui/ResponderChain.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

TEST(MosswickPasswordSheet, ARefusedCallAsksAndTheAnswerGoesToThePeerOnly)
{
    WABMosswickController controller(QStringLiteral("sheet-test-peer"));
    auto peer = std::make_shared<WABMosswickPeerMetadata>();
    peer->setUniqueId(QStringLiteral("owner-peer"));
    const QString message = QStringLiteral("The peer \"Ann's <b>Tasks</b>\" (127.0.0.2:6302) requires a password to access shared tasks:");

    // Without the sheet switched on (tests, the default) nothing opens.
    Q_EMIT controller.passwordRequested(peer, message);
    EXPECT_EQ(controller.passwordSheet(), nullptr);

    controller.setShowsPasswordSheet(true);
    // A sheet of the program's main window, with the application's image.
    QWidget mainWindow;
    platform::ResponderChain::setMainWindow(&mainWindow);
    const auto noMainWindow = qScopeGuard([] { platform::ResponderChain::setMainWindow(nullptr); });
    LogCapture log;
    Q_EMIT controller.passwordRequested(peer, message);
    WABSHPasswordSheet *sheet = controller.passwordSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->parentWidget(), &mainWindow);
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_FALSE(sheet->imageLabel()->pixmap().isNull());
    EXPECT_EQ(sheet->imageLabel()->pixmap().toImage(), platform::applicationIcon().pixmap(64, 64).toImage());
    EXPECT_EQ(sheet->passwordField()->echoMode(), QLineEdit::Password);
    // The peer's name is shown as it is, not read as markup.
    EXPECT_EQ(sheet->messageLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(sheet->messageLabel()->text(), message);
    QTest::keyClicks(sheet->passwordField(), QStringLiteral("s3cret"));
    EXPECT_NE(sheet->passwordField()->displayText(), QStringLiteral("s3cret"));
    sheet->resize(420, sheet->sizeHint().height());
    saveGalleryImage(QStringLiteral("mosswick-password-sheet"), sheet->grab().toImage());
    sheet->accept();
    EXPECT_EQ(peer->password(), QStringLiteral("s3cret"));
    EXPECT_FALSE(log.contains(QStringLiteral("s3cret")));

    // Cancel leaves the peer's password as it was.
    Q_EMIT controller.passwordRequested(peer, message);
    sheet = controller.passwordSheet();
    ASSERT_NE(sheet, nullptr);
    QTest::keyClicks(sheet->passwordField(), QStringLiteral("other"));
    sheet->reject();
    EXPECT_EQ(peer->password(), QStringLiteral("s3cret"));
}
