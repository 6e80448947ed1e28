#include "WFKApplicationAdditions.h"
#include "PaneTestSupport.h"

#include "WABActionsController.h"
#include "WABCalendarCustomTypeController.h"
#include "WABCalendarCustomTypeModel.h"
#include "WABGeneralPreferenceController.h"
#include "WABHelperPreferenceController.h"
#include "WABPreferencePanes.h"
#include "WABSharingPreferenceController.h"
#include "WABTitleController.h"

#include "platform/testmain/GalleryHelper.h"
#include "WPKIconbarPrefItem.h"
#include "WPKPreferenceController.h"
#include "WPKPreferencesWindow.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ipc/DistributedNotificationCenter.h"
#include "platform/ui/ApplicationIcon.h"
#include "platform/ui/Painting.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDBusArgument>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace hk = platform::hotkeys;

namespace {

using platform::defaults;

// The distributed notifications seen on the session bus while it lives.
class BusNotifications : public QObject
{
public:
    BusNotifications()
    {
        center.addObserver(this, QString(), [this](const QString &name, const QVariantMap &info) {
            names.append(name);
            infos.append(info);
        });
        // What an earlier test posted may still be on its way to us: a post
        // of our own follows it on the same connection, and everything up to
        // it is let go.
        const QString fence = QStringLiteral("PanesTestFence");
        center.postNotification(fence);
        for (int i = 0; i < 100 && !names.contains(fence); ++i)
            QTest::qWait(20);
        names.clear();
        infos.clear();
    }
    void waitFor(int count)
    {
        for (int i = 0; i < 100 && names.size() < count; ++i)
            QTest::qWait(20);
    }
    static QVariantMap map(const QVariant &value)
    {
        return value.canConvert<QDBusArgument>() ? qdbus_cast<QVariantMap>(value.value<QDBusArgument>()) : value.toMap();
    }
    platform::DistributedNotificationCenter center;
    QStringList names;
    QList<QVariantMap> infos;
};

} // namespace

TEST(PaneRegistration, PanesAreRegisteredOnceInOrderAndAbsentOnesSkipped)
{
    PaneStandIns standIns;
    // Stand-ins for panes of other parts; "WABRDVController" is only set up.
    for (const char *name :
         {"WABAddressBookPreferences", "WABAddressBookController", "WABEventController", "WABRDVController"})
        standIns.add(QLatin1String(name));
    // The window keeps its clients for the rest of the program: they are
    // never deleted.
    auto *sharing = new WABSharingPreferenceController;
    static QTemporaryDir titlesFolder;
    auto *titles = new WABTitleController(titlesFolder.path());
    auto *actions = new WABActionsController;
    auto *helper = new WABHelperPreferenceController;
    auto *general = new WABGeneralPreferenceController;
    const std::pair<const char *, QObject *> panes[] = {{"WABSharingPreferenceController", sharing},
                                                        {"WABTitleController", titles},
                                                        {"WABActionsController", actions},
                                                        {"WABHelperPreferenceController", helper},
                                                        {"WABGeneralPreferenceController", general}};
    for (const auto &[name, pane] : panes) {
        QObject *object = pane;
        platform::ClassRegistry::registerClass(QLatin1String(name), [object] { return object; });
    }

    WABPreferencePanes::resetForTests();
    WABPreferencePanes::setFlagForDialogTaskTypeCompleted(false);
    EXPECT_FALSE(actions->dialogPanelCheckButton()); // nothing set up, nothing changed

    // Stand-ins are no preference clients: they are set up, never added.
    const QStringList added = WABPreferencePanes::setupWindowPreferences();
    EXPECT_EQ(added, (QStringList{QStringLiteral("WABGeneralPreferenceController"),
                                  QStringLiteral("WABSharingPreferenceController"), QStringLiteral("WABTitleController"),
                                  QStringLiteral("WABActionsController"), QStringLiteral("WABHelperPreferenceController")}));
    // The Actions pane hands the contacts double click to the module as it loads.
    EXPECT_EQ(standIns.log, (QStringList{QStringLiteral("WABAddressBookPreferences.setupPreferences"),
                                         QStringLiteral("WABEventController.setupPreferences"),
                                         QStringLiteral("WABAddressBookController.setDoubleAction(edit)"),
                                         QStringLiteral("WABRDVController.setupPreferences")}));
    EXPECT_TRUE(WABPreferencePanes::setupWindowPreferences().isEmpty());
    EXPECT_EQ(standIns.log.size(), 4);

    WPKPreferenceController *window = WPKPreferenceController::sharedPreferenceController();
    const QList<WPKPreferenceClient *> general_ = window->getPrefClientsFromCategory(QStringLiteral("General"));
    ASSERT_GE(general_.size(), 5);
    EXPECT_EQ(general_.at(0), general);
    EXPECT_EQ(general->iconbarPrefItem()->title(), QStringLiteral("Main"));
    // The Show All item wears the program's own icon.
    window->showPreferencesPanel();
    const QAction *showAll = window->showAllAction();
    ASSERT_TRUE(showAll);
    const QImage programIcon = platform::applicationIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(programIcon.isNull());
    EXPECT_EQ(showAll->icon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32), programIcon);
    window->close();

    // Registered now: the flag reaches the Actions pane.
    WABPreferencePanes::setFlagForDialogTaskTypeCompleted(true);
    EXPECT_TRUE(actions->dialogPanelCheckButton()->isChecked());
    WABPreferencePanes::setFlagForDialogTaskTypeCompleted(false);
    EXPECT_FALSE(actions->dialogPanelCheckButton()->isChecked());

    for (const auto &[name, pane] : panes)
        platform::ClassRegistry::unregisterClass(QLatin1String(name));
}

