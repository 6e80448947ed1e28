#include "WABController.h"

#include "WABApplication.h"
#include "WABExceptionLogging.h"
#include "WABHelperClient.h"
#include "WABLongOperation.h"
#include "WABMainMenu.h"
#include "WMEKDocument.h"
#include "WMEKDocumentController.h"
#include "WPKPreferenceClient.h"
#include "WPKPreferenceController.h"
#include "WPKPreferencesWindow.h"
#include "WABMainWindow.h"
#include "WABMainWindowCommands.h"
#include "WABModuleSwitcher.h"
#include "WABModuleTable.h"
#include "WABTimeZoneOffer.h"
#include "WABToolbarSets.h"

#include "WABMetalButton.h"

#include <QToolButton>
#include "WABMenuController.h"
#include "WABOpenRouter.h"
#include "WABServices.h"
#include "WABVersion.h"
#include "WABStartPreload.h"
#include "WABDesktopIntegration.h"
#include "WFKApplicationAdditions.h"


#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ColorPanel.h"
#include "platform/ui/ResponderChain.h"
#include "platform/foundation/InstallLayout.h"

#include <QAbstractEventDispatcher>
#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QMainWindow>
#include <QPluginLoader>
#include <QSet>
#include <QTimer>
#include <QUuid>

#include <functional>
#include <memory>

namespace {

// The module controllers, in the order they start and stop.
const char *const moduleControllers[] = {"WABContactController", "WABTaskController", "WABEventController",
                                         "WABComCenterController", "WABProjectController"};

// Known bundle identifiers of optional plug-ins, in the order of their flags.
const char *const featureIdentifiers[] = {"com.norvale.Phone",     "com.norvale.Trash",    "com.norvale.Listfinder",
                                          "com.norvale.Paperwell", "com.norvale.Fax",      "com.norvale.Map",
                                          "com.norvale.Sync",      "com.norvale.Note",     "com.norvale.Document",
                                          "com.norvale.MainBoard", "com.norvale.Subscribe", "com.norvale.SyncMobile"};

WABController *instance = nullptr;

// The item views queue their layout, and the repaint of the columns a layout
// resizes (the last one stretched to the list's width), on zero timers. The
// event loop runs those after the window's first paint, which has laid the
// lists out already, and they then paint the same lists a second time.
// Delivered before the first paint, their work is part of it.
void flushItemViewTimers(QWidget *window)
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher)
        return;
    const QList<QAbstractItemView *> views = window->findChildren<QAbstractItemView *>();
    // A timer's work may start another (a layout resizes a column): a few rounds.
    for (int round = 0; round < 3; ++round) {
        bool delivered = false;
        for (QAbstractItemView *view : views) {
            if (!view->isVisible())
                continue;
            for (const QAbstractEventDispatcher::TimerInfo &timer : dispatcher->registeredTimers(view)) {
                if (timer.interval != 0)
                    continue;
                QTimerEvent event(timer.timerId);
                QCoreApplication::sendEvent(view, &event);
                delivered = true;
            }
        }
        if (!delivered)
            break;
    }
}

// Runs a call once a window has painted for the first time: from the event
// loop, after the paint event that drew it, so that the window's first
// picture does not wait for what the call does. It belongs to the window and
// goes once it has run.
class FirstPaintWatcher : public QObject
{
public:
    FirstPaintWatcher(QWidget *window, std::function<void()> painted)
        : QObject(window)
        , m_painted(std::move(painted))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_painted) {
            watched->removeEventFilter(this);
            // The paint goes on after this filter: the call runs once it is done.
            QTimer::singleShot(0, this, [this] {
                const std::function<void()> painted = std::move(m_painted);
                deleteLater();
                painted();
            });
        }
        return false;
    }

private:
    std::function<void()> m_painted;
};

using platform::defaults;

void sendStarting(const QString &name)
{
    WABServices::send(name, "applicationIsStarting");
}

void sendStartingServices(const QString &name)
{
    WABServices::send(name, "startServices");
}

void sendTerminating(const QString &name)
{
    WABServices::send(name, "applicationIsTerminating");
}

// The services a phone plug-in registers once it is opened.
const char *const phoneServices[] = {"WABPhoneController", "WABOutgoingCallController"};

