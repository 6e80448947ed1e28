// The contact sharing pane: all contacts or the ticked groups, the live
// choice the exchange reads, the lock while sharing runs, and how it looks.

#include "ContactSharingFixture.h"

#include "WABRDVPreferenceController.h"

#include "WCKRemotePerson.h"

#include "platform/testmain/GalleryHelper.h"
#include "platform/keychain/Keychain.h"
#include "platform/testmain/KeyringDaemon.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

#include <optional>

class ContactSharingPreferenceTest : public ContactSharingFixture
{
protected:
    void SetUp() override
    {
        KeyringDaemon::startShared();
        ContactSharingFixture::SetUp();
        testDefaults().removeObjectForKey(WABRDVDefaults::sharing.serverSharedName);
        pane = owner->controller->prefController();
        pane->reloadGroups(store);
        pane->setOwnerName(QStringLiteral("Ann Abel"));
        view = pane->preferencesClientView();
        pane->loadPreferences();
    }

    WABRDVPreferenceController *pane = nullptr;
    QWidget *view = nullptr;
};

TEST_F(ContactSharingPreferenceTest, TheTickedGroupsAreWhatIsShared)
{
    QListWidget *list = pane->shareCategoriesTableView();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("A"));
    EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(list->item(1)->checkState(), Qt::Unchecked);
    EXPECT_TRUE(pane->shareFilteredButton()->isChecked());
    EXPECT_TRUE(list->isEnabled());
    EXPECT_TRUE(pane->sharePeriodCheckBox()->isHidden()) << "contacts have no day to share";
    EXPECT_TRUE(pane->shareCategoriesCheckBox()->isHidden());
    EXPECT_EQ(pane->serviceNameTextField()->text(), QStringLiteral("Ann Abel's Contacts"));

    // Ticking B shares it at once: a contact of B is now in the share.
    pane->setCategoryChecked(1, true);
    EXPECT_TRUE(owner->controller->exchange().isPersonShared(*dan));
    pane->setCategoryChecked(0, false);
    EXPECT_FALSE(owner->controller->exchange().isPersonShared(*ann));
    pane->savePreferences();
    EXPECT_EQ(testDefaults().objectForKey(WABRDVDefaults::sharedGroupIds).toList(), QVariantList{groupB->uniqueId()});

    // The whole book: the list is locked and everybody is shared.
    pane->shareAllButton()->setChecked(true);
    pane->shareMatrixActivated();
    EXPECT_FALSE(list->isEnabled());
    pane->savePreferences();
    EXPECT_TRUE(owner->controller->exchange().isPersonShared(*ann));
}

// A nested group is listed under its whole ancestry.
TEST_F(ContactSharingPreferenceTest, ANestedGroupIsListedUnderItsAncestors)
{
    const WCKGroupPtr team = addGroup(QStringLiteral("Team"));
    ASSERT_TRUE(groupA->addSubgroup(*groupB));
    ASSERT_TRUE(groupB->addSubgroup(*team));
    EXPECT_EQ(WABRDVPreferenceController::listedName(*team), QStringLiteral("A / B / Team"));
    pane->reloadGroups(store);
    QStringList listed;
    for (int row = 0; row < pane->shareCategoriesTableView()->count(); ++row)
        listed << pane->shareCategoriesTableView()->item(row)->text();
    EXPECT_TRUE(listed.contains(QStringLiteral("A / B / Team"))) << listed.join(u'|').toStdString();
    EXPECT_TRUE(listed.contains(QStringLiteral("A")));
}

TEST_F(ContactSharingPreferenceTest, SharingLocksTheChoicesAndTheTabIsDrawn)
{
    owner->controller->startSharingServer();
    pane->loadPreferences();
    EXPECT_EQ(pane->shareButton()->text(), QStringLiteral("Stop Contacts Sharing"));
    EXPECT_FALSE(pane->shareAllButton()->isEnabled());
    EXPECT_FALSE(pane->serviceNameTextField()->isEnabled());
    EXPECT_EQ(pane->statusServerTextField()->text(),
        QStringLiteral("Sharing some groups is active. Please stop sharing if you want to modify sharing settings."));
    view->resize(520, 460);
    const QImage image = galleryGrab(*view);
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("contactsharing-preferences"), image));
    // Drawn, not blank: the status light is green while sharing.
    const QImage light = pane->statusImageView()->grab().toImage();
    bool green = false;
    for (int y = 0; y < light.height() && !green; ++y)
        for (int x = 0; x < light.width() && !green; ++x) {
            const QColor c = light.pixelColor(x, y);
            green = c.green() > 120 && c.green() > c.red() + 40 && c.green() > c.blue() + 40;
        }
    EXPECT_TRUE(green);
    owner->controller->stopSharingServer();
    pane->loadPreferences();
    EXPECT_EQ(pane->shareButton()->text(), QStringLiteral("Start Contacts Sharing"));
    EXPECT_TRUE(pane->shareAllButton()->isEnabled());
}