TEST(HotKeyCombination, PropertyListFormReadsBackAsTheHelperExpects)
{
    struct Case
    {
        QVariant stored;
        hk::KeyCombo expected;
        const char *shown;
    };
    const Case cases[] = {
        {QVariantMap{}, hk::KeyCombo::clear(), "(None)"},
        {QVariant(), hk::KeyCombo::clear(), "(None)"},
        {QVariantMap{{QStringLiteral("keyCode"), -5}, {QStringLiteral("modifiers"), 0}}, hk::KeyCombo::clear(), "(None)"},
        {QVariantMap{{QStringLiteral("keyCode"), 15}, {QStringLiteral("modifiers"), 4352}}, {15, 4352}, "Ctrl+Super+R"},
        {QVariantMap{{QStringLiteral("keyCode"), 17}, {QStringLiteral("modifiers"), 2048 + 512}}, {17, 2560}, "Alt+Shift+T"},
    };
    for (const Case &c : cases) {
        const hk::KeyCombo combo = hk::KeyCombo::fromPlist(c.stored);
        EXPECT_EQ(combo, c.expected) << c.shown;
        EXPECT_EQ(combo.displayString(), QLatin1String(c.shown));
        EXPECT_EQ(hk::KeyCombo::fromPlist(combo.plist()), combo);
    }
    // A key event: Ctrl is the Mac's Command, Meta its Control.
    EXPECT_EQ(hk::comboFromQtKey(Qt::Key_W, int(Qt::ControlModifier | Qt::MetaModifier)), hk::defaultEventQuickEntry());
}

class HotKeyPane : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::UserDefaults helperDomain(QString::fromLatin1(hk::helperDefaultsDomain));
        helperDomain.removeObjectForKey(QString::fromLatin1(hk::sunslateKey));
        helperDomain.removeObjectForKey(QString::fromLatin1(hk::taskQuickEntryKey));
        helperDomain.removeObjectForKey(QString::fromLatin1(hk::eventQuickEntryKey));
        helperDomain.synchronize();
    }
    void display() { pane.preferencesWillDisplayPreferencesClient(&pane); }

    WABHelperPreferenceController pane;
};

TEST_F(HotKeyPane, WithoutHelperDefaultsTheFieldsShowTheDefaults)
{
    display();
    EXPECT_EQ(pane.comboField(0)->text(), QStringLiteral("Ctrl+Super+R"));
    EXPECT_EQ(pane.comboField(1)->text(), QStringLiteral("Ctrl+Super+T"));
    EXPECT_EQ(pane.comboField(2)->text(), QStringLiteral("Ctrl+Super+W"));
}

TEST_F(HotKeyPane, AnEmptyStoredCombinationShowsNone)
{
    platform::UserDefaults helperDomain(QString::fromLatin1(hk::helperDefaultsDomain));
    helperDomain.setObject(QVariantMap{}, QString::fromLatin1(hk::eventQuickEntryKey));
    helperDomain.synchronize();
    display();
    EXPECT_EQ(pane.comboField(2)->text(), QStringLiteral("(None)"));
    EXPECT_TRUE(pane.clearButton(2)->isHidden());
}

