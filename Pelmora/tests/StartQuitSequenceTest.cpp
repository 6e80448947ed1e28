// The start-up and quit sequences against stand-in modules: the calls come
// in their fixed order, absent modules are skipped, an edited window cancels
// the quit before the later controllers are asked.

#include "ShellTestSupport.h"
#include "platform/testmain/EventuallyChecks.h"

#include "WABApplication.h"
#include "WABController.h"
#include "WABMenuController.h"
#include "WABTimeZoneOffer.h"
#include "WMEKDocument.h"
#include "WMEKDocumentController.h"

#include "platform/foundation/Paths.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Alert.h"
#include "platform/ui/ColorPanel.h"

#include "DefaultZoneScope.h"
#include "WFKTimeZoneArchive.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>

namespace {

const QStringList startKeys{QStringLiteral("WABAssistantShouldLaunchAssistantV300"),
                            QStringLiteral("370_ForceRebuildMetadataFiles"), QStringLiteral("3_WABDefaultMode"),
                            QStringLiteral("WABDefaultMode"), QStringLiteral("3_EventTimeZoneSupport"),
                            QStringLiteral("PO_emptyTrashAtQuit")};

class ShellSequenceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const QString &key : startKeys)
            defaults().removeObjectForKey(key);
        controller = WABController::sharedInstance();
        controller->setDelayScale(0.01);
    }
    void TearDown() override
    {
        WABController::resetSharedInstance();
        WABMenuController::resetSharedInstance();
        for (const QString &key : startKeys)
            defaults().removeObjectForKey(key);
    }
    static platform::UserDefaults &defaults() { return platform::UserDefaults::standardUserDefaults(); }

    void addModules(const QStringList &names)
    {
        for (const QString &name : names)
            services.add(name);
    }

    ServiceStandIns services;
    WABController *controller = nullptr;
};

const QStringList allModules{QStringLiteral("WABContactController"), QStringLiteral("WABTaskController"),
                             QStringLiteral("WABEventController"), QStringLiteral("WABComCenterController"),
                             QStringLiteral("WABProjectController")};

TEST_F(ShellSequenceTest, NormalStartCallsTheModulesAndServicesInOrder)
{
    addModules(allModules);
    addModules({QStringLiteral("WABIChatScannerModel"), QStringLiteral("WABIChatScannerController"),
                QStringLiteral("WABPhoneController"), QStringLiteral("WABAppearanceController"),
                QStringLiteral("WABCalendarController"), QStringLiteral("WABReminderWatcher"),
                QStringLiteral("WABDeviceController"), QStringLiteral("WABAssistantController"),
                QStringLiteral("WABMetadataCheckerController")});
    defaults().setBool(true, QStringLiteral("370_ForceRebuildMetadataFiles"));

    controller->applicationIsStarting();
    const QStringList expected{
        QStringLiteral("WABIChatScannerModel.setDelegate"),
        QStringLiteral("WABIChatScannerModel.applicationIsStarting"),
        QStringLiteral("WABContactController.applicationIsStarting"),
        QStringLiteral("WABTaskController.applicationIsStarting"),
        QStringLiteral("WABEventController.applicationIsStarting"),
        QStringLiteral("WABComCenterController.applicationIsStarting"),
        QStringLiteral("WABProjectController.applicationIsStarting"),
        QStringLiteral("WABPhoneController.applicationIsStarting"),
        QStringLiteral("WABAppearanceController.applyAppearance"),
        QStringLiteral("WABMetadataCheckerController.rebuildMetadataFiles"),
        QStringLiteral("WABCalendarController.listenInvitationEmailsNotification"),
    };
    EXPECT_EQ(services.log, expected);
    EXPECT_FALSE(defaults().boolForKey(QStringLiteral("370_ForceRebuildMetadataFiles")));
    ASSERT_NE(controller->mainWindow(), nullptr);
    EXPECT_TRUE(controller->mainWindow()->isVisible());

    // The missed-alarm watcher and the device controller start later (10 s, scaled here).
    EXPECT_EVENTUALLY_EQ_WITH_TIMEOUT(services.log.size(), expected.size() + 2, 3000);
    EXPECT_EQ(services.log.mid(expected.size()),
              QStringList({QStringLiteral("WABReminderWatcher.applicationIsStarting"),
                           QStringLiteral("WABDeviceController.applicationIsStarting")}));
}

