#include "PHApplication.h"

#include "PHCategories.h"
#include "PHController.h"
#include "PHDebugLog.h"
#include "PHFirstRunSheet.h"
#include "PHDesktopKeyBinding.h"
#include "PHHelperService.h"
#include "PHHotKeyCenter.h"
#include "PHMetadataIndex.h"
#include "PHQuickEntryController.h"
#include "PHQuickEntryDelivery.h"
#include "PHRemindersController.h"
#include "PHScheduler.h"
#include "PHStoreHost.h"
#include "PHSunslateController.h"
#include "PHSunslateDataSource.h"
#include "PHSunslatePreferences.h"
#include "PHSunslateWindow.h"
#include "PHWeatherService.h"

#include "WABCategoryController.h"
#include "ABPersonWCKAdditions.h"
#include "WABMissedAlarms.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ipc/HelperHotKeys.h"
#include "platform/ipc/HelperProtocol.h"
#include "platform/ipc/MainProgramOpener.h"
#include "platform/ipc/SessionBusWatch.h"
#include "platform/ipc/SleepMonitor.h"
#include "platform/foundation/InstallLayout.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QFileInfo>
#include <QMessageBox>

namespace helper = platform::helper;
using Opener = platform::MainProgramOpener;

namespace {

// The program of the helper's installation.
QString pelmoraProgram()
{
    return platform::InstallLayout::ofRunningProgram().program(QStringLiteral("Pelmora"));
}

} // namespace

PHApplication::PHApplication() = default;
PHApplication::~PHApplication()
{
    PHDebugLog(QStringLiteral("Helper will terminate..."));
    // Keys resting when the helper leaves get their desktop bindings back:
    // the next press starts the helper again.
    if (m_hotKeys)
        m_hotKeys->enableHandling();
}