TEST_F(HotKeyPane, ATakenCombinationMovesAndOneColourRuleServesAllFields)
{
    display();
    // The day board's keys pressed in the task field.
    pane.noteKeyBroadcast(WABHelperPreferenceController::TaskField, hk::defaultSunslate());
    EXPECT_EQ(pane.comboField(1)->text(), QStringLiteral("Ctrl+Super+R"));
    EXPECT_EQ(pane.comboField(0)->text(), QStringLiteral("(None)"));
    EXPECT_TRUE(pane.clearButton(0)->isHidden());
    EXPECT_FALSE(pane.clearButton(1)->isHidden());

    pane.clearField(WABHelperPreferenceController::EventField);
    for (int field = 0; field < 3; ++field) {
        const bool set = pane.combinations()[size_t(field)].isValid();
        EXPECT_EQ(pane.comboField(field)->palette().color(QPalette::Text), set ? QColor(Qt::black) : platform::namedGray())
            << field;
    }

    BeepCounter beeps;
    pane.noteKeyBroadcast(WABHelperPreferenceController::NoField, hk::defaultTaskQuickEntry());
    EXPECT_EQ(BeepCounter::count(), 1);
}

TEST_F(HotKeyPane, SavingSendsEnableWithoutChangeAndTheValuesAfterOne)
{
    BusNotifications bus;
    display();
    pane.savePreferences();
    bus.waitFor(2);
    // Both are posted; the bus may hand two back-to-back posts to this same
    // process in either order, so only the pair is checked here.
    QStringList firstPair = bus.names.mid(0, 2);
    firstPair.sort();
    QStringList expectedPair{QString::fromLatin1(hk::disableNotification), QString::fromLatin1(hk::enableNotification)};
    expectedPair.sort();
    EXPECT_EQ(firstPair, expectedPair);

    pane.noteKeyBroadcast(WABHelperPreferenceController::EventField, hk::KeyCombo{17, hk::Command | hk::Shift});
    // An unsaved edit survives redisplay.
    display();
    EXPECT_EQ(pane.comboField(2)->text(), QStringLiteral("Ctrl+Shift+T"));
    pane.followUpPopUp()->setCurrentIndex(1);
    pane.savePreferences();
    bus.waitFor(4);
    ASSERT_EQ(bus.names.size(), 4);
    EXPECT_EQ(bus.names.at(3), QString::fromLatin1(hk::changedNotification));
    const QVariantMap info = bus.infos.at(3);
    EXPECT_EQ(hk::KeyCombo::fromPlist(BusNotifications::map(info.value(QString::fromLatin1(hk::eventQuickEntryKey)))),
              (hk::KeyCombo{17, hk::Command | hk::Shift}));
    EXPECT_EQ(hk::KeyCombo::fromPlist(BusNotifications::map(info.value(QString::fromLatin1(hk::sunslateKey)))),
              hk::defaultSunslate());
    EXPECT_EQ(info.value(QString::fromLatin1(hk::followUpKey)).toInt(), 1);
    EXPECT_FALSE(pane.somethingReallyChanged());
}

class ActionsPane : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char *key : {"3.6_EventQuickEditWhenCreatingEventEnabled", "3.6_EventFullEditWhenCreatingEventEnabled",
                                "ContactDoubleActionIndex", "PhoneActionIndex"})
            defaults().removeObjectForKey(QLatin1String(key));
        contacts = standIns.add(QStringLiteral("WABAddressBookController"));
        sharing = standIns.add(QStringLiteral("WABRDVController"));
    }
    PaneStandIns standIns;
    PaneStandIn *contacts = nullptr;
    PaneStandIn *sharing = nullptr;
};