TEST_F(ShellSequenceTest, AbsentModulesAreSkipped)
{
    addModules({QStringLiteral("WABContactController"), QStringLiteral("WABProjectController")});
    controller->applicationIsStarting();
    EXPECT_EQ(services.log, QStringList({QStringLiteral("WABContactController.applicationIsStarting"),
                                         QStringLiteral("WABProjectController.applicationIsStarting")}));
    EXPECT_TRUE(controller->mainWindow()->isVisible());
}

// A module that starts its services apart from its views starts only its
// services when another module shows at start, and its views once, on the
// first switch to it; shown at start, it starts as any module.
TEST_F(ShellSequenceTest, AModuleWithViewsApartStartsThemOnItsFirstShowing)
{
    const QString com = QStringLiteral("WABComCenterController");
    const struct {
        int startModule;
        QStringList atStart;
        QStringList onSwitches;
    } cases[] = {
        {WABController::Contacts,
         {QStringLiteral("WABContactController.applicationIsStarting"), com + QStringLiteral(".startServices")},
         {com + QStringLiteral(".startViews")}},
        {WABController::ComCenter,
         {QStringLiteral("WABContactController.applicationIsStarting"), com + QStringLiteral(".applicationIsStarting")},
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.startModule);
        ServiceStandIns modules;
        modules.add(QStringLiteral("WABContactController"));
        modules.add<ViewsWhenShownService>(com);
        defaults().setInteger(c.startModule, QStringLiteral("3_WABDefaultMode"));
        // The window is made knowing the modules, as at a start.
        WABController::resetSharedInstance();
        WABController *shell = WABController::sharedInstance();
        shell->applicationIsStarting();
        EXPECT_EQ(modules.log.filter(QStringLiteral("start"), Qt::CaseInsensitive), c.atStart);
        modules.log.clear();
        for (int tag : {WABController::ComCenter, WABController::Contacts, WABController::ComCenter})
            shell->moduleButtonActivated(tag, nullptr);
        EXPECT_EQ(modules.log.filter(QStringLiteral("start"), Qt::CaseInsensitive), c.onSwitches);
        EXPECT_EQ(shell->selectedModuleTag(), WABController::ComCenter);
    }
}

TEST_F(ShellSequenceTest, FirstRunShowsTheAssistantAndStartsNoModule)
{
    addModules(allModules);
    services.add(QStringLiteral("WABAssistantController"));
    defaults().setBool(true, QStringLiteral("WABAssistantShouldLaunchAssistantV300"));

    controller->applicationIsStarting();
    EXPECT_EQ(services.log, QStringList({QStringLiteral("WABAssistantController.setAllowPrematureQuit(NO)"),
                                         QStringLiteral("WABAssistantController.showAssistantWindow")}));
    EXPECT_FALSE(controller->mainWindow()->isVisible());
}

TEST_F(ShellSequenceTest, FirstRunWithoutTheAssistantStartsAsUsual)
{
    addModules({QStringLiteral("WABContactController")});
    defaults().setBool(true, QStringLiteral("WABAssistantShouldLaunchAssistantV300"));
    controller->applicationIsStarting();
    EXPECT_EQ(services.log, QStringList{QStringLiteral("WABContactController.applicationIsStarting")});
    EXPECT_TRUE(controller->mainWindow()->isVisible());
}