bool PHApplication::start()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    m_service = std::make_unique<PHHelperService>(bus);
    if (!m_service->claim()) {
        platform::log(QStringLiteral("Pelmora Helper is already running (or there is no session bus)"));
        return false;
    }
    // Started for one session: it ends with that session's bus.
    platform::quitWhenBusIsGone(bus);
    m_defaults = std::make_unique<platform::UserDefaults>(QString::fromLatin1(platform::hotkeys::helperDefaultsDomain));
    m_defaults->addSuiteNamed(QString::fromLatin1(helper::mainServiceName));

    m_scheduler = std::make_unique<PHTimerScheduler>();
    m_host = std::make_unique<PHFileStoreHost>(PHFileStoreHost::defaultFolder());
    // Pelmora has never run here (its categories are not there): say so,
    // start it, and leave before any key or window is set up. Without any
    // store the controller's start below reports it.
    if (m_host->storesExist() && !PHCategories::storeOpens(WABCategoryController::defaultStorePath())) {
        PHSunslateController::notLaunchedAlert()->exec();
        Opener::programLauncher(pelmoraProgram())({});
        return false;
    }
    PHController::Options options;
    options.mainProgramInstalled = !pelmoraProgram().isEmpty();
    m_controller = std::make_unique<PHController>(*m_host, *m_scheduler, bus, options);
    m_service->setController(m_controller.get());

    m_hotKeys = std::make_unique<PHHotKeyCenter>(*m_defaults);
    m_delivery = std::make_unique<PHQuickEntryDelivery>(bus, PHQuickEntryDelivery::defaultQueuePath());
    m_quickEntry = std::make_unique<PHQuickEntryController>(*m_delivery);
    m_quickEntry->setFollowUpTagSource([this] { return m_hotKeys->followUpTag(); });
    m_quickEntry->setDefaults(m_defaults.get());
    m_quickEntry->setCategorySource(
        [] { return PHCategories::forTasks(WABCategoryController::defaultStorePath()); });
    PHRemindersController::Outputs outputs = PHRemindersController::Outputs::desktop();
    // A contact chosen in a reminder window is shown by Pelmora, started
    // for it when it is not running.
    outputs.openContact = [opener = Opener(bus, Opener::programLauncher(pelmoraProgram()))](const QString &uniqueId) {
        opener.open(Opener::contactAddress(uniqueId));
    };
    m_reminders = std::make_unique<PHRemindersController>(*m_defaults, WABMissedAlarms::lastCheckFilePath(),
                                                         std::move(outputs));
    m_sunslate = std::make_unique<PHSunslateController>(*m_defaults);
    m_weather = std::make_unique<PHWeatherService>();
    m_weather->setEndpoint(QUrl(m_defaults->stringForKey(QStringLiteral("PHWeatherServiceEndpoint"))));
    m_sunslate->setWeatherService(m_weather.get());
    m_sleep = std::make_unique<platform::SleepMonitor>();

    // Hot keys and requests.
    const QString program = QCoreApplication::applicationFilePath();
    connect(m_hotKeys.get(), &PHHotKeyCenter::bindingChanged, this,
            [program](PHHotKeyCenter::Action action, const platform::hotkeys::KeyCombo &combo) {
                PHDesktopKeyBinding::apply(program, action, combo);
            });
    connect(m_hotKeys.get(), &PHHotKeyCenter::triggered, this, &PHApplication::hitHotKey);
    m_hotKeys->registerAll();
    // The board's preferences tab, its city looked up at the weather service.
    auto preferences = std::make_unique<PHSunslatePreferences>(*m_hotKeys, *m_defaults);
    preferences->setCitySearch([this](const QString &typed) { return m_weather->searchCities(typed); });
    connect(m_weather.get(), &PHWeatherService::citiesFound, preferences.get(), &PHSunslatePreferences::showCities);
    connect(m_weather.get(), &PHWeatherService::citySearchEnded, preferences.get(),
            &PHSunslatePreferences::citySearchEnded);
    m_sunslate->setPreferences(std::move(preferences));
    connect(m_service.get(), &PHHelperService::hotKeyPressed, this, [this](const QString &identifier) {
        if (const auto action = PHHotKeyCenter::actionForIdentifier(identifier))
            m_hotKeys->press(*action);
    });
    // Pelmora's requests do what the keys do, whether the keys rest or not.
    connect(m_service.get(), &PHHelperService::toggleSunslateRequested, this,
            [this] { hitHotKey(PHHotKeyCenter::Action::Sunslate); });
    connect(m_service.get(), &PHHelperService::taskQuickEntryRequested, this,
            [this] { hitHotKey(PHHotKeyCenter::Action::TaskQuickEntry); });
    connect(m_service.get(), &PHHelperService::eventQuickEntryRequested, this,
            [this] { hitHotKey(PHHotKeyCenter::Action::EventQuickEntry); });
    connect(m_service.get(), &PHHelperService::disableHotKeysRequested, m_hotKeys.get(), &PHHotKeyCenter::disableHandling);
    connect(m_service.get(), &PHHelperService::enableHotKeysRequested, m_hotKeys.get(), &PHHotKeyCenter::enableHandling);
    connect(m_service.get(), &PHHelperService::hotKeySettingsChanged, m_hotKeys.get(),
            &PHHotKeyCenter::applyExternalSettings);
    connect(m_service.get(), &PHHelperService::quitRequested, qApp, &QCoreApplication::quit);
    connect(m_controller.get(), &PHController::mainProgramDidQuit, m_hotKeys.get(), &PHHotKeyCenter::enableHandling);

    // The Sunslate's reports and buttons.
    connect(m_sunslate.get(), &PHSunslateController::windowBroughtToFront, m_service.get(),
            &PHHelperService::reportSunslateFront);
    // The first time the board or the quick task panel comes up, a word on the keys.
    connect(m_sunslate.get(), &PHSunslateController::windowBroughtToFront, this,
            [this] { showFirstRunHelp(m_sunslate->window(), PHFirstRunSheet::boardKey); });
    connect(m_quickEntry.get(), &PHQuickEntryController::panelShown, this,
            [this] { showFirstRunHelp(nullptr, PHFirstRunSheet::quickEntryKey); });
    connect(m_sunslate.get(), &PHSunslateController::windowClosed, m_service.get(),
            &PHHelperService::reportSunslateClosed);
    connect(m_sunslate.get(), &PHSunslateController::quickTaskRequested, m_quickEntry.get(),
            &PHQuickEntryController::showQuickEntryPanel);
    // A task saved into the stores the helper holds belongs on the board at once.
    connect(m_quickEntry.get(), &PHQuickEntryController::taskEntered, m_sunslate.get(),
            [this](PHQuickEntryDelivery::Outcome outcome) {
                if (outcome == PHQuickEntryDelivery::Outcome::SavedToStores)
                    m_sunslate->reload();
            });
    // A quick entry shown goes when the board's key hides the board.
    connect(m_sunslate.get(), &PHSunslateController::windowHiding, m_quickEntry.get(), &PHQuickEntryController::cancel);
    connect(m_sunslate.get(), &PHSunslateController::launchPelmoraRequested, this, [] {
        const QString program = pelmoraProgram();
        PHDebugLog(QStringLiteral("Sunslate: going to launch %1 from %2").arg(program, QCoreApplication::applicationFilePath()));
        Opener::programLauncher(program)({});
    });

    // The stores.
    connect(m_controller.get(), &PHController::contextsWillLoad, m_sunslate.get(), &PHSunslateController::contextsWillLoad);
    connect(m_controller.get(), &PHController::contextsDidLoad, this, &PHApplication::storesLoaded);
    connect(m_controller.get(), &PHController::contextsWillBeReset, this, &PHApplication::storesClosing);
    connect(m_sleep.get(), &platform::SleepMonitor::willSleep, m_reminders.get(), &PHRemindersController::computerWillSleep);
    connect(m_sleep.get(), &platform::SleepMonitor::didWake, m_reminders.get(), &PHRemindersController::computerDidWake);

    if (!m_controller->start()) {
        // Nothing of Pelmora's to hold: the helper has nothing to do.
        return false;
    }
    // The index of the metadata files the program writes, for the session.
    m_metadataIndex = std::make_unique<PHMetadataIndex>(PHMetadataIndex::installedProgram());
    m_metadataIndex->start();
    return true;
}

