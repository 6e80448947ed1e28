#include "WABMenuController.h"

#include "WABApplication.h"
#include "WABConsoleLog.h"
#include "WABController.h"
#include "WABDynamicMenus.h"
#include "WABMainWindowCommands.h"
#include "WABMenuValidation.h"
#include "WABModuleSwitcher.h"
#include "WABHelperClient.h"
#include "WABOpenRouter.h"
#include "WABServices.h"
#include "WFKNode.h"
#include "WABSplashScreen.h"
#include "WABStartPreload.h"

#include "WABKExternalActions.h"
#include "WCKAddressBook.h"
#include "WCKGroup.h"
#include "WCKPerson.h"
#include "WFKCalendar.h"
#include "WFKApplicationAdditions.h"
#include "WFKTimeZoneArchive.h"
#include "WTKBarsArtwork.h"
#include "WTKListArtwork.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ipc/DistributedNotificationCenter.h"
#include "platform/ipc/HelperProtocol.h"
#include "platform/ui/Alert.h"
#include "platform/ui/FileActions.h"
#include "platform/ui/ResponderChain.h"
#include "platform/ui/StoreAlerts.h"

#include "WMEKDocument.h"
#include "WMEKDocumentController.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDateTime>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>
#include <QFile>
#include <QTimeZone>
#include <QTimer>

#include <unistd.h>
#include <thread>

namespace {

WABMenuController *menuInstance = nullptr;
bool (*helperRunning)() = &WABHelperClient::isRunning;
// Whether openStoresAhead() had the helper give the stores up already.
bool storesReleased = false;

using platform::defaults;

} // namespace

struct WABMenuController::Private
{
    QStringList files;
    QStringList urls;
    bool will = false; // launching: queue instead of opening
    QPointer<QObject> activeSubController;
    QPointer<WABSplashScreen> splash;
    int replayDelay = 1000;
    mutable QVariantMap helpURLs;
    mutable bool helpLoaded = false;
    // Draws the toolkit's pictures while the launch builds the window.
    std::thread artwork;
};

WABMenuController *WABMenuController::sharedInstance()
{
    if (!menuInstance)
        menuInstance = new WABMenuController;
    return menuInstance;
}

void WABMenuController::resetSharedInstance()
{
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABMenuController"));
    delete menuInstance;
    menuInstance = nullptr;
}

WABMenuController::WABMenuController()
    : d(new Private)
{
    platform::ClassRegistry::registerClass(QStringLiteral("WABMenuController"), [] { return menuInstance; });
    // The last link of every responder chain: the menu commands come here.
    platform::ResponderChain::setApplicationDelegate(this);
    // Message documents are neither made nor opened before the replay.
    WMEKDocumentController::setAllowsDocumentCreation(false);
}

WABMenuController::~WABMenuController()
{
    if (platform::ResponderChain::applicationDelegate() == this)
        platform::ResponderChain::setApplicationDelegate(nullptr);
    delete d->splash;
}

void WABMenuController::prepareDefaults()
{
    platform::UserDefaults &settings = defaults();
    const QVariant registered = platform::PropertyList::readFile(QStringLiteral(":/Pelmora/UserDefaults.plist"));
    if (registered.typeId() == QMetaType::QVariantMap)
        settings.registerDefaults(registered.toMap());

    const QString oldSync = QStringLiteral("3_SyncEnabled");
    if (settings.objectForKey(oldSync).isValid()) {
        const bool enabled = settings.boolForKey(oldSync);
        settings.removeObjectForKey(oldSync);
        settings.setBool(enabled, QStringLiteral("35_SyncEventsEnabled"));
        settings.setBool(enabled, QStringLiteral("35_SyncTasksEnabled"));
    }
    QDir().mkpath(platform::paths::applicationSupportFolder() + QStringLiteral("/Communications"));
}

bool WABMenuController::prepareTemporaryFolder(QString *error)
{
    QString problem;
    if (platform::paths::privateTemporaryFolder(&problem).isEmpty()
        || !platform::paths::emptyPrivateTemporaryFolder(&problem)) {
        platform::log(QStringLiteral("WABMenuController: problem creating tmp directories at path: %1").arg(problem));
        if (error)
            *error = problem;
        return false;
    }
    return true;
}