TEST_F(ShellSequenceTest, StartModuleFromTheStoredMode)
{
    const struct {
        QVariant mode;
        QVariant olderMode;
        int expected;
    } cases[] = {
        {3, {}, WABController::ComCenter},   {4, {}, WABController::Projects}, {1, {}, WABController::Tasks},
        {7, {}, WABController::Contacts},    {-1, {}, WABController::Contacts},
        {{}, 2, WABController::ComCenter},   {{}, 1, WABController::Tasks},    {{}, 4, WABController::Contacts},
        {{}, {}, WABController::Contacts},   {0, 2, WABController::Contacts},
    };
    for (const auto &c : cases) {
        defaults().setObject(c.mode, QStringLiteral("3_WABDefaultMode"));
        defaults().setObject(c.olderMode, QStringLiteral("WABDefaultMode"));
        EXPECT_EQ(WABController::startModuleTag(), c.expected)
            << "3_WABDefaultMode " << c.mode.toString().toStdString() << ", WABDefaultMode "
            << c.olderMode.toString().toStdString();
    }
}

// The eight window controllers in their order, the two sharing ones reached
// through their plug-in's data model.
struct WindowControllers
{
    explicit WindowControllers(ServiceStandIns &services)
    {
        for (const char *name : {"WABContactLocalWindowController", "WABTaskLocalWindowController",
                                 "WABEventLocalWindowController", "WABComCenterWindowController",
                                 "WABProjectLocalWindowController", "WABGroupWindowController"})
            byName.insert(QLatin1String(name), services.add(QLatin1String(name)));
        for (const char *plugin : {"WABMosswick", "WABHalvern"}) {
            RecordingService *controller = services.add(QLatin1String(plugin) + QStringLiteral("Controller"));
            RecordingService *model = services.make(QLatin1String(plugin) + QStringLiteral("DataModel"));
            RecordingService *windows = services.make(QLatin1String(plugin) + QStringLiteral("Windows"));
            controller->dataModelAnswer = model;
            model->windowControllerAnswer = windows;
            byName.insert(QLatin1String(plugin) + QStringLiteral("Windows"), windows);
        }
    }
    QHash<QString, RecordingService *> byName;
};

TEST_F(ShellSequenceTest, QuitClosesWindowsStopsEverythingAndStoresTheModule)
{
    WindowControllers windows(services);
    addModules(allModules);
    for (const char *name : {"WABTitleController", "WABPhoneController", "WABCategoryController",
                             "WABAppearanceController", "WABReminderWatcher", "WABPhoneFormatController",
                             "WABIChatScannerController", "WABDocumentMergeController"})
        services.add(QLatin1String(name));
    controller->selectModule(WABController::ComCenter);
    controller->showMainWindow();

    EXPECT_TRUE(controller->applicationShouldTerminate());
    const QStringList expected{
        QStringLiteral("WABContactLocalWindowController.closeAllWindows"),
        QStringLiteral("WABTaskLocalWindowController.closeAllWindows"),
        QStringLiteral("WABMosswickWindows.closeAllWindows"),
        QStringLiteral("WABEventLocalWindowController.closeAllWindows"),
        QStringLiteral("WABHalvernWindows.closeAllWindows"),
        QStringLiteral("WABComCenterWindowController.closeAllWindows"),
        QStringLiteral("WABProjectLocalWindowController.closeAllWindows"),
        QStringLiteral("WABGroupWindowController.closeAllWindows"),
        QStringLiteral("WABContactController.applicationIsTerminating"),
        QStringLiteral("WABTaskController.applicationIsTerminating"),
        QStringLiteral("WABEventController.applicationIsTerminating"),
        QStringLiteral("WABComCenterController.applicationIsTerminating"),
        QStringLiteral("WABProjectController.applicationIsTerminating"),
        QStringLiteral("WABTitleController.applicationIsTerminating"),
        QStringLiteral("WABPhoneController.applicationIsTerminating"),
        QStringLiteral("WABCategoryController.applicationIsTerminating"),
        QStringLiteral("WABAppearanceController.applicationIsTerminating"),
        QStringLiteral("WABReminderWatcher.applicationIsTerminating"),
        QStringLiteral("WABPhoneFormatController.applicationIsTerminating"),
        QStringLiteral("WABIChatScannerController.applicationIsTerminating"),
        QStringLiteral("WABDocumentMergeController.applicationIsTerminating"),
    };
    EXPECT_EQ(services.log, expected);
    EXPECT_EQ(defaults().integerForKey(QStringLiteral("3_WABDefaultMode")), 3);
    EXPECT_FALSE(controller->mainWindow()->isVisible());
}

