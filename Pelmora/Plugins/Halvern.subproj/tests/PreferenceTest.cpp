// The event sharing preference pane: its rules, its settings and the sharing
// password in the keychain, and how it looks.

#include "WABHalvernController.h"
#include "WABHalvernDefaults.h"
#include "WABHalvernPreferenceController.h"

#include "WCKEditableCopyPerson.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/keychain/Keychain.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/testmain/KeyringDaemon.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using platform::defaults;

class HalvernPreferenceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every pane reads the keychain: the secret store is there from the
        // first one on (its client keeps the first service it met).
        keyringUnavailable = KeyringDaemon::startShared();
        for (const QString &key : {WABHalvernDefaults::sharing.serverSharedName, WABHalvernDefaults::sharing.shareAllIndex,
                 WABHalvernDefaults::sharedEventsCategoryIds, WABHalvernDefaults::sharedEventPeriod, WABHalvernDefaults::filterByPeriod,
                 WABHalvernDefaults::filterByCategory, WABHalvernDefaults::sharing.requirePassword, WABHalvernDefaults::sharing.sharingStatusMask})
            defaults().removeObjectForKey(key);
        defaults().setObject(QStringLiteral("pane-test-peer"), WABHalvernDefaults::peerUniqueId);
        controller = std::make_unique<WABHalvernController>(QStringLiteral("pane-test-peer"));
        pane = controller->prefController();
        pane->setOwnerName(QStringLiteral("Ann Smith"));
        pane->setEventCategories({{QStringLiteral("0"), QStringLiteral("No Category")}, {QStringLiteral("work"), QStringLiteral("Work")},
            {QStringLiteral("home"), QStringLiteral("Home")}});
    }

    platform::Keychain::Result readPassword()
    {
        std::optional<platform::Keychain::Result> result;
        QObject context;
        platform::Keychain::readPassword(WABHalvernDefaults::sharing.keychainService, QStringLiteral("pane-test-peer"), &context,
            [&](const platform::Keychain::Result &r) { result = r; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 15000));
        return result.value_or(platform::Keychain::Result{});
    }

    void saveAndWait()
    {
        bool saved = false;
        pane->savePreferencesThen([&] { saved = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return saved; }, 15000));
    }

    QString keyringUnavailable;
    std::unique_ptr<WABHalvernController> controller;
    WABHalvernPreferenceController *pane = nullptr;
};

} // namespace

// The default settings stop sharing, start browsing, share everything again
// and leave "No Category" as the only chosen category; the default name is
// shown, not stored.
TEST_F(HalvernPreferenceTest, DefaultSettingsStopSharingStartBrowsingAndShareEverything)
{
    defaults().setObject(QStringLiteral("Team board"), WABHalvernDefaults::sharing.serverSharedName);
    pane->loadPreferences();
    pane->shareFilteredButton()->click();
    pane->shareEventsCategoriesCheckBox()->click();
    pane->shareEventsPeriodCheckBox()->click();
    pane->shareEventsCategoriesTableView()->item(1)->setCheckState(Qt::Checked);
    pane->allowsEditingButton()->setChecked(true);
    controller->setSharingStatus(WABHalvernSharingStatus::sharing);

    pane->defaultsActivated();
    EXPECT_EQ(controller->sharingStatus(), WABHalvernSharingStatus::browsing);
    EXPECT_TRUE(pane->lookSharedButton()->isChecked());
    EXPECT_FALSE(pane->shareEventsPeriodCheckBox()->isChecked());
    EXPECT_FALSE(pane->shareEventsCategoriesCheckBox()->isChecked());
    EXPECT_FALSE(pane->allowsEditingButton()->isChecked());
    EXPECT_FALSE(pane->requirePasswordButton()->isChecked());
    EXPECT_TRUE(pane->shareAllButton()->isChecked());
    EXPECT_FALSE(pane->shareEventsPeriodCheckBox()->isEnabled());
    EXPECT_FALSE(pane->sharedEventCategoryIds().has_value());
    EXPECT_EQ(pane->selectedEventCategoryIds(), QSet<QString>{QStringLiteral("0")});
    EXPECT_EQ(pane->serviceNameTextField()->text(), QStringLiteral("Ann Smith's Events"));
    EXPECT_EQ(defaults().stringForKey(WABHalvernDefaults::sharing.serverSharedName), QStringLiteral("Team board"));
    controller->stopSharingBrowser();
}

