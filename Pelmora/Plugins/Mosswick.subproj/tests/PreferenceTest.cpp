// The task sharing pane on the shared pane: its controls lock while sharing
// runs, dropping the password requirement drops the password, and how it
// looks.

#include "WABMosswickController.h"
#include "WABMosswickDefaults.h"
#include "WABMosswickPreferenceController.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/testmain/KeyringDaemon.h"
#include "platform/testmain/LogCapture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using platform::defaults;

class MosswickPreferenceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KeyringDaemon::startShared();
        for (const QString &key : {WABMosswickDefaults::sharing.serverSharedName, WABMosswickDefaults::sharing.shareAllIndex,
                 WABMosswickDefaults::sharedTasksCategoryIds, WABMosswickDefaults::sharedTaskPeriod, WABMosswickDefaults::filterByPeriod,
                 WABMosswickDefaults::filterByCategory, WABMosswickDefaults::sharing.requirePassword, WABMosswickDefaults::sharing.sharingStatusMask})
            defaults().removeObjectForKey(key);
        defaults().setBool(false, WABMosswickDefaults::sharing.firstSharing);
        controller = std::make_unique<WABMosswickController>(QStringLiteral("task-pane-peer"));
        pane = controller->prefController();
        pane->setOwnerName(QStringLiteral("Ann Smith"));
        pane->setCategories({{QStringLiteral("0"), QStringLiteral("No Category")}, {QStringLiteral("work"), QStringLiteral("Work")}});
    }

    std::unique_ptr<WABMosswickController> controller;
    WABMosswickPreferenceController *pane = nullptr;
};

// Stands for the application's "Sharing" pane (found by name): it keeps the
// clients it is given and accepts or refuses them.
class TaskSharingPaneStandIn : public QObject
{
    Q_OBJECT
public:
    bool accepts = true;
    QList<QObject *> clients;
    Q_INVOKABLE bool addSharingPreferenceClient(QObject *client)
    {
        clients << client;
        return accepts;
    }
};

QColor centre(const QLabel *label)
{
    const QImage image = label->pixmap().toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

} // namespace

TEST_F(MosswickPreferenceTest, TheSettingsLockWhileSharingRunsAndTheLightTurnsGreen)
{
    QWidget *view = pane->preferencesClientView();
    view->resize(520, 460);
    pane->loadPreferences();
    EXPECT_EQ(pane->serviceNameTextField()->text(), QStringLiteral("Ann Smith's Tasks"));
    EXPECT_EQ(pane->shareButton()->text(), QStringLiteral("Start Tasks Sharing"));
    EXPECT_TRUE(pane->shareAllButton()->isEnabled());
    EXPECT_TRUE(pane->allowsEditingButton()->isEnabled());
    EXPECT_LT(centre(pane->statusImageView()).green(), 200);
    saveGalleryImage(QStringLiteral("mosswick-preferences-idle"), view->grab().toImage());

    controller->startSharingServer();
    ASSERT_TRUE(controller->sharingPeer()->isStarted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->shareButton()->text() == QStringLiteral("Stop Tasks Sharing"); }, 15000));
    for (QWidget *locked : std::initializer_list<QWidget *>{pane->shareAllButton(), pane->shareFilteredButton(), pane->allowsEditingButton(),
             pane->requirePasswordButton(), pane->serviceNameTextField(), pane->sharePeriodCheckBox(), pane->shareCategoriesCheckBox()})
        EXPECT_FALSE(locked->isEnabled()) << locked->metaObject()->className();
    const QColor light = centre(pane->statusImageView());
    EXPECT_GT(light.green(), 150);
    EXPECT_GT(light.green(), light.red() + 60);
    EXPECT_TRUE(pane->statusServerTextField()->text().contains(QStringLiteral("all tasks")));
    saveGalleryImage(QStringLiteral("mosswick-preferences-sharing"), view->grab().toImage());
    controller->stopSharingServer();
    EXPECT_TRUE(QTest::qWaitFor([&] { return pane->shareAllButton()->isEnabled(); }, 15000));
}