TEST_F(ShellSequenceTest, AnEditedWindowCancelsTheQuitAndLaterControllersAreNotAsked)
{
    WindowControllers windows(services);
    addModules(allModules);
    windows.byName.value(QStringLiteral("WABMosswickWindows"))->closeAnswer = false;
    defaults().setInteger(1, QStringLiteral("3_WABDefaultMode"));
    controller->selectModule(WABController::Projects);

    EXPECT_FALSE(controller->applicationShouldTerminate());
    EXPECT_EQ(services.log, QStringList({QStringLiteral("WABContactLocalWindowController.closeAllWindows"),
                                         QStringLiteral("WABTaskLocalWindowController.closeAllWindows"),
                                         QStringLiteral("WABMosswickWindows.closeAllWindows"),
                                         QStringLiteral("WABMosswickWindows.closeAllEditedWindows")}));
    // Nothing was stopped or stored.
    EXPECT_EQ(defaults().integerForKey(QStringLiteral("3_WABDefaultMode")), 1);
}

TEST_F(ShellSequenceTest, AnEditedMessageDocumentIsBroughtForwardAndAsked)
{
    addModules(allModules);
    WMEKDocumentController::setAllowsDocumentCreation(true);
    QPointer<WMEKDocument> clean = WMEKDocumentController::openUntitledDocumentOfType(WMEKDocument::kTypeEmail, false);
    QPointer<WMEKDocument> edited = WMEKDocumentController::openUntitledDocumentOfType(WMEKDocument::kTypeEmail, false);
    ASSERT_TRUE(clean && edited);
    edited->setIsDocumentEdited(true);
    QStringList asked;
    int button = 2; // Cancel
    platform::Alert::setResponder([&](const platform::AlertRequest &request) {
        asked << request.messageText;
        return platform::AlertAnswer{button};
    });

    // The user cancels the save question: the quit is cancelled, the message stays.
    EXPECT_FALSE(controller->applicationShouldTerminate());
    EXPECT_EQ(asked, QStringList{QStringLiteral("Do you want to save this message as a template?")});
    EXPECT_TRUE(edited->emailWindow()->isVisible()) << "the message is brought forward";
    EXPECT_FALSE(services.log.contains(QStringLiteral("WABContactController.applicationIsTerminating")));

    // The user discards it: the quit goes on; the unedited message never asked.
    services.log.clear();
    asked.clear();
    button = 1; // Don't Save
    EXPECT_TRUE(controller->applicationShouldTerminate());
    EXPECT_EQ(asked.size(), 1);
    EXPECT_TRUE(services.log.contains(QStringLiteral("WABContactController.applicationIsTerminating")));
    platform::Alert::setResponder({});
    if (clean)
        clean->close();
    if (edited)
        edited->close();
}

TEST_F(ShellSequenceTest, SharedInstanceIsOneObjectWithOneSessionId)
{
    WABController *again = WABController::sharedInstance();
    EXPECT_EQ(again, controller);
    EXPECT_EQ(again->sessionId(), controller->sessionId());
    EXPECT_FALSE(controller->sessionId().isEmpty());
    EXPECT_EQ(platform::ClassRegistry::sharedInstance(QStringLiteral("WABController")), controller);
    const QString first = controller->sessionId();
    WABController::resetSharedInstance();
    controller = WABController::sharedInstance();
    EXPECT_NE(controller->sessionId(), first);
}

