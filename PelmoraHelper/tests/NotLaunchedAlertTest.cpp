// Before Pelmora has ever run there are no categories for the board and the
// quick task panel: the helper tells so in one alert, whose only answer
// starts Pelmora, and leaves.

#include "PHCategories.h"
#include "PHSunslateController.h"

#include "WABCategoryController.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(NotLaunchedAlert, TellsThatPelmoraMustRunFirstWithOneLaunchButton)
{
    const std::unique_ptr<QMessageBox> alert = PHSunslateController::notLaunchedAlert();
    EXPECT_EQ(alert->text(), QStringLiteral("Pelmora has not been launched yet!"));
    EXPECT_EQ(alert->informativeText(),
              QStringLiteral("Pelmora must have been launched prior to use the Sunslate or Quick Entry!\n"
                             "This application will now quit."));
    const QList<QAbstractButton *> buttons = alert->buttons();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons.first()->text(), QStringLiteral("Launch Pelmora..."));
    EXPECT_EQ(alert->defaultButton(), buttons.first());
}

TEST(NotLaunchedAlert, IsDueOnlyWhileTheCategoryStoreIsMissing)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("Categories.coredata"));
    // The helper never makes the store itself.
    EXPECT_FALSE(PHCategories::storeOpens(path));
    EXPECT_FALSE(QFile::exists(path));
    {
        // Pelmora's first run makes it.
        WABCategoryController::Options options;
        options.storePath = path;
        ASSERT_NE(WABCategoryController::open(options), nullptr);
    }
    EXPECT_TRUE(PHCategories::storeOpens(path));
}