platform::AlertRequest WABMenuController::anotherInstanceRunningAlert()
{
    const auto text = [](const char *key) {
        return platform::localizedString(QString::fromUtf8(key), QStringLiteral("NV4Strings"));
    };
    platform::AlertRequest alert;
    alert.style = platform::AlertRequest::Style::Critical;
    alert.messageText = text("Another instance of Pelmora is running!");
    alert.informativeText = text("Pelmora's databases should not be used simultaneously by several applications.\n"
                                 "This application will now quit.");
    alert.buttons = {text("Quit")};
    return alert;
}

namespace {

// Copies the folder `from` with everything in it to `to`, which does not
// exist yet. Links are copied as links, never followed. Goes on past an entry
// that cannot be copied and answers false then.
bool menuControllerCopyFolderTree(const QString &from, const QString &to)
{
    if (!QDir().mkpath(to))
        return false;
    bool ok = true;
    const QDir source(from);
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const QString target = to + QLatin1Char('/') + source.relativeFilePath(path);
        if (info.isSymLink()) {
            char link[4096];
            const ssize_t length = ::readlink(QFile::encodeName(path).constData(), link, sizeof link - 1);
            ok = length > 0 && ::symlink(QByteArray(link, int(length)).constData(),
                                         QFile::encodeName(target).constData()) == 0 && ok;
        } else if (info.isDir()) {
            ok = QDir().mkpath(target) && ok;
        } else {
            ok = QFile::copy(path, target) && ok;
        }
    }
    return ok;
}

} // namespace

void WABMenuController::checkFirstRun()
{
    const QString home = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString dataFolder = home + QStringLiteral("/Pelmora");
    if (!QFileInfo::exists(dataFolder)) {
        defaults().setBool(true, QStringLiteral("WABAssistantShouldLaunchAssistantV300"));
        // Written at once: the stores make the data folder during this start,
        // and an assistant quit at this start ends the program on the spot,
        // so the next start would otherwise take this one for a past first run.
        defaults().synchronize();
    }
    // The data of the previous contact product becomes this program's data
    // once, on the first start that finds no data folder of its own; the old
    // folder stays where it is.
    const QFileInfo previous(home + QStringLiteral("/NV4Contact"));
    if (previous.isDir() && !QFileInfo::exists(dataFolder)
        && !menuControllerCopyFolderTree(previous.filePath(), dataFolder)) {
        platform::log(QStringLiteral("Migration error when copying NV4Contact Application Support folder to Pelmora "
                                     "Application Support folder!"));
    }
}

void WABMenuController::openStoresAhead()
{
    WABHelperClient::releaseStores();
    storesReleased = true;
    WCKAddressBook::openSharedAddressBookAhead();
}

void WABMenuController::applicationWillFinishLaunching()
{
    d->will = true;
    // The default zone the user chose. Qt's list of available ids leaves out
    // zones the system still knows (the fixed "Etc/GMT+12" a machine may run
    // in, stored when the user took the system's zone): the stored zone is
    // kept whenever its id names one.
    if (const QTimeZone zone
        = WFKTimeZoneArchive::unarchivedTimeZone(defaults().objectForKey(QStringLiteral("35_LocalTimeZoneData")));
        zone.isValid())
        WFKCalendar::setDefaultTimeZone(zone);

    // Its text is the first drawn: the fonts' configuration is read by then.
    WABStartPreload::waitForFonts();
    // A start by the hidden login item shows nothing until it is asked to.
    if (WFKApplicationAdditions::launchedHidden())
        return;
    d->splash = new WABSplashScreen;
    d->splash->show();
    d->splash->raise();
    d->splash->activateWindow();
}

void WABMenuController::applicationDidFinishLaunching()
{
    // The helper gives the stores up before this process opens any.
    if (!storesReleased)
        WABHelperClient::releaseStores();
    d->will = false;
    // The toolkit's list, bar and button pictures are drawn on another
    // thread while the window is built (and the contacts' book is still being
    // read); a view that needs a set first waits for it, as each set is drawn
    // once.
    d->artwork = std::thread([] {
        WTKListArtwork::registerImages();
        WTKBarsArtwork::registerImages();
    });

    // Made while the book's thread still reads the contacts.
    WABController::prepareSharedInstance();
    // The contact records' own lists: the raw records' shorter ones leave
    // out the bank, customer and VAT numbers of a company card and the
    // groups' categories, which the book would then refuse to keep.
    WCKPerson::loadDefaultProperties();
    WCKGroup::loadDefaultProperties();
    if (platform::ABAddressBook *book = platform::ABAddressBook::sharedAddressBook())
        book->save();

    WABController::sharedInstance()->applicationIsStarting();
    // Damaged stores an earlier run kept aside are named at each start until
    // the user moves them away or asks not to be reminded.
    platform::remindOfStoresKeptAside(platform::paths::applicationSupportFolder());
    d->artwork.join();
    QTimer::singleShot(d->replayDelay, WABController::sharedInstance(), &WABController::openDoubleClickedFiles);
    if (d->splash)
        d->splash->close();
}