void PHApplication::storesLoaded()
{
    // Whichever stores it was typed for, an entry under way goes as with
    // Cancel when the stores change hands.
    PHDebugLog(QStringLiteral("QuickEntry: contexts did load!"));
    m_quickEntry->cancel();
    const PHStores stores = m_controller->stores();
    // Pelmora has just quit: its settings are read again (they may have
    // changed while it ran), and names are written in the order it shows them.
    m_defaults->synchronize();
    ABPersonWCKAdditions::fullNameWithFirstAndLast(m_defaults->integerForKey(QStringLiteral("FullNameOrder")) == 0);
    m_reminders->contextsDidLoad(stores);
    m_sunslate->setDataSource(std::make_unique<PHStoreDataSource>(
        stores, PHCategories::colors(WABCategoryController::defaultStorePath())));
    m_delivery->setInserter(PHQuickEntryDelivery::storeInserter(stores.todoManager));
    const int inserted = m_delivery->flushQueue();
    if (inserted > 0)
        platform::log(QStringLiteral("QuickEntry: %1 queued task(s) saved").arg(inserted));
}

void PHApplication::hitHotKey(PHHotKeyCenter::Action action)
{
    switch (action) {
    case PHHotKeyCenter::Action::Sunslate:
        PHDebugLog(QStringLiteral("Sunslate: HotKey pressed!"));
        m_sunslate->toggleSunslateWindow();
        break;
    case PHHotKeyCenter::Action::TaskQuickEntry:
        PHDebugLog(QStringLiteral("Task QuickEntry: HotKey pressed!"));
        m_quickEntry->showQuickEntryPanel();
        break;
    case PHHotKeyCenter::Action::EventQuickEntry:
        // There is no event quick entry: its key only says so.
        PHDebugLog(QStringLiteral("Event QuickEntry: HotKey pressed!"));
        break;
    }
}

void PHApplication::openPreferences()
{
    m_sunslate->openPreferences();
}

void PHApplication::showFirstRunHelp(QWidget *over, const char *key)
{
    if (m_firstRun || !PHFirstRunSheet::isDue(*m_defaults, key))
        return;
    using Action = PHHotKeyCenter::Action;
    m_firstRun = new PHFirstRunSheet(*m_defaults, m_hotKeys->combo(Action::Sunslate).displayString(),
                                     m_hotKeys->combo(Action::TaskQuickEntry).displayString(), over);
    m_firstRun->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_firstRun, &PHFirstRunSheet::changeKeysRequested, this, &PHApplication::openPreferences);
    m_firstRun->open();
}

void PHApplication::storesClosing()
{
    PHDebugLog(QStringLiteral("QuickEntry: contexts will be reset!"));
    m_quickEntry->cancel();
    const PHStores stores = m_controller->stores();
    m_delivery->setInserter({});
    m_reminders->contextsWillBeReset(stores);
    m_sunslate->setDataSource(nullptr);
}