// The phone plug-ins are opened when one of their services is first asked for
// (a call, the preferences window), not at start: each library
// loads the phone host and draws its icon. Until then every service stands
// registered by name, so the commands that need one stay enabled, and answers
// no made instance, so a call that only reaches what exists opens nothing.
// Opened, each plug-in registers the services anew with their own instances.
void registerPhonePluginsOnFirstUse(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    auto opened = std::make_shared<bool>(false);
    const auto open = [paths, opened] {
        if (*opened)
            return false;
        *opened = true;
        for (const QString &path : paths) {
            QPluginLoader loader(path);
            if (QObject *root = loader.instance())
                WABServices::send(root, "registerServices");
            else
                platform::log(QStringLiteral("WABController: bundle: %1 failed loading !").arg(path));
        }
        // A service no plug-in took over is gone: its commands are disabled.
        const platform::ClassRegistry::Registrations now = platform::ClassRegistry::registrations();
        for (const char *service : phoneServices)
            if (now.made.contains(QLatin1String(service)))
                platform::ClassRegistry::unregisterClass(QLatin1String(service));
        return true;
    };
    for (const char *service : phoneServices) {
        const QString name = QLatin1String(service);
        platform::ClassRegistry::registerClass(
            name, [name, open] { return open() ? platform::ClassRegistry::sharedInstance(name) : nullptr; });
        platform::ClassRegistry::setMadeInstance(name, [] { return static_cast<QObject *>(nullptr); });
    }
}

QObject *askForObject(QObject *target, const char *operation)
{
    QObject *answer = nullptr;
    WABServices::send(target, operation, Q_RETURN_ARG(QObject *, answer));
    return answer;
}

} // namespace

struct WABController::Private
{
    QString sessionId = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    QSet<QString> loadedFeatures;
    QPointer<WABMainWindow> mainWindow;
    QPointer<WABModuleSwitcher> switcher;
    QPointer<WABMainWindowCommands> commands;
    int selectedModule = Contacts;
    double delayScale = 1.0;
    // The modules whose views the start leaves for their first showing.
    QSet<QString> viewsLater;
    bool paintWatched = false;
    bool mainWindowPainted = false;
    // The modules are being put into the main window, or have been.
    bool modulesBuilt = false;
};

WABController *WABController::sharedInstance()
{
    // The instance is stored before it builds anything, so code run while it
    // builds the main window finds it.
    prepareSharedInstance();
    if (!instance->d->modulesBuilt)
        instance->buildMainWindow();
    return instance;
}

void WABController::prepareSharedInstance()
{
    if (instance)
        return;
    instance = new WABController;
    instance->makeMainWindowFrame();
}

void WABController::resetSharedInstance()
{
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABController"));
    delete instance;
    instance = nullptr;
}

QString WABController::installedPluginFolder()
{
    return platform::InstallLayout::ofRunningProgram().pluginFolder();
}

WABController::WABController()
    : d(new Private)
{
    platform::ClassRegistry::registerClass(QStringLiteral("WABController"), [] { return instance; });
    WABExceptionLogging::setShouldLogExceptions(true);
    // Exceptions the event loop does not see are logged too before the end.
    WABExceptionLogging::installUncaughtExceptionLogging();
    // The folders the records' metadata files and the communication store go
    // to exist from the start, for the desktop's indexer as for the stores.
    const QString metadata = platform::paths::metadataCacheFolder();
    for (const char *kind : {"Communications", "Tasks", "Events", "Projects"})
        QDir().mkpath(metadata + QLatin1Char('/') + QLatin1String(kind));
    QDir().mkpath(platform::paths::applicationSupportFolder() + QStringLiteral("/Communications"));
    loadPlugins(installedPluginFolder());
}

WABController::~WABController()
{
    delete d->mainWindow;
}

void WABController::makeMainWindowFrame()
{
    WABMainWindow::Features features;
    features.phoneLoaded = isPhoneLoaded();
    features.syncLoaded = isSyncLoaded();
    features.subscribeLoaded = isSubscribeLoaded();
    d->mainWindow = new WABMainWindow(features);
    // Every colour panel of the program offers opacity from now on.
    platform::colorpanel::setIgnoresAlpha(false);
    connect(d->mainWindow, &WABMainWindow::closeRequested, this, [] { WABApplication::requestQuit(); });
}