void WABMenuController::setReplayDelay(int milliseconds)
{
    d->replayDelay = milliseconds;
}

bool WABMenuController::isLaunching() const
{
    return d->will;
}

void WABMenuController::openFilesAndUrls(const QStringList &files, const QStringList &urls)
{
    if (files.isEmpty() && urls.isEmpty()) {
        reopen();
        return;
    }
    if (d->will) {
        for (const QString &file : files)
            if (WABOpenRouter::fileKind(file) != WABOpenRouter::FileKind::Unknown)
                addFileToOpenPathes(file);
        for (const QString &url : urls)
            if (WABOpenRouter::routeUrl(url).kind != WABOpenRouter::UrlRoute::Kind::None)
                addURLToOpenPathes(url);
        return;
    }
    WABOpenRouter::open(files, urls);
}

bool WABMenuController::openFile(const QString &path)
{
    if (WABOpenRouter::fileKind(path) == WABOpenRouter::FileKind::Unknown)
        return false;
    openFilesAndUrls({path}, {});
    return true;
}

void WABMenuController::openURL(const QString &url)
{
    openFilesAndUrls({}, {url});
}

void WABMenuController::reopen()
{
    if (defaults().boolForKey(QStringLiteral("WABAssistantShouldLaunchAssistantV300"))) {
        WABServices::send(QStringLiteral("WABAssistantController"), "showAssistantWindow");
        return;
    }
    bool shown = false;
    QObject *assistant = WABServices::find(QStringLiteral("WABAssistantController"));
    if (WABServices::send(assistant, "isAssistantWindowShown", Q_RETURN_ARG(bool, shown)) && shown) {
        WABServices::send(assistant, "showAssistantWindow");
        return;
    }
    WABController::sharedInstance()->showMainWindow();
}

void WABMenuController::addFileToOpenPathes(const QString &path)
{
    d->files.append(path);
}

void WABMenuController::addURLToOpenPathes(const QString &url)
{
    d->urls.append(url);
}

QStringList WABMenuController::fileToOpenPathes() const
{
    return d->files;
}

QStringList WABMenuController::urlToOpenPathes() const
{
    return d->urls;
}

QObject *WABMenuController::activeSubController() const
{
    // The module shown is asked each time: the source its list shows (a
    // peer's node, say) changes without the module switching.
    QObject *module = WABController::sharedInstance()->activeMainController();
    if (QObject *source = module ? WABServices::askObject(module, "activeSubController") : nullptr)
        return source;
    return d->activeSubController;
}

void WABMenuController::setActiveSubController(QObject *controller)
{
    d->activeSubController = controller;
}

QUrl WABMenuController::helpURLFromTable(const QVariantMap &table, const QString &key)
{
    const QVariant value = table.value(key);
    if (value.typeId() != QMetaType::QString)
        return {};
    const QUrl url(value.toString(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    return url;
}

QUrl WABMenuController::helpURLForKey(const QString &key) const
{
    if (!d->helpLoaded) {
        d->helpLoaded = true;
        d->helpURLs = platform::PropertyList::readFile(QStringLiteral(":/Pelmora/HelpURLs.plist")).toMap();
    }
    return helpURLFromTable(d->helpURLs, key);
}

namespace {

// A page or file the desktop did not open: the user is told, with the
// address, rather than the command doing nothing visible.
void tellNotOpened(const QString &message, const QString &informative)
{
    QWidget *window = WABController::sharedInstance()->mainWindow();
    platform::AlertRequest request;
    request.style = platform::AlertRequest::Style::Warning;
    request.messageText = message;
    request.informativeText = informative;
    platform::Alert::show(request, window && window->isVisible() ? window : nullptr);
}

} // namespace

void WABMenuController::openHelpURL(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        tellNotOpened(QStringLiteral("This help page is not available."),
                      QStringLiteral("Pelmora has no address for it."));
        return;
    }
    if (!platform::FileActions::openWebAddress(url))
        tellNotOpened(QStringLiteral("The help page can't be opened."),
                      QStringLiteral("No web browser answered. You can open the page yourself at:\n%1")
                          .arg(url.toString()));
}

// ---- Main menu -------------------------------------------------------------

namespace {

QObject *service(const char *name)
{
    return WABServices::find(QLatin1String(name));
}

using WABServices::askObject;

// The source controller shown in a module ("activeSubController").
QObject *activeSourceOf(const char *moduleController)
{
    return askObject(service(moduleController), "activeSubController");
}

void sendNil(QObject *target, const char *operation)
{
    WABServices::send(target, operation, Q_ARG(QObject *, nullptr));
}

void sendWith(QObject *target, const char *operation, QObject *sender)
{
    WABServices::send(target, operation, Q_ARG(QObject *, sender));
}

WABController *controller()
{
    return WABController::sharedInstance();
}

WABMainWindowCommands *commands()
{
    return controller()->windowCommands();
}

WABModuleSwitcher *switcher()
{
    return controller()->moduleSwitcher();
}

bool isTextWidget(const QWidget *widget)
{
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QTextEdit *>(widget)
        || qobject_cast<const QPlainTextEdit *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget);
}

} // namespace

