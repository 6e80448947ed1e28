// The word on the helper's keys, shown the first time the Day Board or the
// quick task panel comes up, stands in front of them: both float above
// every window, and a plain dialog opened over the board came up under it.

#include "PHFirstRunSheet.h"
#include "PHSunslateWindow.h"

#include "platform/foundation/UserDefaults.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

TEST(FirstRunSheet, ComesUpInFrontOfTheFloatingBoardAndPanel)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    platform::UserDefaults defaults{QStringLiteral("com.norvale.Pelmora.Helper"), folder.path()};
    PHSunslateWindow board;
    ASSERT_TRUE(board.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    struct Case
    {
        const char *what;
        QWidget *over;
    };
    for (const Case &c : {Case{"over the Day Board", &board}, Case{"for the quick task panel", nullptr}}) {
        SCOPED_TRACE(c.what);
        PHFirstRunSheet sheet(defaults, QStringLiteral("F5"), QStringLiteral("F6"), c.over);
        EXPECT_TRUE(sheet.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_EQ(sheet.parentWidget(), c.over);
        // Pelmora's icon stands beside the text.
        const auto *icon = sheet.findChild<QLabel *>(QStringLiteral("applicationIcon"));
        ASSERT_NE(icon, nullptr);
        EXPECT_FALSE(icon->pixmap().isNull());
    }
}