void WABController::buildMainWindow()
{
    d->modulesBuilt = true;
    d->switcher = new WABModuleSwitcher(d->mainWindow, this);
    d->commands = new WABMainWindowCommands(d->mainWindow, d->switcher, this);
    d->switcher->setSearchMenuRefresher([this] { d->commands->refreshSearchMenu(); });
    // The module shown, however it was chosen, is the one a quit stores and
    // the one the menus' commands are checked against.
    connect(d->switcher, &WABModuleSwitcher::moduleShown, this, [this](int tag) {
        d->selectedModule = tag;
        if (d->mainWindow)
            WABMainMenu::validateAll(d->mainWindow->menuBar());
    });
    QSet<int> laterTags;
    for (const char *module : moduleControllers) {
        const QString name = QString::fromLatin1(module);
        // Made in their order, as the tabs are filled. A module that starts
        // its services apart from its views builds and starts them when
        // first shown.
        QObject *controller = WABServices::find(name);
        const int tag = WABModuleTable::tagForControllerName(name);
        if (tag != startModuleTag() && WABServices::answers(controller, "startViews")) {
            d->viewsLater.insert(name);
            laterTags.insert(tag);
        }
    }
    d->switcher->setModulesBuiltLater(laterTags);
    d->switcher->installModules();
    WABMenuController::sharedInstance()->attachMainMenu(d->mainWindow->menuBar());
    d->commands->applyStoredLabelSetting();
    d->mainWindow->setTrackingDetailsViewProvider(
        [this] { return qobject_cast<QWidget *>(trackingDetailsView()); });
    // The modules hold their split views still while the window changes size.
    connect(d->mainWindow, &WABMainWindow::liveResizeStarted, this, [] {
        for (const char *module : moduleControllers)
            WABServices::send(QString::fromLatin1(module), "lockSplitViews");
    });
    connect(d->mainWindow, &WABMainWindow::liveResizeEnded, this, [] {
        for (const char *module : moduleControllers)
            WABServices::send(QString::fromLatin1(module), "unlockSplitViews");
    });
    connect(d->mainWindow, &WABMainWindow::printRequested, this, [](QObject *sender) {
        WABServices::send(WABMenuController::sharedInstance()->activeSubController(), "print",
                          Q_ARG(QObject *, sender));
    });
    d->mainWindow->setPrintValidator([](QAction *item) {
        QObject *module = WABMenuController::sharedInstance()->activeSubController();
        return !module || !platform::answersValidateMenuItem(module) || platform::askValidateMenuItem(module, item);
    });
    // With nothing of the window focused (or no window of the program
    // active), the menu commands go to the list the module shows, as if it
    // had the focus; it takes the focus back when the window comes to the
    // front again with none of its own.
    platform::ResponderChain::setMainWindow(d->mainWindow);
    platform::ResponderChain::setContentResponder(d->mainWindow, [] {
        return WABServices::ask<QWidget *>(WABMenuController::sharedInstance()->activeSubController(), "shownList");
    });
    // Shown at start-up, where the user left it (maximised included).
    d->mainWindow->restoreStoredFrame();
    d->mainWindow->hide();
}

QMainWindow *WABController::mainWindow() const
{
    return d->mainWindow;
}

bool WABController::mainWindowPainted() const
{
    return d->mainWindowPainted;
}

QObject *WABController::activeMainController() const
{
    return d->switcher ? d->switcher->activeMainController() : nullptr;
}

WABModuleSwitcher *WABController::moduleSwitcher() const
{
    return d->switcher;
}

WABMainWindowCommands *WABController::windowCommands() const
{
    return d->commands;
}

QLineEdit *WABController::searchTextField() const
{
    return d->mainWindow ? d->mainWindow->searchField() : nullptr;
}

void WABController::setActiveMainController(QObject *controller)
{
    if (d->switcher)
        d->switcher->setActiveMainController(controller);
}

void WABController::moduleButtonActivated(int tag, QObject *)
{
    if (d->switcher)
        d->switcher->moduleButtonActivated(tag);
}