namespace {

QByteArray periodSelector(const QObject *item)
{
    const QString mode = item ? item->property("periodMode").toString() : QString();
    if (mode == QLatin1String("All"))
        return "allPeriodActivated:";
    if (mode == QLatin1String("Month"))
        return "monthPeriodActivated:";
    if (mode == QLatin1String("Week"))
        return "weekPeriodActivated:";
    if (mode == QLatin1String("Day"))
        return "dayPeriodActivated:";
    return {};
}

// The menu of the module shown whose period items are ticked by its mode.
QMenu *periodMenuOfModule(int tag)
{
    const char *name = tag == 1 ? "taskMenu" : tag == 2 ? "eventMenu" : nullptr;
    if (!name)
        return nullptr;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *menu = window->findChild<QMenu *>(QLatin1String(name)))
            return menu;
    return nullptr;
}

} // namespace

void WABMenuController::setHelperRunningCheck(bool (*check)())
{
    helperRunning = check ? check : &WABHelperClient::isRunning;
}

int WABMenuController::activeModuleTag() const
{
    return switcher() ? switcher()->activeTag() : -1;
}

int WABMenuController::exportedModuleTag() const
{
    // A list showing another module's records (a tab of tasks or events
    // under the contact list) names their category type.
    int type = 0;
    QObject *target = platform::ResponderChain::targetForAction("exportAll:");
    if (WABServices::send(target, "exportedCategoryType", Q_RETURN_ARG(int, type)))
        if (const int tag = WABMenuValidation::tagForCategoryType(type); tag >= 0)
            return tag;
    return activeModuleTag();
}

void WABMenuController::attachMainMenu(QMenuBar *bar)
{
    if (!bar)
        return;
    for (const char *name : {"labelCardMenu", "labelTaskMenu", "labelEventMenu", "labelComMenu", "labelProjectMenu",
                             "exportMenu", "sendMailMenu", "pluginMenu"}) {
        if (QMenu *menu = bar->findChild<QMenu *>(QLatin1String(name)))
            connect(menu, &QMenu::aboutToShow, this, [this, menu] { menuNeedsUpdate(menu); });
    }
}

void WABMenuController::menuNeedsUpdate(QMenu *menu)
{
    if (!menu)
        return;
    static const char *const categoryMenus[] = {"labelCardMenu", "labelTaskMenu", "labelEventMenu", "labelComMenu",
                                                "labelProjectMenu"};
    const QString name = menu->objectName();
    for (int tag = 0; tag < 5; ++tag) {
        if (name == QLatin1String(categoryMenus[tag])) {
            WABDynamicMenus::fillCategoryMenu(
                menu, tag, WABDynamicMenus::categoriesContainingType(WABMenuValidation::categoryTypeBit(tag)));
            platform::ResponderChain::validateMenu(menu);
            return;
        }
    }
    if (name == QLatin1String("pluginMenu")) {
        if (defaults().boolForKey(QStringLiteral("36_EnablePluginMenu")))
            WABDynamicMenus::fillPluginMenu(menu);
    } else if (name == QLatin1String("sendMailMenu")) {
        WABServices::send(QStringLiteral("WABAddressBookMailTemplates"), "menuNeedsUpdate", Q_ARG(QMenu *, menu));
    } else if (name == QLatin1String("exportMenu")) {
        WABDynamicMenus::fillExportMenu(menu, exportedModuleTag());
    }
}