TEST_F(ActionsPane, BothCreatingKeysSetShowQuickEditAndSaveFixesThem)
{
    defaults().setBool(true, QStringLiteral("3.6_EventQuickEditWhenCreatingEventEnabled"));
    defaults().setBool(true, QStringLiteral("3.6_EventFullEditWhenCreatingEventEnabled"));
    WABActionsController pane;
    pane.setupPreferences();
    EXPECT_EQ(pane.calendarPopUp(false)->currentIndex(), 1);
    pane.savePreferences();
    EXPECT_TRUE(defaults().boolForKey(QStringLiteral("3.6_EventQuickEditWhenCreatingEventEnabled")));
    EXPECT_FALSE(defaults().boolForKey(QStringLiteral("3.6_EventFullEditWhenCreatingEventEnabled")));
}

TEST_F(ActionsPane, TheContactsDoubleClickReachesTheModuleOnSave)
{
    WABActionsController pane;
    pane.setupPreferences();
    standIns.log.clear();
    pane.doubleClickPopUp(0)->setCurrentIndex(pane.doubleClickPopUp(0)->findData(1));
    pane.savePreferences();
    EXPECT_EQ(defaults().integerForKey(QStringLiteral("ContactDoubleActionIndex")), 1);
    EXPECT_EQ(standIns.log, (QStringList{QStringLiteral("WABAddressBookController.setDoubleAction(openInSeparateWindow)"),
                                         QStringLiteral("WABRDVController.setDoubleAction(edit)")}));
}

TEST_F(ActionsPane, PerItemChoicesAreStoredAtOnceAndRestoredDefaultsOfTheRestWaitForTheSave)
{
    WABActionsController pane;
    pane.setupPreferences();
    QComboBox *phone = pane.itemPopUp(0);
    phone->setCurrentIndex(3);
    Q_EMIT phone->activated(3);
    EXPECT_EQ(defaults().integerForKey(QStringLiteral("PhoneActionIndex")), 3);

    pane.calendarPopUp(false)->setCurrentIndex(2);
    pane.savePreferences();
    pane.dialogPanelCheckButton()->setChecked(false);
    pane.defaultsActivated(nullptr);
    // The contact-detail choices are in effect at once; the double-click,
    // calendar and dialog settings wait for the window's save.
    EXPECT_EQ(phone->currentIndex(), 0);
    EXPECT_EQ(defaults().integerForKey(QStringLiteral("PhoneActionIndex")), 0);
    EXPECT_EQ(pane.calendarPopUp(false)->currentIndex(), 0);
    EXPECT_TRUE(pane.dialogPanelCheckButton()->isChecked());
    EXPECT_TRUE(defaults().boolForKey(QStringLiteral("3.6_EventFullEditWhenCreatingEventEnabled")));
    EXPECT_FALSE(defaults().boolForKey(QStringLiteral("3.5_DialogTaskTypeCompleted")));
    pane.savePreferences();
    EXPECT_FALSE(defaults().boolForKey(QStringLiteral("3.6_EventFullEditWhenCreatingEventEnabled")));
    EXPECT_TRUE(defaults().boolForKey(QStringLiteral("3.5_DialogTaskTypeCompleted")));
}

TEST(SharingPane, ThePlaceholderGoesWithTheFirstClientAndTabsFollowTheClients)
{
    WABSharingPreferenceController pane;
    QTabWidget *tabs = pane.prefTabView();
    ASSERT_EQ(tabs->count(), 1);
    EXPECT_EQ(tabs->widget(0)->objectName(), QStringLiteral("NoSharingPlugin"));
    EXPECT_TRUE(pane.helpURL().isEmpty());
    pane.defaultsActivated(nullptr);

    PaneStandIns clients;
    PaneStandIn *contacts = clients.make(QStringLiteral("contacts"));
    PaneStandIn *tasks = clients.make(QStringLiteral("tasks"));
    contacts->help = QUrl(QStringLiteral("https://example.org/contacts"));
    tasks->help = QUrl(QStringLiteral("https://example.org/tasks"));
    EXPECT_FALSE(pane.addSharingPreferenceClient(nullptr));
    EXPECT_TRUE(pane.addSharingPreferenceClient(contacts));
    EXPECT_FALSE(pane.addSharingPreferenceClient(contacts));
    EXPECT_TRUE(pane.addSharingPreferenceClient(tasks));
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->widget(0), contacts->page);
    EXPECT_EQ(tabs->widget(1), tasks->page);

    clients.log.clear();
    tabs->setCurrentIndex(1);
    EXPECT_EQ(clients.log, QStringList{QStringLiteral("tasks.willDisplay")});
    EXPECT_EQ(pane.helpURL(), tasks->help);
    clients.log.clear();
    pane.savePreferences();
    EXPECT_EQ(clients.log, (QStringList{QStringLiteral("contacts.savePreferences"), QStringLiteral("tasks.savePreferences")}));

    EXPECT_TRUE(pane.removeSharingPreferenceClient(contacts));
    EXPECT_FALSE(pane.removeSharingPreferenceClient(contacts));
    ASSERT_EQ(tabs->count(), 1);
    EXPECT_EQ(tabs->widget(0), tasks->page);
    EXPECT_TRUE(pane.removeSharingPreferenceClient(tasks));
    EXPECT_EQ(tabs->count(), 0);
}