// Unticking the requirement disables the password field but keeps its
// text: saved, the password stays stored yet is asked of no peer, and
// ticking the box again requires it once more.
TEST_F(MosswickPreferenceTest, DroppingThePasswordRequirementKeepsThePasswordUnasked)
{
    pane->preferencesClientView();
    QSignalSpy loaded(pane, &WABSHPreferenceController::passwordLoaded);
    pane->loadPreferences();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !loaded.isEmpty(); }, 15000));
    pane->requirePasswordButton()->setChecked(true);
    pane->requirePasswordButtonActivated();
    pane->requirePasswordTF()->setText(QStringLiteral("s3cret"));
    bool saved = false;
    pane->savePreferencesThen([&] { saved = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return saved; }, 15000));
    EXPECT_EQ(controller->sharingPassword(), QStringLiteral("s3cret"));
    EXPECT_TRUE(defaults().boolForKey(WABMosswickDefaults::sharing.requirePassword));

    pane->requirePasswordButton()->setChecked(false);
    pane->requirePasswordButtonActivated();
    EXPECT_EQ(pane->requirePasswordTF()->text(), QStringLiteral("s3cret"));
    EXPECT_FALSE(pane->requirePasswordTF()->isEnabled());
    saved = false;
    pane->savePreferencesThen([&] { saved = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return saved; }, 15000));
    EXPECT_FALSE(defaults().boolForKey(WABMosswickDefaults::sharing.requirePassword));
    EXPECT_EQ(controller->sharingPassword(), QStringLiteral("s3cret"));

    pane->requirePasswordButton()->setChecked(true);
    pane->requirePasswordButtonActivated();
    EXPECT_TRUE(pane->requirePasswordTF()->isEnabled());
    EXPECT_EQ(pane->requirePasswordTF()->text(), QStringLiteral("s3cret"));
}

// A chosen category the store deletes leaves the selection and the shared
// set at once. It does not stand in as "No Category": that would share every
// task without a category, which the user never chose. Whether "some tasks"
// was stored yet makes no difference, and the ids saved next lack it too.
TEST_F(MosswickPreferenceTest, ADeletedChosenCategoryLeavesTheSelectionAndTheShare)
{
    const QList<WABSHPreferenceController::Category> before{{QStringLiteral("0"), QStringLiteral("No Category")},
        {QStringLiteral("work"), QStringLiteral("Work")}, {QStringLiteral("home"), QStringLiteral("Home")}};
    // "Work" is deleted in the category store.
    const QList<WABSHPreferenceController::Category> after{{QStringLiteral("0"), QStringLiteral("No Category")},
        {QStringLiteral("home"), QStringLiteral("Home")}};
    pane->loadPreferences();
    pane->shareFilteredButton()->click();
    for (const int storedRow : {1, 0}) {
        SCOPED_TRACE(storedRow);
        pane->setCategories(before);
        pane->setCategoryChecked(0, false);
        pane->setCategoryChecked(1, true);
        pane->setCategoryChecked(2, true);
        pane->shareMatrixActivated();
        ASSERT_EQ(pane->sharedCategoryIds(), (QSet<QString>{QStringLiteral("work"), QStringLiteral("home")}));
        defaults().setInteger(storedRow, WABMosswickDefaults::sharing.shareAllIndex);
        pane->setCategories(after);
        EXPECT_EQ(pane->selectedCategoryIds(), QSet<QString>{QStringLiteral("home")});
        EXPECT_EQ(pane->sharedCategoryIds(), QSet<QString>{QStringLiteral("home")});
        EXPECT_EQ(pane->shareCategoriesTableView()->item(0)->checkState(), Qt::Unchecked);
        EXPECT_EQ(pane->shareCategoriesTableView()->item(1)->checkState(), Qt::Checked);
        pane->savePreferences();
        EXPECT_EQ(defaults().arrayForKey(WABMosswickDefaults::sharedTasksCategoryIds), QVariantList{QStringLiteral("home")});
    }
}

// Turning the day box off stops the day filter but keeps the day chosen,
// which is saved beside a day flag of 0.
TEST_F(MosswickPreferenceTest, TurningTheDayBoxOffKeepsTheChosenDay)
{
    pane->loadPreferences();
    pane->shareFilteredButton()->click();
    pane->sharePeriodCheckBox()->click();
    QComboBox *days = pane->sharePeriodPopUp();
    ASSERT_TRUE(days->isEnabled());
    const int tomorrow = days->findData(1);
    ASSERT_GE(tomorrow, 0);
    days->setCurrentIndex(tomorrow);
    Q_EMIT days->activated(tomorrow);
    EXPECT_EQ(pane->sharedPeriod(), 1);

    pane->sharePeriodCheckBox()->click();
    EXPECT_EQ(pane->sharedPeriod(), -1);
    EXPECT_FALSE(days->isEnabled());
    EXPECT_EQ(days->currentData().toInt(), 1);
    pane->savePreferences();
    EXPECT_EQ(defaults().integerForKey(WABMosswickDefaults::sharedTaskPeriod), 1);
    EXPECT_EQ(defaults().integerForKey(WABMosswickDefaults::filterByPeriod), 0);
}