bool WABMenuController::validateMenuItem(QAction *item)
{
    // An item a module names by its period starts from its own title: the
    // module shown names it again, another leaves it as built.
    if (const QVariant built = item->property("builtTitle"); built.isValid())
        item->setText(built.toString());
    if (platform::ResponderChain::selectorOfAction(item) == "sendMailTo:")
        return !selectedContactsOfActiveModule().isEmpty();
    // The View menu's period items tick the period the module shown shows.
    if (const QString mode = item->property("periodMode").toString();
        !mode.isEmpty() && periodSelector(item) == platform::ResponderChain::selectorOfAction(item)) {
        bool shown = false;
        if (QMenu *menu = periodMenuOfModule(activeModuleTag()))
            for (const QAction *moduleItem : menu->actions())
                shown = shown || (moduleItem->isChecked() && moduleItem->property("periodMode").toString() == mode);
        item->setChecked(shown);
    }
    return controller()->validateMenuItem(item);
}

QList<WCKPersonPtr> WABMenuController::selectedContactsOfActiveModule() const
{
    QStringList ids;
    if (QObject *module = controller()->activeMainController();
        module && module->metaObject()->indexOfMethod("selectedContactUniqueIds()") >= 0)
        QMetaObject::invokeMethod(module, "selectedContactUniqueIds", Qt::DirectConnection, Q_RETURN_ARG(QStringList, ids));
    QList<WCKPersonPtr> people;
    if (WCKAddressBook *book = WCKAddressBook::sharedAddressBook())
        for (const QString &id : std::as_const(ids))
            if (auto person = std::dynamic_pointer_cast<WCKPerson>(book->recordForUniqueId(id)))
                people << person;
    return people;
}

void WABMenuController::sendMailTo(QObject *sender)
{
    WABKExternalActions::sendMailToContacts(selectedContactsOfActiveModule(), sender);
}

void WABMenuController::export_(QObject *sender)
{
    sendWith(controller()->activeMainController(), "export_", sender);
}

void WABMenuController::exportAll(QObject *sender)
{
    sendWith(controller()->activeMainController(), "exportAll", sender);
}

void WABMenuController::hideToolbarLabelActivated(QObject *)
{
    commands()->hideToolbarLabelActivated();
}

void WABMenuController::customizeToolbarActivated(QObject *)
{
    commands()->customizeToolbarActivated();
}

void WABMenuController::todayActivated(QObject *sender) { switcher()->sendNavigationCommand("todayActivated:", sender); }
void WABMenuController::nextYear(QObject *sender) { switcher()->sendNavigationCommand("nextYear:", sender); }
void WABMenuController::previousYear(QObject *sender) { switcher()->sendNavigationCommand("previousYear:", sender); }
void WABMenuController::allPeriodActivated(QObject *) { switcher()->sendPeriodCommand("allPeriodActivated:"); }
void WABMenuController::monthPeriodActivated(QObject *) { switcher()->sendPeriodCommand("monthPeriodActivated:"); }
void WABMenuController::weekPeriodActivated(QObject *) { switcher()->sendPeriodCommand("weekPeriodActivated:"); }
void WABMenuController::dayPeriodActivated(QObject *) { switcher()->sendPeriodCommand("dayPeriodActivated:"); }

void WABMenuController::taskPeriodMenuItemActivated(QObject *sender)
{
    if (switcher()->activeTag() != 1)
        controller()->taskButtonActivated(nullptr);
    sendPeriodOfItem(sender);
}

void WABMenuController::eventPeriodMenuItemActivated(QObject *sender)
{
    if (switcher()->activeTag() != 2)
        controller()->eventButtonActivated(nullptr);
    sendPeriodOfItem(sender);
}

void WABMenuController::sendPeriodOfItem(QObject *item)
{
    // Sent as the View menu's item sends it: a browser shown in the module
    // (a shared calendar) answers it before the module does.
    if (const QByteArray selector = periodSelector(item); !selector.isEmpty())
        platform::ResponderChain::sendAction(selector, item);
}

void WABMenuController::nextMonth(QObject *sender)
{
    // With the insertion point in a text field the key stays with the text.
    if (isTextWidget(QApplication::focusWidget()))
        return;
    switcher()->sendNavigationCommand("nextMonth:", sender);
}