// The default service name is "<owner>'s Contacts": the "me" card's full
// name (middle name too, in the order the user chose), or its organization's
// name when it is shown as a company.
TEST(ContactSharingPreferenceOwnerTest, TheOwnersNameIsTheMeCardsDisplayedName)
{
    WCKPerson::loadDefaultProperties();
    const bool firstFirstBefore = WCKPerson::isFirstAndLast();
    const struct
    {
        const char *first, *middle, *last, *organization;
        qint64 flags;
        bool firstNameFirst;
        const char *owner;
    } cases[] = {
        {"Ada", "Augusta", "Lovelace", "", 0, true, "Ada Augusta Lovelace"},
        {"Ada", "Augusta", "Lovelace", "", 0, false, "Lovelace Ada Augusta"},
        {"Ada", "", "Lovelace", "Analytical Engines", 1, true, "Analytical Engines"},
        {"Ada", "", "Lovelace", "Analytical Engines", 0, true, "Ada Lovelace"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.owner);
        WCKPerson::fullNameWithFirstAndLast(c.firstNameFirst);
        WCKPersonPtr card = WCKRemotePerson::create();
        card->setValueForProperty(QString::fromUtf8(c.first), kABFirstNameProperty);
        if (*c.middle)
            card->setValueForProperty(QString::fromUtf8(c.middle), kABMiddleNameProperty);
        card->setValueForProperty(QString::fromUtf8(c.last), kABLastNameProperty);
        if (*c.organization)
            card->setValueForProperty(QString::fromUtf8(c.organization), kABOrganizationProperty);
        card->setValueForProperty(c.flags, kABPersonFlags);
        EXPECT_EQ(WABSHPreferenceController::ownerName(*card), QString::fromUtf8(c.owner));
    }
    WCKPerson::fullNameWithFirstAndLast(firstFirstBefore);
}

// A click on a group's row ticks or unticks it, on its name as on its box
// (the box's own toggle is not undone by the row's); with all contacts
// shared the list takes no click.
TEST_F(ContactSharingPreferenceTest, AClickOnAGroupsRowTicksIt)
{
    QListWidget *list = pane->shareCategoriesTableView();
    view->resize(520, 460);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    ASSERT_EQ(list->count(), 2);
    const auto namePoint = [list](int row) {
        const QRect rect = list->visualItemRect(list->item(row));
        return QPoint(rect.right() - 10, rect.center().y());
    };
    const auto boxPoint = [list](int row) {
        QStyleOptionViewItem option;
        option.initFrom(list->viewport());
        option.rect = list->visualItemRect(list->item(row));
        option.features |= QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        option.text = list->item(row)->text();
        return list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list).center();
    };
    const auto shared = [this] {
        return std::make_pair(owner->controller->exchange().isPersonShared(*ann),
            owner->controller->exchange().isPersonShared(*dan));
    };
    ASSERT_EQ(shared(), std::make_pair(true, false));

    const struct
    {
        const char *what;
        int row;
        bool onBox;
        Qt::CheckState after;
        std::pair<bool, bool> share;
    } clicks[] = {
        {"B's name ticks B", 1, false, Qt::Checked, {true, true}},
        {"A's box unticks A, once", 0, true, Qt::Unchecked, {false, true}},
        {"B's box unticks B, once", 1, true, Qt::Unchecked, {false, false}},
        {"A's name ticks A", 0, false, Qt::Checked, {true, false}},
    };
    for (const auto &c : clicks) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, c.onBox ? boxPoint(c.row) : namePoint(c.row));
        EXPECT_EQ(list->item(c.row)->checkState(), c.after) << c.what;
        EXPECT_EQ(shared(), c.share) << c.what;
    }
    pane->savePreferences();
    EXPECT_EQ(testDefaults().objectForKey(WABRDVDefaults::sharedGroupIds).toList(), QVariantList{groupA->uniqueId()});
    // The clicked row shows as chosen, its tick as the click left it.
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("contactsharing-preferences-groups"), galleryGrab(*view)));

    pane->shareAllButton()->setChecked(true);
    pane->shareMatrixActivated();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, namePoint(1));
    EXPECT_EQ(list->item(1)->checkState(), Qt::Unchecked);
    EXPECT_TRUE(list->selectedItems().isEmpty());
}