TEST_F(ShellSequenceTest, ControllerMakesItsFoldersAndOffersOpacityInColourPanels)
{
    const QString metadata = platform::paths::metadataCacheFolder();
    const QString store = platform::paths::applicationSupportFolder() + QStringLiteral("/Communications");
    for (const char *kind : {"Communications", "Tasks", "Events", "Projects"})
        QDir(metadata + QLatin1Char('/') + QLatin1String(kind)).removeRecursively();
    QDir(store).removeRecursively();
    platform::colorpanel::setIgnoresAlpha(true);
    WABController::resetSharedInstance();
    controller = WABController::sharedInstance();
    for (const char *kind : {"Communications", "Tasks", "Events", "Projects"})
        EXPECT_TRUE(QFileInfo(metadata + QLatin1Char('/') + QLatin1String(kind)).isDir()) << kind;
    EXPECT_TRUE(QFileInfo(store).isDir());
    // The main window's assembly has every colour panel offer opacity.
    EXPECT_FALSE(platform::colorpanel::ignoresAlpha());
    // Accepted without effect.
    EXPECT_TRUE(QMetaObject::invokeMethod(controller, "selectPlugin", Q_ARG(QObject *, nullptr)));
    EXPECT_TRUE(QMetaObject::invokeMethod(controller, "setStatusWithString", Q_ARG(QString, QStringLiteral("x")),
                                          Q_ARG(QImage, QImage())));
}

// The updater's comparator: ascending only for a newer offered version.
TEST_F(ShellSequenceTest, UpdaterComparatorNeverAnswersSame)
{
    const struct {
        const char *current;
        const char *offered;
        int expected;
    } cases[] = {{"5.1", "5.1.1", -1}, {"5.1 beta 2", "5.1", -1}, {"5.1 beta 2", "5.1 beta 3", -1},
                 {"5.1", "5.1", 1},    {"5.2", "5.1.9", 1},        {"5.1 beta 3", "5.1 beta 3", 1}};
    for (const auto &c : cases) {
        LogCapture capture; // the comparison logs what it read
        EXPECT_EQ(controller->compareVersion(QLatin1String(c.current), QLatin1String(c.offered)), c.expected)
            << c.current << " vs " << c.offered;
    }
}

// The zone adopted from the start's offer is kept for the next starts and
// applied by the events controllers; one that cannot be archived is logged,
// and the zone kept before stays.
TEST_F(ShellSequenceTest, AnAdoptedZoneIsKeptUnlessItCannotBeArchived)
{
    addModules({QStringLiteral("WABEventLocalController"), QStringLiteral("WABHalvernController")});
    const QString key = QStringLiteral("35_LocalTimeZoneData");
    const struct
    {
        QTimeZone zone;
        const char *kept;
        bool logged;
    } cases[] = {{QTimeZone("Europe/Paris"), "Europe/Paris", false}, {QTimeZone(), "Asia/Tokyo", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kept);
        DefaultZoneScope zone(QTimeZone("Asia/Tokyo"));
        defaults().setObject(WFKTimeZoneArchive::archivedTimeZone(QTimeZone("Asia/Tokyo")), key);
        services.log.clear();
        LogCapture capture;
        WABTimeZoneOffer::adopt(c.zone);
        EXPECT_EQ(WFKTimeZoneArchive::unarchivedTimeZone(defaults().objectForKey(key)).id(), QByteArray(c.kept));
        EXPECT_EQ(capture.contains(QStringLiteral("can't archive [NSTimeZone systemTimeZone]!")), c.logged);
        EXPECT_EQ(services.log, (QStringList{QStringLiteral("WABEventLocalController.shouldApplyEventsPreferences(YES)"),
                                             QStringLiteral("WABHalvernController.shouldApplyEventsPreferences(YES)")}));
    }
    defaults().removeObjectForKey(key);
}

} // namespace

// The wait for the background operations at exit lets an operation that is
// handing its work to the main thread finish: the plain wait left both
// threads waiting on each other, and the quit never ended.
TEST(ApplicationExit, WaitingForOperationsDeliversTheirMainThreadHandOvers)
{
    QThreadPool pool;
    std::atomic<bool> handedOver = false;
    std::atomic<bool> finished = false;
    pool.start([&] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&] { handedOver = true; }, Qt::BlockingQueuedConnection);
        finished = true;
    });
    WABApplication::waitForOperations(&pool);
    EXPECT_TRUE(handedOver);
    EXPECT_TRUE(finished);
}