void WABController::enableSearchField()
{
    enableSearchTextField();
    if (d->switcher)
        d->switcher->installModules();
    if (d->mainWindow)
        d->mainWindow->moduleSwitcher()->setEnabled(true);
}

void WABController::searchActivated(QObject *)
{
    if (d->commands)
        d->commands->searchActivated();
}

void WABController::searchSyntaxActivated(QObject *item)
{
    if (d->commands)
        d->commands->searchSyntaxActivated(qobject_cast<QAction *>(item));
}

void WABController::resetSearch()
{
    if (d->commands)
        d->commands->resetSearch();
}

void WABController::tintin(const QString &text)
{
    if (d->commands)
        d->commands->tintin(text);
}

void WABController::enableSearchTextField()
{
    if (d->commands)
        d->commands->setSearchFieldEnabled(true);
}

void WABController::disableSearchTextField()
{
    if (d->commands)
        d->commands->setSearchFieldEnabled(false);
}

void WABController::findActivated(QObject *)
{
    if (d->commands)
        d->commands->findActivated();
}

void WABController::reloadMainWindow()
{
    if (d->mainWindow && d->mainWindow->centralWidget())
        d->mainWindow->centralWidget()->update();
}

bool WABController::validateMenuItem(QAction *item)
{
    return d->commands && d->commands->validateMenuItem(item);
}

QObject *WABController::sharingStatusButton() const
{
    return d->mainWindow ? d->mainWindow->sharingButton() : nullptr;
}

namespace {
QObject *toolbarItem(WABMainWindow *window, const char *identifier)
{
    return window ? window->toolbarButton(QLatin1String(identifier)) : nullptr;
}
} // namespace

QObject *WABController::categoryButton() const { return toolbarItem(d->mainWindow, WABToolbarSets::categories); }
QObject *WABController::syncButton() const { return toolbarItem(d->mainWindow, WABToolbarSets::sync); }
QObject *WABController::pickerButton() const { return toolbarItem(d->mainWindow, WABToolbarSets::picker); }
QObject *WABController::sunslateButton() const { return toolbarItem(d->mainWindow, WABToolbarSets::sunslate); }
QObject *WABController::btStatusButton() const { return toolbarItem(d->mainWindow, WABToolbarSets::bluetooth); }

void WABController::categoryPanelDidOpenOrClose(bool closing)
{
    if (d->commands)
        d->commands->setButtonOn(QLatin1String(WABToolbarSets::categories), !closing);
}

QObject *WABController::trackingDetailsView() const
{
    QObject *view = nullptr;
    WABServices::send(WABMenuController::sharedInstance()->activeSubController(), "trackingDetailsView",
                      Q_RETURN_ARG(QObject *, view));
    return view;
}

QString WABController::sessionId() const
{
    return d->sessionId;
}

bool WABController::shouldLogExceptions() const
{
    return WABExceptionLogging::shouldLogExceptions();
}

void WABController::setShouldLogExceptions(bool on)
{
    WABExceptionLogging::setShouldLogExceptions(on);
}

bool WABController::isFeatureLoaded(const QString &bundleIdentifier) const
{
    return d->loadedFeatures.contains(bundleIdentifier);
}

bool WABController::isPhoneLoaded() const { return isFeatureLoaded(QStringLiteral("com.norvale.Phone")); }
bool WABController::isTrashLoaded() const { return isFeatureLoaded(QStringLiteral("com.norvale.Trash")); }
bool WABController::isYPLoaded() const { return isFeatureLoaded(QStringLiteral("com.norvale.Listfinder")); }
bool WABController::isPDLoaded() const { return isFeatureLoaded(QStringLiteral("com.norvale.Paperwell")); }
bool WABController::isFaxLoaded() const { return isFeatureLoaded(QStringLiteral("com.norvale.Fax")); }
bool WABController::isMapLoaded() const { return isFeatureLoaded(QStringLiteral("com.norvale.Map")); }
bool WABController::isSyncLoaded() const { return isFeatureLoaded(QStringLiteral("com.norvale.Sync")); }
bool WABController::isNoteLoaded() const { return isFeatureLoaded(QStringLiteral("com.norvale.Note")); }
bool WABController::isDocumentLoaded() const { return isFeatureLoaded(QStringLiteral("com.norvale.Document")); }
bool WABController::isMBLoaded() const { return isFeatureLoaded(QStringLiteral("com.norvale.MainBoard")); }
bool WABController::isSubscribeLoaded() const { return isFeatureLoaded(QStringLiteral("com.norvale.Subscribe")); }
bool WABController::isSyncMobileLoaded() const { return isFeatureLoaded(QStringLiteral("com.norvale.SyncMobile")); }