void WABMenuController::previousMonth(QObject *sender)
{
    if (isTextWidget(QApplication::focusWidget()))
        return;
    switcher()->sendNavigationCommand("previousMonth:", sender);
}

void WABMenuController::contactViewMenuItemActivated(QObject *sender) { controller()->contactButtonActivated(sender); }
void WABMenuController::taskViewMenuItemActivated(QObject *sender) { controller()->taskButtonActivated(sender); }
void WABMenuController::eventViewMenuItemActivated(QObject *sender) { controller()->eventButtonActivated(sender); }
void WABMenuController::comViewMenuItemActivated(QObject *sender) { controller()->comButtonActivated(sender); }
void WABMenuController::projectViewMenuItemActivated(QObject *sender) { controller()->projectButtonActivated(sender); }

void WABMenuController::aboutMenuItemActivated(QObject *)
{
    WABServices::send(QStringLiteral("WABAboutController"), "displayAboutWindow");
}

void WABMenuController::assistantMenuItemActivated(QObject *)
{
    QObject *assistant = service("WABAssistantController");
    WABServices::send(assistant, "setAllowPrematureQuit", Q_ARG(bool, true));
    WABServices::send(assistant, "showAssistantWindow");
}

void WABMenuController::prefMenuItemActivated(QObject *)
{
    WABServices::send(controller(), "startWindowPreferences");
}

void WABMenuController::terminate(QObject *)
{
    WABApplication::requestQuit();
}

void WABMenuController::newCardMenuItemActivated(QObject *) { sendNil(service("WABContactController"), "addContact"); }
void WABMenuController::newGroupMenuItemActivated(QObject *) { sendNil(service("WABContactController"), "addGroup"); }

void WABMenuController::newEnterpriseGroupMenuItemActivated(QObject *)
{
    sendNil(askObject(service("WABAddressBookController"), "groupController"), "addEnterpriseGroup");
}

void WABMenuController::newSmartGroupMenuItemActivated(QObject *)
{
    sendNil(askObject(service("WABAddressBookController"), "groupController"), "addSmartGroup");
}

void WABMenuController::newTaskMenuItemActivated(QObject *)
{
    if (activeModuleTag() == WABController::Contacts)
        sendNil(service("WABTaskForContactController"), "addTask");
    else
        sendNil(activeSourceOf("WABTaskController"), "addTaskButtonActivated");
}

void WABMenuController::newEventMenuItemActivated(QObject *)
{
    if (activeModuleTag() == WABController::Contacts)
        sendNil(service("WABEventForContactController"), "addEvent");
    else
        sendNil(activeSourceOf("WABEventController"), "addEventButtonActivated");
}

void WABMenuController::newSmartTaskFilterMenuItemActivated(QObject *)
{
    sendNil(askObject(service("WABTaskLocalController"), "filterController"), "newTaskSmartFilterActivated");
}

void WABMenuController::newSmartEventFilterMenuItemActivated(QObject *)
{
    sendNil(askObject(service("WABEventLocalController"), "filterController"), "newEventSmartFilterActivated");
}

void WABMenuController::newSmartComFilterMenuItemActivated(QObject *)
{
    sendNil(service("WABComPluginController"), "newComSmartFilterActivated");
}

void WABMenuController::newSmartProjectFilterMenuItemActivated(QObject *)
{
    sendNil(service("WABProjectLocalController"), "newProjectSmartFilterActivated");
}

void WABMenuController::newCalendarSubscribeMenuItemActivated(QObject *sender)
{
    QObject *subscriptions = service("WABSubscribeManager");
    WABServices::send(subscriptions, "showSubscribeWindow");
    sendWith(subscriptions, "addSubscribeActivated", sender);
}

namespace {
// A new communication: for the selected contacts while the contacts module
// shows, else in the communication center.
void newCommunication(int activeTag, const char *forContact, const char *inCenter, QObject *sender)
{
    if (activeTag == WABController::Contacts)
        sendWith(service("WABComCenterForContactController"), forContact, sender);
    else
        sendNil(service("WABComCenterController"), inCenter);
}
} // namespace

