#include "WABMenuController.h"

#include "WABController.h"
#include "WABHelperClient.h"
#include "WABOpenRouter.h"
#include "WABServices.h"
#include "WABSplashScreen.h"

#include "ABPersonWCKAdditions.h"
#include "WFKCalendar.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QFile>
#include <QTimeZone>
#include <QTimer>

namespace {

WABMenuController *instance = nullptr;

platform::UserDefaults &defaults()
{
    return platform::UserDefaults::standardUserDefaults();
}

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
};

WABMenuController *WABMenuController::sharedInstance()
{
    if (!instance)
        instance = new WABMenuController;
    return instance;
}

void WABMenuController::resetSharedInstance()
{
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABMenuController"));
    delete instance;
    instance = nullptr;
}

WABMenuController::WABMenuController()
    : d(new Private)
{
    platform::ClassRegistry::registerClass(QStringLiteral("WABMenuController"), [] { return instance; });
    // Message documents are neither made nor opened before the replay.
    WABServices::send(QStringLiteral("WMEKDocumentController"), "setAllowsDocumentCreation", Q_ARG(bool, false));
}

WABMenuController::~WABMenuController()
{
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

void WABMenuController::checkFirstRun()
{
    const QString dataFolder
        = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Pelmora");
    if (!QFileInfo::exists(dataFolder))
        defaults().setBool(true, QStringLiteral("WABAssistantShouldLaunchAssistantV300"));
}

void WABMenuController::applicationWillFinishLaunching()
{
    d->will = true;
    // The default zone the user chose, kept as an IANA id.
    const QVariant stored = defaults().objectForKey(QStringLiteral("35_LocalTimeZoneData"));
    const QByteArray zoneId = stored.typeId() == QMetaType::QByteArray ? stored.toByteArray()
                                                                         : stored.toString().toUtf8();
    if (!zoneId.isEmpty() && QTimeZone::isTimeZoneIdAvailable(zoneId))
        WFKCalendar::setDefaultTimeZone(QTimeZone(zoneId));

    d->splash = new WABSplashScreen;
    d->splash->show();
}

void WABMenuController::applicationDidFinishLaunching()
{
    // The helper gives the stores up before this process opens any.
    WABHelperClient::releaseStores();
    d->will = false;

    ABPersonWCKAdditions::loadDefaultProperties();
    ABGroupWCKAdditions::loadDefaultProperties();
    if (platform::ABAddressBook *book = platform::ABAddressBook::sharedAddressBook())
        book->save();

    WABController::sharedInstance()->applicationIsStarting();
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

void WABMenuController::openHelpURL(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        QDesktopServices::openUrl(url);
}