TEST(GeneralPane, RestoringDefaultsStoresEachSetting)
{
    defaults().setBool(false, QStringLiteral("ShowItems"));
    defaults().setInteger(1, QStringLiteral("PO_emptyTrashAtQuit"));
    WABGeneralPreferenceController pane;
    pane.setupPreferences();
    EXPECT_TRUE(pane.prefEmptyTrashAtQuitButton()->isChecked());
    pane.openAtStartupButton()->setChecked(true);
    pane.openAtStartupActivated();
    // What the pop-up shows is applied again: restoring keeps it shown.
    QComboBox *addressBook = pane.defaultAddressBookButton();
    addressBook->addItem(QStringLiteral("Other Contacts"), QStringLiteral("other-contacts.desktop"));
    addressBook->setCurrentIndex(addressBook->count() - 1);
    pane.defaultsActivated(nullptr);
    EXPECT_EQ(addressBook->currentData().toString(), QStringLiteral("other-contacts.desktop"));
    EXPECT_FALSE(pane.openAtStartupButton()->isChecked());
    EXPECT_TRUE(defaults().boolForKey(QStringLiteral("ShowItems")));
    EXPECT_FALSE(defaults().boolForKey(QStringLiteral("PO_emptyTrashAtQuit")));
    // Pelmora is always offered, with its icon, in both pop-ups.
    for (QComboBox *popUp : {pane.defaultAddressBookButton(), pane.defaultDateBookButton()}) {
        const int own = popUp->findData(QStringLiteral("com.norvale.Pelmora.desktop"));
        ASSERT_GE(own, 0);
        EXPECT_FALSE(popUp->itemIcon(own).isNull());
    }
}

// A login item that cannot be written leaves the box as the login items are.
TEST(GeneralPane, TheLoginBoxShowsWhatTheLoginItemsHold)
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString folder = config + QStringLiteral("/autostart");
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(config));
    WABGeneralPreferenceController pane;
    pane.setupPreferences();
    ASSERT_FALSE(pane.openAtStartupButton()->isChecked());
    // A file where the autostart folder goes: nothing can be written there.
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const auto unblock = qScopeGuard([&] { QFile::remove(folder); });
    pane.openAtStartupButton()->click();
    EXPECT_FALSE(pane.openAtStartupButton()->isChecked());
    EXPECT_FALSE(WFKApplicationAdditions::autoLaunch());
    QFile::remove(folder);
    pane.openAtStartupButton()->click();
    EXPECT_TRUE(pane.openAtStartupButton()->isChecked());
    EXPECT_TRUE(WFKApplicationAdditions::autoLaunch());
    pane.openAtStartupButton()->click();
    EXPECT_FALSE(WFKApplicationAdditions::autoLaunch());
}

TEST(PaneGallery, TypesAndHotKeysPanesRender)
{
    QTemporaryDir dir;
    WABCalendarCustomTypeModel model(dir.filePath(QStringLiteral("types.coredata")));
    WABCalendarCustomTypeController types(&model);
    types.setupPreferences();
    QWidget *view = types.preferencesClientView();
    view->resize(560, 340);
    const QImage typesImage = galleryGrab(*view);
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("pane-types"), typesImage));
    // The table shows the five default types.
    EXPECT_EQ(types.labelsTableView()->rowCount(), 5);

    WABHelperPreferenceController hotKeys;
    hotKeys.preferencesWillDisplayPreferencesClient(&hotKeys);
    hotKeys.clearField(WABHelperPreferenceController::EventField);
    QWidget *keys = hotKeys.preferencesClientView();
    keys->resize(460, 200);
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("pane-hotkeys"), galleryGrab(*keys)));
}
