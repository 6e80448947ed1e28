// The crash reporter: WexaCrashCatcher --pid <pid> --signal <n> --program <path> --crash-folder <folder>

#include "WCCController.h"
#include "WCCWindow.h"

#include "platform/foundation/CrashHandler.h"
#include "platform/foundation/TestDriverLoader.h"
#include "platform/ui/ApplicationIcon.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>

#include <csignal>

int main(int argc, char **argv)
{
    // The output is the crashed program's, inherited: whatever read it may
    // have ended with that program, and a line written then must not end
    // the reporter too.
    std::signal(SIGPIPE, SIG_IGN);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("WexaCrashCatcher"));
    platform::setApplicationIcon();
    // The main program's tests steer the reporter too, on a socket of its own.
    platform::startTestDriver("PELMORA_CRASHREPORTER_TEST_DRIVER");
    QCommandLineParser parser;
    const QCommandLineOption pid(QStringLiteral("pid"), {}, QStringLiteral("pid"));
    const QCommandLineOption signal(QStringLiteral("signal"), {}, QStringLiteral("number"));
    const QCommandLineOption program(QStringLiteral("program"), {}, QStringLiteral("path"));
    const QCommandLineOption folder(QStringLiteral("crash-folder"), {}, QStringLiteral("folder"));
    parser.addOptions({pid, signal, program, folder});
    parser.parse(app.arguments());

    WCCSettings settings;
    settings.pid = parser.value(pid).toLongLong();
    settings.programName = QFileInfo(parser.value(program)).fileName();
    settings.crashFolder = parser.isSet(folder) ? parser.value(folder) : platform::crash::defaultCrashFolder();

    WCCController controller(settings);
    QObject::connect(&controller, &WCCController::quitRequested, &app, &QApplication::quit, Qt::QueuedConnection);
    controller.window()->show();
    controller.start();
    return app.exec();
}