QStringList WABController::loadPlugins(const QString &folder)
{
    QStringList loaded;
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return loaded;
    // The launch may have loaded them on a worker already.
    WABStartPreload::waitForPlugins();
    QStringList phonePlugins;
    const QFileInfoList entries = dir.entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (entry.fileName() == QLatin1String(".DS_Store"))
            continue;
        // Only plug-ins of the installed folder: the loader is given the full
        // path, so no plug-in search path of the environment takes part.
        QPluginLoader loader(entry.absoluteFilePath());
        const QJsonObject metaData = loader.metaData().value(QStringLiteral("MetaData")).toObject();
        const bool phonePlugin = !WABStartPreload::opensAtStart(loader);
        if (!phonePlugin && !loader.load()) {
            platform::log(QStringLiteral("WABController: bundle: %1 failed loading !").arg(entry.absoluteFilePath()));
            continue;
        }
        loaded.append(entry.absoluteFilePath());
        const QString identifier = metaData.value(QStringLiteral("CFBundleIdentifier")).toString();
        for (const char *known : featureIdentifiers) {
            if (identifier == QLatin1String(known)) {
                d->loadedFeatures.insert(identifier);
                break;
            }
        }
        if (phonePlugin) {
            phonePlugins.append(entry.absoluteFilePath());
            continue;
        }
        // The plug-in registers its services by name.
        if (QObject *root = loader.instance())
            WABServices::send(root, "registerServices");
    }
    registerPhonePluginsOnFirstUse(phonePlugins);
    return loaded;
}

void WABController::setDelayScale(double scale)
{
    d->delayScale = scale;
}

void WABController::applicationIsStarting()
{
    platform::UserDefaults &settings = defaults();
    // The first-run assistant takes over the start when it is built;
    // without it the start goes on as usual.
    QObject *assistant = WABServices::find(QStringLiteral("WABAssistantController"));
    if (settings.boolForKey(QStringLiteral("WABAssistantShouldLaunchAssistantV300")) && assistant) {
        WABServices::send(assistant, "setAllowPrematureQuit", Q_ARG(bool, false));
        WABServices::send(assistant, "showAssistantWindow");
        // The assistant starts every module itself, views included.
        d->switcher->setModulesBuiltLater({});
        enableSearchField();
        return;
    }

    startPresenceAndChatScanner();

    // The events list fetches its period once the events module shows: at a
    // start on another module that fetch (every event of the period, read
    // and sorted) would only delay the window.
    if (startModuleTag() != Events)
        WABServices::send(WABServices::findMade(QStringLiteral("WABEventLocalController")), "holdFetches");
    for (const char *module : moduleControllers) {
        const QString name = QString::fromLatin1(module);
        if (d->viewsLater.contains(name)) {
            // Its views start on the first switch to it.
            sendStartingServices(name);
            d->switcher->startViewsOnFirstShow(WABModuleTable::tagForControllerName(name));
        } else {
            sendStarting(name);
        }
    }
    // The phone plug-ins open on first use (see loadPlugins): a phone
    // controller made already starts now.
    WABServices::send(WABServices::findMade(QStringLiteral("WABPhoneController")), "applicationIsStarting");
    // After the modules: the server sync writes into their stores.
    sendStarting(QStringLiteral("WABDavSyncController"));
    enableSearchField();
    WABServices::send(QStringLiteral("WABAppearanceController"), "applyAppearance");

    if (settings.boolForKey(QStringLiteral("370_ForceRebuildMetadataFiles"))) {
        WABServices::send(QStringLiteral("WABMetadataCheckerController"), "rebuildMetadataFiles");
        settings.setBool(false, QStringLiteral("370_ForceRebuildMetadataFiles"));
    }
    _commonApplicationIsStarting();
}