void WABMenuController::newComChatMenuItemActivated(QObject *sender)
{
    newCommunication(activeModuleTag(), "addChatRecord", "addChatCom", sender);
}
void WABMenuController::newComFaxMenuItemActivated(QObject *sender)
{
    newCommunication(activeModuleTag(), "addFaxRecord", "addFaxCom", sender);
}
void WABMenuController::newComMailingMenuItemActivated(QObject *sender)
{
    newCommunication(activeModuleTag(), "addMailingRecord", "addMailingCom", sender);
}
void WABMenuController::newComCallMenuItemActivated(QObject *sender)
{
    newCommunication(activeModuleTag(), "addCallRecord", "addCallCom", sender);
}
void WABMenuController::newComSmsMenuItemActivated(QObject *sender)
{
    newCommunication(activeModuleTag(), "addSmsRecord", "addSmsCom", sender);
}

void WABMenuController::newProjectMenuItemActivated(QObject *)
{
    sendNil(activeSourceOf("WABProjectController"), "addProjectButtonActivated");
}

void WABMenuController::newMessageMenuItemActivated(QObject *)
{
    if (defaults().integerForKey(QStringLiteral("MailActionIndex")) == 1) {
        // The document controller shows the window and hands the document
        // the program's templates.
        if (WMEKDocument *document = WMEKDocumentController::openUntitledDocumentOfType(WMEKDocument::kTypeEmail, true)) {
            document->emailWindow()->raise();
            document->emailWindow()->activateWindow();
        }
        return;
    }
    // A new message to no one in the desktop's mail program; when none can
    // be opened, the user is told rather than left with nothing.
    WABKExternalActions::sendMail({}, false);
}

void WABMenuController::newEmailingMessageMenuItemActivated(QObject *)
{
    WABServices::send(QStringLiteral("WABAddressBookMailTemplates"), "createNewEmailing");
}

void WABMenuController::newEmailTemplateMenuItemActivated(QObject *sender)
{
    sendWith(service("WABAddressBookMailTemplates"), "newTemplateActivated", sender);
}

void WABMenuController::exportGroupMenuItemActivated(QObject *sender)
{
    sendWith(service("WABContactController"), "exportGroup", sender);
}

void WABMenuController::importContacts(QObject *)
{
    controller()->contactButtonActivated(nullptr);
    QTimer::singleShot(0, this, [] { WABServices::send(QStringLiteral("WABImportDialogController"), "showDialogPanel"); });
}

void WABMenuController::importTasks(QObject *sender)
{
    const int tag = activeModuleTag();
    if (tag == WABController::Contacts || tag == WABController::ComCenter)
        controller()->taskButtonActivated(nullptr);
    QPointer<QObject> item = sender;
    QTimer::singleShot(0, this, [item] { sendWith(service("WABTaskImportController"), "import", item.data()); });
}

void WABMenuController::importICalMenuItemActivated(QObject *)
{
    WABServices::send(QStringLiteral("WABTaskImportController"), "importIcsVcs");
}

void WABMenuController::syncNowMenuItemActivated(QObject *)
{
    WABServices::send(QStringLiteral("WABDavSyncController"), "syncNow");
}

void WABMenuController::backupDBMenuItemActivated(QObject *)
{
    WABServices::send(QStringLiteral("WABDBBackupController"), "backupDB");
}

void WABMenuController::restoreDBMenuItemActivated(QObject *)
{
    WABServices::send(QStringLiteral("WABDBBackupController"), "restoreDB");
}

void WABMenuController::findMenuItemActivated(QObject *sender)
{
    controller()->findActivated(sender);
}

void WABMenuController::multipleEditContactMenuItemActivated(QObject *sender)
{
    sendWith(service("WABAddressBookController"), "editManyContact", sender);
}

void WABMenuController::editGroupMenuItemActivated(QObject *sender)
{
    sendWith(askObject(service("WABAddressBookController"), "groupController"), "editGroup", sender);
}

void WABMenuController::deleteGroupMenuItemActivated(QObject *)
{
    // The outline asks its question on its own window.
    WABServices::send(askObject(service("WABAddressBookController"), "groupController"), "removeGroup",
                      Q_ARG(QWidget *, nullptr));
}

void WABMenuController::showContactsAsMenuItemActivated(QObject *)
{
    WABServices::send(activeSourceOf("WABContactController"), "switchShowAsMode");
}

void WABMenuController::showEventsAsMenuItemActivated(QObject *)
{
    WABServices::send(activeSourceOf("WABEventController"), "switchShowAsMode");
}