// A ticked group the list does not show (the store not there yet, or the
// group gone) stays ticked and is saved again; only the share leaves it out
// while it names nothing.
TEST_F(ContactSharingPreferenceTest, ATickedGroupTheListDoesNotShowStaysTicked)
{
    ASSERT_TRUE(owner->controller->exchange().isPersonShared(*ann));
    pane->reloadGroups(nullptr);
    EXPECT_EQ(pane->shareCategoriesTableView()->count(), 0);
    pane->savePreferences();
    EXPECT_EQ(testDefaults().objectForKey(WABRDVDefaults::sharedGroupIds).toList(), QVariantList{groupA->uniqueId()});
    pane->reloadGroups(store);
    ASSERT_EQ(pane->shareCategoriesTableView()->count(), 2);
    EXPECT_EQ(pane->shareCategoriesTableView()->item(0)->checkState(), Qt::Checked);
    EXPECT_TRUE(owner->controller->exchange().isPersonShared(*ann));
}

// Registered with the Sharing pane, the contact sharing pane is loaded at
// once: a start from the Sharing menu before its tab was ever shown saves
// what it holds. A save that comes before the keychain has answered keeps
// the stored password: the empty field does not yet say there is none.
TEST_F(ContactSharingFixture, TheRegisteredPaneIsLoadedAndAnEarlySaveKeepsThePassword)
{
    if (const QString unavailable = KeyringDaemon::startShared(); !unavailable.isEmpty())
        GTEST_SKIP() << unavailable.toStdString();
    const QString account = QStringLiteral("early-save-peer");
    testDefaults().setObject(account, QStringLiteral("WDOPKPeerUniqueId"));
    testDefaults().removeObjectForKey(WABRDVDefaults::sharing.serverSharedName);
    testDefaults().setBool(true, WABRDVDefaults::sharing.requirePassword);
    const auto keychain = [&](auto operation) {
        std::optional<platform::Keychain::Result> result;
        QObject context;
        operation(&context, [&](const platform::Keychain::Result &r) { result = r; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 15000));
        return result.value_or(platform::Keychain::Result{});
    };
    const QString service = WABRDVDefaults::sharing.keychainService;
    keychain([&](QObject *context, auto done) { platform::Keychain::writePassword(service, account, QStringLiteral("s3cret"), context, done); });

    WABRDVPreferenceController pane(owner->controller.get());
    pane.setOwnerName(QStringLiteral("Ann Abel"));
    QSignalSpy loaded(&pane, &WABSHPreferenceController::passwordLoaded);
    ASSERT_FALSE(pane.preferencesHaveBeenLoaded());
    pane.setupPreferences();
    EXPECT_TRUE(pane.preferencesHaveBeenLoaded());
    EXPECT_EQ(testDefaults().stringForKey(WABRDVDefaults::sharing.serverSharedName), QStringLiteral("Ann Abel's Contacts"));
    EXPECT_EQ(pane.serviceNameTextField()->text(), QStringLiteral("Ann Abel's Contacts"));

    bool saved = false;
    pane.savePreferencesThen([&] { saved = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return saved; }, 15000));
    EXPECT_EQ(keychain([&](QObject *context, auto done) { platform::Keychain::readPassword(service, account, context, done); }).password,
        QStringLiteral("s3cret"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !loaded.isEmpty(); }, 15000));
    EXPECT_EQ(pane.requirePasswordTF()->text(), QStringLiteral("s3cret"));
    EXPECT_TRUE(pane.requirePasswordButton()->isChecked());
    EXPECT_TRUE(testDefaults().boolForKey(WABRDVDefaults::sharing.requirePassword));
    keychain([&](QObject *context, auto done) { platform::Keychain::deletePassword(service, account, context, done); });
}