void WABController::startPresenceAndChatScanner()
{
    // Finding the presence controller makes it.
    WABServices::find(QStringLiteral("WABInstantMessagingController"));
    QObject *scannerModel = WABServices::find(QStringLiteral("WABIChatScannerModel"));
    if (QObject *scanner = WABServices::find(QStringLiteral("WABIChatScannerController")))
        WABServices::send(scannerModel, "setDelegate", Q_ARG(QObject *, scanner));
    WABServices::send(scannerModel, "applicationIsStarting");
}

void WABController::_commonApplicationIsStarting()
{
    platform::UserDefaults &settings = defaults();
    startHelper();
    enableSearchField();

    // The synchronisation plug-in's manager runs the sync button; without
    // one the button is hidden.
    if (d->mainWindow)
        d->mainWindow->setSyncTarget(WABServices::find(QStringLiteral("WABCalendarSyncManager")));
    WABServices::send(QStringLiteral("WABCalendarController"), "listenInvitationEmailsNotification");
    WABDesktopIntegration::checkDefaultApplications();

    selectModule(startModuleTag());

    WABTimeZoneOffer::offerIfChanged(d->mainWindow);

    const auto later = [this](double seconds, std::function<void()> call) {
        WABLongOperation::later(int(seconds * 1000 * d->delayScale), this, std::move(call));
    };
    later(10.0, [] { sendStarting(QStringLiteral("WABReminderWatcher")); });
    later(10.0, [] { sendStarting(QStringLiteral("WABDeviceController")); });

    if (WFKApplicationAdditions::launchedHidden())
        showMainWindowHidden();
    else
        showMainWindow();
    // Without a "me" card the user is asked for one (and may answer later).
    later(1.0, [] { WABServices::send(QStringLiteral("WABNoMeCardController"), "askIfNeeded"); });

    if (settings.boolForKey(QStringLiteral("WABDataPickerVisible")))
        later(1.0, [] { WABMenuController::sharedInstance()->showDataPickerMenuItemActivated(nullptr); });
    if (settings.boolForKey(QStringLiteral("WABCategoryPanelVisible")))
        later(1.0, [] {
            WABMenuController::sharedInstance()->showCategoryInspectorMenuItemActivated(nullptr);
        });
}

int WABController::startModuleTag()
{
    platform::UserDefaults &settings = defaults();
    if (settings.objectForKey(QStringLiteral("3_WABDefaultMode")).isValid()) {
        const qint64 tag = settings.integerForKey(QStringLiteral("3_WABDefaultMode"));
        return tag >= Tasks && tag <= Projects ? int(tag) : Contacts;
    }
    switch (settings.integerForKey(QStringLiteral("WABDefaultMode"))) {
    case 1:
        return Tasks;
    case 2:
        return ComCenter;
    default:
        return Contacts;
    }
}

int WABController::selectedModuleTag() const
{
    return d->selectedModule;
}

void WABController::selectModule(int tag)
{
    if (tag < Contacts || tag > Projects)
        tag = Contacts;
    moduleButtonActivated(tag);
}

void WABController::showMainWindow()
{
    if (!d->mainWindow)
        return;
    if (!d->paintWatched) {
        d->paintWatched = true;
        new FirstPaintWatcher(d->mainWindow, [this] {
            d->mainWindowPainted = true;
            platform::NotificationCenter::defaultCenter().postNotification(mainWindowDidPaintNotification, this);
        });
    }
    // A window minimised (by a hidden start, or by the user) comes back.
    if (d->mainWindow->isMinimized())
        d->mainWindow->setWindowState(d->mainWindow->windowState() & ~Qt::WindowMinimized);
    d->mainWindow->show();
    d->mainWindow->raise();
    d->mainWindow->activateWindow();
    if (d->switcher)
        d->switcher->windowShown();
    // Showing posted a repaint of every widget shown and the relayouts it
    // asked for; delivered before the window's expose, they are part of its
    // first paint instead of a second paint of the same picture after it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    flushItemViewTimers(d->mainWindow);
}