TEST_F(HalvernPreferenceTest, TheMatrixAndBoxesDecideWhatIsSharedAndWhatCanBeChanged)
{
    pane->loadPreferences();
    // With no name set, loading writes the default name.
    EXPECT_EQ(defaults().stringForKey(WABHalvernDefaults::sharing.serverSharedName), QStringLiteral("Ann Smith's Events"));
    EXPECT_EQ(pane->serviceNameTextField()->text(), QStringLiteral("Ann Smith's Events"));
    EXPECT_TRUE(pane->shareAllButton()->isChecked());
    EXPECT_FALSE(pane->shareEventsPeriodCheckBox()->isEnabled());
    EXPECT_FALSE(pane->shareEventsCategoriesTableView()->isEnabled());
    EXPECT_FALSE(pane->sharedEventCategoryIds().has_value());

    pane->shareFilteredButton()->click();
    EXPECT_TRUE(pane->shareEventsPeriodCheckBox()->isEnabled());
    EXPECT_FALSE(pane->shareEventsPeriodPopUp()->isEnabled());
    pane->shareEventsCategoriesCheckBox()->click();
    EXPECT_TRUE(pane->shareEventsCategoriesTableView()->isEnabled());
    pane->shareEventsCategoriesTableView()->item(1)->setCheckState(Qt::Checked);
    ASSERT_TRUE(pane->sharedEventCategoryIds().has_value());
    EXPECT_EQ(*pane->sharedEventCategoryIds(), QSet<QString>{QStringLiteral("work")});

    pane->shareEventsPeriodCheckBox()->click();
    EXPECT_TRUE(pane->shareEventsPeriodPopUp()->isEnabled());
    pane->shareEventsPeriodPopUp()->setCurrentIndex(pane->shareEventsPeriodPopUp()->findData(1));
    Q_EMIT pane->shareEventsPeriodPopUp()->activated(pane->shareEventsPeriodPopUp()->currentIndex());
    EXPECT_EQ(pane->sharedEventPeriod(), 1);
    // Turning the period off clears it and selects the item tagged -1.
    pane->shareEventsPeriodCheckBox()->click();
    EXPECT_EQ(pane->sharedEventPeriod(), -1);
    EXPECT_EQ(pane->shareEventsPeriodPopUp()->currentData().toInt(), -1);

    // Back to "all": no category filter at all, even with the box on.
    pane->shareAllButton()->click();
    EXPECT_FALSE(pane->sharedEventCategoryIds().has_value());
    EXPECT_TRUE(pane->selectedEventCategoryIds().contains(QStringLiteral("work")));

    // While sharing, what is shared cannot change.
    pane->sharingDidStart();
    EXPECT_EQ(pane->shareEventsButton()->text(), QStringLiteral("Stop Events Sharing"));
    for (QWidget *w : std::initializer_list<QWidget *>{pane->serviceNameTextField(), pane->allowsEditingButton(),
             pane->requirePasswordButton(), pane->shareAllButton(), pane->shareFilteredButton()})
        EXPECT_FALSE(w->isEnabled());
    EXPECT_EQ(pane->statusServerTextField()->text(),
        QStringLiteral("Sharing all events is active. Please stop sharing if you want to modify sharing settings."));
    pane->sharingDidFail();
    EXPECT_EQ(pane->statusServerTextField()->text(), QStringLiteral("Sharing did fail to start!"));
    EXPECT_TRUE(pane->serviceNameTextField()->isEnabled());
    pane->sharingDidStop();
    EXPECT_EQ(pane->statusServerTextField()->text(), QStringLiteral("Events Sharing is not active."));
}

