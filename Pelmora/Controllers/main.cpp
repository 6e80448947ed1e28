// The process entry of Pelmora: the crash hand-off first, then the single
// instance on the session bus (a later launch hands its files and URLs to the
// running one and leaves), then the launch.

#include "WABApplication.h"
#include "WABConsoleLog.h"
#include "WABController.h"
#include "WABLongOperation.h"
#include "WABMenuController.h"
#include "WABModuleRegistration.h"
#include "WABStartPreload.h"

#include "platform/foundation/CrashHandler.h"
#include "platform/foundation/LocalTimeZone.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/TestDriverLoader.h"
#include "platform/ipc/SingleInstance.h"
#include "platform/ui/AccessibleNames.h"
#include "platform/ui/Alert.h"
#include "platform/ui/StoreAlerts.h"

#include <QFileInfo>
#include <QTimer>
#include <QUrl>

#include <cstdio>

#include <unistd.h>

namespace {

// Arguments are files (paths, or file: URLs as a desktop entry's %U gives
// them) and URLs of other schemes.
void splitArguments(const QStringList &arguments, QStringList *files, QStringList *urls)
{
    for (const QString &argument : arguments) {
        if (argument.isEmpty() || argument.startsWith(QLatin1Char('-')))
            continue;
        const QUrl url(argument);
        if (url.isLocalFile()) {
            files->append(QFileInfo(url.toLocalFile()).absoluteFilePath());
        } else if (!QFileInfo(argument).isAbsolute() && argument.contains(QStringLiteral("://"))) {
            urls->append(argument);
        } else {
            files->append(QFileInfo(argument).absoluteFilePath());
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Before any thread runs: TZ is read by every conversion to local time.
    platform::localtimezone::pin();
    {
        char programPath[4096];
        const ssize_t length = ::readlink("/proc/self/exe", programPath, sizeof programPath - 1);
        programPath[length > 0 ? length : 0] = '\0';
        platform::crash::install(platform::crash::findReporter(QString::fromLocal8Bit(programPath)));
    }

    WABApplication app(argc, argv);
    platform::localtimezone::follow(&app);
    WABConsoleLog::install();
    QStringList files, urls;
    splitArguments(app.arguments().mid(1), &files, &urls);

    platform::SingleInstance single;
    QString error;
    switch (single.claim(&error)) {
    case platform::SingleInstance::Claim::NoBus:
        std::fprintf(stderr,
                     "Pelmora: there is no D-Bus session bus (%s); start Pelmora in a desktop session or "
                     "under dbus-run-session.\n",
                     qPrintable(error));
        return 1;
    case platform::SingleInstance::Claim::AlreadyRunning:
        if (!single.forwardOpen(files, urls, &error)) {
            // The copy that holds the databases does not answer: this one
            // says so and ends, touching nothing.
            std::fprintf(stderr, "Pelmora: the running Pelmora did not answer: %s\n", qPrintable(error));
            platform::Alert::run(WABMenuController::anotherInstanceRunningAlert());
            return -1;
        }
        return 0;
    case platform::SingleInstance::Claim::Primary:
        break;
    }
    // The fonts' configuration and the plug-ins are read on a worker while
    // the launch goes on.
    WABStartPreload::start(WABController::installedPluginFolder());

    platform::startTestDriver("PELMORA_TEST_DRIVER");

    // A store that cannot be opened or saved is put to the user.
    platform::installStoreProblemAlerts();
    // Controls drawn as pictures are named for assistive technology.
    platform::nameControlsForAssistiveTechnology();
    // Only the single instance touches its folders and defaults.
    WABMenuController::checkFirstRun();
    // The contacts are read while the launch builds its windows.
    WABMenuController::openStoresAhead();
    WABMenuController::prepareDefaults();
    WABMenuController::prepareTemporaryFolder();
    WABModuleRegistration::runAll();

    WABMenuController *delegate = WABMenuController::sharedInstance();
    QObject::connect(&single, &platform::SingleInstance::openRequested, delegate,
                     [delegate](const QStringList &openFiles, const QStringList &openUrls) {
                         // Not inside an import that lets the event loop run.
                         WABLongOperation::whenNoneRunning(
                             [delegate, openFiles, openUrls] { delegate->openFilesAndUrls(openFiles, openUrls); });
                     });
    // Both come from the event loop after the caller has its answer.
    QObject::connect(&single, &platform::SingleInstance::quitRequested, &app, [] { WABApplication::requestQuit(); });
    WABApplication::installTerminationHandler();

    delegate->applicationWillFinishLaunching();
    if (!files.isEmpty() || !urls.isEmpty())
        delegate->openFilesAndUrls(files, urls);
    QTimer::singleShot(0, delegate, [delegate] { delegate->applicationDidFinishLaunching(); });
    return app.exec();
}