void WABController::showMainWindowHidden()
{
    if (!d->mainWindow)
        return;
    // A minimised window is not drawn until it comes back: what waits for
    // its first paint (the events store) starts now.
    d->paintWatched = true;
    d->mainWindow->showMinimized();
    if (d->switcher)
        d->switcher->windowShown();
    if (!d->mainWindowPainted) {
        d->mainWindowPainted = true;
        platform::NotificationCenter::defaultCenter().postNotification(mainWindowDidPaintNotification, this);
    }
}

int WABController::compareVersion(const QString &current, const QString &offered) const
{
    // Ascending only when the offered version is newer: the same version is
    // never offered as an update.
    return WABVersion::compare(current, offered) < 0 ? -1 : 1;
}

void WABController::startHelper()
{
    WABHelperClient::ensureRunning();
}

bool WABController::applicationShouldTerminate()
{
    // Record windows, in this order; the first controller with an edited
    // window cancels the quit and asks its edited windows to close. The
    // sharing plug-ins' window controllers are reached through their models.
    struct WindowControllers
    {
        const char *name;
        bool throughDataModel;
    };
    static const WindowControllers windowControllers[] = {
        {"WABContactLocalWindowController", false}, {"WABTaskLocalWindowController", false},
        {"WABMosswickController", true},            {"WABEventLocalWindowController", false},
        {"WABHalvernController", true},             {"WABComCenterWindowController", false},
        {"WABProjectLocalWindowController", false}, {"WABGroupWindowController", false}};
    for (const auto &entry : windowControllers) {
        QObject *controller = WABServices::find(QString::fromLatin1(entry.name));
        if (entry.throughDataModel)
            controller = askForObject(askForObject(controller, "dataModel"), "windowController");
        bool closed = true;
        if (!WABServices::send(controller, "closeAllWindows", Q_RETURN_ARG(bool, closed)) || closed)
            continue;
        WABServices::send(controller, "closeAllEditedWindows");
        return false;
    }

    // A message document with unsaved edits is brought forward and asked to
    // close; the quit goes on only when it did.
    for (WMEKDocument *document : WMEKDocumentController::documents()) {
        if (!document->isDocumentEdited())
            continue;
        if (QMainWindow *window = document->emailWindow()) {
            window->show();
            window->raise();
            window->activateWindow();
        }
        if (!document->shouldClose())
            return false;
    }

    // Closed as its close button does, which saves every pane: what a pane
    // shows unapplied is kept.
    WPKPreferenceController::sharedPreferenceController()->close();
    if (d->mainWindow)
        d->mainWindow->hide();

    platform::UserDefaults &settings = defaults();
    settings.setInteger(d->selectedModule, QStringLiteral("3_WABDefaultMode"));

    // The server sync stops first: it writes into the modules' stores.
    sendTerminating(QStringLiteral("WABDavSyncController"));
    for (const char *module : moduleControllers)
        sendTerminating(QString::fromLatin1(module));
    // Only services made: a quit opens no phone plug-in.
    for (const char *service : {"WABTitleController", "WABPhoneController", "WABCategoryController",
                                "WABAppearanceController", "WABReminderWatcher", "WABPhoneFormatController",
                                "WABIChatScannerController", "WABDocumentMergeController"})
        WABServices::send(WABServices::findMade(QString::fromLatin1(service)), "applicationIsTerminating");

    if (settings.boolForKey(QStringLiteral("PO_emptyTrashAtQuit"))) {
        const QString folder = platform::paths::applicationSupportFolder();
        for (const char *file : {"trashedContacts.data", "TrashedTasks.coredata", "TrashedEvents.coredata",
                                 "TrashedProjects.coredata"})
            QFile::remove(folder + QLatin1Char('/') + QLatin1String(file));
    }

    WABApplication::clearIconBadge();
    settings.synchronize();
    startHelper();
    return true;
}

void WABController::openDoubleClickedFiles()
{
    WMEKDocumentController::setAllowsDocumentCreation(true);
    WABMenuController *delegate = WABMenuController::sharedInstance();
    WABOpenRouter::open(delegate->fileToOpenPathes(), delegate->urlToOpenPathes());
}