TEST_F(HalvernPreferenceTest, SavingStoresTheSettingsAndAnEmptyPasswordTurnsTheRequirementOff)
{
    if (!keyringUnavailable.isEmpty())
        GTEST_SKIP() << keyringUnavailable.toStdString();
    QSignalSpy loaded(pane, &WABHalvernPreferenceController::passwordLoaded);
    pane->loadPreferences();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !loaded.isEmpty(); }, 15000));
    pane->shareFilteredButton()->click();
    pane->shareEventsCategoriesCheckBox()->click();
    pane->shareEventsCategoriesTableView()->item(2)->setCheckState(Qt::Checked);
    pane->allowsEditingButton()->setChecked(true);
    pane->serviceNameTextField()->setText(QStringLiteral("Team calendar"));
    pane->requirePasswordButton()->click();
    EXPECT_TRUE(pane->requirePasswordTF()->isEnabled());
    pane->requirePasswordTF()->setText(QStringLiteral("s3cret"));
    saveAndWait();

    EXPECT_EQ(defaults().integerForKey(WABHalvernDefaults::sharing.shareAllIndex), 1);
    EXPECT_EQ(defaults().integerForKey(WABHalvernDefaults::filterByCategory), 1);
    EXPECT_EQ(defaults().stringForKey(WABHalvernDefaults::sharing.serverSharedName), QStringLiteral("Team calendar"));
    EXPECT_TRUE(defaults().arrayForKey(WABHalvernDefaults::sharedEventsCategoryIds).contains(QStringLiteral("home")));
    EXPECT_TRUE(defaults().boolForKey(WABHalvernDefaults::sharing.allowEditing));
    EXPECT_TRUE(defaults().boolForKey(WABHalvernDefaults::sharing.requirePassword));
    EXPECT_EQ(readPassword().password, QStringLiteral("s3cret"));
    EXPECT_EQ(controller->sharingPassword(), QStringLiteral("s3cret"));

    // A second pane reads it all back.
    WABHalvernPreferenceController again(controller.get());
    again.setEventCategories({{QStringLiteral("home"), QStringLiteral("Home")}});
    again.loadPreferences();
    EXPECT_TRUE(QTest::qWaitFor([&] { return again.requirePasswordTF()->text() == QStringLiteral("s3cret"); }, 15000));
    EXPECT_TRUE(again.requirePasswordButton()->isChecked());
    EXPECT_TRUE(again.shareFilteredButton()->isChecked());
    EXPECT_EQ(again.sharedEventCategoryIds().value_or(QSet<QString>()), QSet<QString>{QStringLiteral("home")});

    // The box on, the field emptied: the requirement goes off and the entry goes.
    pane->requirePasswordTF()->clear();
    saveAndWait();
    EXPECT_FALSE(pane->requirePasswordButton()->isChecked());
    EXPECT_FALSE(defaults().boolForKey(WABHalvernDefaults::sharing.requirePassword));
    EXPECT_TRUE(readPassword().notFound);
    EXPECT_TRUE(controller->sharingPassword().isEmpty());
}

// The name the shared events get by default comes from the user's own card:
// its organization when the card shows as a company (the low three bits of
// its flags say so, whatever the bits above them), else the person's name.
TEST(HalvernDefaultNameTest, TheOwnCardGivesItsCompanyOrItsPersonsName)
{
    struct Case
    {
        qint64 flags;
        const char *expected;
    };
    for (const Case &c : {Case{0, "Ann"}, Case{1, "Orchard Ltd"}, Case{1 | 32, "Orchard Ltd"}, Case{32, "Ann"}, Case{2, "Ann"}}) {
        const WCKPersonPtr card = WCKEditableCopyPerson::personWithDictionary(
            {{platform::kABUIDProperty, QStringLiteral("owner-card-%1:ABPerson").arg(c.flags)},
             {platform::kABFirstNameProperty, QStringLiteral("Ann")},
             {platform::kABOrganizationProperty, QStringLiteral("Orchard Ltd")}, {platform::kABPersonFlags, c.flags}});
        EXPECT_EQ(WABHalvernPreferenceController::ownerName(*card), QString::fromLatin1(c.expected)) << "flags " << c.flags;
    }
}

TEST_F(HalvernPreferenceTest, ThePaneIsDrawnWithItsStatusLight)
{
    pane->loadPreferences();
    QWidget *view = pane->preferencesClientView();
    view->resize(520, 420);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    const QImage off = view->grab().toImage();
    saveGalleryImage(QStringLiteral("halvern-preferences-off"), off);

    // The light is grey while not sharing and green once sharing.
    const QPoint light = pane->statusImageView()->geometry().center();
    const QColor grey = off.pixelColor(light);
    EXPECT_LT(qAbs(grey.red() - grey.green()), 20);
    pane->shareFilteredButton()->click();
    pane->shareEventsCategoriesCheckBox()->click();
    pane->sharingDidStart();
    const QImage on = view->grab().toImage();
    saveGalleryImage(QStringLiteral("halvern-preferences-on"), on);
    const QColor green = on.pixelColor(light);
    EXPECT_GT(green.green(), green.red() + 60);
    EXPECT_EQ(pane->statusServerTextField()->text(),
        QStringLiteral("Sharing some events is active. Please stop sharing if you want to modify sharing settings."));
    // The category list shows its rows.
    EXPECT_EQ(pane->shareEventsCategoriesTableView()->count(), 3);
    EXPECT_EQ(pane->shareEventsCategoriesTableView()->item(1)->text(), QStringLiteral("Work"));
}