void WABMenuController::showMyCardMenuItemActivated(QObject *sender)
{
    controller()->contactButtonActivated(sender);
    QObject *addressBook = service("WABAddressBookController");
    const auto node = WABServices::ask<WFKNodePtr>(addressBook, "pluginNode");
    WABServices::send(QStringLiteral("WABContactPluginController"), "selectPluginNode", Q_ARG(WFKNodePtr, node));
    WABServices::send(addressBook, "selectMyCard");
}

void WABMenuController::mainWindowMenuItemActivated(QObject *)
{
    controller()->showMainWindow();
}

void WABMenuController::arrangeInFront(QObject *)
{
    WABApplication::arrangeInFront();
}

void WABMenuController::showCategoryInspectorMenuItemActivated(QObject *)
{
    WABServices::send(QStringLiteral("WABCategoryPanelController"), "showCategoryInspector", Q_ARG(bool, true));
}

void WABMenuController::showDataPickerMenuItemActivated(QObject *)
{
    WABServices::send(QStringLiteral("WABDataPicker"), "showPickerWindow");
}

void WABMenuController::showMergePanelMenuItemActivated(QObject *)
{
    WABServices::send(QStringLiteral("WABMergeKeysPanel"), "showPanel");
}

namespace {
// The day board and the quick task entry belong to the helper: without it
// running the command only beeps.
void askHelper(bool (*running)(), const QString &notification)
{
    if (!running()) {
        QApplication::beep();
        return;
    }
    platform::DistributedNotificationCenter::defaultCenter().postNotification(notification);
}
} // namespace

void WABMenuController::showSunslateMenuItemActivated(QObject *)
{
    askHelper(helperRunning, QString::fromLatin1(platform::helper::wantsSunslateNotification));
}

void WABMenuController::showQuickTaskMenuItemActivated(QObject *)
{
    askHelper(helperRunning, QString::fromLatin1(platform::helper::wantsNewTaskQuickEntryNotification));
}

void WABMenuController::showSubscribeMenuItemActivated(QObject *)
{
    WABServices::send(QStringLiteral("WABSubscribeManager"), "showSubscribeWindow");
}

void WABMenuController::showEmailTemplateMenuItemActivated(QObject *)
{
    WABServices::send(QStringLiteral("WABAddressBookMailTemplates"), "showTemplateManagerWindow");
}

void WABMenuController::showHelpActivated(QObject *) { openHelpURL(helpURLForKey(QStringLiteral("HelpPath"))); }
void WABMenuController::showProductPageActivated(QObject *) { openHelpURL(helpURLForKey(QStringLiteral("ProductPage"))); }
void WABMenuController::showForumActivated(QObject *) { openHelpURL(helpURLForKey(QStringLiteral("ForumPage"))); }
void WABMenuController::showFeedbackActivated(QObject *) { openHelpURL(helpURLForKey(QStringLiteral("ReportPage"))); }

QString WABMenuController::writeConsoleLog(QString *error)
{
    QString problem;
    const QString folder = platform::paths::privateTemporaryFolder(&problem);
    if (folder.isEmpty()) {
        if (error)
            *error = problem;
        return {};
    }
    return WABConsoleLog::writeTo(folder, QDateTime::currentDateTime(), error);
}

void WABMenuController::showConsoleLogActivated(QObject *)
{
    QString error;
    const QString path = writeConsoleLog(&error);
    QWidget *window = controller()->mainWindow();
    const WABConsoleLog::Failure failure =
        WABConsoleLog::failureToTell(path, error, !path.isEmpty() && QFileInfo(path).isReadable());
    if (!failure.message.isEmpty()) {
        if (path.isEmpty())
            platform::log(QStringLiteral("error:%1").arg(error));
        platform::AlertRequest request;
        request.messageText = failure.message;
        request.informativeText = failure.informative;
        request.buttons = {QStringLiteral("OK")};
        platform::Alert::run(request, window);
        return;
    }
    if (!platform::FileActions::openFile(path))
        tellNotOpened(QStringLiteral("The Console Log can't be opened!"),
                      QStringLiteral("No application opened it. The log was saved as:\n%1").arg(path));
}

void WABMenuController::searchSyntaxActivated(QObject *sender)
{
    controller()->searchSyntaxActivated(sender);
}

void WABMenuController::openPrefWithSharingClient(QObject *)
{
    // The preferences window and its panes belong to the main window controller.
    WABServices::send(controller(), "openPrefWithSharingClient");
}