// Loading the pane again while sharing runs (its tab shown anew) leaves
// the filters of "some tasks" locked.
TEST_F(MosswickPreferenceTest, ReloadingWhileSharingKeepsTheFiltersLocked)
{
    defaults().setInteger(1, WABMosswickDefaults::sharing.shareAllIndex);
    defaults().setInteger(1, WABMosswickDefaults::filterByPeriod);
    defaults().setInteger(1, WABMosswickDefaults::filterByCategory);
    pane->loadPreferences();
    ASSERT_TRUE(pane->shareCategoriesTableView()->isEnabled());
    controller->startSharingServer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->shareButton()->text() == QStringLiteral("Stop Tasks Sharing"); }, 15000));
    pane->preferencesWillDisplayPreferencesClient(pane);
    for (QWidget *locked : std::initializer_list<QWidget *>{pane->sharePeriodCheckBox(), pane->sharePeriodPopUp(),
             pane->shareCategoriesCheckBox(), pane->shareCategoriesTableView(), pane->shareFilteredButton()})
        EXPECT_FALSE(locked->isEnabled()) << locked->metaObject()->className();
    EXPECT_TRUE(pane->sharePeriodCheckBox()->isChecked());
    controller->stopSharingServer();
    EXPECT_TRUE(QTest::qWaitFor([&] { return pane->shareCategoriesTableView()->isEnabled(); }, 15000));
}

// Showing the tab again reads the lists, the editing flag and the password
// anew, and keeps the choices made in the pane since it was loaded.
TEST_F(MosswickPreferenceTest, ShowingTheTabAgainKeepsTheChoicesNotYetSaved)
{
    QSignalSpy loaded(pane, &WABSHPreferenceController::passwordLoaded);
    pane->loadPreferences();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !loaded.isEmpty(); }, 15000));
    pane->shareFilteredButton()->click();
    pane->shareCategoriesCheckBox()->click();
    pane->serviceNameTextField()->setText(QStringLiteral("Team tasks"));
    defaults().setBool(true, WABMosswickDefaults::sharing.allowEditing);
    pane->setCategories({{QStringLiteral("0"), QStringLiteral("No Category")}, {QStringLiteral("work"), QStringLiteral("Work")},
                         {QStringLiteral("home"), QStringLiteral("Home")}});

    loaded.clear();
    pane->preferencesWillDisplayPreferencesClient(pane);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !loaded.isEmpty(); }, 15000));
    EXPECT_TRUE(pane->shareFilteredButton()->isChecked());
    EXPECT_TRUE(pane->shareCategoriesCheckBox()->isChecked());
    EXPECT_TRUE(pane->shareCategoriesTableView()->isEnabled());
    EXPECT_EQ(pane->serviceNameTextField()->text(), QStringLiteral("Team tasks"));
    EXPECT_TRUE(pane->allowsEditingButton()->isChecked());
    EXPECT_EQ(pane->shareCategoriesTableView()->count(), 3);
}

// The plug-in's pane goes to the application's "Sharing" pane; a refusal is
// logged as the task sharing pane's and the pane serves all the same.
TEST_F(MosswickPreferenceTest, ThePaneIsGivenToTheSharingPaneAndARefusalIsLogged)
{
    const QString refused = QStringLiteral(
        "WABMosswickController,setupPreferences can not register the task sharing preferences controller to WABSharingPreferenceController!");
    TaskSharingPaneStandIn sharingPane;
    platform::ClassRegistry::registerClass(QStringLiteral("WABSharingPreferenceController"), [&sharingPane] { return &sharingPane; });
    const auto unregister = qScopeGuard([] { platform::ClassRegistry::unregisterClass(QStringLiteral("WABSharingPreferenceController")); });
    for (const bool accepts : {true, false}) {
        SCOPED_TRACE(accepts ? "accepted" : "refused");
        sharingPane.accepts = accepts;
        sharingPane.clients.clear();
        LogCapture log;
        controller->setupPreferences();
        EXPECT_EQ(sharingPane.clients, QList<QObject *>{controller->prefController()});
        EXPECT_EQ(log.contains(refused), !accepts);
        EXPECT_EQ(controller->prefController(), pane);
    }
}

#include "PreferenceTest.moc"
